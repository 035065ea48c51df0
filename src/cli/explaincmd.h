// veltrix-cli explain: the working behind one student's computed marks, as
// Display > Explain Mark shows it.
#pragma once

#include "cli/clioptions.h"

#include <CLI/CLI.hpp>

#include <string>

namespace vx
{
struct classrec;
}

namespace vx::cli
{

// The student STUDENT names in c: a whole number from 1 to the class size
// is a position in stored order, anything else a student number. 0 when
// there is no such student.
int FindStudent(const classrec &c, const std::string &student);

class ExplainCommand
{
public:
    // Adds "explain" to app.
    explicit ExplainCommand(CLI::App &app);

    bool parsed() const { return m_sub->parsed(); }
    // 0 when explained, 1 when the class was refused or has no marks, 2 when
    // the class has no such student.
    int run() const;

private:
    CLI::App *m_sub = nullptr;
    std::string m_options, m_classpath, m_student;
    PasswordOptions m_password;
};

} // namespace vx::cli
