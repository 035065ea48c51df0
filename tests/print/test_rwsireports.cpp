/*
 * Runs the R/W report and the student information report over small made-up classes and compares
 * whole print files with expected ones stored in the test data directory. An Env holds everything
 * a run needs: options, working values, comments, messages and a map that plays the part of the
 * disk. Its rw and info methods build the report context, run the batch through a loader that
 * reads from the map, and return the text of LOG.TXT. Changes to the Env therefore have to be made
 * before those calls.
 */
#include "print/rwreport.h"
#include "print/studentinforeport.h"
#include "settings/comments.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;
using namespace vx;

namespace
{

std::string ReadFile(const fs::path &p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Plain input for MakeClass, with the fields in the order the braces below list them; -1 in term
// or final stands for no mark.
struct Student {
    const char *name, *num, *hf, *tel;
    int abs, lates;
    double term, final;
};

classrec MakeClass(const char *name, const char *desc, int term, std::initializer_list<Student> students)
{
    classrec c;
    c.classname = name;
    c.classdesc = desc;
    // At least three terms exist even in an earlier current term, so term 3, the one the R/W
    // report looks at, is part of the class.
    c.numofterms = static_cast<int16_t>(std::max(term, 3));
    c.currentterm = static_cast<int16_t>(term);
    for (const Student &s : students) {
        // Students are reached through the index AddStudent returns; elsewhere in these tests the
        // first one is addressed as 1.
        studentrec &r = c.students[c.AddStudent()];
        r.name = s.name;
        r.studnum = s.num;
        r.homeform = s.hf;
        r.telephone = s.tel;
        r.absences = static_cast<int16_t>(s.abs);
        r.lates = static_cast<int16_t>(s.lates);
        // Only the current term gets a mark. A class in term 4 has none for term 3 until a test
        // sets it separately.
        r.termmarks[term] = s.term;
        r.finalmark = s.final;
    }
    // Results deliberately stale: the reports print what is stored.
    c.termmarksok = false;
    c.statsok = false;
    return c;
}

// Term 3 (the R/W term): a student without a term mark but a final mark of
// 70, one just under 65, one without any mark.
classrec RwClass()
{
    return MakeClass("HIST12", "History 12", 3,
                     {{"Adams, Jane", "1001", "12A", "", 0, 0, -1, 70},
                      {"Brown, Tom", "23", "12B", "", 0, 0, 80, 64.9},
                      {"Chan, Li", "4", "9", "", 0, 0, -1, -1}});
}

classrec InfoClass()
{
    // The names and telephone numbers differ in length on purpose: a 20-character name tests the
    // short-name layout, and "(613)5550199" has 12 characters, enough to fill its column.
    classrec c = MakeClass("SCI9", "", 2,
                           {{"Abercrombie-Smithson", "1001", "12A", "555-1234", 3, 12, 0, 71.5},
                            {"Brown, Tom", "23", "9", "(613)5550199", 0, 0, -1, -1}});
    // Covers used and empty slots (-1) as well as number 7, for which MakeEnv loads no text. The
    // array must hold at least MaxComments entries, as the loop below reads that many.
    const int16_t comments[] = {1, -1, 7, 2, -1};
    for (int k = 1; k <= MaxComments; ++k)
        c.students[1].comments[k] = comments[k - 1];
    return c;
}

struct Env {
    fs::path dir;
    Options opt;
    WorkingValues work;
    PrintState print;
    Comments comments;
    test::ScriptedMessages msgs;
    std::map<std::string, classrec> disk;

    BatchLoader loader()
    {
        // The closure keeps a pointer to this Env, so it may be used only while the Env lives and
        // stays at its address.
        return [this](const std::string &name, classrec &into) {
            auto it = disk.find(name);
            if (it == disk.end()) {
                // The loader shows the message itself and only then reports failure, so an unknown
                // class in a batch gives exactly this text.
                msgs.ShowMessage(MessageKind::Error, name + ": No such class");
                return false;
            }
            // A copy is handed over, so whatever a report does to its class leaves the map entry
            // as the test prepared it.
            into = it->second;
            return true;
        };
    }
    std::string rw(std::vector<std::string> names, double minFinal, double minTerm)
    {
        PrintOutput out(print, work, msgs);
        // The minimums go in as final first, then term, each passed through RwCompared. Swapping
        // them would still compile, both being numbers.
        const RwReportContext ctx{opt, work, print, {RwCompared(minFinal), RwCompared(minTerm)}};
        const RwBatchResult r = PrintRwBatch(out, names, loader(), ctx, msgs);
        // Opened stays true when classes are skipped; it says only that the print file could be
        // created.
        EXPECT_TRUE(r.batch.opened);
        return ReadFile(dir / "LOG.TXT");
    }
    std::string info(std::vector<std::string> names, StudentInfoColumns columns)
    {
        PrintOutput out(print, work, msgs);
        const StudentInfoContext ctx{opt, work, print, comments, columns};
        EXPECT_TRUE(PrintStudentInfoBatch(out, names, loader(), ctx, msgs).opened);
        return ReadFile(dir / "LOG.TXT");
    }
};

// A print file directory of its own, the fixed date and teacher, two comments.
std::unique_ptr<Env> MakeEnv(const std::string &name)
{
    // Handed out by pointer so that the Env keeps one address from here to the end of the test.
    auto env = std::make_unique<Env>();
    env->dir = fs::temp_directory_path() / ("vxrwsi-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(env->dir);
    fs::create_directories(env->dir);
    env->work.classdir = env->dir.string() + "/";
    env->work.PrintToFile = true;
    env->work.devicename = "LOG.TXT";
    env->opt.teachername = "Ms Smith";
    env->print.PrintDate = "Mon 5 Jan 1998";
    // Only numbers 1 and 2 get a text, so number 7 in InfoClass refers to a comment that does not
    // exist.
    LoadCommentsFrom(env->comments, "1 Works hard\r\n2 Talks in class\r\n");
    return env;
}

// Takes the columns to switch off as pointers to members, so one helper serves any pair; the
// second may be left out. All other columns keep their defaults.
StudentInfoColumns Without(bool StudentInfoColumns::*a, bool StudentInfoColumns::*b = nullptr)
{
    StudentInfoColumns c;
    c.*a = false;
    if (b)
        c.*b = false;
    return c;
}

} // namespace

// Every worked layout, byte for byte, with the messages each run shows.
TEST(RwSiReports, PrintFilesOfTheWorkedExamples)
{
    // In the wrong-term case B stands in term 2 and is refused with a message, while C stands in
    // term 4 and needs its term 3 mark of 50 set by hand. The last-skipped case ends with an
    // unknown class and one in term 1, so the break after A stays at the end of the file.
    struct Case {
        const char *what;
        const char *expected;
        std::function<std::string(Env &)> run;
        std::vector<std::string> messages;
    } cases[] = {
        {"R/W: final 65, term ignored",
         "rw_final65.txt",
         [](Env &e) {
             e.disk["HIST12"] = RwClass();
             return e.rw({"HIST12"}, 65, 0);
         },
         {}},
        {"R/W: both ignored, everyone R, decimals",
         "rw_both0.txt",
         [](Env &e) {
             e.disk["HIST12"] = RwClass();
             e.opt.uselongnames = false;
             e.opt.hflen = 6;
             e.work.MarkFormat = "%3.1f";
             return e.rw({"HIST12"}, 0, 0);
         },
         {}},
        {"R/W: a class before the term is skipped, no break after it",
         "rw_wrong_term.txt",
         [](Env &e) {
             e.disk["A"] = MakeClass("A", "", 3, {{"Ann", "1", "A", "", 0, 0, 90, 90}});
             e.disk["B"] = MakeClass("B", "", 2, {{"Bea", "2", "B", "", 0, 0, 90, 90}});
             e.disk["C"] = MakeClass("C", "", 4, {{"Cy", "3", "C", "", 0, 0, 50, 50}});
             e.disk["C"].students[1].termmarks[3] = 50;
             return e.rw({"A", "B", "C"}, 65, 65);
         },
         {"No R/W report for B.\rWrong Term."}},
        {"R/W: a skipped last class leaves the break before it",
         "rw_last_skipped.txt",
         [](Env &e) {
             e.disk["A"] = MakeClass("A", "", 3, {{"Ann", "1", "A", "", 0, 0, 90, 90}});
             e.disk["B"] = MakeClass("B", "", 1, {});
             return e.rw({"A", "NOSUCH", "B"}, 65, 65);
         },
         {"NOSUCH: No such class", "No R/W report for B.\rWrong Term."}},
        {"student information: short names, hflen 3, comments",
         "si_short_names.txt",
         [](Env &e) {
             e.disk["SCI9"] = InfoClass();
             e.opt.uselongnames = false;
             StudentInfoColumns c;
             c.comments = true;
             return e.info({"SCI9"}, c);
         },
         {}},
        {"student information: absences and home form off keep their width",
         "si_hidden.txt",
         [](Env &e) {
             e.disk["SCI9"] = InfoClass();
             e.disk["SCI9"].classdesc = "Science 9";
             e.opt.hflen = 6;
             return e.info({"SCI9"}, Without(&StudentInfoColumns::absences, &StudentInfoColumns::homeform));
         },
         {}},
        {"student information: a class without students, then another",
         "si_empty.txt",
         [](Env &e) {
             e.disk["NONE"] = MakeClass("NONE", "", 1, {});
             e.disk["ONE"] = MakeClass("ONE", "", 1, {{"Ann", "1", "A", "", 1, 2, 80, 80}});
             return e.info({"NONE", "ONE"},
                           Without(&StudentInfoColumns::studentNumber, &StudentInfoColumns::finalMark));
         },
         {}},
    };
    for (Case &k : cases) {
        SCOPED_TRACE(k.what);
        // A new Env for each case keeps option changes such as hflen or MarkFormat from reaching
        // the next one. The expected file's name also names the directory.
        const std::unique_ptr<Env> env = MakeEnv(k.expected);
        const std::string got = k.run(*env);
        EXPECT_EQ(got, ReadFile(fs::path(VELTRIX_TEST_DATA) / k.expected));
        // Compared as a full list, so an extra message fails the case just as a missing one does.
        EXPECT_EQ(env->msgs.texts(), k.messages);
        EXPECT_FALSE(env->msgs.progressVisible);
        fs::remove_all(env->dir);
    }
}

// The short-name layout measured by its columns rather than by a file.
TEST(RwSiReports, StudentInformationColumnsForShortNamesAndThreeLetterHomeForms)
{
    const std::unique_ptr<Env> env = MakeEnv("columns");
    env->disk["SCI9"] = InfoClass();
    env->opt.uselongnames = false;
    // Splitting at LF leaves the CR at the end of each line, which is why one character is cut off
    // below.
    std::istringstream text(env->info({"SCI9"}, StudentInfoColumns{}));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line.substr(0, line.size() - 1)); // without the CR
    ASSERT_EQ(lines.size(), 8u);
    // Both headings start after 31 spaces.
    EXPECT_EQ(lines[4], std::string(31, ' ') + "  TELEPHONE   ABS  LATES TERM  FINAL");
    EXPECT_EQ(lines[5], std::string(31, ' ') + "                           %     %");
    // Offset 31 counts from zero and is therefore column 32. The 8-character number is
    // right-aligned in 12 and gets four blanks; the 12-character one below fills the field.
    EXPECT_EQ(lines[6].substr(31, 12), "    555-1234"); // columns 32 to 43
    EXPECT_EQ(lines[7].substr(31, 12), "(613)5550199");
    fs::remove_all(env->dir);
}
