#include "settings/comments.h"

#include "settings/directories.h"

#include <cstdio>
#include <filesystem>

namespace vx
{

namespace
{

constexpr std::size_t LineWidth = 255;

// One line of at most LineWidth bytes; the rest of a longer line is skipped.
// False at the end of the file.
bool ReadLine(std::FILE *f, std::string &line)
{
    line.clear();
    int c = std::getc(f);
    if (c == EOF)
        return false;
    while (c != EOF && c != '\n') {
        if (line.size() < LineWidth)
            line += static_cast<char>(c);
        c = std::getc(f);
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The number in front of a comment: its leading digits, 0 when there are
// none, saturated well above the largest comment number.
int LeadingNumber(std::string_view s)
{
    int n = 0;
    for (char c : s) {
        if (!IsDigit(c))
            break;
        n = n * 10 + (c - '0');
        if (n > 100000)
            n = 100000;
    }
    return n;
}

void Clear(Comments &c)
{
    c.commcount = 0;
    for (auto &slot : c.commtable)
        slot = commrec{};
    c.commindex.fill(0);
}

} // namespace

void LoadCommentsFrom(Comments &comments, std::FILE *f, const ProgressText &progress)
{
    Clear(comments);
    int k = 1;
    std::string line;
    while (k <= MaxCommentTexts && ReadLine(f, line)) {
        if (line.empty() || !IsDigit(line[0]))
            continue;
        const std::size_t sp = line.find(' ');
        const std::size_t p = sp == std::string::npos ? 4 : sp + 1; // 1-based
        const int number = LeadingNumber(std::string_view(line).substr(0, p - 1));
        if (number < 0 || number > 999)
            continue;
        commrec &slot = comments.commtable[k];
        slot.commnum = static_cast<int16_t>(number);
        slot.commtext = p < line.size() ? line.substr(p, CommentTextWidth) : std::string();
        comments.commindex[static_cast<std::size_t>(number)] = static_cast<int16_t>(k);
        ++k;
    }
    comments.commcount = k - 1;
    if (k > MaxCommentTexts && progress)
        progress("Maximum number of comments allowed is 100.");
}

void LoadComments(Comments &comments, const std::string &commfilepath, const std::string &startupdir,
                  const ProgressText &progress)
{
    Clear(comments);
    const std::string dir = commfilepath.empty() ? startupdir : commfilepath;
    const std::string path = FindPathNoCase(dir, "COMMENTS.VX");
    std::error_code ec;
    std::FILE *f = std::filesystem::is_directory(path, ec) ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) {
        if (progress)
            progress("Comments file not found ...");
        return;
    }
    if (progress)
        progress("Loading comments file ...");
    LoadCommentsFrom(comments, f, progress);
    std::fclose(f);
}

void LoadComments(AppState &st, const ProgressText &progress)
{
    LoadComments(st.comments, st.opt.commfilepath.str(), st.work.startupdir, progress);
}

std::optional<std::string> CommentText(const Comments &comments, int number)
{
    if (number < 0 || number > 999)
        return std::nullopt;
    const int slot = comments.commindex[static_cast<std::size_t>(number)];
    if (slot < 1 || slot > MaxCommentTexts)
        return std::nullopt;
    return comments.commtable[slot].commtext.str();
}

} // namespace vx
