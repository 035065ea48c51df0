/*
 * Copies and erases classes on disk, where a class is a record file and a text file sharing one
 * name. CopyClasses asks once about classes already present, then passes each name to CopyOne,
 * which reads both files, checks the room and installs the pair. EraseClassFiles removes the two
 * files one after the other through a replaceable remover. Both loops stop at the first failure
 * and return how many classes were completed. Progress is hidden before a message about a failure
 * is shown.
 */
#include "core/classcopy.h"

#include "core/classstore.h"
#include "core/password.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>

namespace vx
{

namespace fs = std::filesystem;

namespace
{

// Room a copied file needs beyond its own size.
constexpr std::uintmax_t CopySlack = 2000;

// Device and inode are compared, so a symbolic link or a differently written path to one directory
// is recognised. A path that cannot be examined gives false, not an error.
bool SameDirectory(const std::string &a, const std::string &b)
{
    struct stat sa, sb;
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A read failure as the error table names it.
IoResult ReadError(int err, const std::string &path)
{
    if (err == NotRegularFile)
        return IoResult::FileAccessDenied;
    // Handled ahead of the general table so that a file refused for its size is reported as a read
    // problem.
    if (err == EFBIG)
        return IoResult::DiskReadError;
    const IoResult r = IoResultForFile(err, path);
    // The file was only being read here, so a write error from the table would mislead the user.
    return r == IoResult::DiskWriteError ? IoResult::DiskReadError : r;
}

std::string Join(const std::vector<std::string> &names)
{
    std::string s;
    for (const auto &n : names)
        s += (s.empty() ? "" : ", ") + n;
    return s;
}

// The space check before one file is put on the destination; false after
// its message.
bool RoomFor(std::uintmax_t needed, const CopyParams &p, Messages &m)
{
    // The query in p stands in for the file system when it is set, which lets a caller decide the
    // answer.
    const std::optional<std::uintmax_t> free =
        p.freeSpace ? p.freeSpace(p.destination) : FreeSpaceOf(p.destination);
    if (!free) {
        ShowIoError(m, IoResult::InvalidDriveNumber);
        return false;
    }
    // Exactly the needed amount is still refused: a 30000 byte record file needs 32000, so 32001
    // free bytes is the least that passes.
    if (*free <= needed) {
        m.ShowMessage(MessageKind::Error, "Not enough disk space in drive " + MountPointOf(p.destination));
        return false;
    }
    return true;
}

// Both files are read before anything is written, yet their errors are reported in turn: record
// file, room for it, then text file. False means that a message has been shown and the progress
// display hidden.
bool CopyOne(const std::string &name, const CopyParams &p, Messages &m)
{
    const ClassFilesRead files = ReadClassFiles(p.source, name, p.recext, p.txtext);
    const auto failed = [&](int err, const std::string &file) {
        m.HideProgress();
        // A lock held elsewhere surfaces as EWOULDBLOCK and gets the class-in-use message instead
        // of a disk error.
        if (err == EWOULDBLOCK)
            ShowClassInUse(m, UpperCase(name));
        else
            ShowIoError(m, ReadError(err, (fs::path(p.source) / file).string()));
        return false;
    };
    if (files.rec.error)
        return failed(files.rec.error, name + "." + p.recext);
    if (!RoomFor(CopySlack + files.rec.data.size(), p, m)) {
        m.HideProgress();
        return false;
    }
    if (files.txt.error)
        return failed(files.txt.error, name + "." + p.txtext);
    // both new files stand beside the old ones until they replace them
    if (!RoomFor(CopySlack + files.rec.data.size() + files.txt.data.size(), p, m)) {
        m.HideProgress();
        return false;
    }
    if (int e = InstallClassFiles(p.destination, name, p.recext, p.txtext, files, p.fault)) {
        m.HideProgress();
        if (e == EWOULDBLOCK) {
            ShowClassInUse(m, UpperCase(name));
        } else {
            // The reverse of ReadError: the sources are already in memory, so a failure here is
            // reported as one of writing.
            IoResult r = IoResultFromErrno(e);
            ShowIoError(m, r == IoResult::DiskReadError ? IoResult::DiskWriteError : r);
        }
        return false;
    }
    m.HideProgress();
    return true;
}

} // namespace

std::optional<std::uintmax_t> FreeSpaceOf(const std::string &directory)
{
    std::error_code ec;
    const auto info = fs::space(directory.empty() ? "." : directory, ec);
    // The space query can also succeed for a plain file, so the path must be a directory as well.
    // An empty path means the current directory.
    if (ec || !fs::is_directory(directory.empty() ? "." : directory, ec))
        return std::nullopt;
    return info.available;
}

std::string KilobytesFreeText(std::uintmax_t bytes)
{
    // Division drops a partial kilobyte. For 1536000 bytes the digits are 1500; a comma goes in
    // where three digits remain, giving "1,500", and one leading space makes it six wide before
    // the "k".
    std::string digits = std::to_string(bytes / 1024), s;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            s += ',';
        s += digits[i];
    }
    if (s.size() < 6)
        s.insert(0, 6 - s.size(), ' ');
    return s + "k";
}

std::optional<std::string> CheckCopyChoice(std::size_t selected, const std::string &source,
                                           const std::string &destination)
{
    if (selected == 0)
        return "You must select a class to copy first.";
    if (destination.empty())
        return "You must select a destination path.";
    // Comparing the text first also catches equal paths that do not exist, for which SameDirectory
    // gives false.
    if (source == destination || SameDirectory(source, destination))
        return "Source and destination paths must be different.";
    return std::nullopt;
}

std::vector<std::string> ClassesPresent(const std::vector<std::string> &names, const CopyParams &p)
{
    std::vector<std::string> present;
    // One file of the pair is enough, since copying would replace it; a class with both is still
    // listed once.
    for (const auto &n : names)
        if (FindFileNoCase(p.destination, n + "." + p.recext) ||
            FindFileNoCase(p.destination, n + "." + p.txtext))
            present.push_back(n);
    return present;
}

int CopyClasses(const std::vector<std::string> &names, const CopyParams &p, Messages &m)
{
    const std::vector<std::string> present = ClassesPresent(names, p);
    if (!present.empty() &&
        !m.Confirm((present.size() == 1 ? "This class is already in " : "These classes are already in ") +
                       p.destination + ":\r" + Join(present) + "\rReplace " +
                       (present.size() == 1 ? "it" : "them") + " ?",
                   DefaultButton::No))
        return 0;
    int copied = 0;
    for (const auto &name : names) {
        m.ShowProgress("Copying class " + name + " to " + p.destination + " ...");
        // Classes copied before the failure stay in the destination and remain in the count.
        if (!CopyOne(name, p, m))
            break;
        ++copied;
    }
    return copied;
}

int EraseClassFiles(const std::vector<std::string> &names, const EraseParams &p, Messages &m)
{
    const FileRemover remove = p.remove ? p.remove : [](const std::string &path) {
        return RemoveOutcome{RemoveFile(path, {}), false};
    };
    int erased = 0;
    std::size_t trashed = 0, deleted = 0;
    // The record file goes first; the text file only after it.
    const auto eraseFile = [&](const std::string &file) {
        const auto found = FindFileNoCase(p.directory, file);
        const std::string path =
            (fs::path(p.directory.empty() ? "." : p.directory) / (found ? *found : file)).string();
        // A file that is not found counts as ENOENT, so a missing text file also ends the run.
        const RemoveOutcome r = found ? remove(path) : RemoveOutcome{ENOENT, false};
        if (r.error) {
            m.HideProgress();
            ShowIoError(m, IoResultForFile(r.error, path));
            return false;
        }
        // Files are counted here, not classes, because the two files of one class may leave in
        // different ways.
        ++(r.trashed ? trashed : deleted);
        return true;
    };
    for (const auto &name : names) {
        m.ShowProgress("Erasing class " + name);
        // The || keeps the text file untouched when the record file could not be removed. A class
        // counts as erased only after both are gone.
        if (!eraseFile(name + "." + p.recext) || !eraseFile(name + "." + p.txtext))
            return erased;
        m.HideProgress();
        ++erased;
    }
    std::string text = std::to_string(erased) + (erased == 1 ? " class erased" : " classes erased");
    if (deleted == 0)
        text += "\rThe files were moved to the trash.";
    else if (trashed == 0)
        text += "\rThe files were deleted.";
    else
        text += "\rSome files were moved to the trash, the others deleted.";
    m.ShowMessage(MessageKind::Information, text);
    return erased;
}

} // namespace vx
