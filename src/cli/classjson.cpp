/*
 * Turns a class record into one JSON object, with the class's own fields first and its students
 * last. Texts pass through U to become UTF-8, and numeric arrays pass through Head, which moves
 * them from counting at 1 to JSON's counting at 0. The counts held in the record decide how much
 * of most arrays is written, so unused slots stay out. Nothing in the record is changed.
 */
#include "cli/classjson.h"

#include "core/codepage.h"

namespace vx::cli
{

namespace
{

// Stops at the array's own size even if n is larger, and gives an empty array for n of 0 or less.
// With n = 3, a[1] to a[3] become elements 0 to 2.
template <typename T, std::size_t N> nlohmann::ordered_json Head(const Arr1<T, N> &a, int n)
{
    nlohmann::ordered_json j = nlohmann::ordered_json::array();
    for (int k = 1; k <= n && k <= static_cast<int>(N); ++k)
        j.push_back(a[k]);
    return j;
}

// The record holds Windows-1252 bytes; unconverted, an accented letter would be invalid UTF-8 and
// a strict dump would throw.
template <std::size_t W> std::string U(const ShortString<W> &s)
{
    return Cp1252ToUtf8(s.str());
}

} // namespace

nlohmann::ordered_json ClassToJson(const classrec &c)
{
    using json = nlohmann::ordered_json;
    // The ordered type keeps keys in order of insertion, so moving an assignment below moves its
    // key in the output.
    json j;
    j["fileversion"] = c.fileversion;
    j["classname"] = U(c.classname);
    j["classdesc"] = U(c.classdesc);
    // Only whether a password is set goes out, never the password; the text NOPASSWORD marks a
    // class without one.
    j["protected"] = c.password.str() != "NOPASSWORD";
    j["numofstudents"] = c.numofstudents;
    j["numofterms"] = c.numofterms;
    j["currentterm"] = c.currentterm;
    j["numofcats"] = c.numofcats;
    j["numofmarks"] = c.numofmarks;
    json names = json::array();
    for (int k = 1; k <= c.numofcats; ++k)
        names.push_back(U(c.catname[k]));
    j["catname"] = names;
    j["catweight"] = Head(c.catweight, c.numofcats);
    j["catavg"] = Head(c.catavg, c.numofcats);
    json marks = json::array();
    // Unlike Head, this loop has no limit besides numofmarks, so the count must fit the arrays.
    // Each braced list of pairs becomes one object.
    for (int k = 1; k <= c.numofmarks; ++k)
        marks.push_back({{"markname", U(c.markname[k])},
                         {"markdate", U(c.markdate[k])},
                         {"markdesc", U(c.markdesc[k])},
                         {"marktotal", c.marktotal[k]},
                         {"markcat", c.markcat[k]},
                         {"markavg", c.markavg[k]}});
    j["marks"] = marks;
    j["termweight"] = Head(c.termweight, c.numofterms);
    j["termavg"] = Head(c.termavg, c.numofterms);
    j["nummkgroups"] = c.nummkgroups;
    json groups = json::array();
    for (int k = 1; k <= c.nummkgroups && k <= MaxGroups; ++k)
        groups.push_back(
            {{"low", c.mkgroups[k].low}, {"high", c.mkgroups[k].high}, {"letter", U(c.mkgroups[k].letter)}});
    j["mkgroups"] = groups;
    // Both group counts are written for all MaxGroups slots, even when nummkgroups is smaller.
    j["termgroupcount"] = Head(c.termgroupcount, MaxGroups);
    j["finalgroupcount"] = Head(c.finalgroupcount, MaxGroups);
    j["termmedian"] = c.termmedian;
    j["termstddev"] = c.termstddev;
    j["finalavg"] = c.finalavg;
    j["finalmedian"] = c.finalmedian;
    j["finalstddev"] = c.finalstddev;
    j["calcthreshold"] = c.calcthreshold;
    j["statsbasis"] = U(c.statsbasis);
    j["saved"] = c.saved;
    j["termmarksok"] = c.termmarksok;
    j["statsok"] = c.statsok;
    json students = json::array();
    // Each student's marks, category marks and term marks are cut to the class's counts, so their
    // positions match the class arrays above; comments always fill MaxComments places.
    for (int i = 1; i <= c.numofstudents; ++i) {
        const studentrec &s = c.students[i];
        students.push_back({{"name", U(s.name)},
                            {"studnum", U(s.studnum)},
                            {"homeform", U(s.homeform)},
                            {"telephone", U(s.telephone)},
                            {"absences", s.absences},
                            {"lates", s.lates},
                            {"comments", Head(s.comments, MaxComments)},
                            {"marks", Head(s.marks, c.numofmarks)},
                            {"catmarks", Head(s.catmarks, c.numofcats)},
                            {"termmarks", Head(s.termmarks, c.numofterms)},
                            {"finalmark", s.finalmark}});
    }
    j["students"] = students;
    return j;
}

} // namespace vx::cli
