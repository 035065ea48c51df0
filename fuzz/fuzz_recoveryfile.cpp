// Recovery files left in the state directory, damaged or not. The input is
// read as it is and once more with a valid check line, so that the parser
// gets past the check to the header and the class. A file that reads must
// write again and read back with its password and place, and writing it a
// second time changes nothing.
#include "core/classhistory.h"
#include "core/recoveryfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace
{

void check(const std::string &data)
{
    vx::RecoveredClass r;
    if (vx::ParseRecovery(data, r) != vx::RecoveryReadError::None)
        return;
    // the first writing may tidy what it read (as a save does); from then on
    // writing and reading change nothing
    const vx::RandomSource random = [] { return 3u; };
    const std::string once = vx::SerialiseRecovery(r.header, r.cls, random);
    vx::RecoveredClass r2;
    if (vx::ParseRecovery(once, r2) != vx::RecoveryReadError::None)
        __builtin_trap();
    if (r2.cls.password != r.cls.password || r2.header.directory != r.header.directory ||
        r2.header.position != r.header.position || r2.header.name != r.header.name)
        __builtin_trap();
    vx::RecoveredClass r3;
    if (vx::SerialiseRecovery(r2.header, r2.cls, random) != once ||
        vx::ParseRecovery(once, r3) != vx::RecoveryReadError::None || !vx::SameClassData(r2.cls, r3.cls))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input(reinterpret_cast<const char *>(data), size);
    check(input);
    // without its check line, when it has one
    const std::size_t last = input.rfind("check ");
    check(vx::SealRecovery(last == std::string::npos ? input : input.substr(0, last)));
    return 0;
}
