// The running program put together: state, start-up and shutdown, the main
// window with every command, and the password prompt. main() builds one and
// enters the event loop; the window tests build the same one.
#pragma once

#include "shell/settingshooks.h"
#include "shell/startup.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vx
{

struct CommandContext;
class QtMessages;
class StartupMeasurement;
class TFvxmain;

class Program
{
public:
    // Messages shown on the screen: class passwords are asked for with the
    // password dialog, its Help showing the help window.
    Program(QtMessages &messages, KeyboardLocks &locks, StartupHooks hooks = SettingsStartupHooks());
    // Any other messages answer password prompts themselves.
    Program(Messages &messages, KeyboardLocks &locks, StartupHooks hooks = SettingsStartupHooks());
    ~Program();
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Everything up to the event loop (see Shell::startUp); with a
    // measurement that was asked for, without the title window's pause and
    // with the figures reported once the loop runs.
    void startUp(const std::vector<std::string> &args, std::ostream &console, bool show = true,
                 const StartupMeasurement *measure = nullptr);
    // After the event loop ended.
    void shutDown();

    // Where unsaved work is kept for after a crash (DefaultRecoveryDirectory
    // unless set before startUp; empty keeps none).
    void setRecoveryDirectory(std::string dir) { m_recoveryDir = std::move(dir); }

    AppState &state() { return m_state; }
    Messages &messages() { return m_messages; }
    Shell &shell() { return *m_shell; }
    // Both exist once startUp has run.
    TFvxmain *mainWindow() const;
    CommandContext *commands() const { return m_commands.get(); }

private:
    void createWindows(TFvxmain &w);

    AppState m_state;
    Messages &m_messages;
    QtMessages *m_screen = nullptr;
    std::string m_recoveryDir;
    // Declared before the shell: the main window, which the shell owns and
    // whose menu items call the commands, goes first.
    std::unique_ptr<CommandContext> m_commands;
    std::unique_ptr<Shell> m_shell;
};

} // namespace vx
