// The PDF sink of veltrix-cli, from the module loaded only for --pdf.
#pragma once

#include "cli/pdf/pdfmodule.h"

#include <dlfcn.h>

#include <filesystem>
#include <string>

namespace vx::cli
{

// Owns a sink made by the module and hands it back to the module's own destroy function, so both
// ends of its life run in the same library.
class PdfPrinter
{
public:
    bool load(const std::string &out, std::string &error)
    {
        // With an error code read_symlink does not throw; if the link cannot be read, the module
        // is sought in the current directory.
        std::error_code ec;
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        const std::string dir = ec ? std::string(".") : exe.parent_path().string();
        const std::string path = dir + "/" + VELTRIX_PDF_MODULE;
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!m_handle) {
            error = dlerror();
            return false;
        }
        auto create = reinterpret_cast<PdfSinkCreate>(dlsym(m_handle, "vx_pdf_sink_create"));
        m_destroy = reinterpret_cast<PdfSinkDestroy>(dlsym(m_handle, "vx_pdf_sink_destroy"));
        // The sink is created only once both functions are found, so one that could not be
        // destroyed is never made.
        if (!create || !m_destroy || !(m_sink = create(out.c_str()))) {
            error = "the PDF printer cannot start";
            return false;
        }
        return true;
    }
    ~PdfPrinter()
    {
        if (m_sink)
            m_destroy(m_sink);
        // Qt leaves threads and handlers behind; the module stays mapped.
    }
    PrintSink *sink() const { return m_sink; }

private:
    void *m_handle = nullptr;
    PdfSinkDestroy m_destroy = nullptr;
    PrintSink *m_sink = nullptr;
};

} // namespace vx::cli
