// The class record as JSON, for the command-line tool's "show".
#pragma once

#include "core/classrec.h"

#include <nlohmann/json.hpp>

namespace vx::cli
{

// Arrays cut to their counts, texts in UTF-8; the password is never included.
nlohmann::ordered_json ClassToJson(const classrec &c);

} // namespace vx::cli
