// The PDF printer of veltrix-cli, kept in a module of its own that is loaded
// only for --pdf, so that printing to a file never loads Qt.
#pragma once

#include "core/classrec.h"
#include "print/printoutput.h"

extern "C" {
// Starts an offscreen Qt and returns a sink drawing into a PDF file at path;
// null when Qt cannot start.
vx::PrintSink *vx_pdf_sink_create(const char *path);
void vx_pdf_sink_destroy(vx::PrintSink *sink);
// Starts an offscreen Qt and prints the bar chart of cls (its final marks
// when finalMarks is not 0) into a PDF file at path, as the program's Bar
// Graph window prints it. Returns the vx::IoResult as a number; -1 when Qt
// cannot start.
int vx_bargraph_pdf(const char *path, const vx::classrec *cls, int finalMarks, const char *printDate,
                    const char *teacherName);
}

namespace vx::cli
{
using PdfSinkCreate = PrintSink *(*)(const char *);
using PdfSinkDestroy = void (*)(PrintSink *);
using BarGraphPdf = int (*)(const char *, const classrec *, int, const char *, const char *);
} // namespace vx::cli
