/*
 * Collects the fields that define one mark and writes them to its slot in the class record.
 * defineMark resets slot n and the edits, then runs the dialog. While it is open, eventFilter
 * turns Enter into a move to the next field and calls leaveTotal when the total loses the focus.
 * tryAccept stores the fields and then checks the name, closing only if it is present and unused;
 * reject puts NoValue and -1 in the slot's total and category.
 */
#include "dialogs/vxmrkent.h"

#include "core/messages.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/keyfilters.h"
#include "settings/markformat.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

namespace
{

// A total with decimal marks shown may carry a point.
constexpr KeyFilter DecimalTotalKeys{true, false, "."};

constexpr double MaxTotal = 999.0;

QString formatted(double x, const std::string &fmt)
{
    return ToQ(FormatMark(x, fmt)).trimmed();
}

// Reads with the C locale, so the point is the decimal sign whatever the system setting.
// Unreadable text gives 0, which lies below the smallest total of 1 and so is turned down by
// leaveTotal.
double numberOf(const QString &text)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}

} // namespace

TFvxmrkent::TFvxmrkent(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkent");
    setWindowTitle("Enter Marks");
    setHelpTopic(helpContext);
    setModal(true);

    m_name = new QLineEdit(this);
    m_name->setObjectName("EdMarkName");
    m_name->setMaxLength(2);
    (new KeyFilterValidator(AlphanumKeys, m_name))->attach(m_name);
    m_date = new QLineEdit(this);
    m_date->setObjectName("EdMarkDate");
    m_date->setMaxLength(6);
    (new KeyFilterValidator(DateKeys, m_date))->attach(m_date);
    m_desc = new QLineEdit(this);
    m_desc->setObjectName("EdMarkDesc");
    m_desc->setMaxLength(20);
    (new KeyFilterValidator(TextKeys, m_desc))->attach(m_desc);
    m_total = new QLineEdit(this);
    m_total->setObjectName("EdMarkTotal");
    // Both validators are made once; defineMark attaches the one that fits the current showdec
    // setting.
    m_digitKeys = new KeyFilterValidator(DigitKeys, m_total);
    m_decimalKeys = new KeyFilterValidator(DecimalTotalKeys, m_total);
    m_cat = new QComboBox(this);
    m_cat->setObjectName("CoMarkCat");
    m_cat->setEditable(false);

    m_totalLabel = new QLabel("Mark Total", this);
    m_totalLabel->setObjectName("LbMarkTotal");
    m_catLabel = new QLabel("Mark Category", this);
    m_catLabel->setObjectName("LbMarkCat");

    auto *form = new QGridLayout;
    form->addWidget(new QLabel("Mark Name", this), 0, 0);
    form->addWidget(m_name, 0, 1);
    form->addWidget(new QLabel("Mark Date", this), 1, 0);
    form->addWidget(m_date, 1, 1);
    form->addWidget(new QLabel("Mark Description", this), 2, 0);
    form->addWidget(m_desc, 2, 1);
    form->addWidget(m_totalLabel, 3, 0);
    form->addWidget(m_total, 3, 1);
    form->addWidget(m_catLabel, 4, 0);
    form->addWidget(m_cat, 4, 1);
    form->setColumnStretch(1, 1);

    // Enter walks through the fields; it never presses a button.
    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbClose", "Close"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *close = bb["BbClose"], *help = bb["BbHelp"];
    QHBoxLayout *buttons = bb.row();

    auto *top = new QVBoxLayout(this);
    top->addLayout(form);
    top->addStretch();
    top->addLayout(buttons);

    // The buttons are watched as well as the fields, because Enter has to move on from them too.
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_name, m_date, m_desc, m_total, m_cat, ok, close, help})
        w->installEventFilter(this);

    connect(ok, &QPushButton::clicked, this, &TFvxmrkent::tryAccept);
    connect(close, &QPushButton::clicked, this, &TFvxmrkent::reject);
}

