// Copy Classes (Backup): the classes of a source directory, the classes
// already in the destination and its free space, and the choice of what
// to copy where.
#pragma once

#include "core/classcopy.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace vx
{

class Messages;
class TFvxbrwse;

struct CopyChoice {
    std::vector<std::string> names; // in list order
    std::string source;             // both ending in '/'
    std::string destination;
};

class TFvxfilcop : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3160;

    TFvxfilcop(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // The source starts as the class directory each time; the destination
    // is the one of the last use. nullopt when cancelled.
    std::optional<CopyChoice> chooseClasses();

    // How the free space is asked, here and by the copy itself.
    void setFreeSpaceQuery(FreeSpaceQuery q) { m_freeSpace = std::move(q); }
    const FreeSpaceQuery &freeSpaceQuery() const { return m_freeSpace; }

private:
    void fillList(QListWidget *list, const std::string &dir);
    void showDestination();
    void browse(bool source);
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    FreeSpaceQuery m_freeSpace;
    std::string m_source, m_destination;
    QLabel *m_sourceLabel, *m_destLabel, *m_bytesFree;
    QListWidget *m_sourceList, *m_destList;
    TFvxbrwse *m_browser;
};

// The class names of dir: every file ending in "." + recext (in any case),
// named in capitals without it, sorted.
std::vector<std::string> ClassFilesIn(const std::string &dir, const std::string &recext);

} // namespace vx
