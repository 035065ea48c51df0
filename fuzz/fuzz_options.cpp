// Reads arbitrary bytes as vxwin.ini, then saves and reads the result again.
#include "settings/optionsfile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace
{

std::string ScratchDir()
{
    static std::string dir = [] {
        std::string t = (std::filesystem::temp_directory_path() / "vxfuzzopt.XXXXXX").string();
        return std::string(::mkdtemp(t.data())) + "/";
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string dir = ScratchDir();
    const std::string path = dir + "vxwin.ini";
    if (std::FILE *f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    vx::AppState st;
    st.work.startupdir = dir;
    st.work.optionsdir = dir;
    vx::LoadOptions(st);
    if (st.opt.nummkgroupsdef < 0 || st.opt.nummkgroupsdef > vx::MaxGroups || st.opt.rwterm < 1 ||
        st.opt.rwterm > vx::MaxTerms || st.opt.threshold < 0 || st.opt.threshold > 100)
        std::abort();

    // Saving syncs to disk and is slow; round-trip only a share of the inputs.
    if (size % 8 != 0)
        return 0;
    vx::SilentMessages m;
    vx::SaveOptions(st, m);
    vx::SaveShutdownOptions(st, m);
    vx::AppState again;
    again.work = st.work;
    vx::LoadOptions(again);
    // What was saved reads back as it was held (reals to one decimal place).
    if (again.opt.rwterm != st.opt.rwterm || again.opt.hflen != st.opt.hflen ||
        again.opt.mkgroups != st.opt.mkgroups || again.opt.teachername != st.opt.teachername)
        std::abort();
    return 0;
}
