/*
 * Shows HTML help topics in a browser window, finds them by words or context number, and opens the
 * right one on F1. The key filter turns the widget or menu item under F1 into a number and passes
 * it to showContext, which opens the topic or else the contents page. Topics and their plain text
 * are loaded together on first need and stay in step by index. The paths that show the window end
 * in bringUp, which first ties it to the modal window on top so that it stays usable.
 */
#include "platform/help.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>

namespace vx
{

namespace
{

// The browser reads resources through the qrc scheme, so ":/help/12.html" becomes
// "qrc:/help/12.html"; other paths become file URLs.
QUrl urlFor(const QString &path)
{
    if (path.startsWith(QLatin1Char(':')))
        return QUrl(QLatin1String("qrc") + path);
    return QUrl::fromLocalFile(path);
}

// Takes the first title element, even one that spans lines, and gives an empty string when there
// is none.
QString titleOf(const QString &html)
{
    static const QRegularExpression re(QStringLiteral("<title>(.*?)</title>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    auto m = re.match(html);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

HelpWindow::HelpWindow(const QString &root, QWidget *parent) : QWidget(parent, Qt::Window), m_root(root)
{
    setObjectName("HelpWindow");
    setWindowTitle("Veltrix Help");
    resize(640, 520);

    auto *contents = new QPushButton("&Contents", this);
    contents->setObjectName("BnContents");
    auto *search = new QPushButton("&Search", this);
    search->setObjectName("BnSearch");
    auto *back = new QPushButton("&Back", this);
    back->setObjectName("BnBack");
    auto *top = new QHBoxLayout;
    top->addWidget(contents);
    top->addWidget(search);
    top->addWidget(back);
    top->addStretch();

    m_searchBar = new QWidget(this);
    m_searchEdit = new QLineEdit(m_searchBar);
    m_searchEdit->setObjectName("EdSearch");
    m_searchEdit->setPlaceholderText("Words to find");
    m_results = new QListWidget(m_searchBar);
    m_results->setObjectName("LbResults");
    m_results->setMaximumHeight(140);
    auto *sl = new QVBoxLayout(m_searchBar);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(new QLabel("Find topics containing:", m_searchBar));
    sl->addWidget(m_searchEdit);
    sl->addWidget(m_results);
    m_searchBar->hide();

    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setOpenLinks(true);

    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_searchBar);
    lay->addWidget(m_browser, 1);

    connect(contents, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(search, &QPushButton::clicked, this, [this] { showSearch(m_searchEdit->text()); });
    connect(back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_searchEdit, &QLineEdit::textChanged, this, &HelpWindow::runSearch);
    // An item carries just its context number, which is looked up again in the loaded topics.
    connect(m_results, &QListWidget::itemActivated, this, [this](QListWidgetItem *it) {
        int ctx = it->data(Qt::UserRole).toInt();
        for (const auto &t : m_topics)
            if (t.context == ctx)
                openTopic(t);
    });
    // Links and Back change the page without going through openTopic, so the number is taken from
    // the file name: "120.html" gives 120, "index.html" gives 0.
    connect(m_browser, &QTextBrowser::sourceChanged, this, [this](const QUrl &u) {
        bool ok = false;
        int n = QFileInfo(u.path()).completeBaseName().toInt(&ok);
        m_current = ok ? n : 0;
    });
}

const QList<HelpTopic> &HelpWindow::topics() const
{
    loadTopics();
    return m_topics;
}

void HelpWindow::loadTopics() const
{
    if (m_loaded)
        return;
    // Set before reading, so a folder that is empty or unreadable is not scanned again at each
    // call.
    m_loaded = true;
    QDir dir(m_root);
    const QStringList files = dir.entryList({QStringLiteral("*.html")}, QDir::Files);
    for (const QString &f : files) {
        bool ok = false;
        int ctx = QFileInfo(f).completeBaseName().toInt(&ok);
        // Pages whose name is not a number, such as index.html, are no topics and do not turn up
        // in a search.
        if (!ok)
            continue;
        QFile file(dir.filePath(f));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        // Going through a document drops the markup, so a search for "table" does not hit tags.
        QTextDocument doc;
        doc.setHtml(html);
        m_topics.append({ctx, titleOf(html), dir.filePath(f)});
        m_plain.append(doc.toPlainText().toLower());
    }
    // entryList sorts by name; topics are listed by number.
    QList<int> idx(m_topics.size());
    // Sorts positions rather than topics, so that one order can be applied to both lists. By name
    // "10.html" comes before "9.html"; idx then goes from 0, 1 to 1, 0, and both lists are rebuilt
    // in that order.
    for (int i = 0; i < idx.size(); ++i)
        idx[i] = i;
    std::stable_sort(idx.begin(), idx.end(),
                     [&](int a, int b) { return m_topics[a].context < m_topics[b].context; });
    QList<HelpTopic> t;
    QStringList p;
    for (int i : idx) {
        t.append(m_topics[i]);
        p.append(m_plain[i]);
    }
    m_topics = t;
    m_plain = p;
}

// Words match as parts of words and in any order, whatever their case: "pri set" finds "Print
// Setup". Blank input finds nothing and does not load the topics.
QList<HelpTopic> HelpWindow::search(const QString &words) const
{
    const QStringList w =
        words.toLower().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    QList<HelpTopic> found;
    if (w.isEmpty())
        return found;
    loadTopics();
    for (int i = 0; i < m_topics.size(); ++i) {
        bool all = std::all_of(w.begin(), w.end(), [&](const QString &x) { return m_plain[i].contains(x); });
        if (all)
            found.append(m_topics[i]);
    }
    return found;
}

void HelpWindow::runSearch()
{
    m_results->clear();
    for (const auto &t : search(m_searchEdit->text())) {
        auto *it = new QListWidgetItem(t.title, m_results);
        it->setData(Qt::UserRole, t.context);
    }
}

// A modal dialog blocks every window but itself and its own (transient)
// children. While one is open the help window becomes such a child, and it
// follows the dialog on top as dialogs open and close.
void HelpWindow::followModal(QWindow *closing)
{
    // Changing owner can block the window for a moment (the closing dialog
    // is still listed), which must not send it back to that dialog.
    if (m_following)
        return;
    // Resets the flag on every way out, including the early returns below.
    const QScopedValueRollback<bool> following(m_following, true);
    // Before the first show there may be no native window yet, and windowHandle() would be null.
    create();
    QWindow *self = windowHandle();
    QWindow *modal = QGuiApplication::modalWindow();
    if (closing && (!modal || modal == closing)) {
        // Qt still counts the closing dialog as modal at this point: take the
        // open modal window under it, its owner when that is one.
        QList<QWindow *> open;
        for (QWindow *w : QGuiApplication::topLevelWindows())
            if (w != closing && w != self && w->isVisible() && w->modality() != Qt::NonModal)
                open.append(w);
        QWindow *owner = closing->transientParent();
        // A null owner is not in the list, and value(0) gives null when no other modal window is
        // open, which leaves the help window without an owner.
        modal = open.contains(owner) ? owner : open.value(0);
    }
    // A window cannot be its own transient parent.
    if (modal == self)
        modal = nullptr;
    if (!self || (self->transientParent() == modal && m_modal == modal))
        return;
    // Drops the connection to the dialog followed before, so that its hiding no longer moves this
    // window. m_modal clears itself if that window has been destroyed.
    if (m_modal)
        disconnect(m_modal, nullptr, this, nullptr);
    m_modal = modal;
    if (modal) {
        connect(modal, &QWindow::visibleChanged, this, [this, modal](bool visible) {
            if (visible)
                return;
            followModal(modal);
            // Once Qt has let go of it, settle on its own idea of the top.
            QMetaObject::invokeMethod(
                this, [this] { followModal(); }, Qt::QueuedConnection);
        });
    }
    self->setTransientParent(modal);
}

bool HelpWindow::event(QEvent *e)
{
    // A dialog opened while help is on show would shut it off until closed.
    if (e->type() == QEvent::WindowBlocked && isVisible())
        followModal();
    return QWidget::event(e);
}

void HelpWindow::bringUp()
{
    // The owner has to be settled before the window is shown and activated, or an open modal
    // dialog would keep it from taking input.
    followModal();
    show();
    raise();
    activateWindow();
}

void HelpWindow::showContents()
{
    m_searchBar->hide();
    m_browser->setSource(urlFor(QDir(m_root).filePath(QStringLiteral("index.html"))));
    m_current = 0;
    bringUp();
}

void HelpWindow::showSearch(const QString &words)
{
    m_searchBar->show();
    m_searchEdit->setText(words);
    // setText emits no textChanged when the words are the same as before, so the results are
    // refreshed here as well.
    runSearch();
    bringUp();
    m_searchEdit->setFocus();
}

void HelpWindow::openTopic(const HelpTopic &t)
{
    m_browser->setSource(urlFor(t.path));
    m_current = t.context;
}

void HelpWindow::showContext(int context)
{
    for (const auto &t : topics()) {
        if (t.context == context) {
            m_searchBar->hide();
            openTopic(t);
            bringUp();
            return;
        }
    }
    showContents();
}

// A value of zero or less counts as unset and the climb goes on: an edit without the property, in
// a group box with 0, in a dialog with 210, gives 210.
int HelpContextOf(const QWidget *w)
{
    for (; w; w = w->parentWidget()) {
        QVariant v = w->property("helpContext");
        if (v.isValid() && v.toInt() > 0)
            return v.toInt();
    }
    return 0;
}

HelpKeyFilter::HelpKeyFilter(HelpWindow *help, QObject *parent) : QObject(parent), m_help(help)
{
}

// Returning true consumes the event; returning false lets F1 go on to whoever else handles it.
bool HelpKeyFilter::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() != QEvent::KeyPress && ev->type() != QEvent::ShortcutOverride)
        return false;
    auto *ke = static_cast<QKeyEvent *>(ev);
    if (ke->key() != Qt::Key_F1 || ke->modifiers() != Qt::NoModifier)
        return false;
    // Key events also pass through QWindow objects; those are let by and the key is handled once
    // it reaches a widget.
    auto *w = qobject_cast<QWidget *>(obj);
    if (!w)
        return false;
    if (auto *menu = qobject_cast<QMenu *>(w)) {
        // Over an open menu the highlighted item names its own topic.
        QAction *a = menu->activeAction();
        int ctx = a ? a->property("helpContext").toInt() : 0;
        // An item without a topic falls back to the one of the action that opens this menu.
        if (ctx <= 0)
            ctx = menu->menuAction()->property("helpContext").toInt();
        if (ctx <= 0)
            return false;
        if (ev->type() == QEvent::ShortcutOverride) {
            ev->accept(); // keep F1 from reaching the menu bar's shortcut
            return true;
        }
        // An open popup holds keyboard and mouse, so it goes before the help window comes up.
        menu->close();
        m_help->showContext(ctx);
        return true;
    }
    // One press can send both a ShortcutOverride and a KeyPress; outside menus just the latter
    // opens help.
    if (ev->type() != QEvent::KeyPress)
        return false;
    // F1 inside the help window must not replace the page being read.
    if (w == m_help || m_help->isAncestorOf(w))
        return false;
    int ctx = HelpContextOf(w);
    if (ctx <= 0)
        return false;
    m_help->showContext(ctx);
    return true;
}

} // namespace vx
