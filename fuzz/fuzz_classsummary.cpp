// The head of a class text file comes from disk and may be anything.
#include "core/classsummary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string_view text(reinterpret_cast<const char *>(data), size);
    if (auto h = vx::ParseSummaryHead(text)) {
        std::string line = vx::FormatSummaryLine(99, "NAME", *h);
        if (line.size() < 40)
            __builtin_trap();
    }
    return 0;
}
