#include "platform/keyfiltervalidator.h"

#include "platform/qtext.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace vx
{

namespace
{

bool isTypedText(const QKeyEvent *ke)
{
    const QString t = ke->text();
    return !t.isEmpty() && t[0].isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

// The events through which the user changes a line edit's text.
bool isUserChange(const QEvent *ev)
{
    switch (ev->type()) {
    case QEvent::KeyPress: {
        const auto *ke = static_cast<const QKeyEvent *>(ev);
        return isTypedText(ke) || ke->matches(QKeySequence::Paste);
    }
    case QEvent::InputMethod:
    case QEvent::Drop:
    case QEvent::ContextMenu: return true;
    case QEvent::MouseButtonRelease:
        return static_cast<const QMouseEvent *>(ev)->button() == Qt::MiddleButton; // the X11 selection
    default: return false;
    }
}

} // namespace

KeyFilterValidator::KeyFilterValidator(const KeyFilter &filter, QObject *parent)
    : QValidator(parent), m_filter(&filter)
{
}

KeyFilterValidator::KeyFilterValidator(CharTest test, int maxLength, const QValidator *further,
                                       QObject *parent)
    : QValidator(parent), m_test(std::move(test)), m_maxLength(std::max(0, maxLength)), m_further(further)
{
}

void KeyFilterValidator::attach(QLineEdit *e)
{
    e->setValidator(this);
    e->installEventFilter(this);
}

bool KeyFilterValidator::accepts(QChar c) const
{
    if (m_test && !m_test(c))
        return false;
    if (c.unicode() < 0x80)
        return !m_filter || m_filter->Accepts(static_cast<unsigned char>(c.unicode()));
    // The class files hold Windows-1252; a character without a byte there
    // (it would come back as '?') is never taken.
    const std::string b = FromQ(QString(c));
    if (b.size() != 1 || b[0] == '?')
        return false;
    return !m_filter || m_filter->Accepts(static_cast<unsigned char>(b[0]));
}

bool KeyFilterValidator::eventFilter(QObject *obj, QEvent *ev)
{
    auto *e = qobject_cast<QLineEdit *>(obj);
    if (!e || m_user.edit || e->validator() != this || !isUserChange(ev))
        return QValidator::eventFilter(obj, ev);
    // The event is handled here, inside a mark that what changes now is the
    // user's; everything else the field is given stays untouched.
    m_user = {e, e->text(),
              ev->type() == QEvent::KeyPress && isTypedText(static_cast<const QKeyEvent *>(ev))};
    QCoreApplication::sendEvent(obj, ev);
    m_user = {};
    // Delivered in full above, to the field and, when it did not take it, to its parents.
    ev->accept();
    return true;
}

QValidator::State KeyFilterValidator::validate(QString &input, int &pos) const
{
    if (!m_user.edit)
        return Acceptable;
    // What the user put in is what lies between the parts kept from before.
    const QString &before = m_user.before;
    qsizetype head = 0;
    const qsizetype shorter = std::min(before.size(), input.size());
    while (head < shorter && before[head] == input[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
        ++tail;
    const QString added = input.mid(head, input.size() - head - tail);
    QString kept;
    kept.reserve(added.size());
    for (QChar c : added)
        if (accepts(c))
            kept += c;
    if (m_maxLength > 0) {
        const qsizetype room = std::max<qsizetype>(0, m_maxLength - (head + tail));
        if (kept.size() > room)
            kept.truncate(room);
    }
    // A refused key is refused as a whole, so the field keeps its text and
    // remembers that it was edited.
    if (kept.size() != added.size() && m_user.typedKey)
        return Invalid;
    if (kept.size() != added.size()) {
        input = input.left(head) + kept + input.right(tail);
        pos = int(head + kept.size());
    }
    return m_further ? m_further->validate(input, pos) : Acceptable;
}

} // namespace vx
