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
    int pos = 0;
    validate(input, pos);
}

} // namespace vx
