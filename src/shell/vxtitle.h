// The title window: program name and version while the program starts, and
// again, with an OK button, for About.
#pragma once

#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QPushButton;

namespace vx
{

class TFvxtitle : public QDialog
{
    Q_OBJECT
public:
    explicit TFvxtitle(QWidget *parent = nullptr);

    // Shown centred without OK while the program starts.
    void showSplash();
    // The message line, repainted at once.
    void setMessage(const QString &text);
    QString message() const;
    // Dispatches events until the window has been up for ms milliseconds.
    void holdUntil(int ms);
    // Modal, with OK.
    void showAbout();

private:
    QLabel *m_lbMessage;
    QPushButton *m_bbOk;
    QElapsedTimer m_shown;
};

} // namespace vx
