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

class QtPrintSink : public PrintSink
{
public:
    explicit QtPrintSink(QPrinter &printer);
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
};

QFont MakePrintFont(const PrintFont &font);

class GridControl;

// Prints a grid control's print range as one portrait document on printer
// (a printer or a PDF file), with the same checks of the PDF file as the
// text channel.
IoResult PrintGridControl(GridControl &grid, QPrinter &printer, const QString &documentName);

class PrintSetup
{
public:
    PrintSetup();
    ~PrintSetup();

    QPrinter &printer() { return *m_printer; }
    PrintSink &sink() { return *m_sink; }
    // The standard print set-up dialog; its printer and paper stay chosen.
    bool exec(QWidget *parent);
    // The PDF choice without the dialog.
    void usePdfFile(const QString &path);
    // A named CUPS queue.
    void usePrinter(const QString &name);

    // Points the next document at the printer chosen in Print Setup or, with
    // no choice made, at the system's default printer (its first one when it
    // names no default). False when the system has no printer at all: the
    // caller then names a PDF file with printToPdf.
    bool choosePrinter();
    // The next document goes to this PDF file. Unlike usePdfFile this is not
    // a choice: the next print looks for a system printer again.
    void printToPdf(const QString &path);

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QtPrintSink> m_sink;
    bool m_chosen = false; // Print Setup confirmed, or a use... call
};

} // namespace vx
