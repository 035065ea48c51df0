/*
 * Turns print sizes into their option texts and back; the reverse lookup compares exactly, case
 * included, and gives no value for other text.
 */
#include "settings/options.h"

namespace vx
{

std::string_view PrintSizeText(PrintSize size)
{
    switch (size) {
    case PrintSize::Medium: return "Medium";
    case PrintSize::Small: return "Small";
    case PrintSize::Tiny: return "Tiny";
    case PrintSize::Large: break;
    }
    return "Large";
}

std::optional<PrintSize> PrintSizeFromText(std::string_view text)
{
    for (PrintSize s : PrintSizes)
        if (text == PrintSizeText(s))
            return s;
    return std::nullopt;
}

} // namespace vx
