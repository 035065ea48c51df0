// Reads arbitrary bytes as a class list to import, with positions taken
// from the first bytes.
#include "core/studentimport.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // One directory and file serve the whole process; each input long enough to be used rewrites
    // the list.
    static const std::string file = [] {
        std::string t = (std::filesystem::temp_directory_path() / "vxfuzzimp.XXXXXX").string();
        return std::string(::mkdtemp(t.data())) + "/list.txt";
    }();
    if (size < 5)
        return 0;
    vx::ImportLayout layout;
    // The remainder keeps each position between 0 and 81; a byte of 200, for example, gives 36.
    layout.columns = {data[0] % 82, data[1] % 82, data[2] % 82, data[3] % 82};
    layout.namewidth = data[4] & 1 ? 20 : 14;
    layout.hflen = data[4] & 2 ? 6 : 3;
    if (std::FILE *f = std::fopen(file.c_str(), "wb")) {
        // The first five bytes are settings, so an input of exactly five bytes imports an empty
        // list.
        std::fwrite(data + 5, 1, size - 5, f);
        std::fclose(f);
    }
    vx::classrec c;
    c.classopen = true;
    // The two low bits already chose the widths; the other six give 0 to 63, and the remainder
    // turns 61, 62 and 63 into 0, 1 and 2.
    c.numofstudents = static_cast<int16_t>((data[4] >> 2) % 61);
    const int before = c.numofstudents;
    vx::SilentMessages m;
    const vx::ImportResult r = vx::ImportStudents(c, file, layout, m);
    if (r.added < 0 || c.numofstudents != before + r.added || c.numofstudents > vx::MaxStudents)
        std::abort();
    // Students are numbered from 1, and those present before the import are checked as well.
    for (int i = 1; i <= c.numofstudents; ++i) {
        const vx::studentrec &s = c.students[i];
        if (s.name.size() > static_cast<std::size_t>(layout.namewidth) || s.homeform.size() > 6 ||
            s.studnum.size() > 7 || s.telephone.size() > 12)
            std::abort();
    }
    return 0;
}
