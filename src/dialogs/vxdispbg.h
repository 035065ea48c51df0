// The bar chart of the open class's mark distribution, for the current
// term marks or the final marks, drawn in a grid that also prints it.
#pragma once

#include "core/messages.h"
#include "settings/appstate.h"
#include "settings/bargraph.h"

#include "dialogs/dialogbase.h"

class QLabel;
class QRadioButton;

namespace vx
{

class GridControl;

class TFvxdispbg : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3320;

    // The grid's font is the print font's family, 3 points below its base size.
    TFvxdispbg(AppState &state, Messages &messages, const QString &fontFamily, int fontBaseSize,
               QWidget *parent = nullptr);

    GridControl *chartGrid() const { return m_grid; }
    const BarGraphChart &chart() const { return m_chart; }
    // The basis of the chart on show.
    StatsBasis shownBasis() const;

signals:
    // Print: the receiver prints chartGrid() for chart() and shownBasis().
    void printRequested();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void draw();

    AppState &m_state;
    Messages &m_messages;
    BarGraphChart m_chart;
    QLabel *m_title;
    QRadioButton *m_term, *m_final;
    GridControl *m_grid;
};

} // namespace vx
