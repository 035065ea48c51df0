/*
 * Builds a modal warning with OK, Cancel and Help about what starting a term erases, then runs it
 * for a given term number and reports whether OK was pressed.
 */
#include "dialogs/vxnewtrm.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxnewtrm::TFvxnewtrm(QWidget *parent) : VxDialog(parent)
{
    setObjectName("Fvxnewtrm");
    setWindowTitle("Start New Term");
    setHelpTopic(helpContext);
    setModal(true);

    auto *erased = new QLabel("All marks from the previous term except term marks will be erased.", this);
    erased->setObjectName("LbErased");
    auto *preserve = new QLabel("To preserve marks from the previous term, change the classname.", this);
    preserve->setObjectName("LbPreserve");
    for (QLabel *l : {erased, preserve})
        l->setWordWrap(true);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}}, "BbOk");
    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addWidget(erased);
    top->addWidget(preserve);
    top->addStretch();
    top->addLayout(bb.row());
    setMinimumWidth(540);
}

bool TFvxnewtrm::confirmStart(int term)
{
    // Replaces the general title from the constructor, so term 2 shows "Start Term 2" and one
    // dialog object can serve several terms.
    setWindowTitle(QStringLiteral("Start Term %1").arg(term));
    // OK is found by its object name; if no button has it, the dialog still runs.
    if (auto *ok = findChild<QPushButton *>("BbOk"))
        ok->setFocus();
    return exec() == QDialog::Accepted;
}

} // namespace vx
