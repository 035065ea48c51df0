// Save Class As: chooses the directory, the class name and, when password
// prompts are on, a new password. Saving itself is the caller's.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"
#include <cstdint>
#include <optional>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace vx
{

class DirectoryList;
class Messages;

struct SaveAsChoice {
    std::string directory; // with a trailing '/'
    std::string classname; // 1..8 of A-Z, 0-9 and '-'
    // The password to be saved, upper case, empty for none; nullopt when the
    // password fields were hidden and the class keeps its password.
    std::optional<std::string> password;
};

class TFvxfilsav : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3150;

    TFvxfilsav(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Shows the dialog in the class directory with the given target name
    // and password to be saved ("NOPASSWORD" shows as empty). Choosing the
    // name and directory of another existing class asks before replacing it.
    std::optional<SaveAsChoice> choose(const std::string &targetName, const std::string &password);

    // Re-reads the file list and the free space.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void fillFiles();
    void showBytesFree();
    void tryAccept();
    // Whether saving as name in directory would replace a class other than
    // the one being saved.
    bool isOtherClass(const std::string &directory, const std::string &name) const;

    AppState &m_state;
    Messages &m_messages;
    DirectoryList *m_dirs;
    QListWidget *m_files;
    QComboBox *m_filter;
    QLabel *m_bytesFree;
    QLabel *m_passwordLabel;
    QLineEdit *m_name;
    QLineEdit *m_password;
    QLineEdit *m_password2;
    std::optional<SaveAsChoice> m_result;
    std::string m_ownName;      // the class being saved, as it is named
    std::string m_ownDirectory; // and where it lives
};

// "%9.0n" of the free kilobytes followed by "k", e.g. "   12,345k".
QString BytesFreeText(std::uintmax_t bytes);

} // namespace vx
