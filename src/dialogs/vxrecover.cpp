/*
 * Puts a yes or no question about work left unsaved, and leaves acting on the answer to the
 * caller. The constructor builds one text label and two buttons; ask() composes the whole message
 * from its arguments, shows it and turns the dialog's result into a bool. text() gives back the
 * message last composed.
 */
#include "dialogs/vxrecover.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxrecover::TFvxrecover(QWidget *parent) : VxDialog(parent)
{
    setObjectName("Fvxrecover");
    setWindowTitle("Unsaved Work Found");
    setHelpTopic(helpContext);

    m_text = new QLabel(this);
    m_text->setObjectName("LbRecoverText");
    m_text->setWordWrap(true);
    // The message contains a class name, a description and a path; as plain text, a "<" in them is
    // shown as it is and not read as markup.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const ButtonRow bb(*this, {{"BbRestore", "&Restore"}, {"BbDiscard", "&Discard"}}, "BbRestore");
    connect(bb["BbRestore"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["BbDiscard"], &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_text, 1);
    top->addLayout(bb.row());
    // The wrapped label could otherwise be squeezed into a narrow, tall column.
    setMinimumWidth(480);
}

bool TFvxrecover::ask(const QString &classname, const QString &description, const QString &directory,
                      const QDateTime &changed, bool classHasFiles)
{
    // The brackets appear only with a description: "MATH" and "Algebra" give "MATH (Algebra)",
    // while an empty description leaves "MATH".
    QString name = classname;
    if (!description.isEmpty())
        name += QStringLiteral(" (") + description + QLatin1Char(')');
    const QString state = classHasFiles
                              ? QStringLiteral("It holds changes made after the class was last saved.")
                              : QStringLiteral("The class was never saved.");
    m_text->setText(QStringLiteral("Veltrix did not close normally, and unsaved work was kept.\n\n") +
                    QStringLiteral("Class: ") + name + QLatin1Char('\n') + QStringLiteral("Directory: ") +
                    directory + QLatin1Char('\n') + QStringLiteral("Last changed: ") +
                    changed.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral("\n\n") + state +
                    QStringLiteral("\n\nRestore opens this work as the open class, not yet saved; Save Class "
                                   "then writes it over the class's files. Discard sets it aside."));
    // Everything but Restore ends as a rejection, so closing the window gives the same answer as
    // Discard.
    return exec() == QDialog::Accepted;
}

QString TFvxrecover::text() const
{
    return m_text->text();
}

} // namespace vx
