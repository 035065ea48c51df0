// A class from outside through the class store: load, save, load again.
// Whatever loads must save, must open again with the password that opened
// it, and must come back as it was saved; saving it again writes the same
// bytes, and nothing but the class's own files is left in the directory.
// A save interrupted at any step (the directory as a crash would leave it)
// or failed at any step loads as the old class or the new one, never a mix.
//
// Input: flags byte, password length byte, the password, two length bytes
// of the text file, the text file, the record file.
#include "cli/classjson.h"
#include "core/calculate.h"
#include "core/classstore.h"
#include "core/messages.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

constexpr const char *Name = "FZ";

// Stops with the line of the broken rule, for the crash report.
#define Require(ok)                                                                                          \
    do {                                                                                                     \
        if (!(ok)) {                                                                                         \
            std::fprintf(stderr, "broken at line %d: %s\n", __LINE__, #ok);                                  \
            __builtin_trap();                                                                                \
        }                                                                                                    \
    } while (false)

// Saves sync every file; tmpfs makes that free.
fs::path ScratchRoot()
{
    static const fs::path root = [] {
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string t = (base / "vxfuzzrt.XXXXXX").string();
        Require(::mkdtemp(t.data()) != nullptr);
        // kept apart from the static, which is gone when exit handlers run
        static const char *made = strdup(t.c_str());
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(made, ec);
        });
        return fs::path(t);
    }();
    return root;
}

fs::path FreshDir(const char *name)
{
    const fs::path d = ScratchRoot() / name;
    std::error_code ec;
    fs::remove_all(d, ec);
    fs::create_directories(d);
    return d;
}

void WriteFile(const fs::path &p, std::string_view data)
{
    std::FILE *f = std::fopen(p.c_str(), "wb");
    Require(f != nullptr);
    Require(std::fwrite(data.data(), 1, data.size(), f) == data.size());
    std::fclose(f);
}

std::string ReadFile(const fs::path &p)
{
    std::string s;
    if (std::FILE *f = std::fopen(p.c_str(), "rb")) {
        char buf[65536];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            s.append(buf, n);
        std::fclose(f);
    }
    return s;
}

std::set<std::string> Names(const fs::path &d)
{
    std::set<std::string> n;
    for (const auto &e : fs::directory_iterator(d))
        n.insert(e.path().filename().string());
    return n;
}

vx::LoadParams LoadIn(const fs::path &d, const std::string &password)
{
    vx::LoadParams p;
    p.directory = d.string();
    p.pwoptionondef = true;
    p.batch = true;
    p.batchpassword = password;
    return p;
}

vx::SaveParams SaveIn(const fs::path &d)
{
    vx::SaveParams p;
    p.directory = d.string();
    p.random = [] { return 11u; }; // the same filler letters every time
    p.freeSpace = [](const std::string &) { return std::optional<std::uintmax_t>(UINTMAX_MAX / 2); };
    // the lazy calculation of a save, so computed results go through the files too
    p.bringResultsUpToDate = [](vx::classrec &c, vx::Messages &m) {
        vx::BringResultsUpToDate(c, "Term", 0.0, m, false);
    };
    return p;
}

bool Load(const fs::path &d, const std::string &password, vx::classrec &c)
{
    vx::SilentMessages m;
    return vx::LoadClass(c, Name, LoadIn(d, password), m) == vx::LoadOutcome::Loaded;
}

bool Save(const fs::path &d, vx::classrec &c, vx::SaveParams p = {})
{
    if (p.directory.empty())
        p = SaveIn(d);
    vx::SilentMessages m;
    return vx::SaveClass(c, Name, vx::PasswordToSave(c), p, m);
}

// What a clean save leaves in an empty directory (the class's two files,
// and whatever else the store keeps beside a class), found once.
const std::set<std::string> &CleanSaveNames()
{
    static const std::set<std::string> names = [] {
        const fs::path d = FreshDir("reference");
        vx::classrec c;
        c.ResetForLoading();
        c.ResetStudents();
        c.numofstudents = 1;
        Require(Save(d, c));
        return Names(d);
    }();
    return names;
}

// The JSON of a class, which must also read back as itself: every real is
// a number that comes back to the same double.
json Json(const vx::classrec &c)
{
    json j = vx::cli::ClassToJson(c);
    const std::string text = j.dump(-1, ' ', false, json::error_handler_t::strict);
    Require(json::parse(text, nullptr, false) == j);
    return j;
}

