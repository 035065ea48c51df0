// Drop Lowest Mark, first step: the choice of the mark category, refused on
// OK while the category cannot lose a mark.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <string>
#include <vector>

class QComboBox;

namespace vx
{

class Messages;

class TFvxmrkdlm : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3470;

    TFvxmrkdlm(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // The category chosen (1..numofcats), or 0 when the user cancelled.
    // Only a category whose lowest mark can be dropped is returned.
    int chooseCategory();

private:
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    QComboBox *m_cat;
};

// The confirmation list's lines: one per mark of category cat, in mark
// order, with its name, total and description.
std::vector<std::string> DropLowestLines(const classrec &c, int cat, const std::string &markFormat);

} // namespace vx
