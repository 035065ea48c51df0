// The class picker: one summary line per class of a directory, for opening
// one class or choosing several for a report.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vx
{

class DirectoryList;
class Messages;

class TFvxfilopn : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpSingle = 3130;
    static constexpr int helpMultiple = 8040;

    TFvxfilopn(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Opening one class: the chosen class name, or nullopt when cancelled.
    std::optional<std::string> pickClass();
    // Choosing classes for a report: the names (at most 8 characters each)
    // in list order; empty when cancelled.
    std::vector<std::string> pickClasses(const QString &caption);

    // The names of the classes listed, one per summary line.
    const std::vector<std::string> &classNames() const { return m_names; }
    // Reads the summary lines of the directory list's directory again.
    void fillSummary();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void prepare(bool multiple, const QString &caption);
    void tryAccept();
    void lineDoubleClicked(QListWidgetItem *item);
    std::vector<int> chosenRows() const;

    AppState &m_state;
    Messages &m_messages;
    DirectoryList *m_dirs;
    QListWidget *m_files;
    QLabel *m_instruction;
    std::vector<std::string> m_names;
    std::vector<std::string> m_result;
    bool m_multiple = false;
};

// Asked before the Open Class command shows the picker; false when the user
// keeps the unsaved class.
bool ConfirmOpenOverUnsaved(const classrec &cls, Messages &messages);

} // namespace vx
