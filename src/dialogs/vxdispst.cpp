/*
 * Shows the average, median, standard deviation and group counts of the open class in a modal
 * window, for either the term or the final basis. Opening the window sizes the distribution grid
 * to the class's mark groups, sets the radio buttons from the stored basis and recalculates. A
 * click on a button stores the new basis and takes the same path: copy the basis into the class,
 * calculate the marks, gather the figures, then write them to the labels and the grid. The stored
 * basis in m_state.work decides what is shown; the buttons only reflect it.
 */
#include "dialogs/vxdispst.h"

#include "dialogs/editsupport.h"

#include "core/calculate.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

// The threshold goes through the class's mark format, so it reads like the marks in the window.
// With a threshold of 0 the caption ends after the title.
QString StatisticsCaption(const QString &title, double threshold, const std::string &markFormat)
{
    QString caption = QStringLiteral("Mark Statistics - ") + title;
    if (threshold > 0)
        caption +=
            QStringLiteral(" - ") + ToQ(FormatMark(threshold, markFormat)) + QStringLiteral(" % and over");
    return caption;
}

TFvxdispst::TFvxdispst(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName(QStringLiteral("Fvxdispst"));
    setModal(true);
    setHelpTopic(helpContext);

    auto *figures = new QGridLayout;
    const char *captions[] = {"Average ......................", "Median .......................",
                              "Standard Deviation ...."};
    const char *names[] = {"LbAverage", "LbMedian", "LbStandev"};
    // The three arrays run in parallel: index 0 is the average, 1 the median and 2 the standard
    // deviation. The assignments after the loop rely on that order.
    QLabel *values[3];
    for (int i = 0; i < 3; ++i) {
        figures->addWidget(new QLabel(QString::fromLatin1(captions[i])), i, 0);
        values[i] = new QLabel;
        values[i]->setObjectName(QString::fromLatin1(names[i]));
        values[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        values[i]->setMinimumWidth(70);
        figures->addWidget(values[i], i, 1);
    }
    m_average = values[0];
    m_median = values[1];
    m_standev = values[2];

    auto *choice = new QGroupBox;
    auto *choiceLayout = new QVBoxLayout(choice);
    m_term = new QRadioButton(QStringLiteral("Term Statistics"));
    m_term->setObjectName(QStringLiteral("RbTerm"));
    m_final = new QRadioButton(QStringLiteral("Final Statistics"));
    m_final->setObjectName(QStringLiteral("RbFinal"));
    choiceLayout->addWidget(m_term);
    choiceLayout->addWidget(m_final);
    // clicked, not toggled: filling the dialog sets the buttons without recalculating
    connect(m_term, &QRadioButton::clicked, this, [this] { choose(StatsBasis::Term); });
    connect(m_final, &QRadioButton::clicked, this, [this] { choose(StatsBasis::Final); });

    m_grid = new GridControl;
    m_grid->setObjectName(QStringLiteral("SsDistribution"));
    m_grid->setAccessibleName(QStringLiteral("Mark distribution"));
    m_grid->setRowHeadersVisible(false);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setScrollBars(false, false);
    m_grid->setEditMode(GridControl::EditMode::ReadOnly);
    m_grid->setMaxRows(3);
    m_grid->setVisibleRows(3);

    const ButtonRow bb(
        *this,
        {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnPrint", "&Print"}, PreviewButton, {"BbHelp", "&Help"}},
        "BbOk", ButtonRow::Parent::Layout);
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"], *print = bb["BnPrint"];
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Ends exec() with 2, which differs from QDialog's Accepted (1) and Rejected (0), so the
    // caller can tell Print from OK and Cancel.
    connect(print, &QPushButton::clicked, this, [this] { done(PrintChosen); });

    auto *top = new QHBoxLayout;
    top->addLayout(figures);
    top->addWidget(choice);
    QHBoxLayout *buttons = bb.row();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
    setUpGridDialogKeys(*this, *m_grid);
}

// The grid must get its columns before recalculate() runs, because fill() takes the number of
// groups from the grid's maxCols() and not from the class.
void TFvxdispst::showEvent(QShowEvent *e)
{
    // Keeps the column count between 0 and MaxGroups whatever the class holds. With 0 groups the
    // column set-up below is skipped, as a block from column 1 to 0 would be no range.
    const int groups = std::clamp<int>(m_state.cls.nummkgroups, 0, MaxGroups);
    {
        GridControl::UpdateBlocker hold(*m_grid);
        m_grid->clearAll();
        m_grid->setMaxCols(groups);
        m_grid->setVisibleCols(groups);
        if (groups > 0) {
            m_grid->setColumnWidths(1, groups, 6);
            m_grid->setAlignment(CellRange::block(1, 1, 3, groups), GridControl::Align::Centre);
            m_grid->setLocked(CellRange::block(1, 1, 3, groups), true);
        }
    }

    // Read from the setting, so a basis chosen earlier is selected again each time the window is
    // shown.
    const bool final = shownBasis() == StatsBasis::Final;
    m_final->setChecked(final);
    m_term->setChecked(!final);
    recalculate();
    QDialog::showEvent(e);
}

StatsBasis TFvxdispst::shownBasis() const
{
    // "None", or a setting that names no basis, shows the term figures.
    return ChoiceFromText<StatsBasis>(m_state.work.statsbasis) == StatsBasis::Final ? StatsBasis::Final
                                                                                    : StatsBasis::Term;
}

void TFvxdispst::choose(StatsBasis choice)
{
    // The stored text is compared, not shownBasis(). With "None" stored the term figures are
    // already on show, but a click on Term still stores its own text and recalculates.
    const std::string text(ChoiceText(choice));
    if (m_state.work.statsbasis == text)
        return;
    m_state.work.statsbasis = text;
    recalculate();
}

void TFvxdispst::recalculate()
{
    // CalculateMarks is handed the class but not the work settings, so the basis has to be in the
    // class before the call. The figures are gathered afterwards, from the class it has just
    // worked on.
    m_state.cls.statsbasis = m_state.work.statsbasis;
    CalculateMarks(m_state.cls, true, m_state.opt.threshold);
    m_figures = StatisticsFor(m_state.cls, shownBasis());
    fill();
}

void TFvxdispst::fill()
{
    const std::string &fmt = m_state.work.MarkFormat;
    setWindowTitle(StatisticsCaption(ToQ(m_figures.title), m_state.opt.threshold, fmt));
    auto show = [&](QLabel *l, double v) {
        l->setText(ToQ(StatisticsValueText(v, fmt)) + QStringLiteral(" %"));
    };
    show(m_average, m_figures.average);
    show(m_median, m_figures.median);
    show(m_standev, m_figures.stddev);

    const classrec &c = m_state.cls;
    const int groups = m_grid->maxCols();
    GridControl::UpdateBlocker hold(*m_grid);
    for (int j = 1; j <= groups; ++j) {
        // Columns run against the group numbers: with 5 groups, column 1 shows group 5 and column
        // 5 shows group 1. The range, the letter and the count must all use g, or a count would
        // stand under another group's letter.
        const int g = groups - j + 1;
        m_grid->setText(1, j,
                        QString::number(c.mkgroups[g].low) + QLatin1Char('-') +
                            QString::number(c.mkgroups[g].high));
        m_grid->setText(2, j, ToQ(c.mkgroups[g].letter));
        m_grid->setText(3, j, QString::number(m_figures.counts[g]));
    }
}

} // namespace vx
