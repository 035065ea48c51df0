#include "platform/printchannel.h"

#include "platform/gridcontrol.h"

#include "core/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRawFont>
#include <QTextLayout>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace vx
{

namespace
{

// Qt's PDF writer says nothing of failed writes: a full disk leaves a short
// file and a painter that ended well. A whole document ends in "startxref",
// the offset of its cross-reference table, and "%%EOF"; when the table is
// at that offset every byte the writer counted reached the file. A device
// or pipe cannot be read back and is taken as written.
IoResult CheckPdfFile(const QByteArray &path)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return IoResult::DiskWriteError;
    struct stat st {
    };
    IoResult code = IoResult::Ok;
    if (::fstat(fd, &st) != 0) {
        code = IoResult::DiskWriteError;
    } else if (S_ISREG(st.st_mode)) {
        if (::fsync(fd) != 0 && errno != EINVAL)
            code = IoResultFromErrno(errno);
        char tail[256];
        const off_t size = st.st_size;
        const off_t from = size > off_t(sizeof tail) ? size - off_t(sizeof tail) : 0;
        const ssize_t n =
            code != IoResult::Ok ? -1 : ::pread(fd, tail, static_cast<size_t>(size - from), from);
        const std::string_view t(tail, n > 0 ? static_cast<size_t>(n) : 0);
        const size_t mark = t.rfind("startxref");
        long long xref = -1;
        if (mark != std::string_view::npos && t.find("%%EOF", mark) != std::string_view::npos)
            xref = std::strtoll(std::string(t.substr(mark + 9, 24)).c_str(), nullptr, 10);
        char at[4] = {};
        if (code == IoResult::Ok &&
            (xref <= 0 || xref >= size ||
             ::pread(fd, at, sizeof at, static_cast<off_t>(xref)) != ssize_t(sizeof at) ||
             std::memcmp(at, "xref", sizeof at) != 0))
            code = IoResult::DiskWriteError;
    }
    ::close(fd);
    return code;
}

// A PDF file that cannot be made, with the reason, before Qt hides it.
IoResult CheckPdfTarget(const QPrinter &printer)
{
    const QByteArray path = printer.outputFileName().toLocal8Bit();
    if (path.isEmpty())
        return IoResult::FileNotAssigned;
    int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0)
        return IoResultFromErrno(errno, errno == ENOENT);
    ::close(fd);
    return IoResult::Ok;
}

// A printer that is there, or a PDF file that can be made.
IoResult CheckPrintTarget(const QPrinter &printer)
{
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return CheckPdfTarget(printer);
    return printer.isValid() ? IoResult::Ok : IoResult::FileNotAssigned;
}

// Qt's print dialog fills its printer list as it shows. Its file entry
// becomes "Print to PDF"; its file name field is hidden, the file being
// asked for at each print. The dialog still insists on a file it could
// write for that entry: it gets one that is never written.
class PdfChoice : public QObject
{
public:
    explicit PdfChoice(QDialog &dialog) : m_dialog(dialog) { dialog.installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_dialog && event->type() == QEvent::Show)
            adjust();
        return false;
    }

private:
    void adjust()
    {
        // Print Setup chooses; nothing is printed from it.
        if (auto *box = m_dialog.findChild<QDialogButtonBox *>())
            if (QPushButton *ok = box->button(QDialogButtonBox::Ok))
                ok->setText(QStringLiteral("OK"));
        auto *printers = m_dialog.findChild<QComboBox *>(QStringLiteral("printers"));
        auto *file = m_dialog.findChild<QLineEdit *>(QStringLiteral("filename"));
        if (!printers || !file)
            return;
        // Qt's file entry comes last.
        const int last = printers->count() - 1;
        if (last < 0 || !printers->itemText(last).contains(QStringLiteral("PDF")))
            return;
        printers->setItemText(last, QStringLiteral("Print to PDF"));
        const QString unused = QDir(QDir::tempPath()).filePath(QStringLiteral("veltrix-print-to-pdf.pdf"));
        auto fill = [printers, file, last, unused] {
            if (printers->currentIndex() == last)
                file->setText(unused);
        };
        fill();
        if (!m_connected)
            connect(printers, &QComboBox::currentIndexChanged, file, fill);
        m_connected = true;
        for (const char *name : {"lOutput", "filename", "fileBrowser"})
            if (auto *w = m_dialog.findChild<QWidget *>(QString::fromLatin1(name)))
                w->setVisible(false);
    }

    QDialog &m_dialog;
    bool m_connected = false;
};

} // namespace

QFont MakePrintFont(const PrintFont &f)
{
    QFont font(QString::fromStdString(f.family));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    font.setKerning(false);
    font.setPointSize(f.points);
    font.setBold(f.bold);
    return font;
}

QtPrintSink::QtPrintSink(QPrinter &printer, PrintUse use) : m_printer(printer), m_use(use)
{
}

QtPrintSink::~QtPrintSink()
{
    abort();
}

