/*
 * Turns UTF-8 report text into code page 437 bytes and gathers them in one memory buffer, which
 * goes to the file writer in pieces of about 64 KB. Text, line ends, form feeds and carriage
 * returns all pass through put(), which refuses them while the file is not open. A job runs as
 * open, writes, close: close() flushes the remaining bytes and commits the file, while abort() or
 * a failed last flush discards it.
 */
#include "print/printfile.h"

#include "core/codepage.h"
#include "core/messages.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace
{

// Unicode of code page 437 bytes 0x80..0xFF.
constexpr char16_t kCp437High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// The high half by code point, for a binary search: ruled sheets send
// thousands of line characters per page.
struct Cp437Entry {
    char32_t code;
    char byte;
};
// Sorted once, on first use, because kCp437High is in byte order and the search needs code point
// order.
const std::array<Cp437Entry, 128> &Cp437ByCode()
{
    static const std::array<Cp437Entry, 128> table = [] {
        std::array<Cp437Entry, 128> t{};
        for (int i = 0; i < 128; ++i)
            t[static_cast<std::size_t>(i)] = {kCp437High[i], static_cast<char>(0x80 + i)};
        std::stable_sort(t.begin(), t.end(),
                         [](const Cp437Entry &a, const Cp437Entry &b) { return a.code < b.code; });
        return t;
    }();
    return table;
}

// U+00E9 is found with byte 0x82. U+20AC is not in the table: the search stops at the next higher
// code, U+2219, the comparison fails and '?' comes back.
char ToCp437(char32_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    const auto &table = Cp437ByCode();
    const auto at = std::lower_bound(table.begin(), table.end(), c,
                                     [](const Cp437Entry &e, char32_t code) { return e.code < code; });
    return at != table.end() && at->code == c ? at->byte : '?';
}

} // namespace

std::string Utf8ToCp437(std::string_view s)
{
    if (IsAscii(s))
        return std::string(s);
    return Utf8ToSingleByte(s, ToCp437);
}

std::string Cp437ToUtf8(std::string_view bytes)
{
    std::string out;
    for (char ch : bytes) {
        // Where char is signed, 0x82 would be negative and pass the < 0x80 test. As unsigned it
        // gives index 2, U+00E9.
        auto b = static_cast<unsigned char>(ch);
        AppendUtf8(out, b < 0x80 ? char32_t(b) : char32_t(kCp437High[b - 0x80]));
    }
    return out;
}

PrintFileSink::PrintFileSink(std::string path, FileFault fault)
    : m_path(std::move(path)), m_file(m_path, std::move(fault))
{
}

PrintFileSink::~PrintFileSink()
{
    abort();
}

IoResult PrintFileSink::open(PageOrientation, const PrintFont &, const std::string &)
{
    // Drops an unfinished file and its buffered bytes, so a second open cannot start with text of
    // the job before it.
    abort();
    const int err = m_file.open();
    if (err != 0)
        return IoResultForFile(err, m_path);
    return IoResult::Ok;
}

IoResult PrintFileSink::put(std::string_view bytes)
{
    if (!m_file.isOpen())
        return IoResult::FileNotOpen;
    m_buffer.append(bytes);
    // The bytes are appended before the size test, so one write may exceed 65536. A full disk
    // therefore shows up in some later put() or in close(), not with the text that met it.
    return m_buffer.size() >= 65536 ? flush() : IoResult::Ok;
}

IoResult PrintFileSink::flush()
{
    const int err = m_file.write(m_buffer);
    // Emptied even when the write failed: the bytes are not kept for another try, so the caller
    // has to abort on an error instead of writing on.
    m_buffer.clear();
    return err == 0 ? IoResult::Ok : IoResultFromErrno(err);
}

IoResult PrintFileSink::writeText(std::string_view utf8)
{
    return put(Utf8ToCp437(utf8));
}

IoResult PrintFileSink::endLine()
{
    return put("\r\n");
}

IoResult PrintFileSink::formFeed()
{
    return put("\f");
}

IoResult PrintFileSink::carriageReturn()
{
    return put("\r");
}

IoResult PrintFileSink::close()
{
    if (!m_file.isOpen())
        return IoResult::FileNotOpen;
    // The buffered tail must be written before the commit; if that fails, the file is discarded
    // rather than committed short.
    if (IoResult r = flush(); r != IoResult::Ok) {
        m_file.discard();
        return r;
    }
    const int err = m_file.commit();
    return err == 0 ? IoResult::Ok : IoResultFromErrno(err);
}

void PrintFileSink::abort()
{
    m_file.discard();
    m_buffer.clear();
}

} // namespace vx
