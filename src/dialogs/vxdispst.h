// The statistics window: average, median, standard deviation and the mark
// distribution of the open class, for the current term or the final marks.
#pragma once

#include "core/messages.h"
#include "print/statistics.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QLabel;
class QRadioButton;

namespace vx
{

class GridControl;

class TFvxdispst : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3310;
    // exec() result of the Print button; the caller prints the figures.
    static constexpr int PrintChosen = 2;

    TFvxdispst(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // The figures and title on show, as the Print button prints them.
    const StatisticsFigures &figures() const { return m_figures; }
    GridControl *distribution() const { return m_grid; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    void choose(StatsBasis choice);
    StatsBasis shownBasis() const;
    void recalculate();
    void fill();

    AppState &m_state;
    Messages &m_messages;
    StatisticsFigures m_figures;
    QLabel *m_average, *m_median, *m_standev;
    QRadioButton *m_term, *m_final;
    GridControl *m_grid;
};

// The window's caption for a title: the threshold is added when above 0.
QString StatisticsCaption(const QString &title, double threshold, const std::string &markFormat);

} // namespace vx
