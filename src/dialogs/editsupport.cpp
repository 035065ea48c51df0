/*
 * Supplies the key handling, number checks and common set-up that the class and student dialogs
 * use. Keys and focus changes are caught by event filters: EnterFilter turns Enter into a Tab or a
 * click, and RangeField watches its edit to keep the last good value. The student grid functions
 * rely on one row layout, two heading rows and then MaxStudents student rows, so they have to
 * change together.
 */
#include "dialogs/editsupport.h"

#include "core/classrec.h"
#include "core/messages.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "settings/keyfilters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>

namespace vx
{

namespace
{

// Return or Enter on a watched object: onEnter(obj) does what the key means
// there and says whether it was handled.
class EnterFilter : public QObject
{
public:
    EnterFilter(QObject *parent, std::function<bool(QObject *, const QKeyEvent &)> onEnter)
        : QObject(parent), m_onEnter(std::move(onEnter))
    {
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::KeyPress) {
            auto *ke = static_cast<QKeyEvent *>(ev);
            // Returning true swallows the key, so the dialog does not see it and cannot press its
            // default button. When m_onEnter declines, the key takes its normal course.
            if ((ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) && m_onEnter(obj, *ke))
                return true;
        }
        return QObject::eventFilter(obj, ev);
    }

private:
    std::function<bool(QObject *, const QKeyEvent &)> m_onEnter;
};

// Enter moves on, as Tab does.
bool sendTab(QObject *obj, const QKeyEvent &)
{
    // The Tab carries no modifiers, so Shift+Enter moves forward too. sendEvent delivers before it
    // returns, which lets the event live on the stack.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(obj, &tab);
    return true;
}

// Enter presses a focused button, as Space does.
bool pressButton(QObject *obj, const QKeyEvent &ke)
{
    auto *b = qobject_cast<QAbstractButton *>(obj);
    // Ctrl+Enter is left unhandled because in a grid dialog it means OK, whichever button has the
    // focus.
    if (!b || (ke.modifiers() & Qt::ControlModifier))
        return false;
    // A disabled button still uses up the key, so Enter there does not go on to press some other
    // button.
    if (b->isEnabled())
        b->click();
    return true;
}

// Gives each button without an access key the first letter of its text
// that no other control of the dialog uses.
void addAccessKeys(QDialog &dlg, const QList<QPushButton *> &buttons)
{
    // The lower-case access keys already taken. Those of existing buttons and labels are gathered
    // before any new key is given out, so a new one cannot clash with them.
    QString used;
    auto note = [&used](const QString &text) {
        const qsizetype amp = text.indexOf(u'&');
        if (amp >= 0 && amp + 1 < text.size())
            used += text[amp + 1].toLower();
    };
    for (QAbstractButton *b : dlg.findChildren<QAbstractButton *>())
        note(b->text());
    for (QLabel *l : dlg.findChildren<QLabel *>())
        note(l->text());
    for (QPushButton *b : buttons) {
        QString text = b->text();
        if (text.contains(u'&'))
            continue;
        // With "o" already taken, "Open" becomes "O&pen": the o is skipped and the p is free. A
        // text with no free letter or digit stays as it is.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i].toLower();
            if (c.isLetterOrNumber() && !used.contains(c)) {
                used += c;
                text.insert(i, u'&');
                b->setText(text);
                break;
            }
        }
    }
}

} // namespace