bool TFvxmrkent::defineMark(int n)
{
    classrec &c = m_state.cls;
    const bool showdec = m_state.work.showdec;
    const std::string &fmt = m_state.work.MarkFormat;
    m_n = n;
    m_closed = false;

    setWindowTitle(QStringLiteral("Enter Mark #%1").arg(n));
    m_totalLabel->setText("Mark Total (1-" + formatted(MaxTotal, fmt) + ")");
    m_catLabel->setText(QStringLiteral("Mark Category (1-%1)").arg(c.numofcats));

    c.markname[n].clear();
    c.markdate[n].clear();
    c.markdesc[n].clear();
    // The starting values go into the record at once, not only on OK: a total of 100 and the first
    // category.
    c.marktotal[n] = 100.0;
    c.markcat[n] = 1;
    m_name->clear();
    m_date->clear();
    m_desc->clear();

    (showdec ? m_decimalKeys : m_digitKeys)->attach(m_total);
    // Five characters hold a total such as 999.0, three hold 999.
    m_total->setMaxLength(showdec ? 5 : 3);
    m_total->setText(formatted(c.marktotal[n], fmt));
    // Gives leaveTotal a valid value to fall back on even if the total field never receives the
    // focus before OK.
    m_totalOnEntry = m_total->text();

    m_cat->clear();
    for (int k = 1; k <= c.numofcats; ++k)
        m_cat->addItem(QStringLiteral("%1 - ").arg(k) + ToQ(c.catname[k]) + "  (" +
                       formatted(c.catweight[k], fmt) + "%)");
    m_cat->setCurrentIndex(0);

    m_name->setFocus();
    exec();
    return !m_closed && result() == QDialog::Accepted;
}

void TFvxmrkent::leaveTotal()
{
    // With 80 on entry, leaving the field empty or typing 0 brings back 80. A number from 1 to 999
    // is kept and rewritten in the mark format.
    const double v = numberOf(m_total->text());
    if (v < 1.0 || v > MaxTotal)
        m_total->setText(m_totalOnEntry);
    else
        m_total->setText(formatted(v, m_state.work.MarkFormat));
}

void TFvxmrkent::tryAccept()
{
    classrec &c = m_state.cls;
    const int n = m_n;
    // A total that never lost the focus has not been checked yet.
    leaveTotal();
    // Names are stored in capitals, so typing a1 clashes with an existing A1.
    const QString name = m_name->text().toUpper();
    c.markname[n] = FromQ(name);
    c.markdate[n] = FromQ(m_date->text());
    c.markdesc[n] = FromQ(m_desc->text());
    c.marktotal[n] = numberOf(m_total->text());
    // An empty combo has index -1; the max turns that into category 1, so the stored number is
    // never below 1.
    c.markcat[n] = static_cast<int16_t>(std::max(0, m_cat->currentIndex()) + 1);

    // The checks use the name as read back from the record, the same form in which the other
    // marks' names are held.
    const std::string stored = c.markname[n];
    if (stored.empty()) {
        m_messages.ShowMessage(MessageKind::Warning,
                               "There must be a Mark Name\rconsisting of 1 or 2 characters.");
        m_name->setFocus();
        return;
    }
    // Only the marks before n are compared, since slot n already holds the new name and would
    // match itself. For the first mark the loop does not run.
    for (int i = 1; i < n; ++i) {
        if (c.markname[i] == stored) {
            m_messages.ShowMessage(MessageKind::Warning, "Mark Name " + stored + " already used.");
            m_name->clear();
            m_name->setFocus();
            return;
        }
    }
    accept();
}

void TFvxmrkent::reject()
{
    classrec &c = m_state.cls;
    c.marktotal[m_n] = NoValue;
    c.markcat[m_n] = -1;
    // Tells defineMark that the entry was given up, so it returns false.
    m_closed = true;
    QDialog::reject();
}

bool TFvxmrkent::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            // Returning true swallows the key; passed on, it could make QDialog press a button.
            return true;
        }
    } else if (watched == m_total && e->type() == QEvent::FocusIn) {
        // Remembers the text at each entry, so a bad number falls back to the last good one and
        // not to the initial 100.
        m_totalOnEntry = m_total->text();
    } else if (watched == m_total && e->type() == QEvent::FocusOut) {
        leaveTotal();
    }
    // The focus events go on to the base class after the total is handled, so the edit itself
    // still receives them.
    return QDialog::eventFilter(watched, e);
}

} // namespace vx
