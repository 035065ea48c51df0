/*
 * Shows, prints and previews the working behind one student's marks. The menu command and the
 * grid's explainMark signal both turn a display position into a student index and hand it to
 * ExplainStudent, which fills the one dialog made at installation. Printing and preview both write
 * the lines held by that dialog through WriteExplanation, so they give the same text.
 */
#include "shell/explaincommands.h"

#include "core/calculate.h"
#include "core/explain.h"
#include "dialogs/vxexplain.h"
#include "platform/gridcontrol.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/previewcommands.h"
#include "shell/vxmain.h"

#include <algorithm>

namespace vx
{

namespace
{

// The student at a display position, or 0.
int StudentAtPosition(const classrec &cls, int position)
{
    const int n = std::clamp<int>(cls.numofstudents, 0, MaxStudents);
    if (position < 1 || position > n)
        return 0;
    // Positions and student indexes both count from 1. The entry is checked against the same
    // clamped count as the position, so an index outside the class becomes 0: with 25 students,
    // position 26 or an entry of 30 gives 0.
    const int i = cls.order[position];
    return i >= 1 && i <= n ? i : 0;
}

} // namespace

bool ExplainStudent(CommandContext &ctx, TFvxexplain &dialog, int student)
{
    classrec &cls = ctx.st.cls;
    // Student 0, the answer for a position without a student, is refused here, so callers need not
    // test for it.
    if (!cls.classopen || cls.numofmarks <= 0 || student < 1 || student > cls.numofstudents)
        return false;
    // Normally a no-op: the grid was refreshed after the last change.
    if (BringResultsUpToDate(cls, ctx.st.opt.statsprintdef.str(), ctx.st.opt.threshold, ctx.msgs, false) &&
        ctx.refreshMainWindow)
        ctx.refreshMainWindow();
    const MarkExplanation e = ExplainMarks(cls, student, ctx.st.work.showdec ? 1 : 0);
    // The lines are set before exec, which runs until the dialog closes. Print and preview
    // requests arrive in that time and use these lines.
    dialog.setExplanation(e.lines, cls.students[student].name.str());
    dialog.exec();
    return true;
}

namespace
{

void WriteExplanation(PrintOutput &out, const TFvxexplain &dialog)
{
    out.SetPrintOrientation(PageOrientation::Portrait);
    // If the output does not open, nothing is written, and PrintExplanation learns of it from
    // isOpen().
    if (!out.OpenPrintOutput())
        return;
    out.SetPrintSize(PrintSize::Medium);
    for (const std::string &line : dialog.lines()) {
        out.write(line);
        out.writeLn();
    }
}

} // namespace

bool PrintExplanation(CommandContext &ctx, const TFvxexplain &dialog)
{
    AppState &app = ctx.st;
    if (!ChoosePrintTarget(app, ctx.printSetup, ctx.reports))
        return false;
    PrintOutput out(ctx.print, app.work, ctx.msgs, &ctx.printSetup.sink());
    WriteExplanation(out, dialog);
    // An output that never opened gives false without being closed; otherwise the result of
    // closing decides.
    return out.isOpen() && out.ClosePrintOutput();
}

void InstallExplainCommands(CommandContext &ctx)
{
    auto *dialog = new TFvxexplain(&ctx.main);
    ConnectHelp(ctx, *dialog);
    QObject::connect(dialog, &TFvxexplain::printRequested, dialog,
                     [&ctx, dialog] { PrintExplanation(ctx, *dialog); });
    dialog->setPreviewHandler([&ctx, dialog] {
        PreviewReport(dialog, ctx.printSetup, ctx.print, ctx.st.work, ctx.msgs,
                      [dialog](PrintOutput &out) { WriteExplanation(out, *dialog); });
    });
    ctx.main.setCommand(QStringLiteral("MnExplainMark"), [&ctx, dialog] {
        // Four header rows stand above the students, so active row 5 is position 1. A header row
        // such as 2 gives -2, which finds no student and falls back to the first one shown.
        const classrec &cls = ctx.st.cls;
        // The student of the grid's current row, else the first one shown.
        int student = StudentAtPosition(cls, MainGridOf(ctx).grid()->activeRow() - 4);
        if (student == 0)
            student = StudentAtPosition(cls, 1);
        ExplainStudent(ctx, *dialog, student);
    });
    // Unlike the menu command, this has no fallback: a position without a student shows nothing.
    QObject::connect(MainGridOf(ctx).clicks(), &MainGridClicks::explainMark, dialog,
                     [&ctx, dialog](int position) {
                         ExplainStudent(ctx, *dialog, StudentAtPosition(ctx.st.cls, position));
                     });
}

} // namespace vx
