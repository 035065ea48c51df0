/*
 * Draws a report into a preview widget and opens it in a modal window if the report drew
 * something. ShowPrintPreview sets up a local QPrinter with the caller's paper, hands it to the
 * window, and connects the renderer to the widget's paintRequested signal. Updating the preview
 * emits that signal, so the connection has to exist first. The renderer's result decides whether
 * the window runs at all. The window's buttons then move through the finished pages without
 * calling the renderer.
 */
#include "platform/printpreview.h"

#include "platform/accessiblenames.h"
#include "platform/busycursor.h"

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>

namespace vx
{

namespace
{

// Qt's preview widget in a window of our own: Qt's preview dialog draws the
// document again when it shows, which would run the report (and its
// messages) twice, and offers a Print that goes round the program's own
// way to the printer.
class PreviewWindow : public QDialog
{
public:
    PreviewWindow(QPrinter &printer, QWidget *parent)
        : QDialog(parent), m_preview(new QPrintPreviewWidget(&printer))
    {
        setObjectName(PrintPreviewName());
        setWindowTitle(QStringLiteral("Print Preview"));
        setModal(true);
        m_preview->setObjectName(QStringLiteral("PreviewPages"));
        m_preview->setAccessibleName(QStringLiteral("Preview pages"));
        auto *tools = new QToolBar;
        tools->setObjectName(QStringLiteral("PreviewTools"));
        // Each tool is an action with an object name, a shortcut and a slot. The slots capture
        // this, and naming this as the receiver ends the connections with the window.
        auto add = [&](const char *name, const char *text, const QKeySequence &key, auto slot) {
            QAction *a = tools->addAction(QString::fromLatin1(text));
            a->setObjectName(QString::fromLatin1(name));
            a->setShortcut(key);
            connect(a, &QAction::triggered, this, slot);
        };
        add("AcFitWidth", "Fit Width", QKeySequence(Qt::CTRL | Qt::Key_W),
            [this] { m_preview->fitToWidth(); });
        add("AcFitPage", "Fit Page", QKeySequence(Qt::CTRL | Qt::Key_F), [this] { m_preview->fitInView(); });
        add("AcZoomIn", "Zoom In", QKeySequence::ZoomIn, [this] { m_preview->zoomIn(); });
        add("AcZoomOut", "Zoom Out", QKeySequence::ZoomOut, [this] { m_preview->zoomOut(); });
        tools->addSeparator();
        add("AcFirstPage", "First Page", QKeySequence(Qt::Key_Home),
            [this] { m_preview->setCurrentPage(1); });
        // On page 1 this asks for page 0, and Next Page on the last page asks for one too many; Qt
        // ignores page numbers out of range.
        add("AcPreviousPage", "Previous Page", QKeySequence(Qt::Key_PageUp),
            [this] { m_preview->setCurrentPage(m_preview->currentPage() - 1); });
        add("AcNextPage", "Next Page", QKeySequence(Qt::Key_PageDown),
            [this] { m_preview->setCurrentPage(m_preview->currentPage() + 1); });
        add("AcLastPage", "Last Page", QKeySequence(Qt::Key_End),
            [this] { m_preview->setCurrentPage(m_preview->pageCount()); });
        m_page = new QLabel;
        m_page->setObjectName(QStringLiteral("LbPage"));
        tools->addSeparator();
        tools->addWidget(m_page);
        // Connected after m_page is created, because showPage writes to that label.
        connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &PreviewWindow::showPage);

        auto *buttons = new QDialogButtonBox;
        QPushButton *close = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::RejectRole);
        close->setObjectName(QStringLiteral("BbClose"));
        close->setDefault(true);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        // The toolbar, preview and button box were created without a parent. The layout makes them
        // children of the dialog, which then deletes them.
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(tools);
        layout->addWidget(m_preview, 1);
        layout->addWidget(buttons);
        // Tall enough for a portrait page, within the screen it opens on.
        const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        // With no screen known, 1024 by 768 is assumed: nine tenths are 921 and 691, so the window
        // becomes 760 by 691.
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
        resize(qMin(760, room.width() * 9 / 10), qMin(900, room.height() * 9 / 10));
    }

    // exec() and show() both come through here, so the accessible names are set before the window
    // appears. The loop leaves widgets that already have a name alone.
    void setVisible(bool visible) override
    {
        if (visible) {
            NameControls(*this);
            // Qt's page view has no label to be named after.
            for (QWidget *w : m_preview->findChildren<QWidget *>())
                if (w->focusPolicy() != Qt::NoFocus && w->accessibleName().isEmpty())
                    w->setAccessibleName(QStringLiteral("Preview pages"));
        }
        QDialog::setVisible(visible);
    }

    QPrintPreviewWidget &preview() { return *m_preview; }

private:
    void showPage()
    {
        m_page->setText(
            QStringLiteral("Page %1 of %2").arg(m_preview->currentPage()).arg(m_preview->pageCount()));
    }

    QPrintPreviewWidget *m_preview;
    QLabel *m_page;
};

} // namespace

bool ShowPrintPreview(QWidget *parent, const QPrinter &like, const PreviewRenderer &render)
{
    QPrinter printer(QPrinter::HighResolution);
    // A PDF printer or one without a name has no queue to copy, so the preview then keeps the
    // printer that QPrinter starts with.
    if (like.outputFormat() == QPrinter::NativeFormat && !like.printerName().isEmpty())
        printer.setPrinterName(like.printerName());
    // Set after the printer name, since changing the printer can change the page layout.
    printer.setPageLayout(like.pageLayout());

    PreviewWindow window(printer, parent);
    bool drew = false;
    QObject::connect(&window.preview(), &QPrintPreviewWidget::paintRequested, &window,
                     [&](QPrinter *p) { drew = render(*p); });
    {
        // Drawn before the window shows, and only then: a report with
        // nothing to print opens no empty preview.
        BusyCursor busy;
        // The signal is delivered during this call, so drew holds the renderer's answer when it
        // returns.
        window.preview().updatePreview();
    }
    if (!drew)
        return false;
    // The dialog's result is not needed: true tells the caller that the preview was shown, however
    // it was closed.
    window.exec();
    return true;
}

} // namespace vx
