// Import Students from CSV, driven offscreen: the preview dialog's guesses,
// its choices and what the preview shows, and the Edit menu command from the
// file choice to the students appended.
#include "dialogs/vxcsvimp.h"
#include "platform/gridcontrol.h"
#include "shell/vxmain.h"
#include "support/classfixture.h"
#include "support/markfixture.h"
#include "support/modalscript.h"
#include "support/opentextfile.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace vx;
using vx::test::MarkFixture;
using vx::test::ModalScript;

namespace
{

// A missing button is reported by its object name and ends this helper only, so the step that
// called it goes on.
void click(QDialog &d, const char *name)
{
    auto *b = d.findChild<QPushButton *>(name);
    QVERIFY2(b, name);
    QTest::mouseClick(b, Qt::LeftButton);
}

// Gives null for an unknown name; the callers use the result at once, so the names they pass must
// match the dialog's.
QComboBox *combo(QDialog &d, const char *name)
{
    return d.findChild<QComboBox *>(name);
}

GridControl &students(QDialog &d)
{
    return *d.findChild<GridControl *>("GridStudents");
}

// A preview row of the students grid: the four fields and the row's status.
QStringList previewRow(QDialog &d, int fileRow)
{
    // fileRow counts from 1 and includes a header row, while the grid has a heading of its own on
    // top. File row 1 is therefore read from grid row 2, and it stays there when it is marked as
    // the header.
    QStringList r;
    for (int c = 1; c <= 5; ++c)
        r << students(d).text(fileRow + 1, c);
    return r;
}

// Makes a temporary directory the class directory, so that the import command looks for its files
// there. The directory is removed along with the fixture, and the class starts with count pupils
// already in it.
struct CsvFixture : MarkFixture {
    QTemporaryDir dir;
    explicit CsvFixture(int count = 2) : MarkFixture(count)
    {
        st.work.classdir = dir.path().toStdString() + "/";
    }
    void write(const QString &name, const std::string &bytes) const
    {
        test::writeFile(QDir(dir.path()).filePath(name), bytes);
    }
    QStringList names() const
    {
        // The students are numbered from 1, and their order in the class is kept, so a test can
        // compare the sorting as well as the names.
        QStringList r;
        for (int i = 1; i <= st.cls.numofstudents; ++i)
            r << QString::fromStdString(st.cls.students[i].name);
        return r;
    }
};

} // namespace

// The dialog is tested in two ways: chooseRows is given the bytes directly, or the menu command
// runs through the file choice first. Either call blocks until the dialog closes, so the steps are
// queued beforehand and remaining() shows afterwards that they all ran.
class TstCsvImport : public QObject
{
    Q_OBJECT

private slots:
    void dialogGuesses_data();
    void dialogGuesses();
    void choicesChangeThePreview();
    void okNeedsANameColumn();
    void menuCommandAppendsSortedStudents();
    void fullClassTakesFiveOfAHundred();
    void cancelChangesNothing();
};

