/*
 * Pins how file errors become numbers and texts for the user. One test compares IoResult values
 * with their numbers and wording and checks the message that ShowIoError sends; the other checks
 * how errno values turn into an IoResult. Together they follow a failed system call up to the text
 * shown.
 */
#include "core/messages.h"
#include "support/scriptedmessages.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace vx;

// The numbers are those the error table has always been keyed by; a result
// renumbered or worded differently would change what users read.
TEST(IoResultTable, NumbersAndTexts)
{
    // The texts are compared letter for letter, so a full stop present or absent counts too.
    const struct {
        IoResult result;
        int number;
        const char *text;
    } table[] = {
        {IoResult::InvalidFunctionNumber, 1, "Invalid function number"},
        {IoResult::FileNotFound, 2, "File not found."},
        {IoResult::PathNotFound, 3, "Path not found."},
        {IoResult::TooManyOpenFiles, 4, "Too many open files."},
        {IoResult::FileAccessDenied, 5, "File access denied."},
        {IoResult::InvalidFileHandle, 6, "Invalid file handle"},
        {IoResult::InvalidFileAccessCode, 12, "Invalid file access code."},
        {IoResult::InvalidDriveNumber, 15, "Invalid drive number."},
        {IoResult::CannotRemoveCurrentDirectory, 16, "Cannot remove current directory."},
        {IoResult::CannotRenameAcrossDrives, 17, "Cannot rename across drives"},
        {IoResult::NoMoreFiles, 18, "No more files"},
        {IoResult::DiskReadError, 100, "Disk read error."},
        {IoResult::DiskWriteError, 101, "Disk write error."},
        {IoResult::FileNotAssigned, 102, "File not assigned."},
        {IoResult::FileNotOpen, 103, "File not open."},
        {IoResult::FileNotOpenForInput, 104, "File not open for input."},
        {IoResult::FileNotOpenForOutput, 105, "File not open for output."},
        {IoResult::InvalidNumericFormat, 106, "Invalid numberic format."},
    };
    for (const auto &e : table) {
        EXPECT_EQ(static_cast<int>(e.result), e.number) << e.text;
        EXPECT_EQ(IoErrorText(e.result), e.text) << e.number;
    }
    // These values lie before, between and after the numbers of the table, and they share one
    // general text.
    for (int other : {0, 7, 99, 107, -1})
        EXPECT_EQ(IoErrorText(static_cast<IoResult>(other)), "Disk Error") << other;

    // Exactly one message of kind Error is expected, with the table's text unchanged.
    test::ScriptedMessages m;
    ShowIoError(m, IoResult::InvalidDriveNumber);
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].kind, MessageKind::Error);
    EXPECT_EQ(m.shown[0].text, "Invalid drive number.");
}

TEST(IoResultTable, FromErrno)
{
    // parentMissing decides what ENOENT becomes: false gives FileNotFound and true PathNotFound.
    // ENOTDIR gives PathNotFound without it, since a part of the path is then not a directory.
    const struct {
        int err;
        bool parentMissing;
        IoResult result;
    } cases[] = {
        {ENOENT, false, IoResult::FileNotFound},
        {ENOENT, true, IoResult::PathNotFound},
        {ENOTDIR, false, IoResult::PathNotFound},
        {EMFILE, false, IoResult::TooManyOpenFiles},
        {ENFILE, false, IoResult::TooManyOpenFiles},
        {EACCES, false, IoResult::FileAccessDenied},
        {EPERM, false, IoResult::FileAccessDenied},
        {EROFS, false, IoResult::FileAccessDenied},
        {EXDEV, false, IoResult::CannotRenameAcrossDrives},
        {ENOSPC, false, IoResult::DiskWriteError},
        {EFBIG, false, IoResult::DiskWriteError},
        {EDQUOT, false, IoResult::DiskWriteError},
        {EIO, false, IoResult::DiskReadError},
        {EINVAL, false, IoResult::DiskWriteError},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IoResultFromErrno(c.err, c.parentMissing), c.result) << c.err << " " << c.parentMissing;
    // Both ways of being missing count as not found. A refusal does not, because a file that may
    // not be opened can still exist.
    EXPECT_TRUE(IsNotFound(IoResult::FileNotFound));
    EXPECT_TRUE(IsNotFound(IoResult::PathNotFound));
    EXPECT_FALSE(IsNotFound(IoResult::FileAccessDenied));
    EXPECT_FALSE(IsNotFound(IoResult::Ok));
}
