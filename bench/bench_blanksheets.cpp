// Both blank sheets over a batch of 200 full classes (60 students each, the
// most extra rows) read from disk into the print file, as a command runs it.
#include "core/classstore.h"
#include "core/password.h"
#include "print/blanksheets.h"
#include "print/printfile.h"
#include "settings/classfileparams.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using namespace vx;
namespace fs = std::filesystem;

namespace
{

constexpr int kClasses = 200;

// n from 1 to 200 gives the names C1001 to C1200, all five characters long, so no two classes
// share a file.
classrec FullClass(int n)
{
    classrec c;
    c.classname = "C" + std::to_string(1000 + n);
    c.classdesc = "Full class";
    c.classopen = true;
    c.numofterms = 1;
    c.currentterm = 1;
    for (int s = 1; s <= MaxStudents; ++s) {
        // The slot AddStudent returns is used for the fields, not the loop counter.
        const int i = c.AddStudent();
        // Only the last digit varies, which holds every name at 24 characters: students 3 and 13
        // both end in 3. The student number below is what tells them apart.
        c.students[i].name = "Student with a long nam" + std::to_string(s % 10);
        c.students[i].studnum = std::to_string(200000 + s);
        c.students[i].homeform = "10A";
    }
    return c;
}

// The class files, written once for the whole run.
struct Directory {
    // The process id in the path keeps two runs at the same time from writing into each other's
    // directory.
    Directory() : path(fs::temp_directory_path() / ("vxbench-sheets-" + std::to_string(getpid())))
    {
        fs::create_directories(path);
        SilentMessages msgs;
        Options opt;
        for (int n = 1; n <= kClasses; ++n) {
            classrec c = FullClass(n);
            SaveClass(c, c.classname.str(), PasswordToSave(c), ClassSaveParams(opt, path.string(), false),
                      msgs);
            // The names are kept in the order of saving and later serve as the batch list.
            names.push_back(c.classname.str());
        }
    }
    ~Directory() { fs::remove_all(path); }
    fs::path path;
    std::vector<std::string> names;
};

void Sheets(benchmark::State &state, bool attendance)
{
    // Static, so the first of the two benchmarks writes the classes and the second reuses them, in
    // both cases outside the timed loop.
    static Directory dir;
    Options opt;
    WorkingValues work;
    PrintState print;
    SilentMessages msgs;
    const std::string out = (dir.path / "LOG.TXT").string();
    const SheetContext ctx{opt, print, MaxExtraLines};
    // Everything is captured by reference, which holds because the loader is used only while this
    // function runs.
    BatchLoader load = [&](const std::string &name, classrec &into) {
        return LoadClass(into, name, BatchLoadParams(opt, dir.path.string(), false, ""), msgs) ==
               LoadOutcome::Loaded;
    };
    for (auto _ : state) {
        PrintFileSink file(out);
        PrintOutput o(print, work, msgs, &file);
        const BatchResult r = attendance
                                  ? PrintAttendanceBatch(o, dir.names, load, ctx, AttendanceOptions{}, msgs)
                                  : PrintMarkSheetBatch(o, dir.names, load, ctx, MarkSheetOptions{}, msgs);
        // A class that was left out would make the batch look faster than it is, so the count
        // printed must equal the 200 names.
        if (r.printed.size() != dir.names.size())
            state.SkipWithError("a class did not load");
    }
}

} // namespace

BENCHMARK_CAPTURE(Sheets, markSheets200, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Sheets, attendance200, true)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
