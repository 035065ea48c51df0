#include "platform/qtext.h"

#include "core/codepage.h"

namespace vx
{

QString ToQ(const std::string &cp1252)
{
    return QString::fromStdString(Cp1252ToUtf8(cp1252));
}

std::string FromQ(const QString &s)
{
    return Utf8ToCp1252(s.toStdString());
}

} // namespace vx
