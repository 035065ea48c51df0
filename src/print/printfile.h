// The print file of "Print to File": code page 437 bytes, CR LF line ends,
// form feed 12. It is built under a temporary name and renamed over the old
// file on close, so a failed print leaves the previous file whole.
#pragma once

#include "print/printoutput.h"

#include <string>
#include <string_view>

namespace vx
{

// Characters code page 437 cannot hold become '?'.
std::string Utf8ToCp437(std::string_view utf8);
std::string Cp437ToUtf8(std::string_view bytes);

class PrintFileSink : public PrintSink
{
public:
    explicit PrintFileSink(std::string path);
    ~PrintFileSink() override;

    int open(PageOrientation orientation, const PrintFont &font, const std::string &documentName) override;
    void setFont(const PrintFont &) override {}
    int writeText(std::string_view utf8) override;
    int endLine() override;
    int formFeed() override;
    int carriageReturn() override;
    int close() override;
    void abort() override;

private:
    int put(std::string_view bytes);
    int flush();

    std::string m_path;
    std::string m_temp;
    int m_fd = -1;
    std::string m_buffer;
};

} // namespace vx
