// The print file of "Print to File": code page 437 bytes, CR LF line ends,
// form feed 12. Written through the file writer: a regular file is built
// under a temporary name and renamed over the old one on close, so a failed
// print leaves the previous file whole; a printer device or a pipe is
// written in place; a directory is refused at open.
#pragma once

#include "core/filewriter.h"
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
    explicit PrintFileSink(std::string path, FileFault fault = {});
    ~PrintFileSink() override;

    IoResult open(PageOrientation orientation, const PrintFont &font,
                  const std::string &documentName) override;
    void setFont(const PrintFont &) override {}
    IoResult writeText(std::string_view utf8) override;
    IoResult endLine() override;
    IoResult formFeed() override;
    IoResult carriageReturn() override;
    IoResult close() override;
    void abort() override;

private:
    IoResult put(std::string_view bytes);
    IoResult flush();

    std::string m_path;
    FileReplacer m_file;
    std::string m_buffer;
};

} // namespace vx
