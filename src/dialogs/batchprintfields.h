// The "Current Date" and "Password" fields of the print dialogs that run
// over classes on disk, with their limits and key filters.
#pragma once

#include "print/printoutput.h"
#include "settings/appstate.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace vx
{

// "Current Date" of at most 15 characters, with the date key filter.
QLineEdit *MakeDateEdit(QWidget *parent = nullptr);

// The batch password: masked with '#', letters and digits, at most 10.
struct BatchPasswordField {
    explicit BatchPasswordField(QWidget *owner = nullptr);
    // Empty; shown only inside a batch with the password option on.
    void reset(const PrintState &print, const WorkingValues &work);
    // The upper-cased password, when the field is shown.
    void store(PrintState &print, const WorkingValues &work) const;
    QLabel *label;
    QLineEdit *edit;
};

class BatchPrintFields
{
public:
    BatchPrintFields(const AppState &state, QWidget *owner);

    // Date from PrintDate, password emptied and shown only inside a batch
    // with the password option on.
    void reset(const PrintState &print);
    // On OK: the date, and the upper-cased password when the field is shown.
    void store(PrintState &print) const;
    // The two labelled fields, from the given row on.
    void addTo(QGridLayout *grid, int row);

    QLineEdit *date() const { return m_date; }
    QLineEdit *password() const { return m_password.edit; }

private:
    const AppState &m_state;
    QLineEdit *m_date;
    QLabel *m_dateLabel;
    BatchPasswordField m_password;
};

// Return and Enter in every control of dlg move the focus on.
void EnterMovesOnInDialog(QWidget &dlg);

} // namespace vx
