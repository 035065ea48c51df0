/*
 * Takes the program from its first window to its exit: Shell::startUp loads the settings while the
 * title window shows progress, resets the class record, then builds the help window and the main
 * window and places the latter. Each hook that is set replaces or adds a step, and the state,
 * messages and keyboard locks are references that must outlive the Shell. The caller runs shutDown
 * after the message loop, because the destructor only deletes windows and neither saves options
 * nor restores the keyboard.
 */
#include "shell/startup.h"

#include "settings/optionsfile.h"

#include "platform/accessiblenames.h"
#include "platform/help.h"
#include "platform/qtext.h"
#include "shell/vxmain.h"
#include "shell/vxtitle.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <filesystem>
#include <system_error>

namespace vx
{

// With "/x /v" the first argument is reported; with "/v /x" nothing is, as the second is not
// looked at.
void CheckCommandLine(const std::vector<std::string> &args, std::ostream &out)
{
    if (args.empty())
        return;
    const std::string &p = args.front();
    if (p == "/v" || p == "/V")
        return;
    out << "\n"
        << "Incorrect switch " << p << " ignored" << std::endl;
}

bool ConfirmQuit(const classrec &cls, Messages &m)
{
    if (cls.saved)
        return true;
    return m.Confirm("Class has not been saved.\rQuit anyway ?", DefaultButton::No);
}

// The decimals setting is compared with its value at the start, so switching it and back counts as
// no change, while the other two are flags.
bool OptionsChangedDuringRun(const AppState &st)
{
    return st.work.showdec != st.work.showdecAtStart || st.work.headingschanged || st.work.importchanged;
}

Shell::Shell(AppState &state, Messages &messages, KeyboardLocks &locks, StartupHooks hooks)
    : m_state(state), m_messages(messages), m_locks(locks), m_hooks(std::move(hooks))
{
}

Shell::~Shell()
{
    // The help key filter refers to the help window: remove it first.
    m_helpKeys.reset();
    // The main window was given a plain pointer to the help window, so it goes first.
    m_main.reset();
    m_help.reset();
}

void Shell::defaultLoadOptions()
{
    SeedWorkingValues(m_state);
}

void Shell::defaultResetToEmptyClass()
{
    ResetToEmptyClass(m_state, m_locks);
}

void Shell::startUp(const std::vector<std::string> &args, std::ostream &console, bool show)
{
    // No application display name: Qt would append it to every caption.
    auto title = std::make_unique<TFvxtitle>();
    // Closing the title must not count as closing the last window, which would end the program.
    title->setAttribute(Qt::WA_QuitOnClose, false);
    title->showSplash();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Holds a plain pointer to the title window, so a hook may use it during its call but must not
    // keep it.
    const TitleText line = [this, t = title.get()](const std::string &text) {
        m_titleMessages.push_back(text);
        t->setMessage(ToQ(text));
    };

    if (m_hooks.loadOptionsLocation) {
        m_hooks.loadOptionsLocation(m_state);
    } else {
        // The error_code form does not throw; on failure the path is empty and startupdir stays
        // empty. Otherwise it ends in a slash, so /home/a becomes /home/a/.
        std::error_code ec;
        std::string cwd = std::filesystem::current_path(ec).string();
        if (!cwd.empty() && cwd.back() != '/')
            cwd += '/';
        m_state.work.startupdir = cwd;
    }

    if (m_hooks.loadOptions)
        m_hooks.loadOptions(m_state, line);
    else
        defaultLoadOptions();

    if (m_hooks.loadComments)
        m_hooks.loadComments(m_state, line);

    CheckCommandLine(args, console);
    // Comes after the options are loaded, so that the reset works with them and not with values
    // that loading would then replace.
    resetRecord();

    m_help =
        std::make_unique<HelpWindow>(m_helpRoot.empty() ? QStringLiteral(":/help") : PathToQ(m_helpRoot));
    m_help->setAttribute(Qt::WA_QuitOnClose, false);
    m_helpKeys = std::make_unique<HelpKeyFilter>(m_help.get());
    // Installed on the application, so the filter sees the keys of all its windows, dialogs
    // included.
    qApp->installEventFilter(m_helpKeys.get());

    m_main = std::make_unique<TFvxmain>(m_state, m_messages, m_help.get());
    if (m_hooks.createWindows)
        m_hooks.createWindows(*m_main);
    NameControls(*m_main);

    // The title stays readable for a moment even when loading was quick.
    title->holdUntil(m_titleHold);
    title.reset();
    // Undoes the one setOverrideCursor above; the calls stack, so they must stay paired.
    QGuiApplication::restoreOverrideCursor();

    placeMainWindow(show);
}

void Shell::placeMainWindow(bool show)
{
    const WindowPlacement &wp = m_state.opt.window;
    if (!wp.known()) {
        if (show) {
            // Without a window manager there is nobody to maximise the window:
            // start it at the size of the screen.
            if (QScreen *scr = QGuiApplication::primaryScreen())
                m_main->setGeometry(scr->availableGeometry());
            m_main->showMaximized();
        }
        return;
    }
    QRect r(wp.left, wp.top, wp.width, wp.height);
    // The centre decides which screen counts, so a window partly over an edge stays where it was.
    QScreen *scr = QGuiApplication::screenAt(r.center());
    if (!scr) {
        // The screen it was on is gone: bring it onto the primary one.
        scr = QGuiApplication::primaryScreen();
        if (scr)
            r.moveTopLeft(scr->availableGeometry().topLeft());
    }
    // Shrinks the size where needed and never enlarges it: 1600 by 900 on a free area of 1280 by
    // 1000 becomes 1280 by 900.
    if (scr)
        r.setSize(r.size().boundedTo(scr->availableGeometry().size()));
    // Set before maximising, so that the window has this rectangle to return to when it is
    // restored.
    m_main->setGeometry(r);
    if (wp.maximised)
        m_main->setWindowState(m_main->windowState() | Qt::WindowMaximized);
    if (show)
        m_main->show();
}

void Shell::keepMainWindowPlacement()
{
    // A window never shown has no placement of the user's to keep.
    if (!m_hooks.saveWindowPlacement || !m_main || !m_main->windowHandle())
        return;
    // The rectangle of the unmaximised window; the maximised state is kept separately beside it.
    const QRect r = m_main->normalGeometry();
    if (r.isEmpty())
        return;
    const WindowPlacement now{r.left(), r.top(), r.width(), r.height(), m_main->isMaximized()};
    if (now != m_state.opt.window)
        m_hooks.saveWindowPlacement(m_state, now);
}

void Shell::resetRecord()
{
    m_state.cls.ResetToNoClass();
    if (m_hooks.resetToEmptyClass)
        m_hooks.resetToEmptyClass(m_state, m_locks);
    else
        defaultResetToEmptyClass();
}

void Shell::resetToEmptyClass()
{
    resetRecord();
    if (m_main) {
        m_main->updateCommands();
        m_main->refreshStatusLine();
    }
}

void Shell::shutDown()
{
    // A second call would save again and restore the keyboard twice.
    if (m_shutDown)
        return;
    m_shutDown = true;
    if (m_help)
        m_help->close();
    keepMainWindowPlacement();

    const bool changed = m_hooks.shutdownOptionsChanged ? m_hooks.shutdownOptionsChanged(m_state)
                                                        : OptionsChangedDuringRun(m_state);
    if (changed) {
        if (m_hooks.saveShutdownOptions) {
            m_hooks.saveShutdownOptions(m_state, m_messages);
        } else {
            // Without the options writer nothing can be kept; say so.
            m_messages.ShowMessage(MessageKind::Warning, "Options not saved ...");
        }
    }

    // The class and comments are emptied only after the saving above, which is handed the same
    // state.
    m_state.cls.ResetStudents();
    m_state.comments = Comments{};
    m_locks.RestoreState();
}

} // namespace vx
