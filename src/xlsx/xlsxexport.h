// Export tables as an Excel workbook, one worksheet per table, with
// numbers as numbers in the mark format and no formulas.
#pragma once

#include "print/export.h"

#include <optional>
#include <string>
#include <vector>

namespace vx
{

// Writes the workbook to path through the file writer. Returns 0, an errno
// of the file writer, or -1 when the library failed (error says why).
int WriteXlsx(const std::string &path, const std::vector<ExportSheet> &sheets, std::string &error);

// A name Excel takes for a sheet: at most 31 characters, none of []:*?/\,
// and different from every name in used (which it joins).
std::string UniqueSheetName(const std::string &wanted, std::vector<std::string> &used);

} // namespace vx

namespace vx
{

enum class ExportFormat { Xlsx, Csv };

// The format a file name asks for by its extension (.xlsx or .csv, any case).
std::optional<ExportFormat> ExportFormatOf(const std::string &path);

// Writes the sheets of one or more classes to path: one workbook, or for CSV
// one file per sheet, the first at path and each results sheet beside it
// ("-results"). Returns 0 or what the writer returned; the failed path and
// the library's message are in failedPath and error.
int WriteExport(ExportFormat format, const std::string &path, const std::vector<ExportSheet> &sheets,
                std::string &failedPath, std::string &error);

} // namespace vx
