#include "platform/keyfiltervalidator.h"

#include "platform/qtext.h"

namespace vx
{

KeyFilterValidator::KeyFilterValidator(const KeyFilter &filter, QObject *parent)
    : QValidator(parent), m_filter(filter)
{
}

bool KeyFilterValidator::accepts(QChar c) const
{
    if (c.unicode() < 0x80)
        return m_filter.Accepts(static_cast<unsigned char>(c.unicode()));
    const std::string b = FromQ(QString(c));
    // '?' is what characters without a Windows-1252 byte become.
    return b.size() == 1 && b[0] != '?' && m_filter.Accepts(static_cast<unsigned char>(b[0]));
}

QValidator::State KeyFilterValidator::validate(QString &input, int &pos) const
{
    // A refused key just typed is refused as a whole, so the line edit keeps
    // its text and remembers that it was edited; taking the key out of the
    // text here instead would clear that mark and lose the edit in a grid.
    if (pos >= 1 && pos <= input.size() && !accepts(input[pos - 1]))
        return Invalid;
    // Pasted or set text keeps what the set allows.
    QString kept;
    kept.reserve(input.size());
    int newPos = pos;
    for (int i = 0; i < input.size(); ++i) {
        if (accepts(input[i]))
            kept += input[i];
        else if (i < pos)
            --newPos;
    }
    input = kept;
    pos = std::max(0, newPos);
    return Acceptable;
}

void KeyFilterValidator::fixup(QString &input) const
{
    QString kept;
    kept.reserve(input.size());
    for (QChar c : std::as_const(input))
        if (accepts(c))
            kept += c;
    input = kept;
}

} // namespace vx
