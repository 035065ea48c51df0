// The committed older-version fixtures against the layouts they are built
// from, and what the loader makes of them.
#include "core/classfile.h"
#include "core/classstore.h"

#include "classdir.h"
#include "oldclassfiles.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vx;
using namespace vx::test::oldfiles;
using vx::test::TempDir;

namespace
{

// The trailing slash lets file names be appended directly.
const std::string FixtureDir = std::string(VELTRIX_TEST_DATA) + "/classes/";

std::string ReadFile(const std::string &path)
{
    // Binary mode keeps line ends and record bytes unchanged. A file that cannot be opened gives
    // an empty string, which then shows up as a size of 0 in the comparison.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Describes a mismatch by sizes and position, as the record files are binary and unreadable in a
// test log. For "abc" and "abd" it names byte 2; if one string is the start of the other, it names
// the length of the shorter.
std::string FirstDifference(const std::string &want, const std::string &got)
{
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i])
        ++i;
    return "sizes " + std::to_string(want.size()) + "/" + std::to_string(got.size()) +
           ", first difference at byte " + std::to_string(i);
}

TEST(OldClassFixtures, CommittedFilesAreTheirLayouts)
{
    // the encoder that built them gives the documented bytes
    ASSERT_EQ(RecordReal(-1), test::RealMinus1());
    ASSERT_EQ(RecordReal(100), test::Real100());
    ASSERT_EQ(RecordReal(4), test::Real4());
    // The text form takes 23 characters, with a space or a minus in the first place: -0.015625
    // becomes -1.5625 times ten to the power -2.
    ASSERT_EQ(FileReal(100), " 1.00000000000000E+0002");
    ASSERT_EQ(FileReal(-0.015625), "-1.56250000000000E-0002");

    // VELTRIX_WRITE_FIXTURES=1 rewrites them after a deliberate change here
    const bool write = std::getenv("VELTRIX_WRITE_FIXTURES") != nullptr;
    // The same class is encoded once per layout, so the fixtures differ in their format and name
    // but not in the data they start from.
    for (const Fixture &f : Fixtures()) {
        const Class c = Science(f.name);
        const std::pair<std::string, std::string> files[] = {{f.name + ".TXT", TextFile(c, f.layout)},
                                                             {f.name + ".REC", RecordFile(c, f.layout)}};
        for (const auto &[file, bytes] : files) {
            // The temporary stream is closed at the end of this statement, so the read that
            // follows sees the finished file. In a writing run the comparison therefore checks
            // what reached the disk.
            if (write)
                std::ofstream(FixtureDir + file, std::ios::binary) << bytes;
            const std::string committed = ReadFile(FixtureDir + file);
            // Comparing inside EXPECT_TRUE keeps the raw bytes out of the failure message, which
            // gets the position instead.
            EXPECT_TRUE(committed == bytes) << file << ": " << FirstDifference(bytes, committed)
                                            << "; rerun with VELTRIX_WRITE_FIXTURES=1 to rewrite it";
        }
        // The record file is nothing but fixed-size records, without a header, so its size is the
        // number of students times the record size.
        EXPECT_EQ(RecordFile(c, f.layout).size(),
                  c.students.size() * static_cast<std::size_t>(f.layout.recordSize));
    }
}

// Builds the load settings for one fixture. Where the layout stores no groups, the settings keep
// the groups they start with, and the load test expects those in the class.
LoadParams ParamsFor(const TempDir &d, const Layout &l)
{
    LoadParams p;
    p.directory = d.str();
    // the class's own groups, so the loader keeps what it read
    const Class c = Science("");
    if (l.groups) {
        p.nummkgroups = static_cast<int16_t>(c.groups.size());
        // Emptied first, so that no starting group remains in a slot past the count.
        p.mkgroups = Arr1<mkgroup, MaxGroups>{};
        // The test data counts from 0 and the class tables from 1, hence k + 1.
        for (std::size_t k = 0; k < c.groups.size(); ++k)
            p.mkgroups[static_cast<int>(k + 1)] = {static_cast<int16_t>(c.groups[k].low),
                                                   static_cast<int16_t>(c.groups[k].high),
                                                   c.groups[k].letter};
    }
    return p;
}

