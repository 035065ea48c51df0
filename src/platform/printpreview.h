// Qt's print preview over a report: the report is drawn by the code that
// prints it, on a printer of the same paper, and only shown; nothing from
// the preview reaches a printer or a file.
#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace vx
{

// Draws the document into printer; false when it drew nothing (the report
// has then said why). It runs once per preview.
using PreviewRenderer = std::function<bool(QPrinter &printer)>;

// The document in a modal print preview over parent, on the paper of like:
// Qt's preview pages with zoom and page buttons, and Close. The preview is
// not shown when the drawing draws nothing; false then.
bool ShowPrintPreview(QWidget *parent, const QPrinter &like, const PreviewRenderer &render);

// The object name of the preview window.
inline QString PrintPreviewName()
{
    return QStringLiteral("PrintPreview");
}

} // namespace vx
