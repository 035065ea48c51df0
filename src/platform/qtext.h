// Conversions between the program's Windows-1252 texts and Qt strings, and
// between paths (bytes in the system's encoding) and Qt strings.
#pragma once

#include "settings/options.h"

#include <QColor>
#include <QString>
#include <string>

namespace vx
{

QString ToQ(const std::string &cp1252);
std::string FromQ(const QString &s);

// Paths are never class-file text: they name files in the system's encoding.
QString PathToQ(const std::string &path);
std::string PathFromQ(const QString &path);

inline QColor ToQColor(const Colour &c)
{
    return QColor(c.r, c.g, c.b);
}

} // namespace vx
