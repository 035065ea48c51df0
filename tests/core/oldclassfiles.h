// One small class written in the layouts of the older class files, byte by
// byte and independently of the loader. The committed fixtures in
// tests/data/classes are these bytes; test_oldfixtures.cpp keeps them so.
#pragma once

#include "classdir.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vx::test::oldfiles
{

// What one file version carries besides the items every version has.
struct Layout {
    std::string version; // the first line, as written
    bool passwordLine;
    bool groups;     // mark groups stored, else the six default group counts
    bool statsbasis; // the last line
    int recordSize;  // 290 or 350
};

struct Mark {
    std::string name, date, desc;
    double total;
    int cat;
    double avg;
};

struct Group {
    int low, high;
    std::string letter;
};

struct Student {
    std::string name, studnum, homeform, telephone;
    std::vector<int> marks; // as stored: blank is -1; may run past the class's marks
    std::vector<double> catmarks;
    std::vector<int> termmarks;
    int finalmark;
    int absences, lates;
    std::array<int, 5> comments;   // as held in memory
    std::array<int, 5> comments30; // the same, as a 3.0 record stores them
};

struct Class {
    std::string classname, classdesc;
    int numofterms, currentterm;
    std::vector<std::pair<std::string, double>> cats; // name, weight
    std::vector<Mark> marks;
    std::vector<double> catavg;
    std::vector<std::pair<double, double>> terms; // weight, average
    std::vector<Group> groups;                    // written when the layout stores groups
    std::array<int, 6> termgroupcount, finalgroupcount;
    double termmedian, termstddev, finalavg, finalmedian, finalstddev, calcthreshold;
    std::string statsbasis;
    std::vector<Student> students;
};

// Three students, three marks (the last without description), two terms.
// Every real is exact in the record format, so it reads back unchanged.
inline Class Science(const std::string &classname)
{
    Class c;
    c.classname = classname;
    c.classdesc = "Science 9 - old";
    c.numofterms = 2;
    c.currentterm = 2;
    c.cats = {{"Tests", 70}, {"Labs", 30}};
    c.marks = {{"T1", "0915", "Unit 1 test", 50, 1, 41.5},
               {"L1", "0922", "Lab report", 10, 2, 8},
               {"T2", "1006", "", 40, 1, 32.5}};
    c.catavg = {83.5, 80};
    c.terms = {{40, 72}, {60, 81.25}};
    c.groups = {{80, 100, "A"}, {50, 79, "B"}, {0, 49, "C"}};
    c.termgroupcount = {1, 1, 1, 0, 0, 0};
    c.finalgroupcount = {2, 0, 1, 0, 0, 0};
    c.termmedian = 82;
    c.termstddev = 4.5;
    c.finalavg = 78;
    c.finalmedian = 77;
    c.finalstddev = 3.5;
    c.calcthreshold = 0;
    c.statsbasis = "Term";
    // clang-format off
    c.students = {
        {"Ann Lee", "90001", "9A", "555-0101", {43, 9, 35, 99}, {86, 90}, {70, 88}, 81, 2, 1,
         {12, -1, -2, 305, -1}, {12, 0, -1, 305, 0}},
        {"Bo Chan", "90002", "9B", "5550102999", {40, -1, 30}, {77.75, -1}, {74, -1}, -1, 0, 3,
         {-1, -1, -1, -1, -1}, {0, 0, 0, 0, 0}},
        {"Cy Dorval", "90003", "9A", "", {-1, 7, -1}, {-1, 70}, {-1, 70}, 70, 5, 0,
         {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}},
    };
    // clang-format on
    return c;
}

struct Fixture {
    std::string name; // class name and file name
    Layout layout;
    bool readable;
};

inline std::vector<Fixture> Fixtures()
{
    return {
        {"SCI30", {"3.0", true, false, false, 290}, true},
        {"SCI315", {"3.15", true, true, false, 350}, true},
        {"SCI35", {"3.5", true, true, true, 350}, true},
        {"SCI25", {"2.5", false, false, false, 290}, false},
        {"SCI305", {"3.05", true, false, false, 290}, false},
    };
}

// " 1.00000000000000E+0002": a sign place, 15 digits, a 4-digit exponent.
inline std::string FileReal(double x)
{
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.14E", std::fabs(x));
    const std::string s(digits);
    const auto e = s.find('E');
    const int exp = std::atoi(s.c_str() + e + 1);
    char out[48];
    std::snprintf(out, sizeof out, "%c%sE%c%04d", x < 0 ? '-' : ' ', s.substr(0, e).c_str(),
                  exp < 0 ? '-' : '+', std::abs(exp));
    return out;
}

// The 6-byte record real: exponent biased by 129, 39-bit fraction low byte
// first, the sign in the top bit of the last byte.
inline std::array<int, 6> RecordReal(double x)
{
    std::array<int, 6> b{};
    if (x == 0)
        return b;
    int e = 0;
    const double m = std::frexp(std::fabs(x), &e); // |x| = m * 2^e, m in [0.5, 1)
    const auto f = static_cast<uint64_t>(std::llround((2 * m - 1) * std::ldexp(1.0, 39)));
    b[0] = e - 1 + 129;
    for (int i = 0; i < 4; ++i)
        b[1 + i] = static_cast<int>((f >> (8 * i)) & 0xff);
    b[5] = static_cast<int>((f >> 32) & 0x7f) | (x < 0 ? 0x80 : 0);
    return b;
}

inline std::string TextFile(const Class &c, const Layout &l)
{
    std::string out;
    auto line = [&out](const std::string &s) { out += s + "\r\n"; };
    auto real = [&](double x) { line(FileReal(x)); };
    auto integer = [&](int v) { line(std::to_string(v)); };
    line(l.version);
    if (l.passwordLine)
        line(StoredNoPassword);
    line(c.classname);
    line(c.classdesc);
    integer(static_cast<int>(c.students.size()));
    integer(c.numofterms);
    integer(c.currentterm);
    integer(static_cast<int>(c.cats.size()));
    integer(static_cast<int>(c.marks.size()));
    for (const auto &[name, weight] : c.cats) {
        line(name);
        real(weight);
    }
    for (const Mark &m : c.marks) {
        line(m.name);
        line(m.date);
        line(m.desc);
        real(m.total);
        integer(m.cat);
        real(m.avg);
    }
    for (double a : c.catavg)
        real(a);
    for (const auto &[weight, avg] : c.terms) {
        real(weight);
        real(avg);
    }
    const std::size_t groups = l.groups ? c.groups.size() : 6;
    if (l.groups) {
        integer(static_cast<int>(groups));
        for (const Group &g : c.groups) {
            integer(g.low);
            integer(g.high);
            line(g.letter);
        }
    }
    for (std::size_t k = 0; k < groups; ++k)
        integer(c.termgroupcount[k]);
    real(c.termmedian);
    real(c.termstddev);
    real(c.finalavg);
    for (std::size_t k = 0; k < groups; ++k)
        integer(c.finalgroupcount[k]);
    real(c.finalmedian);
    real(c.finalstddev);
    real(c.calcthreshold);
    if (l.statsbasis)
        line(c.statsbasis);
    return out;
}

// Field offsets of the two older record layouts.
struct RecordOffsets {
    std::size_t marks, markCount, catmarks, termmarks, finalmark, telephone, absences, lates, comments;
};

inline RecordOffsets OffsetsFor(int recordSize)
{
    if (recordSize == 290)
        return {43, 40, 123, 183, 263, 265, 276, 278, 280};
    return {43, 100, 243, 303, 323, 325, 336, 338, 340};
}

inline std::string RecordFile(const Class &c, const Layout &l)
{
    const RecordOffsets o = OffsetsFor(l.recordSize);
    std::string out;
    for (const Student &s : c.students) {
        Record r(static_cast<std::size_t>(l.recordSize));
        r.str(0, s.name).str(21, s.studnum).str(32, s.homeform);
        for (std::size_t k = 0; k < o.markCount; ++k)
            r.i16(o.marks + 2 * k, k < s.marks.size() ? s.marks[k] : -1);
        for (std::size_t k = 0; k < 10; ++k)
            r.bytes(o.catmarks + 6 * k, RecordReal(k < s.catmarks.size() ? s.catmarks[k] : -1));
        for (std::size_t k = 0; k < 10; ++k)
            r.i16(o.termmarks + 2 * k, k < s.termmarks.size() ? s.termmarks[k] : -1);
        if (l.recordSize == 290) // a block the loader must skip, so not zeros
            r.bytes(203, std::vector<int>(60, 0xEE));
        r.i16(o.finalmark, s.finalmark);
        r.str(o.telephone, s.telephone);
        r.i16(o.absences, s.absences).i16(o.lates, s.lates);
        const auto &comments = l.recordSize == 290 ? s.comments30 : s.comments;
        for (std::size_t k = 0; k < 5; ++k)
            r.i16(o.comments + 2 * k, comments[k]);
        out += r.data();
    }
    return out;
}

} // namespace vx::test::oldfiles
