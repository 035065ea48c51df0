// The sixteen named colours that colour settings are read and written as.
#pragma once

#include "settings/options.h"

#include <optional>
#include <string>
#include <string_view>

namespace vx
{

// The colour of a name, matched without regard to case; none for a name
// outside the table.
std::optional<Colour> ColourFromName(std::string_view name);
// The table's name of a colour ("clBlue"); empty for a colour outside it.
std::string ColourName(Colour c);

} // namespace vx
