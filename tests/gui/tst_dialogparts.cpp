// What every dialog has in common: Help asks for the dialog's own topic by
// signal (the program's assembly shows it), F1 finds the same topic, and
// the button row has its object names.
#include "dialogs/vxcreate.h"
#include "dialogs/vxdispst.h"
#include "dialogs/vxeditas.h"
#include "dialogs/vxeditci.h"
#include "dialogs/vxeditsi.h"
#include "dialogs/vxfilopn.h"
#include "dialogs/vxfilsav.h"
#include "dialogs/vxmrkcsm.h"
#include "dialogs/vxmrkctm.h"
#include "dialogs/vxmrkctw.h"
#include "dialogs/vxmrkemc.h"
#include "dialogs/vxmrkent.h"
#include "dialogs/vxnewtrm.h"
#include "dialogs/vxpasswd.h"
#include "dialogs/vxprncc.h"
#include "dialogs/vxshowls.h"
#include "dialogs/vxssp.h"
#include "platform/help.h"
#include "support/scriptedmessages.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vx;

// Checks the shared parts of the dialogs from a single table, which cases() builds anew for each
// test. A row pairs a function that creates a dialog with the help topic and button names expected
// of it. Both tests walk the rows, create the dialog without showing it, examine it and destroy it
// before the next one. A new dialog is covered by both once it has a row.
class TestDialogParts : public QObject
{
    Q_OBJECT
    AppState st;
    // Handed, like st, to many of the dialogs. Both are members and so outlast the dialogs, which
    // live for one loop step.
    test::ScriptedMessages msgs;

    // The caller owns what make returns. The name appears in failure messages to tell which row
    // went wrong, and buttons lists only the names that must be found.
    struct Case {
        const char *name;
        std::function<VxDialog *()> make;
        int topic;
        QStringList buttons;
    };

    // No dialog exists until a row's make is called. Many of these functions capture this, so the
    // list must not be used after the test object is gone. Open Class and Print Marks expect
    // helpSingle and helpCurrentClass, the topics they must report as created here, without
    // further setup.
    QList<Case> cases()
    {
        const QStringList okCancelHelp{"BbOk", "BbCancel", "BbHelp"};
        return {
            {"Create New Class", [this] { return new TFvxcreate(st, msgs); }, TFvxcreate::helpContext,
             okCancelHelp},
            {"Statistics",
             [this] { return new TFvxdispst(st, msgs); },
             TFvxdispst::helpContext,
             {"BbOk", "BbCancel", "BnPrint", "BbHelp"}},
            {"Student entry",
             [this] { return new TFvxeditas(st, msgs); },
             TFvxeditas::helpContext,
             {"BbOk", "BbCancel", "BnDeleteStudent", "BbHelp"}},
            {"Edit Class Information", [this] { return new TFvxeditci(st, msgs); }, TFvxeditci::helpContext,
             okCancelHelp},
            {"Edit Student Information",
             [this] { return new TFvxeditsi(st, msgs); },
             TFvxeditsi::helpContext,
             {"BbOk", "BbCancel", "BnDeleteStudent", "BbHelp"}},
            {"Open Class",
             [this] { return new TFvxfilopn(st, msgs); },
             TFvxfilopn::helpSingle,
             {"BbOk", "BbCancel", "BnRefresh", "BbHelp"}},
            {"Save Class As",
             [this] { return new TFvxfilsav(st, msgs); },
             TFvxfilsav::helpContext,
             {"BbOk", "BbCancel", "BnRefresh", "BbHelp"}},
            {"Change Student Mark",
             [this] { return new TFvxmrkcsm(st, msgs); },
             TFvxmrkcsm::helpContext,
             {"BbOk", "BbCancel", "BnClearMark", "BbHelp"}},
            {"Enter Marks",
             [this] { return new TFvxmrkemc(st, msgs); },
             TFvxmrkemc::helpContext,
             {"BbOk", "BbCancel", "BnClearMark", "BbHelp"}},
            {"Mark entry",
             [this] { return new TFvxmrkent(st, msgs); },
             TFvxmrkent::helpContext,
             {"BbOk", "BbClose", "BbHelp"}},
            {"Change Term Mark",
             [this] { return new TFvxmrkctm(st, msgs); },
             TFvxmrkctm::helpContext,
             {"BbOk", "BbCancel", "BnClearMark", "BbHelp"}},
            {"Change Term Weight", [this] { return new TFvxmrkctw(st, msgs); }, TFvxmrkctw::helpContext,
             okCancelHelp},
            {"Start New Term", [] { return new TFvxnewtrm; }, TFvxnewtrm::helpContext, okCancelHelp},
            {"Password", [] { return new TFvxpasswd; }, TFvxpasswd::helpContext, okCancelHelp},
            {"Print Marks", [this] { return new TFvxprncc(st); }, TFvxprncc::helpCurrentClass, okCancelHelp},
            {"Confirm list",
             [this] { return new TFvxshowls(st); },
             TFvxshowls::helpContext,
             {"BbYes", "BbNo", "BbHelp"}},
            {"Select Students",
             [this] { return new TFvxssp(st); },
             TFvxssp::helpContext,
             {"BbOk", "BbCancel", "BnSelectall", "BnDeselectall", "BbHelp"}},
        };
    }

private slots:
    void helpAsksForTheDialogsTopic()
    {
        for (const Case &c : cases()) {
            std::unique_ptr<VxDialog> d(c.make());
            // The spy has to be in place before the click, as it records only signals sent after
            // its creation.
            QSignalSpy asked(d.get(), &VxDialog::helpRequested);
            auto *help = d->findChild<QPushButton *>("BbHelp");
            QVERIFY2(help, c.name);
            help->setEnabled(true); // the password prompt enables it only with a help window
            help->click();
            // Exactly one request is required, and the check also guards the at(0) below. A
            // failure ends the whole test, so the rows after it are not tried.
            QVERIFY2(asked.size() == 1, c.name);
            QCOMPARE(asked.at(0).at(0).toInt(), c.topic);
            // F1 goes by the same topic.
            QCOMPARE(HelpContextOf(d.get()), c.topic);
        }
    }

    // Collects the buttons at any depth whose names the row expects and compares the counts: with
    // BbOk, BbCancel and BbHelp expected, a renamed BbHelp gives 2 instead of 3. Further buttons
    // and the order of the row do not matter.
    void buttonRowsKeepTheirNames()
    {
        for (const Case &c : cases()) {
            std::unique_ptr<VxDialog> d(c.make());
            QStringList names;
            for (QPushButton *b : d->findChildren<QPushButton *>())
                if (c.buttons.contains(b->objectName()))
                    names << b->objectName();
            QVERIFY2(names.size() == c.buttons.size(), c.name);
        }
    }
};

// Supplies main() with a QApplication, which widgets need before they can be created.
QTEST_MAIN(TestDialogParts)
#include "tst_dialogparts.moc"
