// The help window: our HTML topics (one per help context number, kept in
// the resources under :/help/), with contents, full-text search and opening
// at a context number.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QWindow;

namespace vx
{

struct HelpTopic {
    int context = 0;
    QString title;
    QString path; // resource path of the HTML file
};

class HelpWindow : public QWidget
{
    Q_OBJECT
public:
    // root is the folder of the topics; tests may point it elsewhere.
    explicit HelpWindow(const QString &root = QStringLiteral(":/help"), QWidget *parent = nullptr);

    void showContents();
    void showSearch(const QString &words = QString());
    // Falls back to the contents when the number has no topic.
    void showContext(int context);

    const QList<HelpTopic> &topics() const;
    // Topics whose text holds every word, in context order.
    QList<HelpTopic> search(const QString &words) const;
    // The context number of the topic on show, 0 for the contents page.
    int currentContext() const { return m_current; }
    QTextBrowser *browser() const { return m_browser; }

protected:
    bool event(QEvent *e) override;

private:
    // Topics are read on first use, which keeps start-up quick.
    void loadTopics() const;
    // Makes the window a transient of the modal dialog on top, so that the
    // dialog neither blocks it nor covers it; closing is a modal window that
    // is going away.
    void followModal(QWindow *closing = nullptr);
    void runSearch();
    void openTopic(const HelpTopic &t);
    void bringUp();

    QString m_root;
    mutable bool m_loaded = false;
    mutable QList<HelpTopic> m_topics;
    mutable QStringList m_plain; // lower-case text of each topic, for searching
    QTextBrowser *m_browser;
    QWidget *m_searchBar;
    QLineEdit *m_searchEdit;
    QListWidget *m_results;
    int m_current = 0;
    QPointer<QWindow> m_modal; // the modal window followed
    bool m_following = false;
};

// The topic that F1 should open for a widget: the helpContext property of
// the widget or its nearest ancestor, 0 when none carries one.
int HelpContextOf(const QWidget *w);

// Catches F1 anywhere in the program: over an open menu the highlighted
// item's topic, elsewhere the focused window's.
class HelpKeyFilter : public QObject
{
    Q_OBJECT
public:
    HelpKeyFilter(HelpWindow *help, QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    HelpWindow *m_help;
};

} // namespace vx
