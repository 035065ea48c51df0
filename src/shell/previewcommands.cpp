/*
 * Draws a report into a print preview through the same PrintOutput a real print uses, and lends a
 * dialog its preview handler for the length of a scope.
 */
#include "shell/previewcommands.h"

#include "dialogs/dialogbase.h"
#include "platform/printchannel.h"
#include "platform/printpreview.h"

namespace vx
{

bool PreviewReport(QWidget *over, PrintSetup &setup, PrintState &print, const WorkingValues &work,
                   Messages &msgs, const PreviewBody &body)
{
    return ShowPrintPreview(over, setup.printer(), [&](QPrinter &printer) {
        QtPrintSink sink(printer, PrintUse::Preview);
        // PrintToFile is switched off in a copy, so the user's own setting survives the preview.
        WorkingValues channel = work;
        channel.PrintToFile = false;
        PrintOutput out(print, channel, msgs, &sink);
        body(out);
        if (out.isOpen())
            out.ClosePrintOutput();
        return sink.drewText();
    });
}

PreviewHandler::PreviewHandler(VxDialog &dialog, std::function<void()> handler) : m_dialog(dialog)
{
    dialog.setPreviewHandler(std::move(handler));
}

// The dialog outlives the command, and the handler may refer to the command's locals.
PreviewHandler::~PreviewHandler()
{
    m_dialog.setPreviewHandler({});
}

} // namespace vx
