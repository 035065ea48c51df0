// Small pieces the class and student dialogs share: colours, the size of
// the large grid dialogs, Enter moving to the next control, number fields
// that put back their value when left out of range, and the common look of
// the student grids.
#pragma once

#include "platform/qtext.h"
#include "settings/appstate.h"

#include <QColor>
#include <QObject>

#include <functional>
#include <memory>

class QDialog;
class QGridLayout;
class QLineEdit;
class QWidget;

namespace vx
{

class GridControl;
class Messages;
class KeyFilterValidator;
class RangeField;

// 640 by 480, grown by the screen's pixels per inch above 96.
void sizeLargeGridDialog(QDialog &dlg);

// Return and Enter in w move the focus on, as Tab does, instead of
// pressing the dialog's default button.
void enterMovesOn(QWidget *w);

// The question before Cancel throws away what was changed; true to go on.
bool ConfirmDiscardChanges(Messages &messages);

// Shows a field's text in the changed colour (or back in the normal one).
void showFieldChanged(QLineEdit *e, bool changed, const AppState &st);

// The class name, description and number-of-terms edits with their key
// filters, as Create New Class and Edit Class Information both have them.
struct ClassHeaderEdits {
    explicit ClassHeaderEdits(QDialog &dlg);
    QLineEdit *name;
    QLineEdit *desc;
    QLineEdit *terms;
    RangeField *termsField;
};

// The class name, description and number-of-terms fields with their labels.
QGridLayout *classHeaderFields(QDialog &dlg, QLineEdit *name, QLineEdit *desc, QLineEdit *terms);

// A whole-number field with limits: the value in force is remembered when
// the field is entered, and leaving it with something out of range or not a
// number puts that value back.
class RangeField : public QObject
{
public:
    RangeField(QLineEdit *edit, int min, int max);
    void setValue(int v);
    void setLimits(int min, int max)
    {
        m_min = min;
        m_max = max;
    }
    // The text as a whole number, 0 when it is not one.
    int typed() const;
    // What leaving the field does; also run before the field is read.
    void leave();
    int remembered() const { return m_remembered; }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QLineEdit *m_edit;
    int m_min, m_max;
    int m_remembered = 0;
};

// The keyboard's road to the buttons of a dialog built around a grid:
// Ctrl+Enter presses OK (BbOk), Escape on a cell not being edited is the
// dialog's Cancel (its reject, with its own question), Enter on a focused
// button presses it, and every button gets an access key. Call it once the
// buttons exist.
void setUpGridDialogKeys(QDialog &dlg, GridControl &grid);

// The key filters of the student grids' first four columns (name, student
// number, home form, telephone), owned by the grid whose cells they filter.
struct StudentInfoKeys {
    explicit StudentInfoKeys(GridControl &g);
    // Makes those columns editable, every student row, with their filters.
    void apply(GridControl &g, int nameWidth, int homeformWidth) const;
    KeyFilterValidator *name, *number, *homeform, *phone;
};

// Rows, font, colours, frozen heading rows and row numbers shared by the
// student grids: row 1 headings, row 2 empty, student k in row k + 2.
void setUpStudentGrid(GridControl &g, const AppState &st, int cols, int visibleRows);

} // namespace vx
