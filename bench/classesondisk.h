// 200 full classes saved in a scratch directory for the benchmarks that run
// over classes on disk, the path of the built command-line tool, and a run
// of it per iteration.
#pragma once

#include "core/classstore.h"
#include "core/messages.h"
#include "settings/classfileparams.h"
#include "settings/options.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

extern char **environ;

namespace vx::bench
{

namespace fs = std::filesystem;

constexpr int Classes = 200;

inline classrec FullClass(int n)
{
    classrec c;
    char name[16];
    std::snprintf(name, sizeof name, "C%03d", n);
    c.classname = name;
    c.classdesc = "Full class";
    c.numofterms = 4;
    c.currentterm = 3;
    c.numofcats = 1;
    c.catname[1] = "All";
    c.catweight[1] = 100;
    for (int t = 1; t <= 4; ++t)
        c.termweight[t] = 100;
    c.numofmarks = MaxMarks;
    for (int m = 1; m <= MaxMarks; ++m) {
        c.markname[m] = std::to_string(m % 100);
        c.marktotal[m] = 20;
        c.markcat[m] = 1;
    }
    c.nummkgroups = 6;
    c.mkgroups = Options::DefaultMarkGroups();
    for (int s = 1; s <= MaxStudents; ++s) {
        studentrec &r = c.students[c.AddStudent()];
        r.name = "Student Number " + std::to_string(100 + s);
        r.studnum = std::to_string(2000000 + s);
        r.homeform = "10A";
        r.telephone = "(613)555" + std::to_string(1000 + s);
        r.absences = static_cast<int16_t>(s % 20);
        r.lates = static_cast<int16_t>(s % 7);
        for (int k = 1; k <= MaxComments; ++k)
            r.comments[k] = static_cast<int16_t>(k);
        for (int m = 1; m <= MaxMarks; ++m)
            r.marks[m] = (s * 7 + m * 3) % 21;
        for (int t = 1; t <= 3; ++t)
            r.termmarks[t] = 40 + (s * 3 + t) % 60;
        r.finalmark = 45 + s % 55;
    }
    c.termmarksok = true;
    c.statsok = true;
    return c;
}

// 200 saved classes, made once for every benchmark of the run.
struct Disk {
    fs::path dir;
    std::vector<std::string> names, paths;
    explicit Disk(const std::string &prefix)
    {
        dir = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
        fs::create_directories(dir);
        const Options opt;
        SilentMessages msgs;
        for (int n = 1; n <= Classes; ++n) {
            classrec c = FullClass(n);
            SaveClass(c, c.classname.str(), "", ClassSaveParams(opt, dir.string() + "/", false), msgs);
            names.push_back(c.classname.str());
            paths.push_back((dir / c.classname.str()).string());
        }
    }
    ~Disk() { fs::remove_all(dir); }
};

// veltrix-cli beside the benchmarks in the build tree.
inline std::string CliPath()
{
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return (exe.parent_path().parent_path() / "src" / "cli" / "veltrix-cli").string();
}

// Runs the tool with args (args[0] its path) once per iteration of state;
// a run that cannot start or fails ends the benchmark with an error.
inline void RunCliPerIteration(benchmark::State &state, std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("cannot start veltrix-cli");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("veltrix-cli failed");
            return;
        }
    }
    state.counters["classes"] = Classes;
}

} // namespace vx::bench
