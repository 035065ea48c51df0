/*
 * Lets the user pick a directory in a modal window and hands it back as a string. browse() finds a
 * directory the list will take, runs the dialog and reads the answer from the list, so the list
 * alone holds the current choice. The label above it just follows the list's directoryChanged
 * signal. The event filter keeps a plain Enter for the list.
 */
#include "dialogs/vxbrwse.h"

#include "platform/directorylist.h"
#include "platform/qtext.h"
#include "settings/directories.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace vx
{

TFvxbrwse::TFvxbrwse(QWidget *parent) : VxDialog(parent)
{
    setObjectName("Fvxbrwse");
    setWindowTitle("Browse");
    setMinimumSize(320, 360);

    m_path = new QLabel(this);
    m_path->setObjectName("LbDirectory");
    m_path->setTextFormat(Qt::PlainText);
    m_path->setWordWrap(true);

    m_dirs = new DirectoryList(this);
    m_dirs->setObjectName("DirectoryList");
    m_dirs->installEventFilter(this);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}}, "BbOk");

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_path);
    top->addWidget(m_dirs, 1);
    top->addLayout(bb.row());

    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);
    connect(m_dirs, &DirectoryList::directoryChanged, m_path, &QLabel::setText);
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &VxDialog::requestHelp);
}

std::optional<std::string> TFvxbrwse::browse(const std::string &startDir, int helpTopic)
{
    setHelpTopic(helpTopic);
    QString dir = startDir.empty() ? QDir::currentPath() : PathToQ(ExpandDirectory(startDir, ""));
    // A directory that has gone since it was chosen opens on what is left of it.
    while (!m_dirs->setDirectory(dir)) {
        // cleanPath() drops a trailing slash first, as path() of "/a/b/" would give "/a/b" and not
        // the parent. From "/a/b/gone" the tries are "/a/b", "/a" and "/".
        const QString up = QFileInfo(QDir::cleanPath(dir)).path();
        // A relative name climbs to ".", whose parent is "." again, so an unchanged result must
        // end the loop too.
        if (up == dir || up.isEmpty() || dir == "/") {
            m_dirs->setDirectory("/");
            break;
        }
        dir = up;
    }
    // Set directly, so the label is right whether or not the list signalled a change.
    m_path->setText(m_dirs->directory());
    m_dirs->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    std::string chosen = PathFromQ(m_dirs->directory());
    NormaliseDirectory(chosen);
    return chosen;
}

bool TFvxbrwse::eventFilter(QObject *watched, QEvent *e)
{
    // Enter in the list opens the directory, as a double-click does; it
    // must not also press OK.
    if (watched == m_dirs && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            if (QListWidgetItem *item = m_dirs->currentItem())
                emit m_dirs->itemActivated(item);
            // Swallowed even when no row is current, so Enter in an empty list does not reach the
            // default button.
            return true;
        }
    }
    return VxDialog::eventFilter(watched, e);
}

} // namespace vx
