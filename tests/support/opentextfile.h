// Answers Open Text File by picking a file of the list by name, as the user
// does: a click on it, then a double-click.
#pragma once

#include <QDialog>
#include <QListWidget>
#include <QtTest>

namespace vx::test
{

inline void pickTextFile(QDialog &d, const QString &name)
{
    auto *files = d.findChild<QListWidget *>("FileListBox");
    QVERIFY(files);
    const QList<QListWidgetItem *> found = files->findItems(name, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    const QRect r = files->visualItemRect(found.front());
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace vx::test
