/*
 * Keeps the undo history in step with the open class and runs Undo and Redo. Installation wraps
 * the main-window refresh and hooks the end of each command, so record() is called from several
 * places for one change and relies on comparing the class with the history. Undo and redo write a
 * stored state back into the open class and then refresh the window, the menu texts and any
 * listeners.
 */
#include "shell/undocommands.h"

#include "platform/qtext.h"
#include "settings/maingridlayout.h"
#include "shell/commands.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"

#include <QAction>

namespace vx
{

namespace
{

// The menu item whose dialog a click on the main grid opens.
QString commandOfClick(int target)
{
    switch (static_cast<MainGridTarget>(target)) {
    case MainGridTarget::None: break;
    case MainGridTarget::EditStudentInfo: return QStringLiteral("MnEditStudentInfo");
    case MainGridTarget::ChangeStudentMark: return QStringLiteral("MnChangeMarks");
    case MainGridTarget::MarkCategories: return QStringLiteral("MnChangeMarkCategory");
    case MainGridTarget::ChangeMarkInfo: return QStringLiteral("MnChangeMarkInfo");
    case MainGridTarget::ChangeTermMark: return QStringLiteral("MnChangeTermMark");
    case MainGridTarget::ChangeTermWeight: return QStringLiteral("MnChangeTermWeight");
    }
    // A target without a menu item gives an empty name, and stepName() then looks elsewhere.
    return {};
}

bool startsNewClass(const QString &command)
{
    return command == QLatin1String("MnOpenClass") || command == QLatin1String("MnNewClass");
}

bool saves(const QString &command)
{
    return command == QLatin1String("MnSaveClass") || command == QLatin1String("MnSaveClassAs");
}

} // namespace

UndoCommands::UndoCommands(CommandContext &ctx) : QObject(&ctx.main), m_ctx(ctx)
{
    // UndoCommandsOf() finds the object by this name among the main window's direct children.
    setObjectName("UndoCommands");
    const MainGridClicks *clicks = MainGridOf(ctx).clicks();
    // A grid click opens its dialog without going through the window's runCommand(), so its
    // command name is kept here for a refresh inside the dialog. It is cleared only after the
    // final record().
    connect(clicks, &MainGridClicks::aboutToDispatch, this,
            [this](int target) { m_clickCommand = commandOfClick(target); });
    connect(clicks, &MainGridClicks::dispatched, this, [this](int target) {
        record(commandOfClick(target));
        m_clickCommand.clear();
    });
}

QString UndoCommands::stepName(const QString &command) const
{
    // An explicit change name wins, then the grid click, then the running command, and the passed
    // name last.
    if (!m_ctx.changeName.empty())
        return ToQ(m_ctx.changeName);
    QString name = !m_clickCommand.isEmpty() ? m_clickCommand : m_ctx.main.runningCommand();
    if (name.isEmpty())
        name = command;
    // The panels stand for menu items.
    if (name == QLatin1String("PanClassname"))
        name = QStringLiteral("MnEditClassInfo");
    else if (name == QLatin1String("PanTerm"))
        name = QStringLiteral("MnNewTerm");
    const QAction *a = m_ctx.main.action(name);
    if (!a)
        return QStringLiteral("Change");
    // The step takes the menu caption without its mnemonic and dots: "&Add Students..." becomes
    // "Add Students".
    QString text = a->text().remove(QLatin1Char('&'));
    if (text.endsWith(QLatin1String("...")))
        text.chop(3);
    return text;
}

void UndoCommands::record(const QString &command)
{
    const classrec &c = m_ctx.st.cls;
    // A command nested in another counts as the outer one, which is still running when the nested
    // one ends.
    const QString running = !m_ctx.main.runningCommand().isEmpty() ? m_ctx.main.runningCommand() : command;
    const bool wasActive = m_history.active();
    const int savedBefore = m_history.savedPosition();
    bool changed = false;
    if (!c.classopen) {
        m_history.clear();
        // The comparison matters because New Class records twice, once in its refresh and once
        // when the command ends; the second time the class matches, so the new history is not
        // started again.
        changed = wasActive;
    } else if (startsNewClass(running) && (!m_history.active() || !SameClassData(m_history.current(), c))) {
        m_history.start(c);
        changed = true;
    } else if (saves(running) && c.saved) {
        // A save is no step: the class is what it was, now on disk.
        m_history.markSaved(c);
    } else {
        // The first record into an inactive history counts as a change even if no step comes of
        // it.
        changed = m_history.record(c, FromQ(stepName(command))) || !wasActive;
        if (c.saved)
            m_history.markSaved(c);
    }
    // The name applies to one change only; left in place, it would label the next step too.
    m_ctx.changeName.clear();
    updateActions();
    // Saving alone adds no step but moves the saved position, and listeners are told of that as
    // well.
    if (changed || m_history.savedPosition() != savedBefore)
        emit historyChanged();
}

void UndoCommands::undo()
{
    if (m_history.undo(m_ctx.st.cls))
        restored();
}

void UndoCommands::redo()
{
    if (m_history.redo(m_ctx.st.cls))
        restored();
}

void UndoCommands::restored()
{
    // The wrapped refresh calls record() again, which compares the class with the state just
    // restored.
    if (m_ctx.refreshMainWindow)
        m_ctx.refreshMainWindow();
    m_ctx.main.updateCommands();
    m_ctx.main.refreshStatusLine();
    updateActions();
    emit historyChanged();
}

void UndoCommands::updateActions()
{
    if (QAction *a = m_ctx.main.action(QStringLiteral("MnUndo")))
        a->setText(m_history.canUndo() ? QStringLiteral("&Undo ") + ToQ(m_history.undoName())
                                       : QStringLiteral("&Undo"));
    if (QAction *a = m_ctx.main.action(QStringLiteral("MnRedo")))
        a->setText(m_history.canRedo() ? QStringLiteral("&Redo ") + ToQ(m_history.redoName())
                                       : QStringLiteral("&Redo"));
    m_ctx.main.refreshCommandStates();
}

UndoCommands *UndoCommandsOf(CommandContext &ctx)
{
    return ctx.main.findChild<UndoCommands *>("UndoCommands", Qt::FindDirectChildrenOnly);
}

void InstallUndoCommands(CommandContext &ctx)
{
    // A second call would wrap the refresh again and record twice.
    if (UndoCommandsOf(ctx))
        return;
    auto *u = new UndoCommands(ctx);
    TFvxmain &w = ctx.main;
    // The old callback is copied before it is replaced; calling ctx.refreshMainWindow inside the
    // new one would recurse without end.
    std::function<void()> refresh = ctx.refreshMainWindow;
    ctx.refreshMainWindow = [u, refresh] {
        if (refresh)
            refresh();
        u->record();
    };
    ctx.recordChange = [u, &ctx](const std::string &name) {
        ctx.changeName = name;
        u->record();
    };
    w.setCommand("MnUndo", [u] { u->undo(); });
    w.setCommand("MnRedo", [u] { u->redo(); });
    w.setCommandCondition("MnUndo", [u] { return u->history().canUndo(); });
    w.setCommandCondition("MnRedo", [u] { return u->history().canRedo(); });
    w.setCommandFinished([u](const QString &command) { u->record(command); });
}

} // namespace vx
