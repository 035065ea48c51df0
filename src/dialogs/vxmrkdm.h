// Delete Mark: the marks of the term, one per row and read-only; the chosen
// ones are deleted from the class at once, and Cancel can put all of them
// back.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>

namespace vx
{

class GridControl;
class Messages;
class tmark;

class TFvxmrkdm : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3425;
    static constexpr int headingRows = 2;
    static constexpr int gridCols = 5;

    TFvxmrkdm(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxmrkdm() override;

    // Runs the dialog; returns whether marks were deleted and kept, so the
    // caller refreshes.
    bool deleteMarks();

    // Fills the grid as on opening, without showing the dialog.
    void prepare();

    GridControl *grid() const { return m_grid; }
    bool marksDeleted() const { return m_marksDeleted; }

    // Asks about the mark of the active row and deletes it on Yes.
    void deleteMark();

public slots:
    // Cancel: asks before discarding deletions, then puts the marks back.
    void reject() override;

private:
    struct Backup;
    void highlightRow(int row);
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<Backup> m_backup;
    bool m_marksDeleted = false;
    GridControl *m_grid;
};

} // namespace vx
