// What every dialog of the program has in common: it asks for its help
// topic by a signal (the program's assembly connects that to the help
// window), and its row of push buttons is built in one place.
#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>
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

    // The work of the Preview button (a button named BnPreview), given by
    // the command that runs the dialog; the button shows only while there is
    // one.
    void setPreviewHandler(std::function<void()> handler) { m_previewHandler = std::move(handler); }
    bool hasPreviewHandler() const { return bool(m_previewHandler); }
    // What Preview does: the handler, inside the dialog's wrapper when one
    // is set (see PreviewChoices).
    void requestPreview();
    using PreviewWrapper = std::function<void(const std::function<void()> &handler)>;
    void setPreviewWrapper(PreviewWrapper wrapper) { m_previewWrapper = std::move(wrapper); }

signals:
    void helpRequested(int context);

private:
    int m_helpTopic = 0;
    std::function<void()> m_previewHandler;
    PreviewWrapper m_previewWrapper;
};

// For the length of a dialog's run: a preview first stores the choices on
// screen into the command's state (with store), as OK would, and once the
// preview is closed puts every one of kept back as it was, so a preview
// changes nothing.
template <class... T> class PreviewChoices
{
public:
    PreviewChoices(VxDialog &dialog, std::function<void()> store, T &...kept) : m_dialog(dialog)
    {
        dialog.setPreviewWrapper([store = std::move(store), &kept...](const std::function<void()> &handler) {
            const std::tuple<T...> saved(kept...);
            store();
            handler();
            std::tie(kept...) = saved;
        });
    }
    ~PreviewChoices() { m_dialog.setPreviewWrapper({}); }
    PreviewChoices(const PreviewChoices &) = delete;
    PreviewChoices &operator=(const PreviewChoices &) = delete;

private:
    VxDialog &m_dialog;
};

// One push button: its object name and its text, with an access key where
// the dialog has one.
struct ButtonSpec {
    const char *name;
    const char *text;
};

// The Preview button of every dialog that prints.
inline constexpr ButtonSpec PreviewButton{"BnPreview", "Pre&view"};

// The dialog's buttons in the order given. With a default button named,
// Enter presses it (or the focused button); without one, Enter presses no
// button. A button named BbHelp asks for the dialog's help topic, one named
// BnPreview for its preview.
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
