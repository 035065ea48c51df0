#include "core/messages.h"

#include <cerrno>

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

std::string IoErrorText(int code)
{
    switch (code) {
    case 1: return "Invalid function number";
    case 2: return "File not found.";
    case 3: return "Path not found.";
    case 4: return "Too many open files.";
    case 5: return "File access denied.";
    case 6: return "Invalid file handle";
    case 12: return "Invalid file access code.";
    case 15: return "Invalid drive number.";
    case 16: return "Cannot remove current directory.";
    case 17: return "Cannot rename across drives";
    case 18: return "No more files";
    case 100: return "Disk read error.";
    case 101: return "Disk write error.";
    case 102: return "File not assigned.";
    case 103: return "File not open.";
    case 104: return "File not open for input.";
    case 105: return "File not open for output.";
    case 106: return "Invalid numberic format.";
    default: return "Disk Error";
    }
}

void ShowIoError(Messages &m, int code)
{
    m.ShowMessage(MessageKind::Error, IoErrorText(code));
}

int IoCodeFromErrno(int err, bool parentMissing)
{
    switch (err) {
    case ENOENT: return parentMissing ? 3 : 2;
    case ENOTDIR: return 3;
    case EMFILE:
    case ENFILE: return 4;
    case EACCES:
    case EPERM:
    case EROFS: return 5;
    case EXDEV: return 17;
    case ENOSPC:
    case EFBIG:
    case EDQUOT: return 101;
    case EIO: return 100;
    default: return 101;
    }
}

} // namespace vx
