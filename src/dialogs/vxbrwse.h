// The directory browser: one directory list that climbs to "/", for the
// Options dialog's paths and the source and destination of Copy Classes.
#pragma once

#include "dialogs/dialogbase.h"

#include <optional>
#include <string>

class QLabel;

namespace vx
{

class DirectoryList;

class TFvxbrwse : public VxDialog
{
    Q_OBJECT
public:
    explicit TFvxbrwse(QWidget *parent = nullptr);

    // Opens on startDir (its nearest existing ancestor when it has gone, the
    // working directory when it is empty) with the caller's help topic. OK
    // gives the list's directory ending in '/'; Cancel gives nothing.
    std::optional<std::string> browse(const std::string &startDir, int helpTopic);

    DirectoryList *directoryList() const { return m_dirs; }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    DirectoryList *m_dirs;
    QLabel *m_path;
};

} // namespace vx
