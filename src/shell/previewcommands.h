// The Preview button of every dialog that prints: the report drawn by its
// own print code into Qt's print preview, with the channel forced to the
// printer side whatever "Print to File" says.
#pragma once

#include "print/printoutput.h"
#include "settings/appstate.h"

#include <functional>

class QWidget;

namespace vx
{

class Messages;
class PrintSetup;
class VxDialog;

// Writes the report into out, as the print command would, without changing
// the open class or any setting.
using PreviewBody = std::function<void(PrintOutput &out)>;

// The report in a preview over `over`, on the paper of Print Setup's printer.
// When the report prints nothing (it has said why), no preview opens and
// the result is false.
bool PreviewReport(QWidget *over, PrintSetup &setup, PrintState &print, const WorkingValues &work,
                   Messages &msgs, const PreviewBody &body);

// Gives a dialog its preview handler for one run of a command.
class PreviewHandler
{
public:
    PreviewHandler(VxDialog &dialog, std::function<void()> handler);
    ~PreviewHandler();
    PreviewHandler(const PreviewHandler &) = delete;
    PreviewHandler &operator=(const PreviewHandler &) = delete;

private:
    VxDialog &m_dialog;
};

} // namespace vx
