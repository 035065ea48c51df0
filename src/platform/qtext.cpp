/*
 * Converts program text to and from Qt strings by way of UTF-8, and paths through QFile's file
 * name encoding, keeping the two routes apart.
 */
#include "platform/qtext.h"

#include "core/codepage.h"

#include <QFile>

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

QString PathToQ(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

std::string PathFromQ(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace vx