// Each row pairs the raw bytes of a file with all that the dialog must guess from them. The
// firstStudent column is the first row after any titles, with its status last.
void TstCsvImport::dialogGuesses_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("header");
    QTest::addColumn<QStringList>("cols"); // name, surname, given, number, home form, telephone
    QTest::addColumn<QStringList>("firstStudent");

    QTest::newRow("comma, titles") << QByteArray("Name,Form,Phone\nWONG JAMES,10C,345-9939\n") << "Comma"
                                   << "UTF-8" << true << QStringList{"1: Name", "(none)",  "(none)",
                                                                     "(none)",  "2: Form", "3: Phone"}
                                   << QStringList{"WONG JAMES", "", "10C", "345-9939", "added"};
    // The semicolon inside the quotes belongs to the name and must not split it. With no titles to
    // go by, the columns have to be recognised from their contents, and the first row's own values
    // serve as their labels.
    QTest::newRow("semicolon, no titles")
        << QByteArray("\"Wong; James\";394939;10C\n") << "Semicolon"
        << "UTF-8" << false
        << QStringList{"1: Wong; James", "(none)", "(none)", "2: 394939", "3: 10C", "(none)"}
        << QStringList{"Wong; James", "394939", "10C", "", "added"};
    // The byte F4 followed by a plain t is not valid UTF-8, so the text has to be taken as
    // Windows-1252. The two name columns are joined with the surname in capitals, accented letters
    // included.
    QTest::newRow("tab, Windows-1252")
        << QByteArray("Surname\tGiven\nC\xF4t\xE9\tRen\xE9\n") << "Tab"
        << "Windows-1252" << true
        << QStringList{"(none)", "1: Surname", "2: Given", "(none)", "(none)", "(none)"}
        << QStringList{QString::fromUtf8("CÔTÉ, René"), "", "", "", "added"};
    // The three leading bytes are the UTF-8 mark and must not become part of the title, or the
    // column would not be recognised as "Name".
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xEF\xBB\xBFName\r\nZo\xC3\xAB\r\n") << "Comma"
                                    << "UTF-8" << true << QStringList{"1: Name", "(none)", "(none)",
                                                                      "(none)",  "(none)", "(none)"}
                                    << QStringList{QString::fromUtf8("Zoë"), "", "", "", "added"};
}

void TstCsvImport::dialogGuesses()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, separator);
    QFETCH(QString, encoding);
    QFETCH(bool, header);
    QFETCH(QStringList, cols);
    QFETCH(QStringList, firstStudent);
    MarkFixture f(2);
    TFvxcsvimp dlg(f.st, f.msgs);
    ModalScript script;
    script.then("Fvxcsvimp", [&](QDialog &d) {
        QCOMPARE(d.windowTitle(), QString("Import Students from CSV"));
        QCOMPARE(combo(d, "CbSeparator")->currentText(), separator);
        QCOMPARE(combo(d, "CbEncoding")->currentText(), encoding);
        QCOMPARE(d.findChild<QCheckBox *>("CkHeader")->isChecked(), header);
        QStringList shown;
        for (const char *n : {"CbName", "CbSurname", "CbGiven", "CbNumber", "CbHomeForm", "CbTelephone"})
            shown << combo(d, n)->currentText();
        QCOMPARE(shown, cols);
        // With a header the first student is in file row 2, but the header row still takes up a
        // line in the preview.
        const int row = header ? 2 : 1;
        QCOMPARE(previewRow(d, row), firstStudent);
        if (header)
            QCOMPARE(students(d).text(2, 5), QString("header"));
        click(d, "BbOk");
    });
    const auto mapped = dlg.chooseRows(bytes.toStdString(), 58, {});
    QCOMPARE(script.remaining(), 0);
    QVERIFY(mapped);
    // The result keeps the header row as an entry, so one student under a title line gives two
    // rows, and the student is the last of them.
    QCOMPARE(static_cast<int>(mapped->size()), header ? 2 : 1);
    QVERIFY(mapped->back().added());
}

