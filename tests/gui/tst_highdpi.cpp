// The windows at device pixel ratio 2 are laid out as at ratio 1, and at
// neither is a button or a label cut short. The program is run twice as a
// child process, once per ratio (the ratio is fixed when the application
// starts), and each run lists where every control of every dialog stands.
#include "platform/gridcontrol.h"
#include "shell/maingrid.h"
#include "shell/vxmain.h"
#include "support/markfixture.h"
#include "support/modalscript.h"

#include <QAbstractButton>
#include <QAction>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QTableView>
#include <QTemporaryFile>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <iostream>

using namespace vx;

namespace
{

const char *const LayoutsSwitch = "--list-layouts";

QString nameOf(const QObject *o)
{
    return QStringLiteral("%1/%2").arg(QString::fromLatin1(o->metaObject()->className()), o->objectName());
}

// What of a control's text does not fit in it, if anything.
QString clipped(const QWidget *w)
{
    if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
        const QSize hint = b->sizeHint();
        if (!b->text().isEmpty() && (hint.width() > b->width() || hint.height() > b->height()))
            return QStringLiteral("needs %1x%2, has %3x%4")
                .arg(hint.width())
                .arg(hint.height())
                .arg(b->width())
                .arg(b->height());
    } else if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || Qt::mightBeRichText(l->text()))
            return {};
        const QRect room = l->contentsRect();
        const QSize need = l->fontMetrics().size(Qt::TextShowMnemonic, l->text());
        if (need.width() > room.width() + 1 || need.height() > room.height() + 1)
            return QStringLiteral("text %1x%2 in %3x%4")
                .arg(need.width())
                .arg(need.height())
                .arg(room.width())
                .arg(room.height());
    }
    return {};
}

// Lists each dialog's controls the moment the dialog shows, laid out.
class LayoutLister : public QObject
{
public:
    LayoutLister() { qApp->installEventFilter(this); }
    ~LayoutLister() override { qApp->removeEventFilter(this); }
    QStringList lines;

private:
    QHash<QString, int> m_count;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *d = qobject_cast<QDialog *>(o);
        if (e->type() != QEvent::Show || !d)
            return false;
        const QString dlg = nameOf(d);
        for (QWidget *w : d->findChildren<QWidget *>()) {
            if (!w->isVisibleTo(d) || w->objectName().isEmpty() || w->objectName().startsWith("qt_"))
                continue;
            const QRect r(w->mapTo(d, QPoint(0, 0)), w->size());
            // Controls sharing a name are told apart by their order.
            const QString key = dlg + ' ' + nameOf(w);
            lines << QStringLiteral("%1#%2 %3 %4 %5 %6")
                         .arg(key)
                         .arg(m_count[key]++)
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height());
            if (QString c = clipped(w); !c.isEmpty())
                lines << QStringLiteral("CLIPPED %1 %2: %3").arg(dlg, nameOf(w), c);
        }
        return false;
    }
};

// Opens every dialog the menus reach with a small class open.
int listLayouts()
{
    test::MarkFixture f(3, true);
    test::addMark(f.st.cls, "Chapter 1 test", 50, {41, 38, -1});
    f.main->updateCommands();
    MainGridOf(*f.ctx).refresh();
    LayoutLister lister;
    for (QAction *a : f.main->findChildren<QAction *>()) {
        if (!a->objectName().startsWith("Mn") || a->menu() || a->objectName() == "MnExit" || !a->isEnabled())
            continue;
        test::ModalScript s;
        s.rejectOthers();
        a->trigger();
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w != f.main && w->isVisible() && !qobject_cast<QMenu *>(w))
                w->close();
    }
    for (const QString &l : lister.lines)
        std::cout << l.toStdString() << '\n';

    // A printed page is laid out from the grid's font size, row heights and
    // column widths: the screen's ratio must not reach them. (Its pixels
    // are not compared: Qt draws glyphs unhinted at ratio 2.)
    GridControl &grid = *f.main->findChild<GridControl *>("MainGridControl");
    QStringList page{QString::number(QFontInfo(grid.gridFont()).pixelSize())};
    for (int r = 0; r < grid.mainView()->model()->rowCount(); ++r)
        page << QString::number(grid.mainView()->rowHeight(r));
    for (int c = 1; c <= grid.maxCols(); ++c)
        page << QString::number(grid.columnWidthPixels(c));
    std::cout << "PAGE " << page.join(' ').toStdString() << '\n';
    return 0;
}

} // namespace

