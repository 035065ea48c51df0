// Reads arbitrary bytes as COMMENTS.VX.
#include "settings/comments.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Made once per process and kept, so each input overwrites the same file; the trailing slash
    // lets a file name be appended directly.
    static const std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "vxfuzzcom.XXXXXX").string();
        return std::string(::mkdtemp(t.data())) + "/";
    }();
    if (std::FILE *f = std::fopen((dir + "COMMENTS.VX").c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vx::Comments c;
    vx::LoadComments(c, dir, dir);
    if (c.commcount < 0 || c.commcount > vx::MaxCommentTexts)
        std::abort();
    // Asks for every number from 0 to 999 whatever commcount is; no text is an accepted answer,
    // and a returned one must fit CommentTextWidth.
    for (int n = 0; n <= 999; ++n) {
        auto t = vx::CommentText(c, n);
        if (t && t->size() > static_cast<std::size_t>(vx::CommentTextWidth))
            std::abort();
    }
    return 0;
}
