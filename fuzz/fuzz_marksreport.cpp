// Class files from outside through the marks printout: whatever the loader
// accepts must print without reading outside the record. The input is the
// class-file target's (two length bytes, text file, record file); its last
// byte also picks the layout choices.
#include "core/classfile.h"
#include "core/messages.h"
#include "print/marksreport.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

namespace
{

// Takes the text and drops it.
class NullSink : public vx::PrintSink
{
public:
    vx::IoResult open(vx::PageOrientation, const vx::PrintFont &, const std::string &) override
    {
        return vx::IoResult::Ok;
    }
    void setFont(const vx::PrintFont &) override {}
    vx::IoResult writeText(std::string_view) override { return vx::IoResult::Ok; }
    vx::IoResult endLine() override { return vx::IoResult::Ok; }
    vx::IoResult formFeed() override { return vx::IoResult::Ok; }
    vx::IoResult carriageReturn() override { return vx::IoResult::Ok; }
    vx::IoResult close() override { return vx::IoResult::Ok; }
    void abort() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace vx;
    if (size < 2)
        return 0;
    const std::size_t textLen = std::min<std::size_t>(size - 2, data[0] | (data[1] << 8));
    const std::string_view all(reinterpret_cast<const char *>(data + 2), size - 2);
    static auto c = std::make_unique<classrec>();
    *c = classrec{};
    TextHeader h;
    if (!ParseClassFiles(all.substr(0, textLen), all.substr(textLen), "MARIGOLD", *c, h).ok())
        return 0;

    const std::uint8_t flags = data[size - 1];
    Options opt;
    opt.uselongnames = flags & 1;
    opt.hflen = (flags & 2) ? 6 : 3;
    WorkingValues work;
    work.showdec = flags & 4;
    work.MarkFormat = work.showdec ? "%3.1f" : "%3.0f";
    PrintState print;
    MarksReportOptions o;
    o.printSize = AllChoices<PrintSize>()[(flags >> 3) & 3];
    constexpr auto bases = AllChoices<StatsBasis>();
    o.statistics = bases[((flags >> 5) & 3) % bases.size()];
    o.orientation = (flags & 128) ? PageOrientation::Landscape : PageOrientation::Portrait;
    o.PrintCategories = flags & 16;
    o.blankNames = flags & 64;
    o.sortOrder = static_cast<SortKey>(flags % 6);
    SilentMessages msgs;
    NullSink sink;
    PrintOutput out(print, work, msgs, &sink);
    const MarksReportContext ctx{opt, work, print, o, [](int n) { return n; }};
    PrintMarksForClass(out, *c, ctx, msgs);
    return 0;
}
