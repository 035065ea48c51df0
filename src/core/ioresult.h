// The outcome of a file operation as the user is told it: each failure is
// one entry of the error-text table, keyed by the number it has always
// had there (IoErrorText in core/messages.h gives the text).
#pragma once

namespace vx
{

enum class IoResult : int {
    Ok = 0,
    InvalidFunctionNumber = 1,
    FileNotFound = 2,
    PathNotFound = 3,
    TooManyOpenFiles = 4,
    FileAccessDenied = 5,
    InvalidFileHandle = 6,
    InvalidFileAccessCode = 12,
    InvalidDriveNumber = 15,
    CannotRemoveCurrentDirectory = 16,
    CannotRenameAcrossDrives = 17,
    NoMoreFiles = 18,
    DiskReadError = 100,
    DiskWriteError = 101,
    FileNotAssigned = 102,
    FileNotOpen = 103,
    FileNotOpenForInput = 104,
    FileNotOpenForOutput = 105,
    InvalidNumericFormat = 106,
};

// A file, or the directory meant to hold it, that is not there.
constexpr bool IsNotFound(IoResult r)
{
    return r == IoResult::FileNotFound || r == IoResult::PathNotFound;
}

} // namespace vx
