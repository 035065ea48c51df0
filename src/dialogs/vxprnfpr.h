// The full-page reports print dialog: date, report title, the five school
// heading lines (settings, kept when edited), print size and what the page
// shows.
#pragma once

#include "print/printoutput.h"
#include "print/studentreports.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vx
{

class GridControl;

class TFvxprnfpr : public VxDialog
{
    Q_OBJECT
public:
    // The Print menu's number for this report.
    static constexpr int helpContext = 3570;
    static constexpr int headingRows = 5;

    TFvxprnfpr(AppState &state, QWidget *parent = nullptr);

    // Puts the title and the four options back to their defaults, shows the
    // kept size, the date and the school headings; on OK stores them (the
    // headings into the settings in memory). False on Cancel.
    bool choose(FullPageReportOptions &options, PrintState &print);

    GridControl *grid() const { return m_grid; }

private:
    void headingEdited(int row);

    AppState &m_state;
    QLineEdit *m_date, *m_title;
    GridControl *m_grid;
    QComboBox *m_size;
    QCheckBox *m_comments, *m_average, *m_absences, *m_signature;
};

} // namespace vx
