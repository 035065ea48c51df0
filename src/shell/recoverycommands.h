// Keeping the open class's unsaved work for after a crash: a recovery file
// in the state directory, written whenever the undo history moves and
// removed once the work is saved or given up; at start-up, the work a
// killed Veltrix left behind is offered back.
#pragma once

#include "core/password.h"
#include "core/recoveryfile.h"

#include <QObject>

#include <string>

namespace vx
{

struct CommandContext;

// $XDG_STATE_HOME/veltrix, by default ~/.local/state/veltrix.
std::string DefaultRecoveryDirectory();

class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    // directory: where the recovery files are kept; empty keeps none.
    RecoveryKeeper(CommandContext &ctx, std::string directory, FileFault fault = {});
    // Waits for the file being written; the file stays, as after a crash.
    ~RecoveryKeeper() override;

    const std::string &directory() const { return m_dir; }
    // The recovery file of the open class's work, empty when none is kept.
    const std::string &currentFile() const { return m_current; }

    // Writes the open class when it is not saved, else removes its file.
    void update();
    // Writes the open class whatever its saved flag says: for a dialog that
    // changes the record as the user types, before the change is done.
    void keepWork();
    // Until the last write is on disk.
    void waitForWrites() { m_writer.wait(); }
    // A clean exit: the work was saved or given up.
    void finish();
    // Offers the work of every recovery file no running Veltrix holds that
    // is newer than its class's files; removes the others, and clears
    // what was set aside at the last start.
    void offerAtStartUp();
    // offerAtStartUp has run.
    bool startUpChecked() const { return m_checked; }

private:
    void write();
    void removeCurrent();
    void reportWriteFailure(int error);
    bool restore(RecoveredClass &r, const std::string &path, RecoveryLock &lock);

    CommandContext &m_ctx;
    std::string m_dir;
    std::string m_current;
    RecoveryLock m_lock;
    RecoveryWriter m_writer;
    RandomSource m_random;
    bool m_failureShown = false;
    bool m_checked = false;
};

// Creates the keeper for ctx (after the undo commands) and ties it to the
// undo history.
RecoveryKeeper &InstallRecovery(CommandContext &ctx, const std::string &directory);
// Null before InstallRecovery.
RecoveryKeeper *RecoveryKeeperOf(CommandContext &ctx);

} // namespace vx