class TstHighDpi : public QObject
{
    Q_OBJECT
private slots:
    void ratioTwoLaysOutAsRatioOne();

private:
    // The windows as the program lays them out at the ratio, on a screen of
    // 800 by 600 logical pixels either way: dialogs sized from the screen
    // would otherwise differ for that reason alone.
    static QStringList layoutsAt(int ratio)
    {
        QTemporaryFile screens;
        if (!screens.open())
            return {};
        screens.write(QStringLiteral("{\"screens\":[{\"name\":\"s\",\"x\":0,\"y\":0,\"width\":%1,"
                                     "\"height\":%2,\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}")
                          .arg(800 * ratio)
                          .arg(600 * ratio)
                          .toUtf8());
        screens.close();
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName());
        env.insert("QT_SCALE_FACTOR", QString::number(ratio));
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationFilePath(), {LayoutsSwitch});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            return {};
        return QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
};

void TstHighDpi::ratioTwoLaysOutAsRatioOne()
{
    const QStringList one = layoutsAt(1);
    const QStringList two = layoutsAt(2);
    QVERIFY(one.size() > 100);
    QStringList faults;
    QHash<QString, QRect> at1;
    auto page = [](const QStringList &run) {
        const QStringList p = run.filter(QRegularExpression("^PAGE "));
        return p.size() == 1 ? p.front() : QString();
    };
    QVERIFY(!page(one).isEmpty());
    QCOMPARE(page(two), page(one));
    for (const QStringList *run : {&one, &two})
        for (const QString &l : *run)
            if (l.startsWith("CLIPPED"))
                faults << QStringLiteral("ratio %1: %2").arg(run == &one ? 1 : 2).arg(l);
    auto parse = [](const QString &l, QString &key) {
        const QStringList f = l.split(' ');
        key = f.mid(0, 2).join(' ');
        return QRect(f[2].toInt(), f[3].toInt(), f[4].toInt(), f[5].toInt());
    };
    for (const QString &l : one) {
        if (l.startsWith("CLIPPED") || l.startsWith("PAGE "))
            continue;
        QString key;
        const QRect r = parse(l, key);
        at1.insert(key, r);
    }
    // Text measured in device pixels may round a pixel or two differently.
    constexpr int Slack = 3;
    int compared = 0;
    for (const QString &l : two) {
        if (l.startsWith("CLIPPED") || l.startsWith("PAGE "))
            continue;
        QString key;
        const QRect r2 = parse(l, key);
        const auto it = at1.constFind(key);
        if (it == at1.constEnd()) {
            faults << "only at ratio 2: " + key;
            continue;
        }
        ++compared;
        const QRect &r1 = *it;
        if (std::abs(r1.x() - r2.x()) > Slack || std::abs(r1.y() - r2.y()) > Slack ||
            std::abs(r1.width() - r2.width()) > Slack || std::abs(r1.height() - r2.height()) > Slack)
            faults << QStringLiteral("%1 moved: %2,%3 %4x%5 at 1, %6,%7 %8x%9 at 2")
                          .arg(key)
                          .arg(r1.x())
                          .arg(r1.y())
                          .arg(r1.width())
                          .arg(r1.height())
                          .arg(r2.x())
                          .arg(r2.y())
                          .arg(r2.width())
                          .arg(r2.height());
    }
    QCOMPARE(compared, int(at1.size()));
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], LayoutsSwitch) == 0)
        return listLayouts();
    TstHighDpi t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_highdpi.moc"
