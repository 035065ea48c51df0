// What every dialog of the program has in common: it asks for its help
// topic by a signal (the program's assembly connects that to the help
// window), and its row of push buttons is built in one place.
#pragma once

#include <QDialog>
#include <QString>

#include <initializer_list>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace vx
{

class VxDialog : public QDialog
{
    Q_OBJECT
public:
    explicit VxDialog(QWidget *parent = nullptr);

    // The topic Help and F1 open; F1 finds it through the dialog's property.
    void setHelpTopic(int context);
    int helpTopic() const { return m_helpTopic; }
    void requestHelp() { emit helpRequested(m_helpTopic); }

    // Names the controls for screen readers on the way to the screen; on
    // every show, since a dialog may have built more controls since the last.
    void setVisible(bool visible) override;

signals:
    void helpRequested(int context);

private:
    int m_helpTopic = 0;
};

// One push button: its object name and its text, with an access key where
// the dialog has one.
struct ButtonSpec {
    const char *name;
    const char *text;
};

// The dialog's buttons in the order given. With a default button named,
// Enter presses it (or the focused button); without one, Enter presses no
// button. A button named BbHelp asks for the dialog's help topic.
// Unparented buttons join the dialog with the layout they are put in, which
// keeps them after the other controls in the tab order.
class ButtonRow
{
public:
    enum class Parent { Dialog, Layout };

    ButtonRow(VxDialog &dlg, std::initializer_list<ButtonSpec> specs, const char *defaultButton = nullptr,
              Parent parent = Parent::Dialog);

    // The button of that object name; there must be one.
    QPushButton *operator[](const char *name) const;
    const std::vector<QPushButton *> &buttons() const { return m_buttons; }
    // A stretch, then the buttons from left to right.
    QHBoxLayout *row() const;

private:
    std::vector<QPushButton *> m_buttons;
};

} // namespace vx
