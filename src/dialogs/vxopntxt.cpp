/*
 * Lets the user pick one file from a directory list and a list of that directory's files. Entering
 * a directory refills the file list, and double-clicking a file or pressing OK on a selected one
 * builds the full path, stores it and closes the dialog. chooseFile wraps one such run: it sets
 * the starting directory, waits for the dialog to end and remembers the directory for the next
 * run.
 */
#include "dialogs/vxopntxt.h"

#include "platform/directorylist.h"
#include "platform/qtext.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vx
{

TFvxopntxt::TFvxopntxt(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName("Fvxopntxt");
    setWindowTitle("Open Text File");
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(480, 320);

    m_files = new QListWidget(this);
    m_files->setObjectName("FileListBox");
    m_files->setSelectionMode(QAbstractItemView::SingleSelection);
    m_dirs = new DirectoryList(this);
    m_dirs->setObjectName("DirectoryListBox");
    auto *lbFiles = new QLabel("&Files", this);
    lbFiles->setBuddy(m_files);
    auto *lbDirs = new QLabel("&Directories", this);
    lbDirs->setBuddy(m_dirs);

    auto *filesCol = new QVBoxLayout;
    filesCol->addWidget(lbFiles);
    filesCol->addWidget(m_files, 1);
    auto *dirsCol = new QVBoxLayout;
    dirsCol->addWidget(lbDirs);
    dirsCol->addWidget(m_dirs, 1);
    auto *lists = new QHBoxLayout;
    lists->addLayout(filesCol, 1);
    lists->addLayout(dirsCol, 1);

    const ButtonRow bb(*this,
                       {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"BnRefresh", "Refresh"}, {"BbHelp", "Help"}},
                       "BbOk");
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxopntxt::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);
    connect(bb["BnRefresh"], &QPushButton::clicked, this, [this] {
        // Both lists are read again, so files added while the dialog is open turn up.
        m_dirs->refresh();
        refreshFiles();
    });
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &VxDialog::requestHelp);
    connect(m_dirs, &DirectoryList::directoryChanged, this, &TFvxopntxt::refreshFiles);
    connect(m_files, &QListWidget::itemDoubleClicked, this, &TFvxopntxt::fileActivated);

    auto *top = new QVBoxLayout(this);
    top->addLayout(lists, 1);
    top->addLayout(bb.row());
}

std::optional<std::string> TFvxopntxt::chooseFile()
{
    // A path left from an earlier run must not be returned by this one.
    m_chosen.clear();
    {
        // Signals are held back so that setting the directory, perhaps twice, does not fill the
        // file list each time; refreshFiles below does it once.
        QSignalBlocker block(m_dirs);
        const QString start = m_lastDir.isEmpty() ? PathToQ(m_state.work.classdir) : m_lastDir;
        // A remembered directory may have gone since; the process's current directory stands in
        // for it.
        if (!m_dirs->setDirectory(start))
            m_dirs->setDirectory(QDir::currentPath());
    }
    refreshFiles();
    m_files->setFocus();
    if (exec() != QDialog::Accepted || m_chosen.isEmpty())
        return std::nullopt;
    // Reached only after a choice, so a cancelled run leaves the next starting directory as it
    // was.
    m_lastDir = m_dirs->directory();
    return PathFromQ(m_chosen);
}

void TFvxopntxt::refreshFiles()
{
    m_files->clear();
    QDir dir(m_dirs->directory());
    // every file, hidden ones too: an office's export may be named anything
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    m_files->addItems(names);
}

void TFvxopntxt::tryAccept()
{
    QListWidgetItem *item = m_files->currentItem();
    // without a file the dialog stays for one to be picked
    if (!item || !item->isSelected())
        return;
    fileActivated(item);
}

void TFvxopntxt::fileActivated(QListWidgetItem *item)
{
    // The list holds bare names, so "marks.txt" in /data becomes "/data/marks.txt". The path is
    // stored before accept ends the dialog, because chooseFile reads it straight afterwards.
    m_chosen = QDir(m_dirs->directory()).filePath(item->text());
    accept();
}

} // namespace vx
