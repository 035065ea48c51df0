/*
 * Brings a dialog's Preview button and control names up to date on each show, and builds rows of
 * push buttons that report back to the dialog. A row connects its Help and Preview buttons itself;
 * the caller fetches the others by name and connects them.
 */
#include "dialogs/dialogbase.h"

#include "platform/accessiblenames.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <cstring>

namespace vx
{

VxDialog::VxDialog(QWidget *parent) : QDialog(parent)
{
}

void VxDialog::setVisible(bool visible)
{
    // Done before QDialog::setVisible so the button's state is settled when the dialog appears.
    // The preview handler has to be set before that: setting it later changes nothing on screen
    // until the next show.
    if (visible) {
        if (auto *preview = findChild<QPushButton *>(QStringLiteral("BnPreview")))
            preview->setVisible(hasPreviewHandler());
        NameControls(*this);
    }
    QDialog::setVisible(visible);
}

void VxDialog::requestPreview()
{
    if (!m_previewHandler)
        return;
    // A copy: the handler may be replaced while it runs.
    const std::function<void()> handler = m_previewHandler;
    if (m_previewWrapper)
        m_previewWrapper(handler);
    else
        handler();
}

void VxDialog::setHelpTopic(int context)
{
    m_helpTopic = context;
    setProperty("helpContext", context);
}

ButtonRow::ButtonRow(VxDialog &dlg, std::initializer_list<ButtonSpec> specs, const char *defaultButton,
                     Parent parent)
{
    for (const ButtonSpec &s : specs) {
        auto *b = new QPushButton(QString::fromLatin1(s.text), parent == Parent::Dialog ? &dlg : nullptr);
        b->setObjectName(QString::fromLatin1(s.name));
        // Push buttons in a QDialog are auto-default unless told otherwise, so without this Enter
        // could still press one although no default was named.
        if (!defaultButton)
            b->setAutoDefault(false);
        else if (std::strcmp(s.name, defaultButton) == 0)
            b->setDefault(true);
        if (std::strcmp(s.name, "BbHelp") == 0)
            QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg] { dlg.requestHelp(); });
        if (std::strcmp(s.name, PreviewButton.name) == 0)
            QObject::connect(b, &QPushButton::clicked, &dlg, [&dlg] { dlg.requestPreview(); });
        m_buttons.push_back(b);
    }
    Q_ASSERT(!defaultButton || (*this)[defaultButton]);
}

QPushButton *ButtonRow::operator[](const char *name) const
{
    for (QPushButton *b : m_buttons)
        if (b->objectName() == QLatin1String(name))
            return b;
    qFatal("ButtonRow: no button %s", name);
}

QHBoxLayout *ButtonRow::row() const
{
    auto *l = new QHBoxLayout;
    l->addStretch();
    for (QPushButton *b : m_buttons)
        l->addWidget(b);
    return l;
}

} // namespace vx