void setUpGridDialogKeys(QDialog &dlg, GridControl &grid)
{
    const QList<QPushButton *> buttons = dlg.findChildren<QPushButton *>();
    auto *enter = new EnterFilter(&dlg, pressButton);
    for (QPushButton *b : buttons)
        b->installEventFilter(enter);
    addAccessKeys(dlg, buttons);
    // The cell edit is committed before the click so that OK's handler works with what was just
    // typed. Going through the button keeps one path for OK, and a disabled or hidden BbOk makes
    // the key do nothing more than commit.
    auto pressOk = [&dlg, &grid] {
        grid.commitEdit();
        auto *ok = dlg.findChild<QAbstractButton *>(QStringLiteral("BbOk"));
        if (ok && ok->isEnabled() && ok->isVisible())
            ok->click();
    };
    QObject::connect(&grid, &GridControl::acceptRequested, &dlg, pressOk);
    QObject::connect(&grid, &GridControl::cancelRequested, &dlg, &QDialog::reject);
    // Ctrl+Enter away from the grid, on a button or another field.
    for (const QKeySequence &k :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto *s = new QShortcut(k, &dlg);
        s->setContext(Qt::WindowShortcut);
        QObject::connect(s, &QShortcut::activated, &dlg, pressOk);
    }
}

void sizeLargeGridDialog(QDialog &dlg)
{
    double dpi = 96.0;
    if (QScreen *s = dlg.screen())
        dpi = s->logicalDotsPerInch();
    // The scale never drops below 1. At 144 dots per inch it is 1.5, giving 960 by 720; at 72, or
    // with no screen, the size stays 640 by 480.
    const double scale = dpi > 96.0 ? dpi / 96.0 : 1.0;
    dlg.resize(int(640 * scale), int(480 * scale));
}

void enterMovesOn(QWidget *w)
{
    // The filter is a child of w and is deleted with it. It sees only w's own keys, not those of
    // child widgets, so each control needs its own call.
    w->installEventFilter(new EnterFilter(w, sendTab));
}

bool ConfirmDiscardChanges(Messages &messages)
{

    // No is the default answer, so an Enter pressed in haste keeps the changes.
    return messages.Confirm("Changes have been made.\rDiscard changes and exit ?", DefaultButton::No);
}

void showFieldChanged(QLineEdit *e, bool changed, const AppState &st)
{
    QPalette pal = e->palette();
    // The normal colour comes from the application's palette, since the edit's own palette may
    // still hold the changed colour from an earlier call.
    pal.setColor(QPalette::Text,
                 changed ? ToQColor(st.opt.color_changed) : QApplication::palette(e).color(QPalette::Text));
    e->setPalette(pal);
}

RangeField::RangeField(QLineEdit *edit, int min, int max)
    : QObject(edit), m_edit(edit), m_min(min), m_max(max)
{
    // The edit is both parent and watched object, so this field lasts as long as the edit and
    // needs no separate delete.
    edit->installEventFilter(this);
}

void RangeField::setValue(int v)
{
    // The value is not checked against the limits here, so callers must pass one in range: it is
    // what leave puts back.
    m_remembered = v;
    m_edit->setText(QString::number(v));
}

int RangeField::typed() const
{
    bool ok = false;
    const int v = m_edit->text().trimmed().toInt(&ok);
    // The 0 for unreadable text is turned down by leave only while the minimum is above 0, as it
    // is for the number of terms.
    return ok ? v : 0;
}

void RangeField::leave()
{
    const int v = typed();
    // With limits 1 to 10 and 4 remembered, typing 12 brings back 4, while typing 7 keeps 7 and
    // remembers it.
    if (v < m_min || v > m_max)
        m_edit->setText(QString::number(m_remembered));
    else
        m_remembered = v;
}

bool RangeField::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_edit) {
        if (ev->type() == QEvent::FocusIn) {
            // Picks up text that was put into the edit without setValue, so that leave has the
            // current value to go back to.
            const int v = typed();
            if (v >= m_min && v <= m_max)
                m_remembered = v;
        } else if (ev->type() == QEvent::FocusOut) {
            leave();
        }
    }
    // The base filter returns false, so the edit still receives its own focus events.
    return QObject::eventFilter(obj, ev);
}

StudentInfoKeys::StudentInfoKeys(GridControl &g)
    : name(new KeyFilterValidator(NameKeys, &g)), number(new KeyFilterValidator(StudentNumberKeys, &g)),
      homeform(new KeyFilterValidator(CodeKeys, &g)), phone(new KeyFilterValidator(TelephoneKeys, &g))
{
}

