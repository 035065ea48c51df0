// The confirmation list: a line of text, a list of names, another line and
// "Are you sure ?", answered Yes or No.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <string>
#include <vector>

class QLabel;
class QListWidget;

namespace vx
{

class TFvxshowls : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 8020;

    TFvxshowls(AppState &state, QWidget *parent = nullptr);

    // Texts are Windows-1252. True when Yes was pressed.
    bool ConfirmList(const std::string &above, const std::string &below,
                     const std::vector<std::string> &lines);

private:
    AppState &m_state;
    QLabel *m_above;
    QLabel *m_below;
    QListWidget *m_list;
};

} // namespace vx
