// The PDF printer of veltrix-cli, kept in a module of its own that is loaded
// only for --pdf, so that printing to a file never loads Qt.
#pragma once

#include "print/printoutput.h"

extern "C" {
// Starts an offscreen Qt and returns a sink drawing into a PDF file at path;
// null when Qt cannot start.
vx::PrintSink *vx_pdf_sink_create(const char *path);
void vx_pdf_sink_destroy(vx::PrintSink *sink);
}

namespace vx::cli
{
using PdfSinkCreate = PrintSink *(*)(const char *);
using PdfSinkDestroy = void (*)(PrintSink *);
} // namespace vx::cli