void StudentInfoKeys::apply(GridControl &g, int nameWidth, int homeformWidth) const
{
    // Student 1 is in row 3 and the last one in row MaxStudents + 2, the same rows
    // setUpStudentGrid creates.
    const int first = 3, last = MaxStudents + 2;
    g.setEditText(CellRange::block(first, 1, last, 1), nameWidth, name);
    g.setEditText(CellRange::block(first, 2, last, 2), 7, number);
    g.setEditText(CellRange::block(first, 3, last, 3), homeformWidth, homeform);
    g.setEditText(CellRange::block(first, 4, last, 4), 12, phone);
}

void setUpStudentGrid(GridControl &g, const AppState &st, int cols, int visibleRows)
{
    const int rows = MaxStudents + 2;
    GridControl::UpdateBlocker block(g);
    g.setMaxRows(rows);
    g.setMaxCols(cols);
    g.setGridFont(QStringLiteral("Arial"), 9, true);
    g.setBackgroundColour(ToQColor(st.opt.backgroundcolor));
    g.setRowHeadersVisible(true);
    // The heading rows get empty row headers so that the numbers count students: row 3 shows 1.
    g.setRowHeaderText(1, QString());
    g.setRowHeaderText(2, QString());
    for (int r = 3; r <= rows; ++r)
        g.setRowHeaderText(r, QString::number(r - 2));
    g.setStaticText(CellRange::block(1, 1, 2, cols));
    g.setLocked(CellRange::block(1, 1, 2, cols), true);
    g.setTextColour(CellRange::block(1, 1, 2, cols), ToQColor(st.opt.color_headings));
    g.setTextColour(CellRange::block(3, 1, rows, cols), ToQColor(st.opt.color_studinfo));
    g.setFrozenRows(2);
    g.setVisibleRows(visibleRows);
}

ClassHeaderEdits::ClassHeaderEdits(QDialog &dlg)
    : name(new QLineEdit(&dlg)), desc(new QLineEdit(&dlg)), terms(new QLineEdit(&dlg))
{
    name->setObjectName("Edclassname");
    name->setMaxLength(ClassNameLength);
    (new KeyFilterValidator(ClassNameKeys, name))->attach(name);
    desc->setObjectName("Edclassdesc");
    desc->setMaxLength(20);
    (new KeyFilterValidator(TextKeys, desc))->attach(desc);
    terms->setObjectName("Ednumofterms");
    terms->setMaxLength(2);
    (new KeyFilterValidator(DigitKeys, terms))->attach(terms);
    // Two digits still allow a 0, so the range is checked when the edit is left.
    termsField = new RangeField(terms, 1, MaxTerms);
}

QGridLayout *classHeaderFields(QDialog &dlg, QLineEdit *name, QLineEdit *desc, QLineEdit *terms)
{
    // The layout is returned without a parent; the caller has to add it to the dialog's layout,
    // which then owns it.
    auto *fields = new QGridLayout;
    auto *lbName = new QLabel("Name of Class", &dlg);
    auto *lbDesc = new QLabel("Class Description", &dlg);
    // The limits in this text are typed by hand, while RangeField takes its upper one from
    // MaxTerms, so change both together.
    auto *lbTerms = new QLabel("Number of Terms (1-10)", &dlg);
    lbTerms->setObjectName("lbnumofterms");
    lbName->setBuddy(name);
    lbDesc->setBuddy(desc);
    lbTerms->setBuddy(terms);
    fields->addWidget(lbName, 0, 0);
    fields->addWidget(name, 0, 1);
    fields->addWidget(lbDesc, 1, 0);
    fields->addWidget(desc, 1, 1);
    fields->addWidget(lbTerms, 2, 0);
    fields->addWidget(terms, 2, 1);
    return fields;
}

} // namespace vx