// A class's data as a file keeps it: the flags and the version read from
// the file describe how it was read, not what it holds. Texts of the text
// file are one line each, so a CR or LF in them is written as a space.
json Data(const vx::classrec &c)
{
    json j = Json(c);
    j.erase("fileversion");
    j.erase("saved");
    if (c.numofmarks <= 0) {
        // nothing is calculated for a class without marks
        j.erase("termmarksok");
        j.erase("statsok");
    }
    return j;
}

vx::classrec OneLineTexts(vx::classrec c)
{
    auto fix = [](auto &s) {
        std::string t = s.str();
        for (char &ch : t)
            if (ch == '\r' || ch == '\n')
                ch = ' ';
        s = t;
    };
    fix(c.classdesc);
    for (int k = 1; k <= vx::MaxCats; ++k)
        fix(c.catname[k]);
    for (int k = 1; k <= vx::MaxMarks; ++k) {
        fix(c.markname[k]);
        fix(c.markdate[k]);
        fix(c.markdesc[k]);
    }
    for (int k = 1; k <= vx::MaxGroups; ++k)
        fix(c.mkgroups[k].letter);
    fix(c.statsbasis);
    return c;
}

void CopyDir(const fs::path &from, const fs::path &to)
{
    std::error_code ec;
    fs::remove_all(to, ec);
    fs::create_directories(to);
    for (const auto &e : fs::directory_iterator(from))
        if (e.is_regular_file())
            fs::copy_file(e.path(), to / e.path().filename());
}

// Saves next over the class saved in dir, stopped at the given step of the
// store: either the directory as it stood there is copied aside (a crash),
// or the step fails. Whatever is read afterwards is the old class or the new
// one, and reading it leaves only a clean class behind.
void Interrupt(const fs::path &dir, const vx::classrec &saved, vx::classrec next, unsigned stopAt, bool fail,
               const std::string &password)
{
    const json old = Data(saved);
    const fs::path crash = ScratchRoot() / "crash";
    std::error_code ec;
    fs::remove_all(crash, ec);
    unsigned step = 0;
    bool stopped = false;
    vx::SaveParams p = SaveIn(dir);
    p.fault = [&](vx::FileStep, const std::string &) {
        if (step++ != stopAt)
            return 0;
        stopped = true;
        if (fail)
            return EIO;
        CopyDir(dir, crash);
        return 0;
    };
    const bool ok = Save(dir, next, p);
    if (!stopped)
        return;
    const json fresh = Data(next);
    auto check = [&](const fs::path &d, bool mayBeNew) {
        vx::classrec c;
        Require(Load(d, password, c));
        const json got = Data(c);
        Require(got == old || (mayBeNew && got == fresh));
        Require(Names(d) == CleanSaveNames());
    };
    if (fail)
        check(dir, ok);
    else
        check(crash, true);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const unsigned flags = data[0];
    const std::size_t pwLen = std::min<std::size_t>(data[1], size - 2);
    const std::string password(reinterpret_cast<const char *>(data + 2), pwLen);
    std::size_t at = 2 + pwLen;
    if (size - at < 2)
        return 0;
    const std::size_t textLen = std::min<std::size_t>(size - at - 2, data[at] | (data[at + 1] << 8));
    at += 2;
    const std::string_view text(reinterpret_cast<const char *>(data + at), textLen);
    const std::string_view records(reinterpret_cast<const char *>(data + at + textLen), size - at - textLen);

    const std::set<std::string> &clean = CleanSaveNames();
    const fs::path in = FreshDir("in");
    WriteFile(in / (std::string(Name) + ".TXT"), text);
    WriteFile(in / (std::string(Name) + ".REC"), records);
    vx::classrec first;
    if (!Load(in, password, first))
        return 0;

    // load, save, load: the same class, under the same password
    const fs::path one = FreshDir("one");
    Require(Save(one, first));
    Require(Names(one) == clean);
    vx::classrec second;
    Require(Load(one, password, second));
    Require(second.password == first.password);
    Require(Data(second) == Data(OneLineTexts(first)));

    // and once saved it stays as it is
    const fs::path two = FreshDir("two");
    vx::classrec again = second;
    Require(Save(two, again));
    Require(Names(two) == clean);
    for (const char *ext : {".TXT", ".REC"})
        Require(ReadFile(one / (Name + std::string(ext))) == ReadFile(two / (Name + std::string(ext))));
    vx::classrec third;
    Require(Load(two, password, third));
    Require(Json(third) == Json(second));

    // a save over it, interrupted or failed at one of its steps
    vx::classrec next = second;
    next.classdesc = next.classdesc.str() == "NEXT" ? "AFTER" : "NEXT";
    next.saved = false;
    Interrupt(one, second, next, (flags >> 1) & 31, flags & 1, password);
    return 0;
}
