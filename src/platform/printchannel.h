// The printer side of the print channel: text drawn line by line with Qt's
// printer (CUPS underneath, or a PDF file), and the printer chosen in
// File > Print Setup, kept for the whole run.
#pragma once

#include "print/printoutput.h"

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QPrinter>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QWidget;

namespace vx
{

// What a document is drawn for. A preview draws into Qt's print preview,
// where there is no printer to find and no PDF file to check.
enum class PrintUse { Print, Preview };

class QtPrintSink : public PrintSink
{
public:
    explicit QtPrintSink(QPrinter &printer, PrintUse use = PrintUse::Print);
    ~QtPrintSink() override;

    IoResult open(PageOrientation orientation, const PrintFont &font,
                  const std::string &documentName) override;
    void setFont(const PrintFont &font) override;
    IoResult writeText(std::string_view utf8) override;
    IoResult endLine() override;
    IoResult formFeed() override;
    IoResult carriageReturn() override;
    IoResult close() override;
    void abort() override;

    // Pages begun so far in the open document.
    int pageCount() const { return m_pages; }
    // Text other than spaces was drawn in the open document: a batch whose
    // classes were all refused opens a document and draws nothing.
    bool drewText() const { return m_drewText; }

private:
    IoResult startPage();
    IoResult ensureRoom();
    qreal fontLineHeight() const;
    void finish();
    // A piece as drawn: measured and shaped once for the font, then reused,
    // since reports repeat their rule and grid lines row after row. Spaces
    // are left out of the runs: they draw nothing.
    struct Shaped {
        qreal advance = 0;
        QList<QGlyphRun> runs;
    };
    const Shaped &shaped(const QString &text);
    QHash<QString, Shaped> m_shaped;

    QPrinter &m_printer;
    PrintUse m_use;
    std::unique_ptr<QPainter> m_painter;
    std::optional<PrintFont> m_printFont; // the font m_font was made from
    QFont m_font;
    qreal m_ascent = 0, m_lineSpacing = 0; // of m_font on the printer
    QPageLayout::Orientation m_savedOrientation = QPageLayout::Portrait;
    qreal m_width = 0, m_height = 0;
    qreal m_x = 0, m_y = 0;
    qreal m_lineHeight = 0; // tallest font drawn on the current line
    bool m_pagePending = false;
    int m_pages = 0;
    bool m_drewText = false;
};

QFont MakePrintFont(const PrintFont &font);

class GridControl;

// Prints a grid control's print range as one portrait document on printer
// (a printer or a PDF file), with the same checks of the PDF file as the
// text channel.
IoResult PrintGridControl(GridControl &grid, QPrinter &printer, const QString &documentName,
                          PrintUse use = PrintUse::Print);

class PrintSetup
{
public:
    PrintSetup();
    ~PrintSetup();

    QPrinter &printer() { return *m_printer; }
    PrintSink &sink() { return *m_sink; }
    // The standard print set-up dialog; its printer and paper stay chosen.
    // Its file entry is the "Print to PDF" choice: the file is asked for at
    // each print, so the dialog's own file name field is hidden.
    bool exec(QWidget *parent);
    // "Print to PDF" is the choice of Print Setup.
    bool asksForPdf() const { return m_askPdf; }
    // The PDF choice without the dialog.
    void usePdfFile(const QString &path);
    // A named CUPS queue.
    void usePrinter(const QString &name);

    // Points the next document at the printer chosen in Print Setup or, with
    // no choice made, at the system's default printer (its first one when it
    // names no default). False when the system has no printer at all, or
    // when "Print to PDF" is chosen: the caller then names a PDF file with
    // printToPdf.
    bool choosePrinter();
    // The next document goes to this PDF file. Unlike usePdfFile this is not
    // a choice: the next print looks for a system printer again.
    void printToPdf(const QString &path);

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QtPrintSink> m_sink;
    bool m_chosen = false; // Print Setup confirmed, or a use... call
    bool m_askPdf = false;
};

} // namespace vx
