// Conversions between the program's Windows-1252 texts and Qt strings.
#pragma once

#include "settings/options.h"

#include <QColor>
#include <QString>
#include <string>

namespace vx
{

QString ToQ(const std::string &cp1252);
std::string FromQ(const QString &s);

inline QColor ToQColor(const Colour &c)
{
    return QColor(c.r, c.g, c.b);
}

} // namespace vx
