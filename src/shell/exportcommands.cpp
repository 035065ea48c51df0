/*
 * Exports the open class to a workbook or to CSV files. AskExportPath settles a path whose
 * extension names the format, and ExportOpenClass reads the format back from that extension alone.
 * It asks about replacing files, brings a copy of the class up to date, builds the two sheets and
 * reports any failure to write.
 */
#include "shell/exportcommands.h"

#include "core/calculate.h"
#include "core/messages.h"
#include "print/export.h"
#include "shell/vxmain.h"
#include "xlsx/xlsxexport.h"

#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>
#include <memory>

namespace vx
{

namespace
{

// These texts are also compared with the filter the dialog reports, so both uses must share the
// same constants.
const QString XlsxFilter = QStringLiteral("Excel workbook (*.xlsx)");
const QString CsvFilter = QStringLiteral("CSV, UTF-8 (*.csv)");

std::optional<std::string> AskExportPath(CommandContext &ctx)
{
    QFileDialog d(&ctx.main, QStringLiteral("Export Class"));
    d.setObjectName(QStringLiteral("ExportDialog"));
    // Qt's own dialog: the same everywhere, and one a test can drive.
    d.setOption(QFileDialog::DontUseNativeDialog);
    // The replace question goes through the program's messages.
    d.setOption(QFileDialog::DontConfirmOverwrite);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    d.setNameFilters({XlsxFilter, CsvFilter});
    // Choosing the other type renames the file being typed to match.
    QObject::connect(&d, &QFileDialog::filterSelected, &d, [&d](const QString &filter) {
        // The field is found by the object name it has in Qt's own dialog, one more reason not to
        // use the native one. If it is not found, the typed name stays and the extension is
        // settled after the dialog closes.
        auto *edit = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!edit)
            return;
        const QString want = filter == CsvFilter ? QStringLiteral(".csv") : QStringLiteral(".xlsx");
        // With the CSV filter chosen, 9A.xlsx loses .xlsx and becomes 9A.csv; a name without an
        // extension just gains one. Case is ignored, so 9A.XLSX is treated alike.
        QString name = edit->text();
        for (const QString &ext : {QStringLiteral(".csv"), QStringLiteral(".xlsx")})
            if (name.endsWith(ext, Qt::CaseInsensitive))
                name.chop(ext.size());
        edit->setText(name + want);
    });
    d.setDirectory(QString::fromStdString(ctx.st.work.classdir));
    d.selectFile(QString::fromStdString(ctx.st.cls.classname.str() + ".xlsx"));
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return std::nullopt;
    // A recognised extension in the typed name wins over the filter. Otherwise the extension is
    // added to the end and replaces nothing, so the typed name is kept whole.
    std::string path = d.selectedFiles().first().toStdString();
    // A name of another type gets the extension of the chosen filter.
    if (!ExportFormatOf(path))
        path += d.selectedNameFilter() == CsvFilter ? ".csv" : ".xlsx";
    return path;
}

} // namespace

bool ExportOpenClass(CommandContext &ctx, const std::string &path)
{
    const std::optional<ExportFormat> format = ExportFormatOf(path);
    if (!format)
        return false;
    // A CSV export writes two files, and both are asked about before either is written. A No to
    // the second therefore leaves the first untouched as well.
    std::vector<std::string> targets{path};
    if (*format == ExportFormat::Csv)
        targets.push_back(ResultsCsvPath(path));
    for (const std::string &t : targets) {
        // With an error code, exists() does not throw; a path that cannot be examined counts as
        // absent and raises no question.
        std::error_code ec;
        if (std::filesystem::exists(t, ec) &&
            !ctx.msgs.Confirm(std::filesystem::path(t).filename().string() + " already exists.\rReplace it?",
                              DefaultButton::No))
            return false;
    }
    // A copy, so that the open class keeps its flags; the grid shows it in
    // this order already.
    auto cls = std::make_unique<classrec>(ctx.st.cls);
    BringResultsUpToDate(*cls, ctx.st.opt.statsprintdef.str(), ctx.st.opt.threshold, ctx.msgs, false);
    const bool showdec = ctx.st.work.showdec;
    const std::vector<ExportSheet> sheets{BuildMarksSheet(*cls, ctx.st.opt, showdec),
                                          BuildResultsSheet(*cls, showdec)};
    std::string failed, error;
    // A positive code is an I/O error on the file named in failed, a negative one comes with its
    // text in error, and 0 means that everything was written.
    const int rc = WriteExport(*format, path, sheets, failed, error);
    if (rc > 0)
        ShowIoError(ctx.msgs, IoResultForFile(rc, failed));
    else if (rc < 0)
        ctx.msgs.ShowMessage(MessageKind::Error, error);
    return rc == 0;
}

void InstallExportCommands(CommandContext &ctx)
{
    ctx.main.setCommand(QStringLiteral("MnExport"), [&ctx] {
        if (const auto path = AskExportPath(ctx))
            ExportOpenClass(ctx, *path);
    });
}

} // namespace vx
