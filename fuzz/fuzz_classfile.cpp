// Class files from outside: the input is a text file and a record file,
// the first two bytes giving the length of the text file. A class that
// reads must write and read back, and writing it again changes nothing.
#include "core/classfile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t textLen = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    const std::string_view all(reinterpret_cast<const char *>(data + 2), size - 2);
    const std::string_view text = all.substr(0, textLen);
    const std::string_view records = all.substr(textLen);

    vx::classrec c;
    vx::TextHeader h;
    if (!vx::ParseClassFiles(text, records, "MARIGOLD", c, h).ok())
        return 0;
    const std::string line = "AB";
    const std::string t1 = vx::WriteClassText(c, line), r1 = vx::WriteStudentRecords(c);
    vx::classrec c2;
    if (!vx::ParseClassFiles(t1, r1, "MARIGOLD", c2, h).ok())
        __builtin_trap();
    if (vx::WriteClassText(c2, line) != t1 || vx::WriteStudentRecords(c2) != r1)
        __builtin_trap();
    return 0;
}
