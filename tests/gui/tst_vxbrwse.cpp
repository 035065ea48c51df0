#include "dialogs/vxbrwse.h"
#include "platform/directorylist.h"
#include "support/modalscript.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

using namespace vx;
using vx::test::ModalScript;

namespace
{

std::string native(const QString &p)
{
    return QFile::encodeName(p).toStdString();
}

// Makes the entry of the list ending in name current and presses Enter on it.
void enter(TFvxbrwse &d, const QString &name)
{
    // Entries are indented names; an ancestor (the temporary directory's
    // random name) may end with the same letters.
    DirectoryList *l = d.directoryList();
    QListWidgetItem *found = nullptr;
    for (int i = 0; i < l->count() && !found; ++i)
        if (l->item(i)->text().trimmed() == name)
            found = l->item(i);
    QVERIFY2(found, qPrintable(name));
    l->setCurrentItem(found);
    QTest::keyClick(l, Qt::Key_Return);
}

void click(TFvxbrwse &d, const char *button)
{
    QTest::mouseClick(d.findChild<QPushButton *>(button), Qt::LeftButton);
}

// Runs browse() from start with a script step; returns what it gave and
// the directory the dialog stood on when the step ended.
struct Outcome {
    std::optional<std::string> chosen;
    QString shownAtEnd;
};

Outcome runBrowse(TFvxbrwse &d, const std::string &start, const std::function<void(TFvxbrwse &)> &step)
{
    Outcome out;
    ModalScript s;
    s.then<TFvxbrwse>([&](TFvxbrwse &dlg) {
        step(dlg);
        out.shownAtEnd = dlg.directoryList()->directory();
        if (dlg.isVisible())
            dlg.reject();
    });
    out.chosen = d.browse(start, 3388);
    return out;
}

// A directory this process cannot list. Permissions do not bind root, so
// for root the effective user becomes an unprivileged one while the object
// lives (the parent is opened to that user so it can still be listed).
class UnreadableDirectory
{
public:
    UnreadableDirectory(const QString &parent, const QString &name) : m_path(QDir(parent).filePath(name))
    {
        QDir(parent).mkdir(name);
        QFile::setPermissions(m_path, QFileDevice::Permissions());
        if (::geteuid() != 0) {
            m_ok = true;
            return;
        }
        m_parent = parent;
        m_parentPerms = QFile::permissions(parent);
        QFile::setPermissions(parent, m_parentPerms | QFileDevice::ReadOther | QFileDevice::ExeOther);
        const uid_t nobody = 65534;
        // The real ids change too, since permission checks of access() go by
        // them; the saved ids stay 0 so that root can be resumed.
        if (::setresgid(nobody, nobody, 0) != 0)
            return;
        m_dropped = ::setresuid(nobody, nobody, 0) == 0;
        if (!m_dropped && ::setresgid(0, 0, 0) != 0)
            std::abort();
        m_ok = m_dropped;
    }
    ~UnreadableDirectory()
    {
        if (m_dropped && (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0))
            std::abort(); // the rest of the run would not be root
        if (!m_parent.isEmpty())
            QFile::setPermissions(m_parent, m_parentPerms);
        QFile::setPermissions(m_path,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    UnreadableDirectory(const UnreadableDirectory &) = delete;
    UnreadableDirectory &operator=(const UnreadableDirectory &) = delete;

    bool ok() const { return m_ok; }

private:
    QString m_path;
    QString m_parent;
    QFileDevice::Permissions m_parentPerms;
    bool m_dropped = false;
    bool m_ok = false;
};

} // namespace

class TstVxbrwse : public QObject
{
    Q_OBJECT

private slots:
    void choosing();
    void refusesUnreadableDirectory();
};

void TstVxbrwse::choosing()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString a = tmp.path();
    QVERIFY(QDir(a).mkpath("b/c"));
    const std::string withSlash = native(a) + "/";

    struct Case {
        const char *what;
        std::string start;
        std::function<void(TFvxbrwse &)> step;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"OK on the start directory", withSlash, [](TFvxbrwse &d) { click(d, "BbOk"); }, withSlash},
        {"start given without slash", native(a), [](TFvxbrwse &d) { click(d, "BbOk"); }, withSlash},
        {"Enter opens a subdirectory and keeps the dialog open", withSlash,
         [](TFvxbrwse &d) {
             enter(d, "b");
             QVERIFY(d.isVisible());
             enter(d, "c");
             click(d, "BbOk");
         },
         withSlash + "b/c/"},
        {"Cancel after moving gives nothing", withSlash,
         [](TFvxbrwse &d) {
             enter(d, "b");
             click(d, "BbCancel");
         },
         std::nullopt},
        {"a vanished start opens on its nearest ancestor", withSlash + "b/gone/deeper/",
         [](TFvxbrwse &d) { click(d, "BbOk"); }, withSlash + "b/"},
        {"climbing to the root", withSlash + "b/",
         [](TFvxbrwse &d) {
             d.directoryList()->setCurrentRow(0);
             QTest::keyClick(d.directoryList(), Qt::Key_Return);
             click(d, "BbOk");
         },
         std::string("/")},
        {"an empty start is the working directory", "", [](TFvxbrwse &d) { click(d, "BbOk"); },
         native(QDir::currentPath()) + (QDir::currentPath() == "/" ? "" : "/")},
    };

    TFvxbrwse d;
    for (const Case &c : cases) {
        const Outcome o = runBrowse(d, c.start, c.step);
        QVERIFY2(o.chosen == c.expected, c.what);
    }
    QCOMPARE(d.windowTitle(), QString("Browse"));
    QCOMPARE(d.helpTopic(), 3388);
    QCOMPARE(d.findChild<QLabel *>("LbDirectory")->text(), QDir::currentPath());
}

void TstVxbrwse::refusesUnreadableDirectory()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString a = tmp.path();
    const std::string withSlash = native(a) + "/";
    TFvxbrwse d;
    Outcome o;
    {
        UnreadableDirectory locked(a, "locked");
        QVERIFY2(locked.ok(), "could not make a directory unreadable");
        o = runBrowse(d, withSlash, [](TFvxbrwse &dlg) {
            enter(dlg, "locked");
            click(dlg, "BbOk");
        });
    }
    QCOMPARE(o.chosen, std::optional<std::string>(withSlash));
    QCOMPARE(o.shownAtEnd, a);
}

QTEST_MAIN(TstVxbrwse)
#include "tst_vxbrwse.moc"
