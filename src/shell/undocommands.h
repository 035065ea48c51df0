// Edit > Undo and Edit > Redo: every change a command makes to the open
// class becomes a step of its history, found by comparing the class with
// the last step whenever a command has run or the main window refreshed.
#pragma once

#include "core/classhistory.h"

#include <QObject>
#include <QString>

namespace vx
{

struct CommandContext;

class UndoCommands : public QObject
{
    Q_OBJECT
public:
    explicit UndoCommands(CommandContext &ctx);

    void undo();
    void redo();
    // Takes the class as it is now into the history: a step when it
    // changed, named after ctx.changeName or the command that ran (command,
    // or the one running); a new history after a class was opened or
    // created; none when no class is open.
    void record(const QString &command = {});

    const ClassHistory &history() const { return m_history; }

signals:
    // The class moved to another state of its history, or the history
    // started, ended or was saved: what a crash would lose changed.
    void historyChanged();

private:
    QString stepName(const QString &command) const;
    void restored();
    void updateActions();

    CommandContext &m_ctx;
    ClassHistory m_history;
    QString m_clickCommand; // the dialog a main grid click opened
};

// Wraps ctx.refreshMainWindow (set before) and gives Undo and Redo their
// handlers.
void InstallUndoCommands(CommandContext &ctx);
// Null before InstallUndoCommands.
UndoCommands *UndoCommandsOf(CommandContext &ctx);

} // namespace vx
