// Restore Backup: the dated backups of one class of the class directory,
// newest first, each with its date and the class's summary line.
#pragma once

#include "core/datedbackup.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QListWidget;

namespace vx
{

class TFvxrestbk : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3155;

    TFvxrestbk(AppState &state, QWidget *parent = nullptr);

    // Lists the backups of the class directory, starting at the open
    // class's; the chosen one, or nullopt when cancelled.
    std::optional<DatedBackup> chooseBackup();

    // What is listed: the classes that have backups, and the backups of
    // the class chosen among them.
    const std::vector<std::string> &classNames() const { return m_classes; }
    const std::vector<DatedBackup> &shownBackups() const { return m_shown; }

private:
    void showClass(int index);
    void tryAccept();

    AppState &m_state;
    QLabel *m_directory;
    QComboBox *m_classList;
    QListWidget *m_backupList;
    std::string m_folder;
    std::vector<DatedBackup> m_all;
    std::vector<std::string> m_classes;
    std::vector<DatedBackup> m_shown;
    std::optional<DatedBackup> m_result;
};

} // namespace vx
