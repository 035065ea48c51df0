// Change Mark Categories: the names and weights of the class's categories,
// changed in the class at once as cells change, with categories added in the
// row after the last and deleted while no mark uses them. Cancel puts back
// what the dialog found.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>

class QLabel;

namespace vx
{

class GridControl;
class Messages;

class TFvxmrkcat : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3440;
    // Category k is grid row k + headingRows.
    static constexpr int headingRows = 1;

    TFvxmrkcat(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxmrkcat() override;

    // Runs the dialog on category `row` and column `col` (1 name, 2 weight).
    // Returns whether the categories were changed and kept; the class is then
    // marked unsaved. After a confirmed Cancel the class is as it was.
    bool changeCategories(int row, int col);

    // Fills the grid as on opening, without showing the dialog.
    void prepare(int row, int col);

    GridControl *grid() const { return m_grid; }
    bool categoriesChanged() const { return m_changed; }

    // Deletes the category of the active row, when no mark uses it and the
    // user agrees.
    void deleteCategory();

public slots:
    // Cancel: asks before discarding changes.
    void reject() override;

private:
    struct Backup;
    void cellChanged(int row, int col);
    void showTotal();
    // Opens the rows up to the one after the last category, and no further.
    void setReach();
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<Backup> m_backup;
    // Each row's name when the dialog opened; an emptied name comes back
    // from here, and deleting a category moves the later ones up.
    Arr1<ShortString<20>, MaxCats> m_openingNames;
    bool m_changed = false;
    bool m_restore = false;
    int m_reach = 0; // last grid row open to the cursor
    GridControl *m_grid;
    QLabel *m_total;
};

} // namespace vx
