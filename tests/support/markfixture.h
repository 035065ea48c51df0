// The program over a small open class built in code, for the tests of the
// mark dialogs.
#pragma once

#include "support/testprogram.h"

#include <string>
#include <vector>

namespace vx::test
{

// An open, saved class of `students` students named "A pupil", "B pupil",
// ... with student numbers counting down (so sorting by number reverses
// them), one category "Tests" of weight 100 and no marks.
inline void fillClass(classrec &c, int students)
{
    c.ResetToNoClass();
    c.ResetForLoading();
    c.classopen = true;
    c.classname = "MATH10";
    c.numofstudents = static_cast<int16_t>(students);
    c.numofcats = 1;
    c.catname[1] = "Tests";
    c.catweight[1] = 100.0;
    c.numofterms = 1;
    c.currentterm = 1;
    c.termweight[1] = 100.0;
    for (int i = 1; i <= students; ++i) {
        studentrec &s = c.students[i];
        s.name = std::string(1, char('A' + i - 1)) + " pupil";
        s.studnum = std::to_string(900 - i);
        s.homeform = "9" + std::string(1, char('A' + i % 3));
    }
    c.ResetOrder();
    c.saved = true;
    c.termmarksok = true;
    c.statsok = true;
}

// Adds a mark with the given scores (-1 for blank) to the class.
inline void addMark(classrec &c, const std::string &name, double total, const std::vector<double> &scores)
{
    const int m = ++c.numofmarks;
    c.markname[m] = name;
    c.markdate[m] = "09" + std::to_string(10 + m);
    c.markdesc[m] = "Desc " + name;
    c.marktotal[m] = total;
    c.markcat[m] = 1;
    for (int i = 1; i <= MaxStudents; ++i)
        c.students[i].marks[m] = i <= int(scores.size()) ? scores[size_t(i - 1)] : NoValue;
}

struct MarkFixture : TestProgram {
    AppState &st = program.state();
    TFvxmain *main = program.mainWindow();
    CommandContext *ctx = program.commands();
    int refreshes = 0;

    // With realRefresh the main window's own refresh runs (and recalculates);
    // otherwise refreshes are only counted.
    explicit MarkFixture(int students, bool realRefresh = false)
    {
        fillClass(st.cls, students);
        auto real = ctx->refreshMainWindow;
        ctx->refreshMainWindow = [this, real, realRefresh] {
            ++refreshes;
            if (realRefresh && real)
                real();
        };
        main->updateCommands();
    }
};

} // namespace vx::test
