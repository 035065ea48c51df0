/*
 * Presents prepared text lines in a read-only, unwrapped view. setExplanation stores the lines and
 * fills the view through text(), and the Copy button calls text() again, so screen and clipboard
 * get the same wording. Printing is passed on by signal, and the receiver reads the stored lines.
 */
#include "dialogs/vxexplain.h"

#include "platform/qtext.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxexplain::TFvxexplain(QWidget *parent) : VxDialog(parent)
{
    setObjectName("Fvxexplain");
    setWindowTitle("Explain Mark");
    setHelpTopic(helpContext);
    setMinimumSize(640, 480);
    auto *layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName("MeExplain");
    // It has no label; a screen reader names it by what it holds.
    m_text->setAccessibleName(QStringLiteral("How the marks are worked out"));
    m_text->setReadOnly(true);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The figures line up only in a fixed-pitch font.
    m_text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(m_text);
    ButtonRow buttons(*this,
                      {{"BnPrint", "&Print"}, PreviewButton, {"BnCopy", "&Copy"}, {"BbClose", "Close"}},
                      "BbClose", ButtonRow::Parent::Layout);
    layout->addLayout(buttons.row());
    connect(buttons["BnPrint"], &QPushButton::clicked, this, &TFvxexplain::printRequested);
    connect(buttons["BnCopy"], &QPushButton::clicked, this, &TFvxexplain::copyToClipboard);
    connect(buttons["BbClose"], &QPushButton::clicked, this, &QDialog::accept);
}

void TFvxexplain::setExplanation(const std::vector<std::string> &lines, const std::string &studentName)
{
    m_lines = lines;
    setWindowTitle(QStringLiteral("Explain Mark - ") + ToQ(studentName));
    m_text->setPlainText(text());
}

QString TFvxexplain::text() const
{
    QString t;
    // Each line is followed by its own newline, the last one too: two lines give two newlines, and
    // no lines give an empty string.
    for (const std::string &l : m_lines)
        t += ToQ(l) + QLatin1Char('\n');
    return t;
}

void TFvxexplain::copyToClipboard()
{
    // Takes the whole explanation from the stored lines, whatever part of it is selected in the
    // view.
    QGuiApplication::clipboard()->setText(text());
}

} // namespace vx
