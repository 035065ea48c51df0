/*
 * Shows a list of lines between two texts and asks for a yes or no. The constructor builds the
 * fixed layout; ConfirmList() replaces the texts, the lines and the look of the list at each call
 * and then runs the dialog, so one object can serve many questions. Nothing is carried out here:
 * the caller gets true for Yes and acts on it.
 */
#include "dialogs/vxshowls.h"

#include "dialogs/editsupport.h"
#include "platform/qtext.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxshowls::TFvxshowls(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName("Fvxshowls");
    setWindowTitle("Confirmation");
    setModal(true);

    m_above = new QLabel(this);
    m_above->setObjectName("Lbinstr1");
    m_list = new QListWidget(this);
    m_list->setObjectName("LbxNames");
    // The list is there to be read; the answer covers all of its lines, so none can be picked out.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_below = new QLabel(this);
    m_below->setObjectName("Lbinstr2");
    auto *sure = new QLabel("Are you sure ?", this);
    sure->setObjectName("Lbsure");

    setHelpTopic(helpContext);
    const ButtonRow bb(*this, {{"BbYes", "&Yes"}, {"BbNo", "&No"}, {"BbHelp", "&Help"}}, "BbNo");
    QPushButton *yes = bb["BbYes"], *no = bb["BbNo"];
    connect(yes, &QPushButton::clicked, this, &QDialog::accept);
    connect(no, &QPushButton::clicked, this, &QDialog::reject);

    QHBoxLayout *buttons = bb.row();
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_above);
    lay->addWidget(m_list, 1);
    lay->addWidget(m_below);
    lay->addWidget(sure);
    lay->addLayout(buttons);
    resize(360, 360);
}

bool TFvxshowls::ConfirmList(const std::string &above, const std::string &below,
                             const std::vector<std::string> &lines)
{
    setWindowTitle("Confirmation");
    m_above->setText(ToQ(above));
    m_below->setText(ToQ(below));
    // Removes the lines of the previous question, which would otherwise stay above the new ones.
    m_list->clear();
    QFont f(QStringLiteral("Liberation Sans"), 9, QFont::Bold);
    m_list->setFont(f);
    // A copy is changed and set back, so the list's other colours stay as they are. The text
    // colour is read from the settings at each call and follows a change made in between.
    QPalette pal = m_list->palette();
    pal.setColor(QPalette::Text, ToQColor(m_state.opt.color_studinfo));
    m_list->setPalette(pal);
    for (const std::string &l : lines)
        m_list->addItem(ToQ(l));
    // Escape and closing the window count as No.
    return exec() == QDialog::Accepted;
}

} // namespace vx
