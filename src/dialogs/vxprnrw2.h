// Recommended/Write, second step: the two minimum marks, the date and the
// batch password.
#pragma once

#include "print/printoutput.h"
#include "settings/appstate.h"

#include "dialogs/batchprintfields.h"
#include "dialogs/dialogbase.h"

#include <memory>

class QLabel;
class QLineEdit;

namespace vx
{

class MarkField;

class TFvxprnrw2 : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3560;

    explicit TFvxprnrw2(const AppState &state, QWidget *parent = nullptr);
    ~TFvxprnrw2() override;

    // Shows minFinal and minTerm (percent, as entered); on OK stores the
    // fields' values back with the date and password. False on Cancel.
    bool choose(double &minFinal, double &minTerm, PrintState &print);

private:
    const AppState &m_state;
    QLineEdit *m_final, *m_term;
    QLabel *m_termLabel;
    MarkField *m_finalField, *m_termField;
    BatchPrintFields m_fields;
};

// A mark field of 0 to 100: leaving it with another value, or with text
// that is no number, puts back what it held when it was entered; a value it
// keeps is shown again in the mark format.
class MarkField : public QObject
{
public:
    MarkField(QLineEdit *edit, const AppState &state);
    void setValue(double v);
    double value() const { return m_value; }
    void leave();

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QLineEdit *m_edit;
    const AppState &m_state;
    double m_value = 0;
};

} // namespace vx
