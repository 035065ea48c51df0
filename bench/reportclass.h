// A full class for the report benchmarks: 60 students, 100 marks,
// 10 categories, term 3, results stale, comments on every student.
#pragma once

#include "core/classrec.h"
#include "settings/appstate.h"
#include "settings/comments.h"

#include <string>

namespace vx::bench
{

// Every value comes from arithmetic on the indices, with nothing random, so runs are comparable.
// Arrays in the record are filled from index 1.
inline classrec FullReportClass()
{
    classrec c;
    c.classname = "FULL";
    c.classdesc = "Full class";
    c.classopen = true;
    c.numofterms = 4;
    c.currentterm = 3;
    c.numofcats = MaxCats;
    for (int k = 1; k <= MaxCats; ++k) {
        c.catname[k] = "Category" + std::to_string(k);
        c.catweight[k] = 10;
    }
    for (int t = 1; t <= 4; ++t)
        c.termweight[t] = 100;
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        // Keeps the name to two digits at most: mark 99 is "99" and mark 100 is "0".
        c.markname[m] = std::to_string(m % 100);
        c.markdesc[m] = "Mark " + std::to_string(m);
        c.markdate[m] = "Jan " + std::to_string(m % 28 + 1);
        c.marktotal[m] = 20;
        // Spreads the marks evenly over the categories, starting at the second: with 10
        // categories, mark 1 goes to 2, mark 9 to 10 and mark 10 to 1.
        c.markcat[m] = static_cast<int16_t>(m % MaxCats + 1);
    }
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    for (int s = 1; s <= MaxStudents; ++s) {
        // The record is reached through the index AddStudent returns; s only drives the generated
        // values.
        const int i = c.AddStudent();
        studentrec &st = c.students[i];
        st.name = "Student " + std::to_string(100 + s);
        st.studnum = std::to_string(200000 + s);
        st.homeform = "10A";
        st.telephone = "555-0100";
        st.absences = static_cast<int16_t>(s % 7);
        st.lates = static_cast<int16_t>(s % 3);
        // Scores run from 0 to 20 and so never exceed the total of 20: student 1 has 10 on mark 1
        // and 13 on mark 2.
        for (int m = 1; m <= MaxMarks; ++m)
            st.marks[m] = (s * 7 + m * 3) % 21;
        // Only the terms before the current one, 3, get a mark here.
        for (int t = 1; t < 3; ++t)
            st.termmarks[t] = 50 + (s + t) % 50;
        // Numbers stay within 1 to 12, the ones TwelveComments defines: s = 11 with k = 1 wraps
        // round to 1.
        for (int k = 1; k <= MaxComments; ++k)
            st.comments[k] = static_cast<int16_t>((s + k) % 12 + 1);
    }
    c.termmarksok = false;
    c.statsok = false;
    return c;
}

// Builds the text in memory, one numbered line per comment, and has it parsed by LoadCommentsFrom,
// so no comments file is needed.
inline Comments TwelveComments()
{
    std::string text;
    for (int n = 1; n <= 12; ++n)
        text +=
            std::to_string(n) + " Comment number " + std::to_string(n) + " about the work of the term.\r\n";
    Comments comments;
    LoadCommentsFrom(comments, text);
    return comments;
}

// Positions count from 1 to numofstudents; a class without students gives an empty list.
inline std::vector<int> EveryStudent(const classrec &c)
{
    std::vector<int> all;
    for (int p = 1; p <= c.numofstudents; ++p)
        all.push_back(p);
    return all;
}

} // namespace vx::bench
