// Change Term Weight: one row per term of the class, the weight typed
// straight into the record; Cancel can put every weight back.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <memory>

namespace vx
{

class GridControl;
class Messages;
class TermWeightEdit;

class TFvxmrkctw : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3460;
    static constexpr int gridCols = 2;

    TFvxmrkctw(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxmrkctw() override;

    // Opens on the weight of startTerm (from 1). Returns whether weights
    // were changed and kept, so the caller refreshes.
    bool changeWeights(int startTerm);

    // Fills the grid as on opening, without showing the dialog.
    void prepare(int startTerm);

    GridControl *grid() const { return m_grid; }
    bool weightsChanged() const;

public slots:
    // Cancel: asks before discarding changes, then restores the weights.
    void reject() override;

private:
    void cellChanged(int row, int col);
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<TermWeightEdit> m_edit;
    GridControl *m_grid;
};

} // namespace vx