IoResult QtPrintSink::open(PageOrientation orientation, const PrintFont &font,
                           const std::string &documentName)
{
    abort();
    if (m_use == PrintUse::Print) {
        if (const IoResult r = CheckPrintTarget(m_printer); r != IoResult::Ok)
            return r;
    }
    m_savedOrientation = m_printer.pageLayout().orientation();
    m_printer.setPageOrientation(orientation == PageOrientation::Portrait ? QPageLayout::Portrait
                                                                          : QPageLayout::Landscape);
    m_printer.setDocName(QString::fromStdString(documentName));
    m_painter = std::make_unique<QPainter>();
    if (!m_painter->begin(&m_printer)) {
        m_painter.reset();
        m_printer.setPageOrientation(m_savedOrientation);
        return IoResult::FileAccessDenied;
    }
    QRectF page = m_printer.pageRect(QPrinter::DevicePixel);
    m_width = page.width();
    m_height = page.height();
    m_x = m_y = 0;
    m_lineHeight = 0;
    m_pagePending = false;
    m_pages = 1;
    m_drewText = false;
    // A new document (perhaps on another printer) shapes its text afresh.
    m_printFont.reset();
    setFont(font);
    return IoResult::Ok;
}

void QtPrintSink::setFont(const PrintFont &font)
{
    // Reports set their size again for every class of a batch.
    if (m_painter && m_printFont == font)
        return;
    m_printFont = font;
    m_font = MakePrintFont(font);
    m_shaped.clear();
    const QFontMetricsF fm(m_font, &m_printer);
    m_ascent = fm.ascent();
    m_lineSpacing = fm.lineSpacing();
    if (m_painter)
        m_painter->setFont(m_font);
}

qreal QtPrintSink::fontLineHeight() const
{
    return m_lineSpacing;
}

IoResult QtPrintSink::startPage()
{
    if (!m_printer.newPage())
        return IoResult::DiskWriteError;
    ++m_pages;
    m_y = 0;
    m_pagePending = false;
    return IoResult::Ok;
}

// A form feed waits for the next output so that a report ending on one
// does not eject an empty sheet.
IoResult QtPrintSink::ensureRoom()
{
    if (m_pagePending)
        return startPage();
    qreal needed = std::max(m_lineHeight, fontLineHeight());
    if (m_y > 0 && m_y + needed > m_height)
        return startPage();
    return IoResult::Ok;
}

const QtPrintSink::Shaped &QtPrintSink::shaped(const QString &text)
{
    if (auto it = m_shaped.constFind(text); it != m_shaped.constEnd())
        return *it;
    // Names and dates differ from row to row; the cache stays small.
    if (m_shaped.size() > 4096)
        m_shaped.clear();
    Shaped s;
    QTextLayout layout(text, m_font, &m_printer);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    s.advance = line.horizontalAdvance();
    // Runs are placed on the line's baseline; drawText puts it at the font's ascent.
    const QPointF shift(0, m_ascent - line.ascent());
    for (QGlyphRun run : line.glyphRuns()) {
        const QList<quint32> spaces = run.rawFont().glyphIndexesForString(QStringLiteral(" "));
        const quint32 space = spaces.isEmpty() ? quint32(-1) : spaces.first();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        QList<quint32> keptGlyphs;
        QList<QPointF> keptPositions;
        for (qsizetype i = 0; i < glyphs.size() && i < positions.size(); ++i) {
            if (glyphs[i] == space)
                continue;
            keptGlyphs.append(glyphs[i]);
            keptPositions.append(positions[i] + shift);
        }
        if (keptGlyphs.isEmpty())
            continue;
        run.setGlyphIndexes(keptGlyphs);
        run.setPositions(keptPositions);
        s.runs.append(run);
    }
    return *m_shaped.insert(text, s);
}

IoResult QtPrintSink::writeText(std::string_view utf8)
{
    if (!m_painter)
        return IoResult::FileNotOpen;
    if (utf8.find_first_not_of(' ') != std::string_view::npos)
        m_drewText = true;
    QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    while (!text.isEmpty()) {
        if (IoResult r = ensureRoom(); r != IoResult::Ok)
            return r;
        // Most pieces fit the rest of the line: one measurement, not one per character.
        const Shaped &whole = shaped(text);
        if (m_x + whole.advance <= m_width) {
            for (const QGlyphRun &run : whole.runs)
                m_painter->drawGlyphRun(QPointF(m_x, m_y), run);
            m_x += whole.advance;
            m_lineHeight = std::max(m_lineHeight, m_lineSpacing);
            return IoResult::Ok;
        }
        const QFontMetricsF fm(m_font, &m_printer);
        qsizetype n = 0;
        qreal advance = 0;
        while (n < text.size()) {
            qsizetype step = text[n].isHighSurrogate() && n + 1 < text.size() ? 2 : 1;
            qreal w = fm.horizontalAdvance(text.mid(n, step));
            if (m_x + advance + w > m_width)
                break;
            advance += w;
            n += step;
        }
        if (n == 0 && m_x > 0) {
            if (IoResult r = endLine(); r != IoResult::Ok)
                return r;
            continue;
        }
        if (n == 0) // not even one character fits a whole line: draw it anyway
            n = 1, advance = fm.horizontalAdvance(text.left(1));
        m_painter->drawText(QPointF(m_x, m_y + m_ascent), text.left(n));
        m_x += advance;
        m_lineHeight = std::max(m_lineHeight, m_lineSpacing);
        text.remove(0, n);
        if (!text.isEmpty()) {
            if (IoResult r = endLine(); r != IoResult::Ok)
                return r;
        }
    }
    return IoResult::Ok;
}

