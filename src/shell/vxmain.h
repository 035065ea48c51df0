// The main window: menu, speed bar, the area the class grid fills, and the
// status line. Commands are plugged in by objectName with setCommand; a
// command without a handler stays disabled whatever the class state.
#pragma once

#include "core/messages.h"
#include "core/ordering.h"
#include "settings/appstate.h"

#include <QMainWindow>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <string>

class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

namespace vx
{

class HelpWindow;
class TFvxtitle;

// When a command may be used.
enum class CommandRule {
    Always,
    ClassOpen,     // classopen
    ClassAndMark,  // classopen and numofmarks > 0
    AnyMark,       // numofmarks > 0
    FinalMarkSort, // classopen, numofmarks > 0 and currentterm > 1
};

// The class directory (in the system's encoding) as the status line shows
// it: longer than 29 characters, its first 3, "..", and its last 24.
std::string ShownPath(const std::string &dir);

class TFvxmain : public QMainWindow
{
    Q_OBJECT
public:
    // help may be null (no help window in this run).
    TFvxmain(AppState &state, Messages &messages, HelpWindow *help, QWidget *parent = nullptr);
    ~TFvxmain() override;

    // Gives the menu item (and any speed button that stands for it) its
    // handler, which makes it follow its enabling rule from now on. A name
    // the window has no item for is a wiring mistake: debug builds stop on
    // it; other builds refuse it, return false and keep it in
    // unknownCommands(), which the window tests check.
    bool setCommand(const QString &objectName, std::function<void()> handler);
    const QStringList &unknownCommands() const { return m_unknownCommands; }
    // Handler for a click on PanClassname or PanTerm.
    void setPanelCommand(const QString &panelName, std::function<void()> handler);
    // A further condition for offering the item, beside its rule.
    void setCommandCondition(const QString &objectName, std::function<bool()> condition);
    // Called after every command of a menu item, speed button or panel has
    // run, with the item's (or panel's) object name.
    void setCommandFinished(std::function<void(const QString &objectName)> finished);
    // The object name of the command running now; empty between commands.
    const QString &runningCommand() const { return m_running; }
    QAction *action(const QString &objectName) const;

    // The enabling rules for the class state now in the record (no class,
    // class without marks, class with marks), then the sort key correction
    // and its check mark.
    void updateCommands();
    // The enabling rules and conditions again, nothing else.
    void refreshCommandStates() { applyRules(false); }
    void refreshStatusLine();

    // Set while Create New Class runs, so PanClassname opens Edit Class Info.
    void setCreatingClass(bool on) { m_creating = on; }

    SortKey sortKey() const { return m_sortKey; }
    void setSortKey(SortKey key);

    // The container the main grid is put into.
    QWidget *gridArea() const { return m_gridArea; }
    QToolBar *speedBar() const { return m_speedBar; }
    HelpWindow *helpWindow() const { return m_help; }

protected:
    void closeEvent(QCloseEvent *ev) override;
    void changeEvent(QEvent *ev) override;
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    struct Command {
        QAction *action = nullptr;
        CommandRule rule = CommandRule::Always;
        bool available = false;
        std::function<bool()> condition;
    };

    void buildMenus();
    void buildSpeedBar();
    void buildStatusLine();
    QAction *addItem(QMenu *menu, const char *name, const char *caption, int help, CommandRule rule);
    void applyRules(bool first);
    void showAbout();
    void runCommand(const QString &objectName, const std::function<void()> &handler);

    AppState &m_state;
    Messages &m_messages;
    HelpWindow *m_help;
    TFvxtitle *m_about = nullptr;
    QMap<QString, Command> m_commands;
    QStringList m_unknownCommands;
    std::function<void(const QString &)> m_finished;
    QString m_running;
    QList<QPair<QToolButton *, QString>> m_buttons; // speed button, the action it stands for
    QMap<QString, std::function<void()>> m_panelCommands;
    QActionGroup *m_sortGroup = nullptr;
    QToolBar *m_speedBar = nullptr;
    QWidget *m_gridArea = nullptr;
    QLabel *m_panShowPath = nullptr, *m_panClassname = nullptr, *m_panTerm = nullptr,
           *m_panNumofstud = nullptr, *m_panNumofmarks = nullptr, *m_panSaved = nullptr;
    SortKey m_sortKey = SortKey::StudentName;
    bool m_creating = false;
    bool m_updated = false; // updateCommands has run once
};

} // namespace vx
