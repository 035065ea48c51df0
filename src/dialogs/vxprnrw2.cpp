/*
 * Asks for two minimum marks, along with the shared batch print fields, and returns them through
 * the caller's references. A MarkField sits on each mark edit as an event filter: it holds the
 * last accepted number and checks the text when focus leaves. choose() loads the values, runs the
 * dialog, and on OK makes both fields check their text once more before reading them. The dialog
 * therefore takes its numbers from the MarkFields and not from the edits.
 */
#include "dialogs/vxprnrw2.h"

#include "dialogs/vxprnrw1.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

// The edit is also the QObject parent, so the field is deleted with it and needs no owner of its
// own.
MarkField::MarkField(QLineEdit *edit, const AppState &state) : QObject(edit), m_edit(edit), m_state(state)
{
    edit->installEventFilter(this);
}

// No range is checked here; the 0 to 100 rule is applied in leave() to typed text, and the caller
// answers for the value it passes. The next leave() reads the formatted text back, so the value
// then becomes the figure as shown.
void MarkField::setValue(double v)
{
    m_value = v;
    // The format's field width is for columns; a field shows the figure alone.
    m_edit->setText(ToQ(FormatMark(v, m_state.work.MarkFormat)).trimmed());
}

// Empty text fails the conversion and counts as no number. With 60 held, "75" is taken, "101"
// brings 60 back, and the limits 0 and 100 are both accepted.
void MarkField::leave()
{
    bool ok = false;
    const double v = m_edit->text().trimmed().toDouble(&ok);
    setValue(ok && v >= 0 && v <= 100 ? v : m_value);
}

bool MarkField::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_edit && ev->type() == QEvent::FocusOut)
        leave();
    // The event is passed on, not swallowed, so the edit still does its own work on losing focus.
    return QObject::eventFilter(obj, ev);
}

TFvxprnrw2::TFvxprnrw2(const AppState &state, QWidget *parent)
    : VxDialog(parent), m_state(state), m_fields(state, this)
{
    setObjectName(QStringLiteral("Fvxprnrw2"));
    setWindowTitle(RwCaption());
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(440, 270);

    auto *label2 =
        new QLabel(QStringLiteral("Enter minimum mark (%) for recommendation for the following:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    auto *label3 = new QLabel(QStringLiteral("(Enter zero to ignore)"), this);
    label3->setObjectName(QStringLiteral("Label3"));

    auto markEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // The limit also cuts text set by the program, so a mark formatted to more than five
        // characters would lose its end; "100.0" just fits.
        e->setMaxLength(5);
        (new KeyFilterValidator(DigitKeys, e))->attach(e);
        return e;
    };
    m_final = markEdit("Edrwfinalmark");
    m_term = markEdit("Edrwtermmark");
    m_finalField = new MarkField(m_final, state);
    m_termField = new MarkField(m_term, state);
    auto *finalLabel = new QLabel(QStringLiteral("Final Mark"), this);
    finalLabel->setBuddy(m_final);
    m_termLabel = new QLabel(this);
    m_termLabel->setObjectName(QStringLiteral("Lbrwtermmark"));
    m_termLabel->setBuddy(m_term);

    auto *grid = new QGridLayout;
    grid->addWidget(finalLabel, 0, 0);
    grid->addWidget(m_final, 0, 1);
    grid->addWidget(m_termLabel, 1, 0);
    grid->addWidget(m_term, 1, 1);
    // The two marks take grid rows 0 and 1, so the shared fields start at row 2.
    m_fields.addTo(grid, 2);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, PreviewButton, {"BbCancel", "Cancel"}, {"BbHelp", "&Help"}},
                       nullptr, ButtonRow::Parent::Layout);
    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addWidget(label2);
    top->addWidget(label3);
    top->addLayout(grid);
    top->addStretch();
    top->addLayout(bb.row());
    EnterMovesOnInDialog(*this);
}

TFvxprnrw2::~TFvxprnrw2() = default;

bool TFvxprnrw2::choose(double &minFinal, double &minTerm, PrintState &print)
{
    // Set at each showing, not in the constructor, because rwterm may have changed since the
    // dialog was built.
    m_termLabel->setText(QStringLiteral("Term %1 Mark").arg(m_state.opt.rwterm));
    m_finalField->setValue(minFinal);
    m_termField->setValue(minTerm);
    m_fields.reset(print);
    m_final->setFocus();
    // value() gives only what was last accepted, so both leave() calls must come before the two
    // reads. Repeating leave() on a field already left changes nothing typed.
    const auto store = [&] {
        // OK can be clicked with a field still being edited.
        m_finalField->leave();
        m_termField->leave();
        minFinal = m_finalField->value();
        minTerm = m_termField->value();
        m_fields.store(print);
    };
    const PreviewChoices keep(*this, store, minFinal, minTerm, print);
    if (exec() != QDialog::Accepted)
        return false;
    store();
    return true;
}

} // namespace vx
