/*
 * Turns classes into workbook or CSV files, with several threads sharing the loading. Each thread
 * takes the next class index, loads and calculates the class, and builds its sheets in the job of
 * that index. When the target is a directory the thread also writes the file; when it is a single
 * file the sheets stay in the job. After all threads have joined, the main thread shows the
 * messages and writes the single file, both in the order the classes were given.
 */
#include "cli/exportcmd.h"

#include "core/classstore.h"
#include "core/messages.h"
#include "print/export.h"
#include "print/printoutput.h"
#include "settings/classfileparams.h"
#include "xlsx/xlsxexport.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

namespace vx::cli
{

namespace fs = std::filesystem;

namespace
{

// What a class's loading says, kept until the classes before it are done.
class BufferMessages : public Messages
{
public:
    // Holds a reference only, so the string must outlive this object.
    explicit BufferMessages(std::string &to) : m_to(to) {}
    bool ShowMessage(MessageKind kind, const std::string &text) override
    {
        std::string t = text;
        // Carriage returns separate lines in message texts. Those at the end are dropped and the
        // others become line feeds, so "A\rB\r" is kept as "A\nB\n".
        while (!t.empty() && t.back() == '\r')
            t.pop_back();
        for (char &c : t)
            if (c == '\r')
                c = '\n';
        m_to += t + '\n';
        // A confirmation is answered with no, since nobody is there to ask; other kinds return
        // true.
        return kind != MessageKind::Confirmation;
    }
    void ShowProgress(const std::string &) override {}
    void HideProgress() override {}
    // No password can be asked for, so a protected class depends on the one given in advance.
    std::optional<std::string> PromptPassword(const std::string &) override { return std::nullopt; }

private:
    std::string &m_to;
};

} // namespace

ExportCommand::ExportCommand(CLI::App &app)
{
    m_sub = app.add_subcommand("export", "write classes as an Excel workbook or as CSV files");
    m_sub->add_option("FORMAT", m_format, "xlsx or csv")->required()->check(CLI::IsMember({"xlsx", "csv"}));
    m_sub->add_flag("--results", m_results, "add one row per student for a school's system");
    m_sub->add_option("--options", m_options, "options file (vxwin.ini)")->check(CLI::ExistingFile);
    m_password.add(m_sub, "batch password of protected classes");
    m_sub->add_option("--out", m_out, "a directory (one file per class) or a .xlsx file (a sheet per class)")
        ->required();
    m_sub->add_option("CLASSPATH", m_classpaths, "directory and class name, without extension")->required();
}

int ExportCommand::run() const
{
    Options opt;
    std::string error;
    if (!m_options.empty() && !ReadCliOptions(m_options, opt, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    std::string password;
    if (!m_password.resolve(password, error)) {
        std::cerr << error << '\n';
        return 1;
    }
    const ExportFormat format = m_format == "xlsx" ? ExportFormat::Xlsx : ExportFormat::Csv;
    std::error_code ec;
    // The error_code form does not throw; a path that does not exist simply counts as no
    // directory.
    const bool toDir = fs::is_directory(m_out, ec);
    // The file's ending must agree with FORMAT. CSV allows this for one class only, while a
    // workbook takes the sheets of many.
    const bool oneFile = !toDir && ExportFormatOf(m_out) == format &&
                         (format == ExportFormat::Xlsx || m_classpaths.size() == 1);
    if (!toDir && !oneFile) {
        std::cerr << "--out must be an existing directory"
                  << (format == ExportFormat::Xlsx ? ", or a file ending in .xlsx"
                                                   : ", or for one class a file ending in .csv")
                  << ".\n";
        return 2;
    }

    // Each class is read, worked out and (into a directory) written on its
    // own; several at a time, since most of the time goes in waiting for
    // the disk. Messages are kept per class and shown in the given order.
    struct Job {
        std::string messages;
        std::vector<ExportSheet> sheets;
        bool failed = false;
    };
    // Sized in full before the threads start and not resized after, so each thread can fill its
    // own job without a lock.
    std::vector<Job> jobs(m_classpaths.size());
    std::set<std::string> files;
    std::mutex filesMutex;
    const auto work = [&](std::size_t k, classrec &cls, const RandomPick &pick) {
        Job &job = jobs[k];
        const std::string &classpath = m_classpaths[k];
        const fs::path cp(classpath);
        const std::string name = cp.filename().string();
        const std::string dir = cp.has_parent_path() ? cp.parent_path().string() : std::string(".");
        BufferMessages buffer(job.messages);
        ClassNamingMessages m(buffer, name, classpath);
        // The record is reused from class to class, so it is emptied first lest anything of the
        // previous class remain.
        cls = classrec{};
        if (LoadClass(cls, name, BatchLoadParams(opt, dir, opt.pwoptionondef, password), m) !=
            LoadOutcome::Loaded) {
            job.failed = true;
            return;
        }
        PrepareLoadedClassForExport(cls, opt, SortKey::StudentName, pick, m);
        job.sheets.push_back(BuildMarksSheet(cls, opt, opt.showdecdef));
        if (m_results)
            job.sheets.push_back(BuildResultsSheet(cls, opt.showdecdef));
        // The sheets wait in the job until all classes are done, when one write takes them
        // together.
        if (oneFile)
            return;
        // Named by the class name stored in the record, not by the path given.
        const std::string file =
            (fs::path(m_out) / (cls.classname.str() + (format == ExportFormat::Xlsx ? ".xlsx" : ".csv")))
                .string();
        {
            // Two classes of one name from different directories would
            // overwrite each other.
            std::lock_guard lock(filesMutex);
            // The name is claimed before the file is written, so the first class to get here keeps
            // it and a later one fails. The lock covers only the claim, and the writing itself
            // runs in parallel.
            if (!files.insert(file).second) {
                job.messages += classpath + ": " + file + " is written already by another class.\n";
                job.failed = true;
                return;
            }
        }
        std::string failed, error;
        if (int e = WriteExport(format, file, job.sheets, failed, error)) {
            // A negative result means that the text is in error; a positive one is a code to be
            // turned into text for the file in failed.
            job.messages += failed + ": " + (e < 0 ? error : IoErrorText(IoResultForFile(e, failed))) + "\n";
            job.failed = true;
        }
        // Releases the sheets of a finished file while other classes are still being worked on.
        job.sheets.clear();
    };
    std::atomic<std::size_t> next{0};
    const auto worker = [&] {
        auto cls = std::make_unique<classrec>();
        const RandomPick pick = ClockSeededPick();
        // The atomic increment hands out each index once. A thread stops when the index it draws
        // is past the last class.
        for (std::size_t k; (k = next++) < m_classpaths.size();)
            work(k, *cls, pick);
    };
    // hardware_concurrency may return 0 when the number is unknown, hence the lower bound of 1.
    // With 16 cores and 3 classes this gives 3 threads: two in the pool and the calling one.
    const std::size_t threads =
        std::min<std::size_t>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u), m_classpaths.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    for (std::thread &t : pool)
        t.join();

    int rc = 0;
    std::vector<ExportSheet> all;
    // Must come after the joins, since until then a thread may still be writing to its job.
    for (Job &job : jobs) {
        std::cerr << job.messages;
        if (job.failed)
            rc = 1;
        for (ExportSheet &sheet : job.sheets)
            all.push_back(std::move(sheet));
    }
    // Classes that failed have no sheets here; the others are still written, and the return code
    // stays 1.
    if (oneFile && !all.empty()) {
        std::string failed;
        if (int e = WriteExport(format, m_out, all, failed, error)) {
            std::cerr << failed << ": " << (e < 0 ? error : IoErrorText(IoResultForFile(e, failed))) << '\n';
            rc = 1;
        }
    }
    return rc;
}

} // namespace vx::cli
