/*
 * Lists what CheckClass finds in the open class and emits the command that belongs to the chosen
 * finding. refresh() rebuilds the findings and the list together, so row n of the list is
 * m_findings[n]. The exception is the notice shown when nothing is found, which has no finding
 * behind it. The list is rebuilt on each show and again after a command.
 */
#include "dialogs/vxcheck.h"

#include "platform/qtext.h"

#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxcheck::TFvxcheck(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName("Fvxcheck");
    setWindowTitle("Check Class");
    setHelpTopic(helpContext);
    setModal(true);
    resize(640, 320);

    m_list = new QListWidget(this);
    m_list->setObjectName("LbFindings");
    m_list->setWordWrap(true);
    const ButtonRow bb(*this, {{"BbOpen", "&Open..."}, {"BbClose", "Close"}}, "BbOpen");
    m_open = bb["BbOpen"];
    connect(m_open, &QPushButton::clicked, this, &TFvxcheck::openSelected);
    connect(bb["BbClose"], &QPushButton::clicked, this, &QDialog::accept);
    connect(m_list, &QListWidget::itemDoubleClicked, this, &TFvxcheck::openSelected);
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_open->setEnabled(row >= 0 && row < int(m_findings.size())); });

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_list);
    top->addLayout(bb.row());
}

void TFvxcheck::showEvent(QShowEvent *e)
{
    refresh();
    VxDialog::showEvent(e);
}

void TFvxcheck::refresh()
{
    const int row = m_list->currentRow();
    // Replaced before the list is cleared, so the currentRowChanged handler tests rows against the
    // new size.
    m_findings = CheckClass(m_state.cls);
    m_list->clear();
    for (const Finding &f : m_findings)
        m_list->addItem(ToQ(f.text));
    if (m_findings.empty()) {
        m_list->addItem(QStringLiteral("Nothing found that would surprise in the computed marks."));
        // Enabled but not selectable, so the notice does not look like a finding to pick.
        m_list->item(0)->setFlags(Qt::ItemIsEnabled);
    }
    // The list may have shrunk: row 4 with 3 findings left becomes 2, and -1, nothing selected,
    // becomes 0.
    m_list->setCurrentRow(m_findings.empty() ? -1 : std::clamp(row, 0, int(m_findings.size()) - 1));
    m_open->setEnabled(!m_findings.empty());
}

void TFvxcheck::openSelected()
{
    const int row = m_list->currentRow();
    // A double-click on the notice ends here, as row 0 is not below a size of 0.
    if (row < 0 || row >= int(m_findings.size()))
        return;
    emit commandRequested(QString::fromStdString(m_findings[size_t(row)].command));
    // The dialog just opened may have changed what there is to find.
    refresh();
}

} // namespace vx
