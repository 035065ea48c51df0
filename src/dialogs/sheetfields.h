// Pieces the two blank sheet dialogs share: number fields that take a fixed
// value when left with something unusable, the "Printing" group of size and
// orientation lists, and the batch password field.
#pragma once

#include "dialogs/batchprintfields.h"
#include "print/printoutput.h"
#include "settings/appstate.h"

#include <QObject>

#include <functional>
#include <initializer_list>
#include <utility>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace vx
{

// A whole-number field of at most two digits. Leaving it with a value
// outside min..max, or with no number at all, puts the fallback in.
class CorrectedNumberField : public QObject
{
public:
    CorrectedNumberField(QLineEdit *edit, int min, int max, std::function<int()> fallback);
    void setValue(int v);
    // What leaving the field does; also run before the field is read.
    void leave();
    int value();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QLineEdit *m_edit;
    int m_min, m_max;
    std::function<int()> m_fallback;
};

// "Printing": "Print Size" and "Orientation" drop-down lists, named as given.
struct PrintingChoices {
    PrintingChoices(const char *sizeName, const char *orientationName);
    void set(PrintSize size, PageOrientation orientation);
    PrintSize size() const;
    PageOrientation orientation() const;
    QGroupBox *group;
    QComboBox *sizeList, *orientationList;
};

class VxDialog;

// The layout both sheet dialogs have: the labelled fields in a column with
// the password field last, the "Printing" group beside them, OK, Cancel and
// Help below; Enter moves on from every control.
void LayOutSheetDialog(VxDialog &d, std::initializer_list<std::pair<const char *, QLineEdit *>> fields,
                       const BatchPasswordField &password, const PrintingChoices &printing);

} // namespace vx
