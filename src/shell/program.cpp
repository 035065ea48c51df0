/*
 * Builds the shell and the command context around one state and keeps their lifetimes in order.
 * The shell calls createWindows during start-up; that makes the context, installs the commands and
 * then the recovery keeper. The recovery directory is read at that moment, so it must be set
 * earlier.
 */
#include "shell/program.h"

#include "dialogs/vxpasswd.h"
#include "platform/help.h"
#include "platform/qtmessages.h"
#include "shell/commands.h"
#include "shell/recoverycommands.h"
#include "shell/startupmeasure.h"
#include "shell/vxmain.h"

namespace vx
{

// The cast picks the other constructor; without it this one would delegate to itself.
Program::Program(QtMessages &messages, KeyboardLocks &locks, StartupHooks hooks)
    : Program(static_cast<Messages &>(messages), locks, std::move(hooks))
{
    m_screen = &messages;
}

Program::Program(Messages &messages, KeyboardLocks &locks, StartupHooks hooks)
    : m_messages(messages), m_recoveryDir(DefaultRecoveryDirectory())
{
    // Replaces any createWindows hook the caller passed in.
    hooks.createWindows = [this](TFvxmain &w) { createWindows(w); };
    m_shell = std::make_unique<Shell>(m_state, m_messages, locks, std::move(hooks));
}

// The messages object is not owned and outlives the program, while its handlers refer to the
// window and its help, so they are cleared before the shell goes.
Program::~Program()
{
    if (m_screen)
        m_screen->setPasswordPrompt({});
    if (m_screen)
        m_screen->setHelpHandler({});
    m_shell.reset();
    m_commands.reset();
}

TFvxmain *Program::mainWindow() const
{
    return m_shell->mainWindow();
}

void Program::createWindows(TFvxmain &w)
{
    m_commands = std::make_unique<CommandContext>(m_state, m_messages, w);
    m_commands->shell = m_shell.get();
    if (m_screen) {
        HelpWindow *help = w.helpWindow();
        m_screen->setPasswordPrompt([&w, help](const std::string &classname) {
            return TFvxpasswd::ask(&w, classname, [help](int context) {
                if (help)
                    help->showContext(context);
            });
        });
        m_screen->setHelpHandler([help](int context) {
            if (help)
                help->showContext(context);
        });
    }
    InstallCommands(*m_commands);
    // Comes after InstallCommands because the keeper ties itself to the undo commands, which must
    // exist by then.
    InstallRecovery(*m_commands, m_recoveryDir);
}

void Program::startUp(const std::vector<std::string> &args, std::ostream &console, bool show,
                      const StartupMeasurement *measure)
{
    const bool measuring = measure && measure->requested();
    // The title's pause would count in the measured time, so it is dropped before the shell
    // starts.
    if (measuring)
        m_shell->setTitleHold(0);
    m_shell->startUp(args, console, show);
    // asked once the main window is up and the event loop runs
    if (m_commands)
        if (RecoveryKeeper *k = RecoveryKeeperOf(*m_commands))
            QMetaObject::invokeMethod(k, &RecoveryKeeper::offerAtStartUp, Qt::QueuedConnection);
    if (measuring)
        measure->report();
}

// The keeper removes its recovery file before the shell shuts down, so the next start has nothing
// to offer from this run.
void Program::shutDown()
{
    // a clean exit: what was not saved was given up
    if (m_commands)
        if (RecoveryKeeper *k = RecoveryKeeperOf(*m_commands))
            k->finish();
    m_shell->shutDown();
}

} // namespace vx
