// Copying classes to another directory (a backup stick, a colleague's
// folder) and erasing classes: the rules and messages, with the file
// system reached through seams the windows and tests fill in.
#pragma once

#include "core/filewriter.h"
#include "core/messages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vx
{

// Free bytes of a directory, nullopt when they cannot be asked.
using FreeSpaceQuery = std::function<std::optional<std::uintmax_t>(const std::string &directory)>;
// The file system's answer.
std::optional<std::uintmax_t> FreeSpaceOf(const std::string &directory);

// The free-space label: kilobytes with thousands separators, at least six
// wide, then "k".
std::string KilobytesFreeText(std::uintmax_t bytes);

// The refusal of OK in the copy dialog, in the order they are tested;
// nullopt when copying may start. Two spellings of one directory count as
// the same.
std::optional<std::string> CheckCopyChoice(std::size_t selected, const std::string &source,
                                           const std::string &destination);

struct CopyParams {
    std::string source; // directories as shown, ending in '/'
    std::string destination;
    std::string recext = "REC";
    std::string txtext = "TXT";
    FreeSpaceQuery freeSpace; // the file system when empty
    FileFault fault;
};

// The chosen classes that already have a file in the destination.
std::vector<std::string> ClassesPresent(const std::vector<std::string> &names, const CopyParams &p);

// Copies the classes in order, each as a pair of files or not at all,
// stopping at the first failure (shown through m). When the destination
// holds some of them already, asks once before anything is copied.
// Returns the number of classes copied.
int CopyClasses(const std::vector<std::string> &names, const CopyParams &p, Messages &m);

// How a file left: to the desktop's trash, or deleted.
struct RemoveOutcome {
    int error = 0; // errno, 0 when the file is gone
    bool trashed = false;
};
using FileRemover = std::function<RemoveOutcome(const std::string &path)>;

struct EraseParams {
    std::string directory;
    std::string recext = "REC";
    std::string txtext = "TXT";
    FileRemover remove; // deletes through the file writer when empty
};

// Removes each class's record file, then its text file, stopping at the
// first failure (shown through m); after a full success tells how many
// classes went and whether to the trash. Returns the number erased.
int EraseClassFiles(const std::vector<std::string> &names, const EraseParams &p, Messages &m);

} // namespace vx
