/*
 * Asks for the date, the print size and three content choices, and hands them back through the
 * caller's options and print state. The constructor builds the widgets once and ties OK and Cancel
 * to the dialog's result. choose() then fills the fields, runs the dialog and copies the answers
 * out through one lambda, store. The same lambda goes to PreviewChoices, so what is read from the
 * fields is defined in a single place.
 */
#include "dialogs/vxprnind.h"

#include "dialogs/batchprintfields.h"
#include "dialogs/choicelist.h"

#include "dialogs/editsupport.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxprnind::TFvxprnind(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("Fvxprnind"));
    setWindowTitle(QStringLiteral("Print Individual Reports"));
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(427, 309);

    // The fields start without a parent; the layouts set on the dialog further down adopt them.
    m_date = MakeDateEdit();
    m_size = new QComboBox;
    m_size->setObjectName(QStringLiteral("Coprintsizeind"));
    FillChoices<PrintSize>(m_size);

    auto *group = new QGroupBox(QStringLiteral("Print"));
    group->setObjectName(QStringLiteral("Gbprint"));
    auto *checks = new QVBoxLayout(group);
    m_descriptions = new QCheckBox(QStringLiteral("Mark Descriptions"));
    m_descriptions->setObjectName(QStringLiteral("Cbmarkdescindprint"));
    m_absences = new QCheckBox(QStringLiteral("Absences and Lates"));
    m_absences->setObjectName(QStringLiteral("Cbabslatesprint"));
    m_comments = new QCheckBox(QStringLiteral("Teacher Comments"));
    m_comments->setObjectName(QStringLiteral("Cbcommentsprint"));
    for (QCheckBox *b : {m_descriptions, m_absences, m_comments})
        checks->addWidget(b);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, PreviewButton, {"Bbcancel", "Cancel"}, {"BbHelp", "&Help"}},
                       nullptr, ButtonRow::Parent::Layout);
    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["Bbcancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Current Date"), m_date);
    fields->addRow(QStringLiteral("Print Size"), m_size);
    // The Enter loop at the end finds controls by parentage, so it has to stay after these
    // layouts, which make the fields and the group children of the dialog.
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(bb.row());

    // Enter in any control, the buttons too, moves on rather than closing.
    for (QWidget *w : findChildren<QWidget *>())
        enterMovesOn(w);
}

bool TFvxprnind::choose(IndividualReportOptions &options, PrintState &print)
{
    // Cleared before the dialog runs, so the password is empty after Cancel as well; there is no
    // field here to enter one.
    print.BatchPassword.clear();
    m_date->setText(ToQ(print.PrintDate));
    SelectChoice(m_size, options.printSize);
    // The three boxes ignore what options held from an earlier run; only the print size is carried
    // over.
    m_descriptions->setChecked(true);
    m_absences->setChecked(true);
    m_comments->setChecked(false);
    m_date->setFocus();
    const auto store = [&] {
        print.PrintDate = FromQ(m_date->text());
        options.printSize = SelectedChoice<PrintSize>(m_size);
        options.descriptions = m_descriptions->isChecked();
        options.absences = m_absences->isChecked();
        options.comments = m_comments->isChecked();
    };
    // A named local, so that it lives until choose() returns and covers the whole of exec().
    const PreviewChoices keep(*this, store, options, print);
    if (exec() != QDialog::Accepted)
        return false;
    store();
    return true;
}

} // namespace vx
