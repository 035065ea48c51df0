/*
 * Writes export sheets to disk as one xlsx workbook or as CSV files. ExportFormatOf picks the
 * format from the file extension and WriteExport carries it out. For xlsx, WriteXlsx has the
 * library build a temporary file, reads that back and hands the bytes to ReplaceFile; CSV text
 * goes to ReplaceFile directly. Zero means success throughout, and a library failure gives -1 with
 * a text in error.
 */
#include "xlsx/xlsxexport.h"

#include "core/filewriter.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <memory>

namespace vx
{

namespace
{

// Closes the workbook if an exception leaves the block early; the normal paths release the pointer
// first and close it themselves.
struct WorkbookCloser {
    void operator()(lxw_workbook *wb) const { workbook_close(wb); }
};

int Check(lxw_error e, std::string &error)
{
    if (e == LXW_NO_ERROR)
        return 0;
    error = lxw_strerror(e);
    return -1;
}

// Counts UTF-8 characters, as Excel's limit does.
std::string CutToCharacters(const std::string &s, std::size_t n)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a character and are skipped before the counter
        // moves. The cut falls where character n + 1 starts, so none is split: "né" with n = 1
        // gives "n", not "n" plus half of "é".
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && chars++ == n)
            return s.substr(0, i);
    }
    return s;
}

bool SameIgnoringCase(const std::string &a, const std::string &b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// Turns a wanted name into one the workbook accepts and records it in used, which must be the same
// list for all sheets of a workbook. "Maths 1/2" becomes "Maths 1_2"; a second such sheet becomes
// "Maths 1_2 (2)".
std::string UniqueSheetName(const std::string &wanted, std::vector<std::string> &used)
{
    std::string base;
    for (char c : wanted)
        base += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    if (base.empty())
        base = "Sheet";
    std::string name = CutToCharacters(base, 31);
    // Names differing only in case clash too, so "3A" followed by "3a" gives "3a (2)".
    for (int n = 2; std::any_of(used.begin(), used.end(),
                                [&](const std::string &u) { return SameIgnoringCase(u, name); });
         ++n) {
        const std::string suffix = " (" + std::to_string(n) + ")";
        // Each try cuts base afresh, so suffixes don't pile up, and the suffix counts towards the
        // 31: " (2)" leaves 27 characters, " (10)" leaves 26.
        name = CutToCharacters(base, 31 - suffix.size()) + suffix;
    }
    used.push_back(name);
    return name;
}

int WriteXlsx(const std::string &path, const std::vector<ExportSheet> &sheets, std::string &error)
{
    namespace fs = std::filesystem;
    // The library writes a file of its own; it goes to the temporary
    // directory and reaches the target only through the file writer, whose
    // errors then name the target.
    const fs::path target(path);
    std::error_code ec;
    const fs::path tmpdir = fs::temp_directory_path(ec);
    const std::string temp =
        ((ec ? fs::path("/tmp") : tmpdir) / UniqueTempName(target.filename().string(), ".xlsx")).string();
    int rc = 0;
    {
        // Rows go out as they are written, in order: far less memory and
        // time for many classes than holding every sheet to the end.
        lxw_workbook_options options{};
        // In this mode a row can't be revisited once a later one has begun, so the loops below
        // must keep going row by row.
        options.constant_memory = LXW_TRUE;
        std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(temp.c_str(), &options));
        if (!wb) {
            error = "Cannot create the workbook.";
            return -1;
        }
        lxw_format *header = workbook_add_format(wb.get());
        format_set_bold(header);
        lxw_format *whole = workbook_add_format(wb.get());
        format_set_num_format(whole, "0");
        lxw_format *oneDecimal = workbook_add_format(wb.get());
        format_set_num_format(oneDecimal, "0.0");
        std::vector<std::string> names;
        for (const ExportSheet &sheet : sheets) {
            const std::string name = UniqueSheetName(sheet.name, names);
            lxw_worksheet *ws = workbook_add_worksheet(wb.get(), name.c_str());
            if (!ws) {
                error = "Cannot add the worksheet " + name + ".";
                rc = -1;
                break;
            }
            for (std::size_t r = 0; r < sheet.rows.size() && rc == 0; ++r) {
                const auto &row = sheet.rows[r];
                for (std::size_t c = 0; c < row.size() && rc == 0; ++c) {
                    const ExportCell &cell = row[c];
                    const auto rr = static_cast<lxw_row_t>(r);
                    const auto cc = static_cast<lxw_col_t>(c);
                    // A cell of any other kind writes nothing but still takes up its column, so
                    // later cells stay in place. The format affects only the display; the number
                    // is stored as given.
                    if (cell.kind == ExportCell::Kind::Number)
                        rc = Check(worksheet_write_number(ws, rr, cc, cell.number,
                                                          cell.decimals > 0 ? oneDecimal : whole),
                                   error);
                    else if (cell.kind == ExportCell::Kind::Text)
                        rc = Check(
                            worksheet_write_string(ws, rr, cc, cell.text.c_str(), r == 0 ? header : nullptr),
                            error);
                }
            }
            if (rc != 0)
                break;
            worksheet_set_column(ws, 0, 0, 22, nullptr);
            worksheet_freeze_panes(ws, 1, 0);
        }
        if (rc == 0) {
            // Closing is what completes the file, so its result counts like that of any write.
            // release() keeps the WorkbookCloser from closing the workbook a second time.
            rc = Check(workbook_close(wb.release()), error);
        } else {
            // Closing is still needed to free the workbook, but its result is dropped so that
            // error keeps the first failure.
            workbook_close(wb.release());
        }
    }
    if (rc == 0) {
        std::string data;
        // Runs after the workbook is closed, when the temporary file is complete. Up to here the
        // target hasn't been touched, so an earlier failure leaves an existing export as it was.
        rc = ReadRegularFile(temp, std::size_t(1) << 31, data);
        if (rc == NotRegularFile)
            rc = EIO;
        if (rc == 0)
            rc = ReplaceFile(path, data);
    }
    // Reached after success and after failures in writing, reading or replacing; rc still holds
    // the outcome.
    RemoveFile(temp, {});
    return rc;
}

} // namespace vx

namespace vx
{

// The extension is lowered first, so "Marks.XLSX" counts as xlsx. Another extension, or none,
// gives nullopt.
std::optional<ExportFormat> ExportFormatOf(const std::string &path)
{
    std::string ext = std::filesystem::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    if (ext == ".xlsx")
        return ExportFormat::Xlsx;
    if (ext == ".csv")
        return ExportFormat::Csv;
    return std::nullopt;
}

// failedPath starts as the chosen path, even on success, and changes only when a CSV write fails.
// Only the xlsx branch fills error; for CSV the caller has just the returned code.
int WriteExport(ExportFormat format, const std::string &path, const std::vector<ExportSheet> &sheets,
                std::string &failedPath, std::string &error)
{
    failedPath = path;
    if (format == ExportFormat::Xlsx)
        return WriteXlsx(path, sheets, error);
    for (std::size_t k = 0; k < sheets.size(); ++k) {
        // The marks sheet takes the chosen name; a results sheet goes beside it.
        const std::string p = k == 0 ? path : ResultsCsvPath(path);
        // Stops at the first failure; a marks file already written stays in place when the results
        // file fails.
        if (int rc = ReplaceFile(p, SheetToCsv(sheets[k]))) {
            failedPath = p;
            return rc;
        }
    }
    return 0;
}

} // namespace vx
