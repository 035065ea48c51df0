/*
 * Joins message lines for the Messages interface and turns system error codes into text for the
 * user. A failed file operation takes its errno through IoResultForFile, or straight through
 * IoResultFromErrno, to an IoResult, which IoErrorText words and ShowIoError puts in an error box.
 * Nothing here keeps state; what the user sees depends on the Messages object passed in.
 */
#include "core/messages.h"

#include <cerrno>
#include <filesystem>

namespace vx
{

bool ShowMessageLines(Messages &m, MessageKind kind, const std::string &line1, const std::string &line2,
                      const std::string &line3)
{
    return m.ShowMessage(kind, line1 + "\r" + line2 + "\r" + line3);
}

bool ConfirmLines(Messages &m, DefaultButton defaultButton, const std::string &line1,
                  const std::string &line2, const std::string &line3)
{
    return m.Confirm(line1 + "\r" + line2 + "\r" + line3, defaultButton);
}

std::string IoErrorText(IoResult result)
{
    // Ok leaves the switch too, so it gets the same closing text as an unlisted value; callers
    // test for success first.
    switch (result) {
    case IoResult::Ok: break;
    case IoResult::InvalidFunctionNumber: return "Invalid function number";
    case IoResult::FileNotFound: return "File not found.";
    case IoResult::PathNotFound: return "Path not found.";
    case IoResult::TooManyOpenFiles: return "Too many open files.";
    case IoResult::FileAccessDenied: return "File access denied.";
    case IoResult::InvalidFileHandle: return "Invalid file handle";
    case IoResult::InvalidFileAccessCode: return "Invalid file access code.";
    case IoResult::InvalidDriveNumber: return "Invalid drive number.";
    case IoResult::CannotRemoveCurrentDirectory: return "Cannot remove current directory.";
    case IoResult::CannotRenameAcrossDrives: return "Cannot rename across drives";
    case IoResult::NoMoreFiles: return "No more files";
    case IoResult::DiskReadError: return "Disk read error.";
    case IoResult::DiskWriteError: return "Disk write error.";
    case IoResult::FileNotAssigned: return "File not assigned.";
    case IoResult::FileNotOpen: return "File not open.";
    case IoResult::FileNotOpenForInput: return "File not open for input.";
    case IoResult::FileNotOpenForOutput: return "File not open for output.";
    case IoResult::InvalidNumericFormat: return "Invalid numberic format.";
    }
    return "Disk Error";
}

void ShowIoError(Messages &m, IoResult result)
{
    m.ShowMessage(MessageKind::Error, IoErrorText(result));
}

IoResult IoResultFromErrno(int err, bool parentMissing)
{
    switch (err) {
    case ENOENT: return parentMissing ? IoResult::PathNotFound : IoResult::FileNotFound;
    case ENOTDIR: return IoResult::PathNotFound;
    case EMFILE:
    case ENFILE: return IoResult::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return IoResult::FileAccessDenied;
    case EXDEV: return IoResult::CannotRenameAcrossDrives;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return IoResult::DiskWriteError;
    case EIO: return IoResult::DiskReadError;
    default: return IoResult::DiskWriteError;
    }
}

IoResult IoResultForFile(int err, const std::string &path)
{
    // Caught here because IoResultFromErrno has no case for EISDIR and would report a disk write
    // error.
    if (err == EISDIR)
        return IoResult::FileAccessDenied;
    std::filesystem::path dir = std::filesystem::path(path).parent_path();
    // A bare name such as "marks.txt" has an empty parent; without "." the directory test would
    // fail and a missing file would read as a missing path.
    if (dir.empty())
        dir = ".";
    std::error_code ec;
    // The disk is consulted for ENOENT alone, and ec keeps a failing lookup from throwing.
    return IoResultFromErrno(err, err == ENOENT && !std::filesystem::is_directory(dir, ec));
}

} // namespace vx
