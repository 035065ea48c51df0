/*
 * Judges a number as it is typed: Invalid refuses the keystroke, Intermediate lets typing go on
 * towards a value within the limits, and an empty field is acceptable.
 */
#include "platform/numbervalidator.h"

#include <QLocale>

namespace vx
{

NumberValidator::NumberValidator(int decimals, double min, double max, QObject *parent)
    : QValidator(parent), m_decimals(decimals), m_min(min), m_max(max)
{
}

QValidator::State NumberValidator::validate(QString &input, int &) const
{
    const QString &s = input;
    if (s.isEmpty())
        return Acceptable;
    const bool negative = s.startsWith(u'-');
    int dots = 0, fraction = 0, digits = 0;
    for (int i = negative ? 1 : 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'.') {
            if (++dots > 1 || m_decimals == 0)
                return Invalid;
        } else if (c.isDigit() && c.unicode() < 128) {
            ++digits;
            if (dots)
                ++fraction;
        } else {
            return Invalid;
        }
    }
    if (negative && m_min >= 0)
        return Invalid;
    if (fraction > m_decimals)
        return Invalid;
    // A lone "-" or "." may still become a number.
    if (digits == 0)
        return Intermediate;
    const double v = QLocale::c().toDouble(s);
    if (v > m_max)
        return negative ? Intermediate : Invalid; // more digits only move away from the limit
    // With a minimum of 10, "5" may still grow to "50"; with a minimum of -10, "-20" can only get
    // further away.
    if (v < m_min)
        return negative ? Invalid : Intermediate;
    return Acceptable;
}

} // namespace vx
