/*
 * Lets the user pick a mark category and builds the text lines that list a category's marks.
 * chooseCategory fills the combo from the class record and runs the dialog; OK goes through
 * tryAccept, which closes it only when DropLowestRefusal returns an empty text. The class record
 * is only read here. DropLowestLines uses nothing of the dialog.
 */
#include "dialogs/vxmrkdlm.h"

#include "core/droplowest.h"
#include "core/messages.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>

namespace vx
{

TFvxmrkdlm::TFvxmrkdlm(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkdlm");
    setWindowTitle("Drop Lowest Mark");
    setHelpTopic(helpContext);
    setModal(true);

    auto *label = new QLabel("Choose Mark Category First", this);
    label->setObjectName("LbChooseCat");
    m_cat = new QComboBox(this);
    m_cat->setObjectName("CbMarkCat");
    m_cat->setEditable(false);
    label->setBuddy(m_cat);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}}, "BbOk");
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxmrkdlm::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addWidget(label);
    top->addWidget(m_cat);
    top->addStretch();
    top->addLayout(bb.row());
}

int TFvxmrkdlm::chooseCategory()
{
    const classrec &c = m_state.cls;
    const std::string &fmt = m_state.work.MarkFormat;
    m_cat->clear();
    for (int k = 1; k <= c.numofcats; ++k)
        m_cat->addItem(QStringLiteral("%1 - ").arg(k) + ToQ(c.catname[k]) + "  (" +
                       ToQ(FormatMark(c.catweight[k], fmt)).trimmed() + "%)");
    m_cat->setCurrentIndex(0);
    m_cat->setFocus();
    if (exec() != QDialog::Accepted)
        return 0;
    // Items were added from category 1 up, so index 0 is category 1, and the 0 returned on Cancel
    // cannot be mistaken for a choice.
    return m_cat->currentIndex() + 1;
}

void TFvxmrkdlm::tryAccept()
{
    // A class without categories leaves the combo empty with index -1; cat is then 0 and OK does
    // nothing.
    const int cat = m_cat->currentIndex() + 1;
    if (cat < 1)
        return;
    const std::string refusal = DropLowestRefusal(m_state.cls, cat);
    if (!refusal.empty()) {
        // The dialog stays up for another choice.
        m_messages.ShowMessage(MessageKind::Information, refusal + "\rOperation aborted.");
        m_cat->setFocus();
        return;
    }
    accept();
}

std::vector<std::string> DropLowestLines(const classrec &c, int cat, const std::string &markFormat)
{
    std::vector<std::string> lines;
    // Counts the lines listed, not the mark's place in the class: if only marks 2 and 5 match,
    // they are numbered 1 and 2.
    int n = 0;
    for (int m = 1; m <= c.numofmarks; ++m) {
        if (c.markcat[m] != cat)
            continue;
        char head[64];
        std::snprintf(head, sizeof head, "%2d. %2s  ", ++n, c.markname[m].c_str());
        lines.push_back(head + FormatMark(c.marktotal[m], markFormat) + "  " + c.markdesc[m].str());
    }
    return lines;
}

} // namespace vx
