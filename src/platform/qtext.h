// Conversions between the program's Windows-1252 texts and Qt strings.
#pragma once

#include <QString>
#include <string>

namespace vx {

QString ToQ(const std::string &cp1252);
std::string FromQ(const QString &s);

} // namespace vx
