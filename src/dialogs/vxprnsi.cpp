/*
 * Lets the user pick which columns a student report shows, together with the shared batch print
 * fields. One table, m_boxes, ties each check box to a flag of StudentInfoColumns through a
 * pointer to member. The constructor creates the boxes from it, and choose() runs over it once to
 * set them and once to read them back, so no column is named outside the table.
 */
#include "dialogs/vxprnsi.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

QString StudentInfoCaption()
{
    return QStringLiteral("Print Student Information");
}

// The null pointers are filled by the loop below. The number of rows must match the array size in
// the header: a row left out would have a null member pointer, which choose() would then follow.
TFvxprnsi::TFvxprnsi(const AppState &state, QWidget *parent)
    : VxDialog(parent),
      m_boxes{{{"CbStudnoprint", "Student Number", &StudentInfoColumns::studentNumber, nullptr},
               {"Cbhfprint", "Homeform", &StudentInfoColumns::homeform, nullptr},
               {"Cbprinttelno", "Telephone Number", &StudentInfoColumns::telephone, nullptr},
               {"Cbprintcomm", "Teacher Comments", &StudentInfoColumns::comments, nullptr},
               {"Cbprintabs", "Number of Absences", &StudentInfoColumns::absences, nullptr},
               {"Cbprintlates", "Number of Lates", &StudentInfoColumns::lates, nullptr},
               {"Cbprintterm", "Current Term Mark", &StudentInfoColumns::termMark, nullptr},
               {"Cbprintfinal", "Final Mark", &StudentInfoColumns::finalMark, nullptr}}},
      m_fields(state, this)
{
    setObjectName(QStringLiteral("Fvxprnsi"));
    setWindowTitle(StudentInfoCaption());
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(508, 328);

    auto *fields = new QGridLayout;
    m_fields.addTo(fields, 0);

    auto *show = new QGroupBox(QStringLiteral("Show"), this);
    show->setObjectName(QStringLiteral("GroupBox1"));
    auto *boxes = new QGridLayout(show);
    // Boxes fill downwards, four to a column: index 5, Number of Lates, lands in row 1 of column
    // 1, counted from 0.
    for (std::size_t i = 0; i < m_boxes.size(); ++i) {
        Box &b = m_boxes[i];
        b.box = new QCheckBox(QString::fromLatin1(b.text), show);
        b.box->setObjectName(QString::fromLatin1(b.name));
        boxes->addWidget(b.box, static_cast<int>(i % 4), static_cast<int>(i / 4));
    }

    const ButtonRow bb(*this, {{"BbOk", "OK"}, PreviewButton, {"BbCancel", "Cancel"}, {"BbHelp", "&Help"}},
                       nullptr, ButtonRow::Parent::Layout);
    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addLayout(fields);
    top->addWidget(show);
    top->addStretch();
    top->addLayout(bb.row());
    EnterMovesOnInDialog(*this);
}

bool TFvxprnsi::choose(StudentInfoColumns &columns, PrintState &print)
{
    // A freshly made object supplies the defaults, so they are kept in the struct alone and the
    // incoming columns do not affect what is shown.
    const StudentInfoColumns defaults;
    // The dot binds tighter than .*, so defaults.*b.column picks the flag that this row points to.
    for (Box &b : m_boxes)
        b.box->setChecked(defaults.*b.column);
    m_fields.reset(print);
    m_fields.date()->setFocus();
    const auto store = [&] {
        for (const Box &b : m_boxes)
            columns.*b.column = b.box->isChecked();
        m_fields.store(print);
    };
    // Has to exist before exec() and outlive it, as the preview is asked for while the dialog is
    // open.
    const PreviewChoices keep(*this, store, columns, print);
    if (exec() != QDialog::Accepted)
        return false;
    store();
    return true;
}

} // namespace vx
