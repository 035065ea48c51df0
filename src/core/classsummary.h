// One summary line per class of a directory, read from the head of each
// class's text file, for the class pickers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vx
{

// What the summary needs from the head of a text file.
struct SummaryHead {
    double version = 0;
    std::string classdesc; // empty for files older than 3.0
    int16_t numofstudents = 0;
    int16_t numofterms = 0;
    int16_t currentterm = 0;
    int16_t numofcats = 0;
    int16_t numofmarks = 0;
};

// Parses the first lines of a text file; nullopt when they are missing or
// do not parse.
std::optional<SummaryHead> ParseSummaryHead(std::string_view text);

// "NN. NAME      DESCRIPTION               SSSSS MMMMM TTT" for entry s.
std::string FormatSummaryLine(int s, const std::string &name, const SummaryHead &head);
// The line of a class whose text file could not be read.
std::string FormatDamagedLine(int s, const std::string &name);

struct ClassSummary {
    // The class-name list: names[i] belongs to lines[i].
    std::vector<std::string> names;
    // One line per record file: the classes first, then a blank line for
    // every record file that has no text file.
    std::vector<std::string> lines;
    std::vector<bool> damaged; // per entry of names
    int ioerror = 0;           // the directory itself could not be read
};

// Reads the summary of every class in dir (a directory, with or without a
// trailing '/'). Extensions are matched without regard to case.
ClassSummary ReadClassSummary(const std::string &dir, const std::string &recext, const std::string &txtext);

// Upper-cases ASCII letters only; file names and class names are not
// subject to the locale.
std::string UpperAscii(std::string s);

} // namespace vx