IoResult QtPrintSink::endLine()
{
    if (!m_painter)
        return IoResult::FileNotOpen;
    if (m_pagePending) {
        if (IoResult r = startPage(); r != IoResult::Ok)
            return r;
    }
    m_y += m_lineHeight > 0 ? m_lineHeight : fontLineHeight();
    m_x = 0;
    m_lineHeight = 0;
    return IoResult::Ok;
}

IoResult QtPrintSink::formFeed()
{
    if (!m_painter)
        return IoResult::FileNotOpen;
    if (m_pagePending) {
        if (IoResult r = startPage(); r != IoResult::Ok)
            return r;
    }
    m_pagePending = true;
    m_x = 0;
    m_lineHeight = 0;
    return IoResult::Ok;
}

IoResult QtPrintSink::carriageReturn()
{
    if (!m_painter)
        return IoResult::FileNotOpen;
    m_x = 0;
    return IoResult::Ok;
}

void QtPrintSink::finish()
{
    m_painter.reset();
    m_printer.setPageOrientation(m_savedOrientation);
}

IoResult QtPrintSink::close()
{
    if (!m_painter)
        return IoResult::FileNotOpen;
    bool ok = m_painter->end();
    finish();
    if (!ok)
        return IoResult::DiskWriteError;
    return m_use == PrintUse::Print && m_printer.outputFormat() == QPrinter::PdfFormat
               ? CheckPdfFile(m_printer.outputFileName().toLocal8Bit())
               : IoResult::Ok;
}

void QtPrintSink::abort()
{
    if (!m_painter)
        return;
    m_printer.abort();
    m_painter->end();
    finish();
}

IoResult PrintGridControl(GridControl &grid, QPrinter &printer, const QString &documentName, PrintUse use)
{
    const bool pdf = use == PrintUse::Print && printer.outputFormat() == QPrinter::PdfFormat;
    if (use == PrintUse::Print) {
        if (const IoResult r = CheckPrintTarget(printer); r != IoResult::Ok)
            return r;
    }
    const QPageLayout::Orientation saved = printer.pageLayout().orientation();
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setDocName(documentName);
    const bool ok = grid.print(printer);
    printer.setPageOrientation(saved);
    if (!ok)
        return IoResult::DiskWriteError;
    return pdf ? CheckPdfFile(printer.outputFileName().toLocal8Bit()) : IoResult::Ok;
}

PrintSetup::PrintSetup()
    : m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)),
      m_sink(std::make_unique<QtPrintSink>(*m_printer))
{
}

PrintSetup::~PrintSetup() = default;

bool PrintSetup::exec(QWidget *parent)
{
    QPrintDialog dialog(m_printer.get(), parent);
    dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    PdfChoice choice(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok)
        m_askPdf = m_printer->outputFormat() == QPrinter::PdfFormat;
    m_chosen = m_chosen || ok;
    return ok;
}

void PrintSetup::usePdfFile(const QString &path)
{
    printToPdf(path);
    m_chosen = true;
    m_askPdf = false;
}

void PrintSetup::usePrinter(const QString &name)
{
    m_printer->setOutputFormat(QPrinter::NativeFormat);
    m_printer->setPrinterName(name);
    m_chosen = true;
    m_askPdf = false;
}

bool PrintSetup::choosePrinter()
{
    if (m_askPdf)
        return false;
    // A chosen printer that has since left the system is no choice any more.
    // (Qt keeps such a printer valid: ask the print service.)
    if (m_chosen && (m_printer->outputFormat() == QPrinter::PdfFormat ||
                     QPrinterInfo::availablePrinterNames().contains(m_printer->printerName())))
        return true;
    m_chosen = false;
    // Asked at every print, not once at start-up: printers come and go
    // while the program runs.
    QString name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty()) {
        const QStringList all = QPrinterInfo::availablePrinterNames();
        if (all.isEmpty())
            return false;
        name = all.first();
    }
    if (m_printer->outputFormat() != QPrinter::NativeFormat || m_printer->printerName() != name) {
        m_printer->setOutputFormat(QPrinter::NativeFormat);
        m_printer->setPrinterName(name);
    }
    return true;
}

void PrintSetup::printToPdf(const QString &path)
{
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setOutputFileName(path);
}

} // namespace vx
