// Explain Mark: the working behind one student's computed marks, read-only,
// with Print and Copy.
#pragma once

#include "dialogs/dialogbase.h"

#include <string>
#include <vector>

class QPlainTextEdit;

namespace vx
{

class TFvxexplain : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3394;
    explicit TFvxexplain(QWidget *parent = nullptr);

    // The lines in the class files' encoding, and the student they are for.
    void setExplanation(const std::vector<std::string> &lines, const std::string &studentName);
    const std::vector<std::string> &lines() const { return m_lines; }
    QString text() const;

signals:
    // Print: the receiver prints lines().
    void printRequested();

private:
    void copyToClipboard();

    QPlainTextEdit *m_text;
    std::vector<std::string> m_lines;
};

} // namespace vx
