// Class texts of any bytes go through the print channel: every byte must
// come out as exactly one code page 437 byte, and no byte of a text may
// reach the printer as a control: line ends and page breaks are the
// channel's own.
#include "print/printfile.h"
#include "print/printoutput.h"

#include <cstdlib>
#include <string>

namespace
{

struct MemorySink : vx::PrintSink {
    std::string bytes;
    vx::IoResult open(vx::PageOrientation, const vx::PrintFont &, const std::string &) override
    {
        return vx::IoResult::Ok;
    }
    void setFont(const vx::PrintFont &) override {}
    vx::IoResult writeText(std::string_view t) override
    {
        bytes += vx::Utf8ToCp437(t);
        return vx::IoResult::Ok;
    }
    vx::IoResult endLine() override { return bytes += "\r\n", vx::IoResult::Ok; }
    vx::IoResult formFeed() override { return bytes += '\f', vx::IoResult::Ok; }
    vx::IoResult carriageReturn() override { return bytes += '\r', vx::IoResult::Ok; }
    vx::IoResult close() override { return vx::IoResult::Ok; }
    void abort() override {}
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::string text(reinterpret_cast<const char *>(data), size);
    for (bool box : {false, true}) {
        vx::PrintState state;
        vx::WorkingValues work;
        vx::SilentMessages msgs;
        MemorySink sink;
        vx::PrintOutput out(state, work, msgs, &sink);
        if (!out.OpenPrintOutput())
            std::abort();
        if (box)
            out.writeBoxText(text);
        else
            out.write(text, static_cast<int>(size % 7));
        out.ClosePrintOutput();
        // The field width never exceeds the text, so no padding is added.
        if (sink.bytes.size() != size)
            std::abort();
        for (char c : sink.bytes)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                std::abort();
    }
    return 0;
}
