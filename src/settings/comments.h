// The numbered comment texts of COMMENTS.VX that students' comment numbers
// refer to.
#pragma once

#include "settings/appstate.h"

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vx
{

// Receives the texts for the title window's message line.
using ProgressText = std::function<void(const std::string &)>;

constexpr int MaxCommentTexts = 100;
constexpr int CommentTextWidth = 75;

// Reads commfilepath + "COMMENTS.VX" (an empty commfilepath means the
// start-up directory) into comments. A missing file leaves no comments.
void LoadComments(Comments &comments, const std::string &commfilepath, const std::string &startupdir,
                  const ProgressText &progress = {});
// The same for the program's state: st.opt.commfilepath into st.comments.
void LoadComments(AppState &st, const ProgressText &progress = {});
// Parses the text of a comments file.
void LoadCommentsFrom(Comments &comments, std::string_view text, const ProgressText &progress = {});
// The same for a file already open, of which at most a settings file's
// bound is read.
void LoadCommentsFrom(Comments &comments, std::FILE *f, const ProgressText &progress = {});

// The text of comment number, or none when there is no such comment.
std::optional<std::string> CommentText(const Comments &comments, int number);

} // namespace vx
