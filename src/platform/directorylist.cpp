/*
 * Keeps one current directory and shows it as an indented list. Each item carries its full path
 * under pathRole, so enter never has to take apart the text on show. A move goes through
 * setDirectory, which checks the target, stores it, refills the list and then signals.
 */
#include "platform/directorylist.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace vx
{

namespace
{

constexpr int pathRole = Qt::UserRole;

bool canEnter(const QFileInfo &fi)
{
    // Reading a directory's entries needs read permission and going into it needs execute
    // permission, so both are asked for.
    return fi.exists() && fi.isDir() && fi.isReadable() && fi.isExecutable();
}

} // namespace

DirectoryList::DirectoryList(QWidget *parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemActivated, this, &DirectoryList::enter);
}

QString DirectoryList::directoryWithSlash() const
{
    return m_dir.endsWith('/') ? m_dir : m_dir + '/';
}

bool DirectoryList::setDirectory(const QString &dir)
{
    if (dir.isEmpty())
        return false;
    QFileInfo fi(dir);
    if (!canEnter(fi))
        return false;
    QString path = QDir::cleanPath(fi.absoluteFilePath());
    bool changed = path != m_dir;
    m_dir = path;
    // Filled even when the path is the same; the signal comes afterwards, so listeners find the
    // new list in place.
    fill();
    if (changed)
        emit directoryChanged(m_dir);
    return true;
}

void DirectoryList::refresh()
{
    // The current directory may itself have vanished: fall back to the
    // nearest ancestor that still exists.
    QString dir = m_dir;
    // The root ends the climb, since its parent is "/" again. If /a/b is gone, /a/b/c falls back
    // through /a/b to /a.
    while (!dir.isEmpty() && !canEnter(QFileInfo(dir)) && dir != "/")
        dir = QFileInfo(dir).path();
    if (dir != m_dir && setDirectory(dir))
        return;
    fill();
}

void DirectoryList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    QStringList parts = m_dir.split('/', Qt::SkipEmptyParts);
    QString path = "/";
    auto *root = new QListWidgetItem(open, "/", this);
    root->setData(pathRole, path);
    QListWidgetItem *current = root;
    int level = 0;
    for (const QString &p : parts) {
        ++level;
        path = path.endsWith('/') ? path + p : path + '/' + p;
        // Two spaces a level: for /usr/lib, "usr" is indented by 2, "lib" by 4 and the
        // subdirectories by 6.
        auto *item = new QListWidgetItem(open, QString(level * 2, ' ') + p, this);
        item->setData(pathRole, path);
        current = item;
    }
    ++level;
    const QFileInfoList subdirs =
        QDir(m_dir).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : subdirs) {
        auto *item = new QListWidgetItem(closed, QString(level * 2, ' ') + fi.fileName(), this);
        item->setData(pathRole, QDir::cleanPath(fi.absoluteFilePath()));
        // A greyed entry can still be activated; setDirectory then refuses it and enter beeps.
        if (!canEnter(fi))
            item->setForeground(palette().brush(QPalette::Disabled, QPalette::Text));
    }
    setCurrentItem(current);
}

void DirectoryList::enter(QListWidgetItem *item)
{
    if (!item)
        return;
    // A successful call clears the list and deletes item with it, so item must not be used
    // afterwards.
    if (!setDirectory(item->data(pathRole).toString())) {
        QApplication::beep();
        refresh();
    }
}

} // namespace vx
