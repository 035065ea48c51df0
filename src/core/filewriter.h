// Every file the system writes goes through here: new files made durable
// before they are put in place, replacements by rename that keep the
// permission bits of the file they replace, and one seam where a test can
// make any step fail. Functions return 0 or an errno.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace vx
{

// The steps of writing a file where a failure can be injected.
enum class FileStep { Create, Write, Flush, Close, Rename, Remove, SyncDir };
// Called before each step; a non-zero errno makes the step fail with it.
using FileFault = std::function<int(FileStep step, const std::string &path)>;

// A name beside `final` that no other process, and no other temporary of
// this process, uses: "." + final + "." + pid + "-" + n + suffix.
std::string UniqueTempName(const std::string &final, const char *suffix);
// The process id in a name UniqueTempName made with suffix; nullopt for any
// other name.
std::optional<long> UniqueTempNameProcess(const std::string &name, const char *suffix);

// The permission bits of an existing regular file, nullopt when there is none.
std::optional<mode_t> RegularFileMode(const std::string &path);

// Creates path, which must not exist, writes data and syncs it. The file
// gets `mode` when given, else the default mode of new files. A failure
// removes what was created.
int WriteNewFile(const std::string &path, std::string_view data, std::optional<mode_t> mode,
                 const FileFault &fault);
int RenameFile(const std::string &from, const std::string &to, const FileFault &fault);
// Removing a file that is not there is no failure.
int RemoveFile(const std::string &path, const FileFault &fault);
// Creates a directory (the umask decides its mode); one that is already
// there is no failure, anything else standing at path is EEXIST.
int MakeDirectory(const std::string &path, const FileFault &fault);
// Makes the directory's entries durable; file systems that cannot sync a
// directory are not a failure.
int SyncDirectory(const std::string &dir, const FileFault &fault);

// Writes a file as a stream and puts it in place on commit. A regular file
// (or none) at the target is replaced atomically and keeps its permission
// bits; a symbolic link is followed to its target. A character device or a
// FIFO with a reader is written in place; a directory and anything else
// is refused at open. Until commit, a regular target is untouched.
class FileReplacer
{
public:
    explicit FileReplacer(std::string path, FileFault fault = {});
    ~FileReplacer();
    FileReplacer(const FileReplacer &) = delete;
    FileReplacer &operator=(const FileReplacer &) = delete;

    int open();
    int write(std::string_view data);
    int commit();
    // Drops what was written; the target stays as it was (in place, what
    // has reached it stays there).
    void discard();

    bool isOpen() const { return m_fd >= 0; }
    bool writesInPlace() const { return m_inPlace; }

private:
    int step(FileStep s, const std::string &path) const;

    std::string m_path;
    FileFault m_fault;
    std::string m_target; // the file finally written, links resolved
    std::string m_temp;   // empty when writing in place
    int m_fd = -1;
    bool m_inPlace = false;
};

// The whole of data as the new content of path, through a FileReplacer.
int ReplaceFile(const std::string &path, std::string_view data, const FileFault &fault = {});

// What ReadRegularFile returns for a file that is not a regular one.
constexpr int NotRegularFile = -2;
// Reads a regular file (a link to one is followed) without blocking on
// anything else: a FIFO or device gives NotRegularFile. At most limit
// bytes are read; a larger file gives EFBIG unless allowLonger.
int ReadRegularFile(const std::string &path, std::size_t limit, std::string &out, bool allowLonger = false);

} // namespace vx
