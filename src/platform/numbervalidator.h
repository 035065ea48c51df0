// What a number cell of the grid accepts while it is typed into.
#pragma once

#include <QValidator>

namespace vx
{

// Refuses while typing anything that cannot become a number inside the
// limits or that has more decimals than allowed.
class NumberValidator : public QValidator
{
public:
    NumberValidator(int decimals, double min, double max, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    int m_decimals;
    double m_min, m_max;
};

} // namespace vx
