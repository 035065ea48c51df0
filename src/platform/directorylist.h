// A directory chooser in the manner of a classic directory list: the
// ancestors of the current directory from "/" down, then its subdirectories.
// Activating an entry (double-click or Enter) makes it current.
#pragma once

#include <QListWidget>
#include <QString>

namespace vx
{

class DirectoryList : public QListWidget
{
    Q_OBJECT
public:
    explicit DirectoryList(QWidget *parent = nullptr);

    // The current directory, absolute and without a trailing '/' ("/" for the root).
    QString directory() const { return m_dir; }
    // The current directory with a trailing '/', as directories are kept in the settings.
    QString directoryWithSlash() const;
    // Makes dir current when it exists and can be listed; returns false and
    // changes nothing otherwise. Emits directoryChanged on a change.
    bool setDirectory(const QString &dir);
    // Lists the current directory again (subdirectories may have come or gone).
    void refresh();

signals:
    void directoryChanged(const QString &dir);

private:
    void fill();
    void enter(QListWidgetItem *item);

    QString m_dir;
};

} // namespace vx
