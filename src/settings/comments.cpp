/*
 * Finds the comments file, reads it and parses it into a table of texts plus an index from comment
 * number to table slot. LoadComments clears the old comments first, and only a successful read
 * goes on to LoadCommentsFrom, which fills the slots from 1 upwards. CommentText goes from the
 * number through commindex to the text. Slot 0 is not filled, so a zero in commindex can mean that
 * the number has no comment.
 */
#include "settings/comments.h"

#include "settings/directories.h"
#include "settings/profilefile.h"

#include <algorithm>
#include <cstdio>

namespace vx
{

namespace
{

constexpr std::size_t LineWidth = 255;

// The file's text as lines of at most LineWidth bytes; the rest of a
// longer line is skipped.
class CommentLines
{
public:
    explicit CommentLines(std::string_view text) : m_text(text) {}
    // False at the end of the text.
    bool next(std::string &line)
    {
        line.clear();
        if (m_pos >= m_text.size())
            return false;
        std::size_t end = m_text.find('\n', m_pos);
        if (end == std::string_view::npos)
            end = m_text.size();
        line.assign(m_text.substr(m_pos, std::min(end - m_pos, LineWidth)));
        // Moving on from the real line end, not from the cut, is what drops the rest of a long
        // line.
        m_pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        return true;
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
};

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
        // Holding n at 100000 keeps the next multiplication within int however many digits follow,
        // and the value stays above 999, so the caller still rejects the line.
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

void LoadCommentsFrom(Comments &comments, std::string_view text, const ProgressText &progress)
{
    Clear(comments);
    int k = 1;
    std::string line;
    CommentLines in(text);
    while (k <= MaxCommentTexts && in.next(line)) {
        if (line.empty() || !IsDigit(line[0]))
            continue;
        const std::size_t sp = line.find(' ');
        // p also serves as the 0-based start of the text. "12 Good work" has its space at 2, so p
        // is 3, the number comes from "12" and the text is "Good work". Without a space the fourth
        // character is taken as the separator: "123-Late" gives 123 and "Late".
        const std::size_t p = sp == std::string::npos ? 4 : sp + 1; // 1-based
        const int number = LeadingNumber(std::string_view(line).substr(0, p - 1));
        if (number < 0 || number > 999)
            continue;
        commrec &slot = comments.commtable[k];
        slot.commnum = static_cast<int16_t>(number);
        // The test keeps substr from throwing when nothing follows the number: for the line "12" p
        // is 4, past the end.
        slot.commtext = p < line.size() ? line.substr(p, CommentTextWidth) : std::string();
        // A number that occurs twice points to its later text; the earlier slot stays filled and
        // counted but is no longer reached through the index.
        comments.commindex[static_cast<std::size_t>(number)] = static_cast<int16_t>(k);
        ++k;
    }
    comments.commcount = k - 1;
    if (k > MaxCommentTexts && progress)
        progress("Maximum number of comments allowed is 100.");
}

void LoadCommentsFrom(Comments &comments, std::FILE *f, const ProgressText &progress)
{
    std::string text;
    char buf[65536];
    std::size_t n;
    while (text.size() < MaxSettingsFileBytes && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text.append(buf, std::min(n, MaxSettingsFileBytes - text.size()));
    LoadCommentsFrom(comments, text, progress);
}

void LoadComments(Comments &comments, const std::string &commfilepath, const std::string &startupdir,
                  const ProgressText &progress)
{
    Clear(comments);
    const std::string dir = commfilepath.empty() ? startupdir : commfilepath;
    const std::string path = FindPathNoCase(dir, "COMMENTS.VX");
    std::string text;
    SettingsReadFailure failure = SettingsReadFailure::None;
    ReadSettingsFile(path, text, failure);
    if (progress) {
        // A pipe or a device named COMMENTS.VX is not read: it could block start-up or never end.
        switch (failure) {
        case SettingsReadFailure::None: progress("Loading comments file ..."); break;
        case SettingsReadFailure::NotRegular: progress("Comments file is not a regular file ..."); break;
        case SettingsReadFailure::TooLarge: progress("Comments file is too large ..."); break;
        default: progress("Comments file not found ..."); break;
        }
    }
    if (failure == SettingsReadFailure::None)
        LoadCommentsFrom(comments, text, progress);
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
    // A known number without a text gives an empty string, which is different from none.
    return comments.commtable[slot].commtext.str();
}

} // namespace vx