void TstCsvImport::choicesChangeThePreview()
{
    MarkFixture f(2);
    TFvxcsvimp dlg(f.st, f.msgs);
    // Three rows for three outcomes: a plain student, a row with separators only, and one whose
    // name and number are both too long to keep whole.
    const std::string bytes = "smith;ronald;1\n;;\nABERCROMBIE-FITZWILLIAM;jo;12345678\n";
    ModalScript script;
    script.then("Fvxcsvimp", [&](QDialog &d) {
        QCOMPARE(previewRow(d, 1), (QStringList{"smith", "ronald", "1", "", "added"}));
        QCOMPARE(previewRow(d, 2), (QStringList{"", "", "", "", "skipped: empty row"}));
        QCOMPARE(d.findChild<QLabel *>("LbSummary")->text(),
                 QString("2 student(s) will be added, 1 row(s) skipped."));
        // surname and given name instead of the whole name
        combo(d, "CbName")->setCurrentIndex(0);
        // Index 0 is "(none)", so a file column has its own number as index: 1 for the surname, 2
        // for the given name.
        combo(d, "CbSurname")->setCurrentIndex(1);
        combo(d, "CbGiven")->setCurrentIndex(2);
        combo(d, "CbNumber")->setCurrentIndex(3);
        combo(d, "CbHomeForm")->setCurrentIndex(0);
        QCOMPARE(previewRow(d, 1), (QStringList{"SMITH, ronald", "1", "", "", "added"}));
        // The joined name is cut after 20 characters, which here loses the end of the surname and
        // the whole given name, and the number goes from eight digits to seven. The status names
        // both fields.
        QCOMPARE(previewRow(d, 3),
                 (QStringList{"ABERCROMBIE-FITZWILL", "1234567", "", "", "added, cut: name, number"}));
        const GridControl &g = students(d);
        // File row 3 is grid row 4. Its two cut cells must stand out from the same columns of the
        // uncut row 2, while the empty home form keeps the ordinary colour.
        QVERIFY(g.backColour(4, 1) != g.backColour(2, 1));
        QVERIFY(g.backColour(4, 2) != g.backColour(2, 2));
        QCOMPARE(g.backColour(4, 3), g.backColour(2, 3));
        // the first row as a header: only the last row is left
        d.findChild<QCheckBox *>("CkHeader")->setChecked(true);
        // The row turned into a header loses its student but keeps its place. The count drops from
        // 2 to 1, and the header is not counted among the skipped rows.
        QCOMPARE(g.text(2, 5), QString("header"));
        QCOMPARE(g.text(2, 1), QString());
        QCOMPARE(d.findChild<QLabel *>("LbSummary")->text(),
                 QString("1 student(s) will be added, 1 row(s) skipped."));
        // another separator parses again: one column, the name guessed anew
        combo(d, "CbSeparator")->setCurrentText("Comma");
        // There are no commas in the text, so each line becomes one column. The list is then down
        // to "(none)" and that column, and the name choice is guessed again although it had been
        // set to "(none)" by hand.
        QCOMPARE(d.findChild<GridControl *>("GridFile")->text(1, 1), QString("smith;ronald;1"));
        QCOMPARE(combo(d, "CbName")->currentIndex(), 1);
        QCOMPARE(combo(d, "CbSurname")->count(), 2);
        click(d, "BbCancel");
    });
    // Cancel gives back no result at all, which is different from a list with no rows.
    QVERIFY(!dlg.chooseRows(bytes, 60, {}));
    QCOMPARE(script.remaining(), 0);
}

void TstCsvImport::okNeedsANameColumn()
{
    MarkFixture f(2);
    TFvxcsvimp dlg(f.st, f.msgs);
    ModalScript script;
    script.then("Fvxcsvimp", [&](QDialog &d) {
        combo(d, "CbName")->setCurrentIndex(0);
        combo(d, "CbSurname")->setCurrentIndex(1); // half a pair is no name
        click(d, "BbOk");
        QVERIFY(d.isVisible());
        QCOMPARE(f.msgs.texts(),
                 std::vector<std::string>{
                     "\rChoose the name column, or both the surname and the given name columns\r"});
        combo(d, "CbSurname")->setCurrentIndex(0);
        combo(d, "CbName")->setCurrentIndex(2);
        // The second OK must go through after the refused one, now with the name taken from column
        // 2, so "1,Lee" gives Lee.
        click(d, "BbOk");
    });
    const auto mapped = dlg.chooseRows("1,Lee\n", 60, {});
    QCOMPARE(script.remaining(), 0);
    QVERIFY(mapped);
    QCOMPARE(QString::fromStdString(mapped->at(0).student.name), QString("Lee"));
}

