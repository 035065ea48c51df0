// The one open class: header, categories, marks of the current term, terms,
// mark groups, cached results of the calculation, flags, the 60 students and
// their display order. Every array is indexed from 1; -1 means "no value".
#pragma once

#include "core/fixed.h"

#include <cstdint>

namespace vx
{

constexpr int MaxStudents = 60;
constexpr int MaxMarks = 100;
constexpr int MaxCats = 10;
constexpr int MaxTerms = 10;
constexpr int MaxGroups = 10;
constexpr int MaxComments = 5;
constexpr int ClassNameLength = 8;

constexpr double NoValue = -1.0;

struct studentrec {
    ShortString<20> name;
    ShortString<10> studnum;
    ShortString<10> homeform;
    Arr1<double, MaxMarks> marks;
    Arr1<double, MaxCats> catmarks;
    Arr1<double, MaxTerms> termmarks;
    double finalmark = NoValue;
    ShortString<12> telephone;
    int16_t absences = 0;
    int16_t lates = 0;
    Arr1<int16_t, MaxComments> comments;

    studentrec() { Clear(); }
    // Empty strings, every mark -1, absences and lates 0, no comments.
    void Clear();
    bool operator==(const studentrec &) const = default;
};

struct mkgroup {
    int16_t low = -1;
    int16_t high = -1;
    ShortString<3> letter;
    bool operator==(const mkgroup &) const = default;
};

struct classrec {
    // header
    ShortString<20> classname;
    ShortString<20> classdesc;
    ShortString<20> password{"NOPASSWORD"};
    int16_t numofstudents = 0;
    int16_t numofterms = 1;
    int16_t currentterm = 1;
    int16_t numofcats = 1;
    int16_t numofmarks = 0;
    double fileversion = 4.0;

    // mark categories
    Arr1<ShortString<20>, MaxCats> catname;
    Arr1<double, MaxCats> catweight;
    Arr1<double, MaxCats> catavg;

    // marks of the current term
    Arr1<ShortString<20>, MaxMarks> markname;
    Arr1<ShortString<20>, MaxMarks> markdate;
    Arr1<ShortString<20>, MaxMarks> markdesc;
    Arr1<double, MaxMarks> marktotal;
    Arr1<int16_t, MaxMarks> markcat;
    Arr1<double, MaxMarks> markavg;

    // terms
    Arr1<double, MaxTerms> termweight;
    Arr1<double, MaxTerms> termavg;

    // mark groups (the class's copy of the settings' table)
    int16_t nummkgroups = 0;
    Arr1<mkgroup, MaxGroups> mkgroups;

    // cached results of the mark calculation
    Arr1<int16_t, MaxGroups> termgroupcount;
    double termmedian = NoValue;
    double termstddev = NoValue;
    double finalavg = NoValue;
    Arr1<int16_t, MaxGroups> finalgroupcount;
    double finalmedian = NoValue;
    double finalstddev = NoValue;
    double calcthreshold = 0.0;
    ShortString<20> statsbasis{"Term"};

    // state flags
    bool classopen = false;
    bool saved = true;
    bool termmarksok = true;
    bool statsok = true;

    // students[1..numofstudents] in file order; the rest are empty records
    Arr1<studentrec, MaxStudents> students;
    // grid row r shows students[order[r]]
    Arr1<int16_t, MaxStudents> order;

    classrec();

    // Every mark descriptor, category and term back to its empty value,
    // before a class file is read into the record.
    void ResetForLoading();
    // The header values of a newly created class (the dialog then fills in
    // name, description, terms and categories).
    void ResetForNewClass();
    // The state at start-up and after the last student is deleted: no class,
    // 60 fresh student records, flags as at start-up. Mark groups are kept.
    void ResetToNoClass();
    // Fresh empty records for all 60 students.
    void ResetStudents();
    // Removes student i (1..numofstudents): later students move down one
    // place and an empty record takes the last place that was in use.
    void DeleteStudent(int i);
    // Takes the next free place; returns its position, or 0 when the class
    // already holds MaxStudents students.
    int AddStudent();
    // order[r] = r for the students in use.
    void ResetOrder();

    bool operator==(const classrec &) const = default;
};

} // namespace vx
