/*
 * Lists the term mark each student needs to reach a target final mark typed by the user. showEvent
 * loads the target from the options and fills the table, and each later change of the text runs
 * fill again. target reads the edit and gives -1 while the input is not acceptable, which blanks
 * the last column and holds back printing.
 */
#include "dialogs/vxneeded.h"

#include "core/markneeded.h"
#include "platform/qtext.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vx
{

TFvxneeded::TFvxneeded(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName("Fvxneeded");
    setWindowTitle("Mark Needed");
    setHelpTopic(helpContext);
    setModal(true);
    resize(520, 420);

    auto *label = new QLabel("Target final mark (0-100%)", this);
    label->setObjectName("LbTarget");
    m_target = new QLineEdit(this);
    m_target->setObjectName("EdTarget");
    m_target->setMaxLength(5);
    // Allows one decimal, so the longest entry, 100.0, just fits the five characters. The C locale
    // matches the one target reads with.
    auto *v = new QDoubleValidator(0.0, 100.0, 1, m_target);
    v->setNotation(QDoubleValidator::StandardNotation);
    v->setLocale(QLocale::c());
    m_target->setValidator(v);
    label->setBuddy(m_target);

    m_grid = new QTableWidget(0, 3, this);
    m_grid->setObjectName("GdNeeded");
    m_grid->setHorizontalHeaderLabels({"Name", "Student No.", "Term Mark Needed"});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->setVisible(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);

    const ButtonRow bb(*this, {{"BbPrint", "&Print"}, PreviewButton, {"BbClose", "Close"}}, "BbClose");
    connect(bb["BbPrint"], &QPushButton::clicked, this, [this] {
        if (target() >= 0)
            emit printRequested();
    });
    connect(bb["BbClose"], &QPushButton::clicked, this, &QDialog::accept);
    connect(m_target, &QLineEdit::textChanged, this, &TFvxneeded::fill);

    auto *row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_target);
    row->addStretch();
    auto *top = new QVBoxLayout(this);
    top->addLayout(row);
    top->addWidget(m_grid);
    top->addLayout(bb.row());
}

double TFvxneeded::target() const
{
    // 0 is a valid target, so the failure value is negative and callers test for >= 0.
    if (!m_target->hasAcceptableInput())
        return -1;
    return QLocale::c().toDouble(m_target->text());
}

void TFvxneeded::showEvent(QShowEvent *e)
{
    // Each opening starts from the setting.
    m_target->setText(QString::number(m_state.opt.rwmark, 'f', 1));
    // setText emits textChanged only if the text differs, so on reopening with the same target the
    // table would keep its old contents without this call.
    fill();
    VxDialog::showEvent(e);
}

void TFvxneeded::fill()
{
    const classrec &c = m_state.cls;
    const double t = target();
    m_grid->setRowCount(c.numofstudents);
    // Grid order, as the main window shows the students.
    for (int r = 1; r <= c.numofstudents; ++r) {
        // order[r] is the index of the student shown at place r. Places count from 1 but table
        // rows from 0, hence r - 1 below.
        const studentrec &s = c.students[c.order[r]];
        const QString needed = t >= 0 ? ToQ(NeededText(MarkNeeded(c, s, t))) : QString();
        const QString cells[3] = {ToQ(s.name), ToQ(s.studnum), needed};
        for (int col = 0; col < 3; ++col) {
            auto *item = new QTableWidgetItem(cells[col]);
            if (col == 2)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item and deletes the one it replaces, so refilling
            // needs no cleanup here.
            m_grid->setItem(r - 1, col, item);
        }
    }
}

} // namespace vx
