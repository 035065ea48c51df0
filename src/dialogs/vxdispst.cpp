#include "dialogs/vxdispst.h"

#include "core/calculate.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

QString StatisticsCaption(const QString &title, double threshold, const std::string &markFormat)
{
    QString caption = QStringLiteral("Mark Statistics - ") + title;
    if (threshold > 0)
        caption +=
            QStringLiteral(" - ") + ToQ(FormatMark(threshold, markFormat)) + QStringLiteral(" % and over");
    return caption;
}

TFvxdispst::TFvxdispst(AppState &state, Messages &messages, QWidget *parent)
    : QDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName(QStringLiteral("Fvxdispst"));
    setModal(true);
    setProperty("helpContext", helpContext);

    auto *figures = new QGridLayout;
    const char *captions[] = {"Average ......................", "Median .......................",
                              "Standard Deviation ...."};
    const char *names[] = {"LbAverage", "LbMedian", "LbStandev"};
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
    connect(m_term, &QRadioButton::clicked, this, [this] { choose("Term"); });
    connect(m_final, &QRadioButton::clicked, this, [this] { choose("Final"); });

    m_grid = new QTableWidget(3, 0);
    m_grid->setObjectName(QStringLiteral("SsDistribution"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);

    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BbOk"));
    ok->setDefault(true);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"));
    cancel->setObjectName(QStringLiteral("BbCancel"));
    auto *print = new QPushButton(QStringLiteral("&Print"));
    print->setObjectName(QStringLiteral("BnPrint"));
    auto *help = new QPushButton(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("BbHelp"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(print, &QPushButton::clicked, this, [this] { done(PrintChosen); });
    connect(help, &QPushButton::clicked, this, [this] { emit helpRequested(helpContext); });

    auto *top = new QHBoxLayout;
    top->addLayout(figures);
    top->addWidget(choice);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton *b : {ok, cancel, print, help})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid);
    layout->addLayout(buttons);
}

void TFvxdispst::showEvent(QShowEvent *e)
{
    const int groups = std::clamp<int>(m_state.cls.nummkgroups, 0, MaxGroups);
    m_grid->clear();
    m_grid->setColumnCount(groups);
    m_grid->setRowCount(3);
    const int charWidth = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (int j = 0; j < groups; ++j)
        m_grid->setColumnWidth(j, 6 * charWidth + 6);
    int height = 2 * m_grid->frameWidth();
    for (int r = 0; r < 3; ++r)
        height += m_grid->rowHeight(r);
    m_grid->setFixedHeight(height);

    const bool final = m_state.work.statsbasis == "Final";
    m_final->setChecked(final);
    m_term->setChecked(!final);
    recalculate();
    QDialog::showEvent(e);
}

void TFvxdispst::choose(const char *choice)
{
    if (m_state.work.statsbasis == choice)
        return;
    m_state.work.statsbasis = choice;
    recalculate();
}

void TFvxdispst::recalculate()
{
    m_state.cls.statsbasis = m_state.work.statsbasis;
    CalculateMarks(m_state.cls, true, m_state.opt.threshold);
    m_figures = StatisticsFor(m_state.cls, m_state.work.statsbasis);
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
    const int groups = m_grid->columnCount();
    for (int j = 1; j <= groups; ++j) {
        const int g = groups - j + 1;
        const QString cells[3] = {QString::number(c.mkgroups[g].low) + QLatin1Char('-') +
                                      QString::number(c.mkgroups[g].high),
                                  ToQ(c.mkgroups[g].letter), QString::number(m_figures.counts[g])};
        for (int r = 0; r < 3; ++r) {
            auto *item = new QTableWidgetItem(cells[r]);
            item->setTextAlignment(Qt::AlignCenter);
            m_grid->setItem(r, j - 1, item);
        }
    }
}

} // namespace vx
