// The program's main window over the largest class the record holds, shared
// by the benchmarks of the main grid and of the dialogs that refresh it.
#pragma once

#include "core/messages.h"
#include "shell/commands.h"
#include "shell/vxmain.h"

#include <QCoreApplication>

#include <string>

namespace vx::bench
{

// 60 students, 100 marks with names of their own in 10 categories whose
// names differ in their first two letters, term 10 of 10 with the earlier
// terms' marks; a blank every 25th score; results stale.
inline void FillFullClass(classrec &c)
{
    static const char *const cats[MaxCats] = {"TESTS",  "QUIZZES", "LABS",     "HOMEWORK",  "PROJECTS",
                                              "ESSAYS", "ORALS",   "JOURNALS", "CLASSWORK", "EXAMS"};
    c.classname = "FULL";
    c.classopen = true;
    c.numofterms = MaxTerms;
    c.currentterm = MaxTerms;
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k) {
        c.catname[k] = cats[k - 1];
        c.catweight[k] = 10.0;
    }
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        c.markname[m] = std::string{char('A' + (m - 1) / 10), char('0' + (m - 1) % 10)};
        c.markdate[m] = "0915";
        c.markdesc[m] = "Mark " + std::to_string(m);
        c.marktotal[m] = 100.0;
        c.markcat[m] = static_cast<int16_t>(1 + m % MaxCats);
    }
    for (int t = 1; t <= MaxTerms; ++t)
        c.termweight[t] = 10.0;
    for (int n = 1; n <= MaxStudents; ++n) {
        const int i = c.AddStudent();
        studentrec &s = c.students[i];
        s.name = "STUDENT NUMBER " + std::to_string(i);
        s.studnum = std::to_string(100000 + i);
        s.homeform = "10" + std::string(1, static_cast<char>('A' + i % 5));
        for (int m = 1; m <= MaxMarks; ++m)
            s.marks[m] = (i * 7 + m * 3) % 25 == 0 ? NoValue : (i * 13 + m * 7) % 100 + 0.5;
        for (int t = 1; t < MaxTerms; ++t)
            s.termmarks[t] = 45.0 + (i * t) % 55 + 0.75;
    }
    c.termmarksok = false;
    c.statsok = false;
}

// Runs what a refresh or a closed dialog left queued, painting included.
inline void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// The main window with every command, 1280 x 800, showing the full class
// with its results brought up to date.
struct MainWindowBench {
    AppState st;
    SilentMessages msgs;
    TFvxmain main{st, msgs, nullptr};
    CommandContext ctx{st, msgs, main};
    MainWindowBench()
    {
        InstallCommands(ctx);
        main.resize(1280, 800);
        main.show();
        FillFullClass(st.cls);
        ctx.refreshMainWindow();
        Settle();
    }
};

} // namespace vx::bench
