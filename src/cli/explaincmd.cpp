/*
 * Loads one class, finds the student asked for, brings the results up to date and prints the
 * working of the marks line by line. The calculation changes only the record in memory; nothing is
 * saved. A class without marks is refused before the student is looked up, so that error wins when
 * both apply.
 */
#include "cli/explaincmd.h"

#include "cli/stderrmessages.h"
#include "core/calculate.h"
#include "core/classstore.h"
#include "core/codepage.h"
#include "core/explain.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>

namespace vx::cli
{

int FindStudent(const classrec &c, const std::string &student)
{
    // The stored count is held within the bounds of the student array before it limits the loop.
    const int n = std::clamp<int>(c.numofstudents, 0, MaxStudents);
    // At most two digits reach stoi, so it can neither throw nor overflow. In a class of 30, "07"
    // is position 7, while "31" and "0" fall through to the search by student number. A position
    // wins over a student whose number has the same digits.
    if (!student.empty() && student.size() <= 2 &&
        std::all_of(student.begin(), student.end(), [](char ch) { return ch >= '0' && ch <= '9'; })) {
        const int p = std::stoi(student);
        if (p >= 1 && p <= n)
            return p;
    }
    // Students are counted from 1, which leaves 0 free to mean not found. The first match is taken
    // when a number occurs twice.
    for (int i = 1; i <= n; ++i)
        if (!student.empty() && c.students[i].studnum.str() == student)
            return i;
    return 0;
}

ExplainCommand::ExplainCommand(CLI::App &app)
{
    m_sub =
        app.add_subcommand("explain", "show how one student's category, term and final marks are worked out");
    m_sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_sub, "password of a protected class");
    m_sub->add_option("CLASSPATH", m_classpath, "directory and class name, without extension")->required();
    m_sub->add_option("STUDENT", m_student, "position in stored order (1 = first) or student number")
        ->required();
}

int ExplainCommand::run() const
{
    StderrMessages err;
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    const std::filesystem::path cp(m_classpath);
    const std::string name = cp.filename().string();
    const std::string dir = cp.has_parent_path() ? cp.parent_path().string() : std::string(".");
    ClassNamingMessages m(err, name, m_classpath);
    // The record is kept on the heap rather than in this stack frame.
    auto c = std::make_unique<classrec>();
    if (LoadClass(*c, name, BatchLoadParams(opt, dir, opt.pwoptionondef, password), m) != LoadOutcome::Loaded)
        return 1;
    if (c->numofmarks <= 0) {
        std::cerr << m_classpath << ": Class " << Cp1252ToUtf8(c->classname.str()) << " has no marks\n";
        return 1;
    }
    const int student = FindStudent(*c, m_student);
    if (student == 0) {
        std::cerr << m_classpath << " has no student " << m_student << " (a position from 1 to "
                  << c->numofstudents << " or a student number)\n";
        return 2;
    }
    // What the main grid shows after opening the class.
    BringResultsUpToDate(*c, opt.statsprintdef.str(), opt.threshold, m, false);
    // The lines come in Windows-1252, as the class texts do, and are turned into UTF-8 for output.
    for (const std::string &line : ExplainMarks(*c, student, opt.showdecdef ? 1 : 0).lines)
        std::cout << Cp1252ToUtf8(line) << '\n';
    return 0;
}

} // namespace vx::cli
