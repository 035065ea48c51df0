// Display > Mark Needed: for a target final mark, the current term mark
// each student of the open class needs.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QLineEdit;
class QTableWidget;

namespace vx
{

class TFvxneeded : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3392;
    TFvxneeded(AppState &state, QWidget *parent = nullptr);

    // The target typed, or -1 while the field holds no valid mark.
    double target() const;
    QTableWidget *grid() const { return m_grid; }

signals:
    void printRequested();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void fill();

    AppState &m_state;
    QLineEdit *m_target;
    QTableWidget *m_grid;
};

} // namespace vx
