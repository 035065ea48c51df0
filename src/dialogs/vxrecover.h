// The question at start-up when a class's unsaved work was left behind by
// a Veltrix that did not close: restore it, or set it aside.
#pragma once

#include "dialogs/dialogbase.h"

#include <QDateTime>
#include <QString>

class QLabel;

namespace vx
{

class TFvxrecover : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3157;

    explicit TFvxrecover(QWidget *parent = nullptr);

    // True for Restore; Discard, Escape and closing the window say no.
    bool ask(const QString &classname, const QString &description, const QString &directory,
             const QDateTime &changed, bool classHasFiles);

    QString text() const;

private:
    QLabel *m_text;
};

} // namespace vx
