/*
 * Shows how the class's marks are spread, as a bar graph drawn in a grid, for the term or the
 * final marks. draw() does the main work: it stores the chosen basis in the work settings, brings
 * the results up to date where needed, then builds and paints the chart. It runs on each show and
 * on each click of a radio button. showEvent() takes the basis to open with from the same setting
 * that draw() writes.
 */
#include "dialogs/vxdispbg.h"

#include "dialogs/editsupport.h"

#include "core/calculate.h"
#include "platform/bargraphgrid.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vx
{

TFvxdispbg::TFvxdispbg(AppState &state, Messages &messages, const QString &fontFamily, int fontBaseSize,
                       QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName(QStringLiteral("Fvxdispbg"));
    setWindowTitle(QStringLiteral("Bar Graph of Mark Distribution"));
    setModal(true);
    setHelpTopic(helpContext);

    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("Lbtitle"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 2);
    m_title->setFont(big);

    auto *choice = new QGroupBox(QStringLiteral("Distribution"));
    choice->setObjectName(QStringLiteral("Rgstatsdisplay"));
    auto *choiceLayout = new QHBoxLayout(choice);
    m_term = new QRadioButton(QStringLiteral("&Term"));
    m_term->setObjectName(QStringLiteral("RbTerm"));
    m_final = new QRadioButton(QStringLiteral("&Final"));
    m_final->setObjectName(QStringLiteral("RbFinal"));
    choiceLayout->addWidget(m_term);
    choiceLayout->addWidget(m_final);
    // clicked, not toggled: selecting the item on show draws once, not twice
    connect(m_term, &QRadioButton::clicked, this, &TFvxdispbg::draw);
    connect(m_final, &QRadioButton::clicked, this, &TFvxdispbg::draw);

    m_grid = new GridControl;
    m_grid->setObjectName(QStringLiteral("SsBarGraph"));
    SetUpBarGraphGrid(*m_grid, fontFamily, fontBaseSize);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BnPrint", "&Print"}, PreviewButton, {"BbHelp", "&Help"}},
                       "BbOk", ButtonRow::Parent::Layout);
    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    // Printing is left to whoever is connected to printRequested; the dialog stays open.
    connect(bb["BnPrint"], &QPushButton::clicked, this, &TFvxdispbg::printRequested);

    auto *top = new QHBoxLayout;
    top->addWidget(m_title);
    top->addStretch();
    top->addWidget(choice);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(bb.row());
    setUpGridDialogKeys(*this, *m_grid);
    sizeLargeGridDialog(*this);
}

StatsBasis TFvxdispbg::shownBasis() const
{
    // Final needs its button checked; every other state counts as the term marks.
    return m_final->isChecked() ? StatsBasis::Final : StatsBasis::Term;
}

void TFvxdispbg::showEvent(QShowEvent *e)
{
    // "None", or a choice that names no basis, opens on the term marks.
    const bool final = ChoiceFromText<StatsBasis>(m_state.work.statsbasis) == StatsBasis::Final;
    m_final->setChecked(final);
    m_term->setChecked(!final);
    // setChecked() does not emit clicked, so the buttons set above have drawn nothing yet.
    draw();
    // The bottom of the chart in view.
    m_grid->setActiveCell(m_grid->maxRows(), 1);
    QDialog::showEvent(e);
}

void TFvxdispbg::draw()
{
    const StatsBasis basis = shownBasis();
    // Stored on opening as well as on a click, so a setting of "None" is replaced by the text for
    // the term marks as soon as the window shows.
    m_state.work.statsbasis = BarGraphChoiceText(basis);
    classrec &c = m_state.cls;
    // One stale flag is enough to ask for new results, and a class without students is left alone.
    // This has to come before BuildBarGraph(), which takes its figures from c.
    if (c.numofstudents > 0 && (!c.termmarksok || !c.statsok))
        BringResultsUpToDate(c, m_state.opt.statsprintdef.str(), m_state.opt.threshold, m_messages, true);
    m_chart = BuildBarGraph(c, basis);
    // The title comes from the chart just built, so it changes together with the bars when the
    // basis does.
    m_title->setText(ToQ(m_chart.title));
    DrawBarGraph(*m_grid, m_chart);
}

} // namespace vx
