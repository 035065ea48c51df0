/*
 * Lets the user choose one dated backup, first by class and then by time. chooseBackup() reads all
 * backups of the folder into m_all, derives the class names from them and fills the class box.
 * showClass() copies the backups of the selected class into m_shown and lists them, and
 * tryAccept() turns the selected row into m_result. The entries of the two widgets match m_classes
 * and m_shown by position, so each pair must be changed together.
 */
#include "dialogs/vxrestbk.h"

#include "core/classsummary.h"
#include "platform/qtext.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxrestbk::TFvxrestbk(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName("Fvxrestbk");
    setWindowTitle("Restore Backup");
    setHelpTopic(helpContext);
    setMinimumSize(640, 480);

    m_directory = new QLabel(this);
    m_directory->setObjectName("LbDirectory");
    auto *classLabel = new QLabel("&Class:", this);
    m_classList = new QComboBox(this);
    m_classList->setObjectName("CbClass");
    classLabel->setBuddy(m_classList);
    auto *listLabel = new QLabel("&Backups, newest first:", this);
    m_backupList = new QListWidget(this);
    m_backupList->setObjectName("LbBackups");
    QFont mono("DejaVu Sans Mono");
    mono.setStyleHint(QFont::Monospace);
    mono.setFixedPitch(true);
    m_backupList->setFont(mono);
    listLabel->setBuddy(m_backupList);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}}, "BbOk");
    // OK and a double click go through tryAccept() and not straight to accept(), so the dialog
    // cannot be accepted without a selected row.
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxrestbk::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_classList, &QComboBox::currentIndexChanged, this, &TFvxrestbk::showClass);
    connect(m_backupList, &QListWidget::itemDoubleClicked, this, &TFvxrestbk::tryAccept);

    auto *classRow = new QHBoxLayout;
    classRow->addWidget(classLabel);
    classRow->addWidget(m_classList, 1);
    auto *top = new QVBoxLayout(this);
    top->addWidget(m_directory);
    top->addLayout(classRow);
    top->addWidget(listLabel);
    top->addWidget(m_backupList, 1);
    top->addLayout(bb.row());
}

std::optional<DatedBackup> TFvxrestbk::chooseBackup()
{
    const Options &o = m_state.opt;
    m_folder = BackupsDirectory(m_state.work.classdir);
    m_all = ListDatedBackups(m_folder, o.defrecext.str(), o.deftxtext.str());
    m_classes.clear();
    // Only the last name is compared, so this relies on the backups of a class standing together:
    // A, A, B gives A, B, but A, B, A would list A twice.
    for (const DatedBackup &b : m_all)
        if (m_classes.empty() || m_classes.back() != b.classname)
            m_classes.push_back(b.classname);
    // Drops the choice of an earlier run.
    m_result.reset();
    m_directory->setText(PathToQ(m_folder));

    // Stays 0, the first class, when no class is open or the open one has no backups.
    int start = 0;
    {
        // filled quietly; the list follows once, below
        const QSignalBlocker block(m_classList);
        // With signals on, clearing the box and adding the first item would change the current
        // index and call showClass() halfway through the filling.
        m_classList->clear();
        for (std::size_t i = 0; i < m_classes.size(); ++i) {
            m_classList->addItem(ToQ(m_classes[i]));
            // The open class's name is put in upper case first, so it matches only names that are
            // listed in upper case.
            if (m_state.cls.classopen && m_classes[i] == UpperAscii(m_state.cls.classname.str()))
                start = static_cast<int>(i);
        }
        m_classList->setCurrentIndex(m_classes.empty() ? -1 : start);
    }
    // Called directly because the blocked box sent no signal; -1, for no classes, empties the
    // list.
    showClass(m_classes.empty() ? -1 : start);
    m_backupList->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_result;
}

// Both m_shown and the list are emptied before the index is checked, so an index out of range
// leaves nothing from the previous class.
void TFvxrestbk::showClass(int index)
{
    m_shown.clear();
    m_backupList->clear();
    if (index < 0 || index >= static_cast<int>(m_classes.size()))
        return;
    for (const DatedBackup &b : m_all)
        if (b.classname == m_classes[static_cast<std::size_t>(index)])
            m_shown.push_back(b);
    // Numbers the summary lines from 1, starting again for each class.
    int s = 0;
    for (const DatedBackup &b : m_shown)
        m_backupList->addItem(ToQ(FormatBackupTime(b.time) + "  " + BackupSummaryLine(++s, m_folder, b)));
    // Preselecting the first row lets OK work at once.
    m_backupList->setCurrentRow(0);
}

// With an empty list currentRow() is -1, and the dialog simply stays open. The backup is copied
// before accept(), so m_result is set by the time exec() returns in chooseBackup().
void TFvxrestbk::tryAccept()
{
    const int row = m_backupList->currentRow();
    if (row < 0 || row >= static_cast<int>(m_shown.size()))
        return;
    m_result = m_shown[static_cast<std::size_t>(row)];
    accept();
}

} // namespace vx