TEST(OldClassFixtures, ReadableVersionsLoadEveryField)
{
    for (const Fixture &f : Fixtures()) {
        if (!f.readable)
            continue;
        SCOPED_TRACE(f.name);
        // The files are loaded from a temporary copy, which keeps the committed fixtures out of
        // the loader's reach.
        TempDir d;
        d.write(f.name + ".TXT", ReadFile(FixtureDir + f.name + ".TXT"));
        d.write(f.name + ".REC", ReadFile(FixtureDir + f.name + ".REC"));
        classrec got;
        test::ScriptedMessages m;
        // Asserted, because the field checks below mean nothing if the load stopped early.
        ASSERT_EQ(LoadClass(got, f.name, ParamsFor(d, f.layout), m), LoadOutcome::Loaded) << m.texts().size();
        EXPECT_TRUE(m.shown.empty());

        const Class want = Science(f.name);
        EXPECT_EQ(got.fileversion, std::stod(f.layout.version));
        EXPECT_EQ(got.password, "NOPASSWORD");
        EXPECT_EQ(got.classname, want.classname);
        EXPECT_EQ(got.classdesc, want.classdesc);
        EXPECT_EQ(got.numofstudents, 3);
        EXPECT_EQ(got.numofmarks, 3);
        EXPECT_EQ(got.markdesc[1], "Unit 1 test");
        EXPECT_EQ(got.markdesc[3], "NONE");
        EXPECT_EQ(got.markavg[3], 32.5);
        EXPECT_EQ(got.termavg[2], 81.25);
        EXPECT_EQ(got.finalstddev, 3.5);
        // A layout without groups ends up with these six bands from the load settings instead of
        // the class's own.
        const std::vector<Group> groups =
            f.layout.groups ? want.groups : std::vector<Group>{{80, 100, "A"}, {70, 79, "B"}, {60, 69, "C"},
                                                               {50, 59, "D"},  {20, 49, "E"}, {0, 19, "F"}};
        ASSERT_EQ(got.nummkgroups, static_cast<int>(groups.size()));
        // The loop runs to MaxGroups, so that slots past the count are also checked: they must
        // hold an empty group and counts of 0.
        for (int k = 1; k <= MaxGroups; ++k) {
            const bool used = k <= got.nummkgroups;
            const auto i = static_cast<std::size_t>(k - 1);
            mkgroup g;
            if (used)
                g = {static_cast<int16_t>(groups[i].low), static_cast<int16_t>(groups[i].high),
                     groups[i].letter};
            EXPECT_EQ(got.mkgroups[k], g) << k;
            EXPECT_EQ(got.termgroupcount[k], used ? want.termgroupcount[i] : 0) << k;
            EXPECT_EQ(got.finalgroupcount[k], used ? want.finalgroupcount[i] : 0) << k;
        }
        // A layout that does not store the basis leaves it empty, and the statistics are then not
        // marked as up to date. Term marks count as stale after loading any of these versions.
        EXPECT_EQ(got.statsbasis, f.layout.statsbasis ? "Term" : "");
        EXPECT_FALSE(got.termmarksok);
        EXPECT_EQ(got.statsok, f.layout.statsbasis);

        for (int i = 1; i <= 3; ++i) {
            const Student &w = want.students[static_cast<std::size_t>(i - 1)];
            const studentrec &s = got.students[i];
            SCOPED_TRACE(w.name);
            EXPECT_EQ(s.name, w.name);
            EXPECT_EQ(s.studnum, w.studnum);
            EXPECT_EQ(s.homeform, w.homeform);
            EXPECT_EQ(s.telephone, w.telephone);
            EXPECT_EQ(s.absences, w.absences);
            EXPECT_EQ(s.lates, w.lates);
            for (int k = 1; k <= MaxMarks; ++k) // past the class's marks nothing is kept
                EXPECT_EQ(s.marks[k], k <= 3 ? w.marks[static_cast<std::size_t>(k - 1)] : -1.0) << k;
            // The test class has two categories and two terms; the slots past them must read -1,
            // the blank value, whatever the file holds there.
            for (int k = 1; k <= MaxCats; ++k)
                EXPECT_EQ(s.catmarks[k], k <= 2 ? w.catmarks[static_cast<std::size_t>(k - 1)] : -1.0) << k;
            for (int k = 1; k <= MaxTerms; ++k)
                EXPECT_EQ(s.termmarks[k], k <= 2 ? w.termmarks[static_cast<std::size_t>(k - 1)] : -1.0) << k;
            EXPECT_EQ(s.finalmark, w.finalmark);
            // Comments are compared in full, since they have no count that would limit them.
            for (int k = 1; k <= MaxComments; ++k)
                EXPECT_EQ(s.comments[k], w.comments[static_cast<std::size_t>(k - 1)]) << k;
        }
    }
}

TEST(OldClassFixtures, UnreadableVersionsRefusedBeforeTheirRecords)
{
    for (const Fixture &f : Fixtures()) {
        if (f.readable)
            continue;
        SCOPED_TRACE(f.name);
        TempDir d;
        d.write(f.name + ".TXT", ReadFile(FixtureDir + f.name + ".TXT"));
        d.write(f.name + ".REC", ReadFile(FixtureDir + f.name + ".REC"));
        classrec open;
        // A name set beforehand shows whether a refused load has touched the class that was open.
        open.classname = "KEEP";
        test::ScriptedMessages m;
        // the password prompt is off: a file without a password line must not look protected
        EXPECT_EQ(LoadClass(open, f.name, ParamsFor(d, f.layout), m), LoadOutcome::Cancelled);
        // Comparing the whole list shows that the version message was the sole one, with nothing
        // about passwords or records before or after it.
        EXPECT_EQ(m.texts(), std::vector<std::string>{f.name + " - Incompatible version."});
        EXPECT_EQ(open.classname, "KEEP");
    }
}

} // namespace
