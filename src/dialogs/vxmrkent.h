// Enter Marks, first step: the name, date, description, total and category
// of the next mark, written straight into the class record.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace vx
{

class KeyFilterValidator;
class Messages;

class TFvxmrkent : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3410;

    TFvxmrkent(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Defines mark n (numofmarks + 1). False when the user chose Close; the
    // record's total and category of mark n are then -1.
    bool defineMark(int n);

    // The total edit's rule for leaving it: an unreadable or out-of-range
    // number brings back the value it had on entering.
    void leaveTotal();

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    int m_n = 1;
    bool m_closed = false;
    QString m_totalOnEntry;
    QLineEdit *m_name;
    QLineEdit *m_date;
    QLineEdit *m_desc;
    QLineEdit *m_total;
    KeyFilterValidator *m_digitKeys;
    KeyFilterValidator *m_decimalKeys;
    QComboBox *m_cat;
    QLabel *m_totalLabel;
    QLabel *m_catLabel;
};

} // namespace vx
