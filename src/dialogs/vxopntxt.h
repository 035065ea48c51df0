// Open Text File: a directory list and the files of the chosen directory,
// for picking the file a command reads.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <optional>
#include <string>

class QListWidget;
class QListWidgetItem;

namespace vx
{

class DirectoryList;

class TFvxopntxt : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 8050;

    TFvxopntxt(AppState &state, QWidget *parent = nullptr);

    // The full path of the file chosen, nullopt when cancelled. Opens in
    // the directory of the last choice, the class directory the first time.
    std::optional<std::string> chooseFile();

    // Lists the files of the current directory again.
    void refreshFiles();

private:
    void tryAccept();
    void fileActivated(QListWidgetItem *item);

    AppState &m_state;
    DirectoryList *m_dirs;
    QListWidget *m_files;
    QString m_chosen;
    QString m_lastDir;
};

} // namespace vx