void TstCsvImport::menuCommandAppendsSortedStudents()
{
    CsvFixture f;
    f.write("list.csv", "Surname,Given,Number\nWong,James,394939\n,,\nAdams,Ann,111111\n");
    // A second file in the directory, so that list.csv has to be picked by name and is not the
    // only thing there.
    f.write("other.txt", "");
    QAction *a = f.main->action("MnImportStudentsCsv");
    QVERIFY(a && a->isEnabled());
    ModalScript script;
    script.then("Fvxopntxt", [&](QDialog &d) { test::pickTextFile(d, "list.csv"); })
        .then("Fvxcsvimp", [&](QDialog &d) {
            // Row 3 counting the titles: the titles are row 1 and Wong is row 2.
            QCOMPARE(previewRow(d, 3), (QStringList{"", "", "", "", "skipped: empty row"}));
            click(d, "BbOk");
        });
    a->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{" 2 student(s) added."});
    // The new students are sorted in among the old ones and not left at the end. "A pupil" comes
    // before "ADAMS, Ann" because a space sorts before a letter.
    QCOMPARE(f.names(), (QStringList{"A pupil", "ADAMS, Ann", "B pupil", "WONG, James"}));
    QCOMPARE(QString::fromStdString(f.st.cls.students[4].studnum), QString("394939"));
    QVERIFY(!f.st.cls.saved);
    // One refresh for the whole import, not one per student.
    QCOMPARE(f.refreshes, 1);
}

void TstCsvImport::fullClassTakesFiveOfAHundred()
{
    // A class holds 60, so 55 pupils leave room for five more.
    CsvFixture f(55);
    std::string hundred;
    for (int i = 100; i < 200; ++i)
        hundred += "PUPIL " + std::to_string(i) + "\n";
    f.write("hundred.csv", hundred);
    ModalScript script;
    script.then("Fvxopntxt", [&](QDialog &d) { test::pickTextFile(d, "hundred.csv"); })
        .then("Fvxcsvimp", [&](QDialog &d) {
            // Rows 5 and 6 are the two sides of the limit. There is no title line, so row 5 is
            // PUPIL 104, the last one added, and PUPIL 105 is the first one left out.
            QCOMPARE(previewRow(d, 5).last(), QString("added"));
            QCOMPARE(previewRow(d, 6).last(), QString("skipped: class full"));
            QCOMPARE(d.findChild<QLabel *>("LbSummary")->text(),
                     QString("5 student(s) will be added, 95 row(s) skipped."));
            click(d, "BbOk");
        });
    f.main->action("MnImportStudentsCsv")->trigger();
    QCOMPARE(script.remaining(), 0);
    QCOMPARE(f.msgs.texts(), std::vector<std::string>{" 5 student(s) added.\rNo more students allowed."});
    QCOMPARE(f.st.cls.numofstudents, 60);
    QVERIFY(f.names().contains("PUPIL 104"));
    QVERIFY(!f.names().contains("PUPIL 105"));

    // a full class is refused before any file is asked for
    f.msgs.shown.clear();
    // No dialog may open this time. Should the file choice appear anyway, it is closed and shows
    // up in seen(), and the test fails without hanging.
    ModalScript none;
    none.rejectOthers();
    f.main->action("MnImportStudentsCsv")->trigger();
    QVERIFY(none.seen().isEmpty());
    QCOMPARE(f.msgs.texts(),
             std::vector<std::string>{"The maximum number of students is 60\rNo more students allowed"});
}

void TstCsvImport::cancelChangesNothing()
{
    CsvFixture f;
    f.write("list.csv", "Name\nWONG JAMES\n");
    ModalScript script;
    script.then("Fvxopntxt", [&](QDialog &d) { test::pickTextFile(d, "list.csv"); })
        .then("Fvxcsvimp", [&](QDialog &d) { click(d, "BbCancel"); });
    f.main->action("MnImportStudentsCsv")->trigger();
    QCOMPARE(script.remaining(), 0);
    QVERIFY(f.msgs.texts().empty());
    QCOMPARE(f.names(), (QStringList{"A pupil", "B pupil"}));
    // A cancelled import must leave the class marked as saved and cause no refresh, so nothing
    // hints at a change that was not made.
    QVERIFY(f.st.cls.saved);
    QCOMPARE(f.refreshes, 0);
}

QTEST_MAIN(TstCsvImport)
#include "tst_csvimport.moc"
