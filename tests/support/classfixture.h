// Small class text files for the picker tests, in the 4.0 layout.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <string>

namespace vx::test
{

inline void writeFile(const QString &path, const std::string &content)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(content.data(), static_cast<qint64>(content.size()));
}

// The whole file; empty when it cannot be read.
inline QByteArray readFile(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A complete 4.0 text file with one category and the given counts.
inline std::string classText(const std::string &name, const std::string &desc, int students, int terms,
                             int term, int marks)
{
    const std::string real100 = " 1.00000000000000E+0002\r\n";
    const std::string none = "-1.00000000000000E+0000\r\n";
    std::string s = "4.0\r\nKQJPZXAB\r\n" + name + "\r\n" + desc + "\r\n";
    for (int n : {students, terms, term, 1, marks})
        s += std::to_string(n) + "\r\n";
    s += "Tests\r\n" + real100;
    for (int k = 1; k <= marks; ++k)
        s += "T" + std::to_string(k) + "\r\n0912\r\nNONE\r\n" + real100 + "1\r\n" + none;
    s += none;
    for (int k = 1; k <= terms; ++k)
        s += real100 + none;
    s += "0\r\n" + none + none + none + none + none + " 5.00000000000000E+0001\r\nTerm\r\n";
    return s;
}

// The record file and the text file of one class.
inline void writeClass(const QString &dir, const std::string &name, const std::string &desc, int students = 3,
                       int terms = 1, int term = 1, int marks = 0)
{
    writeFile(QDir(dir).filePath(QString::fromStdString(name) + ".REC"), std::string(796u * students, '\0'));
    writeFile(QDir(dir).filePath(QString::fromStdString(name) + ".TXT"),
              classText(name, desc, students, terms, term, marks));
}

} // namespace vx::test
