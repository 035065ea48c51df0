/*
 * Gathers the choices for full-page reports together with the school heading lines, which belong
 * to the settings and not to a single print. choose fills the controls from print, options and the
 * settings, runs the dialog, and writes everything back through one store lambda. While the user
 * types, headingEdited compares each heading with the stored one, colours the cell and raises the
 * headings flag in the work state. Rows and headings are both counted from 1, so a grid row serves
 * directly as the heading's index.
 */
#include "dialogs/vxprnfpr.h"

#include "dialogs/batchprintfields.h"
#include "dialogs/choicelist.h"

#include "dialogs/editsupport.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

TFvxprnfpr::TFvxprnfpr(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("Fvxprnfpr"));
    setWindowTitle(QStringLiteral("Print Full-Page Reports"));
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(514, 388);

    m_date = MakeDateEdit();
    m_title = new QLineEdit;
    m_title->setObjectName(QStringLiteral("Edreporttitle"));
    m_title->setMaxLength(20);
    (new KeyFilterValidator(TextKeys, m_title))->attach(m_title);

    m_grid = new GridControl(this);
    m_grid->setObjectName(QStringLiteral("ss"));
    m_grid->setMaxRows(headingRows);
    m_grid->setMaxCols(1);
    // As many rows are visible as exist, and the single column likewise, which is why the grid can
    // do without scroll bars.
    m_grid->setVisibleRows(headingRows);
    m_grid->setVisibleCols(1);
    m_grid->setColumnWidth(1, 25);
    m_grid->setRowHeadersVisible(false);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setScrollBars(false, false);
    // Limits each heading cell to 20 characters, the same length as the report title.
    m_grid->setEditText(CellRange::block(1, 1, headingRows, 1), 20);
    m_grid->setEditMode(GridControl::EditMode::Permanent);
    // The column is dropped because the grid has only one; the row alone identifies the heading.
    connect(m_grid, &GridControl::changed, this, [this](int row, int) { headingEdited(row); });

    m_size = new QComboBox;
    m_size->setObjectName(QStringLiteral("Coprintsizefpr"));
    FillChoices<PrintSize>(m_size);

    auto *group = new QGroupBox(QStringLiteral("Print"));
    group->setObjectName(QStringLiteral("Gbprint"));
    auto *checks = new QVBoxLayout(group);
    m_comments = new QCheckBox(QStringLiteral("Teacher Comments"));
    m_comments->setObjectName(QStringLiteral("Cbcommentsprint"));
    m_average = new QCheckBox(QStringLiteral("Class Average"));
    m_average->setObjectName(QStringLiteral("Cbclassaveprint"));
    m_absences = new QCheckBox(QStringLiteral("Absences and Lates"));
    m_absences->setObjectName(QStringLiteral("Cbattendprint"));
    m_signature = new QCheckBox(QStringLiteral("Parent Signature Line"));
    m_signature->setObjectName(QStringLiteral("Cbsignatureprint"));
    for (QCheckBox *b : {m_comments, m_average, m_absences, m_signature})
        checks->addWidget(b);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, PreviewButton, {"BitBtn2", "Cancel"}, {"BbHelp", "&Help"}},
                       nullptr, ButtonRow::Parent::Layout);
    connect(bb["BbOk"], &QPushButton::clicked, this, [this] {
        // The order matters: store reads the grid's cells after exec has returned, so text still
        // in the cell editor must be committed before accept ends the dialog.
        m_grid->commitEdit(); // the heading being typed counts
        accept();
    });
    connect(bb["BitBtn2"], &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Current Date"), m_date);
    fields->addRow(QStringLiteral("Report Title"), m_title);
    fields->addRow(QStringLiteral("Print Size"), m_size);
    auto *school = new QVBoxLayout;
    school->addWidget(new QLabel(QStringLiteral("School Information")));
    school->addWidget(new QLabel(QStringLiteral("(5 lines)")));
    school->addWidget(m_grid);
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addLayout(school);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(group);
    layout->addStretch();
    layout->addLayout(bb.row());

    // Enter in any control moves on; the grid moves down its own rows.
    for (QWidget *w :
         {static_cast<QWidget *>(m_date), static_cast<QWidget *>(m_title), static_cast<QWidget *>(m_size),
          static_cast<QWidget *>(m_comments), static_cast<QWidget *>(m_average),
          static_cast<QWidget *>(m_absences), static_cast<QWidget *>(m_signature)})
        enterMovesOn(w);
    // The buttons get the same treatment as the fields, so Enter on OK or Cancel moves the focus
    // along as well.
    for (QPushButton *b : bb.buttons())
        enterMovesOn(b);
}

void TFvxprnfpr::headingEdited(int row)
{
    // Guards the index into the headings: a row of 0 or one past headingRows has no heading to
    // compare with.
    if (row < 1 || row > headingRows)
        return;
    // The cell is converted to the stored encoding before comparing. Text equal to the stored
    // heading is no change, so neither the colour nor the flag is touched.
    if (FromQ(m_grid->text(row, 1)) == m_state.opt.heading[row].str())
        return;
    m_grid->setTextColour(CellRange::cell(row, 1), ToQColor(m_state.opt.color_changed));
    // Set at the edit itself, while the new text stays in the grid until store copies it to the
    // settings.
    m_state.work.headingschanged = true;
}

bool TFvxprnfpr::choose(FullPageReportOptions &options, PrintState &print)
{
    m_date->setText(ToQ(print.PrintDate));
    // The title and the four check boxes start the same way on each run, whatever the options
    // hold; of the options, only the print size is shown again.
    m_title->setText(QStringLiteral("REPORT"));
    SelectChoice(m_size, options.printSize);
    for (QCheckBox *b : {m_comments, m_average, m_absences, m_signature})
        b->setChecked(true);
    {
        // The inner braces end the blocker's life once the rows are filled, before the active cell
        // is set.
        GridControl::UpdateBlocker block(*m_grid);
        for (int r = 1; r <= headingRows; ++r) {
            m_grid->setText(r, 1, ToQ(m_state.opt.heading[r]));
            // The same dialog object can be shown more than once, so the changed colour left on a
            // cell by an earlier run is put back to the normal text colour.
            m_grid->setTextColour(CellRange::cell(r, 1), QApplication::palette(m_grid).color(QPalette::Text));
        }
    }
    m_grid->setActiveCell(1, 1);
    // Done after the active cell is set, so that the dialog opens in the date field and not in the
    // grid.
    m_date->setFocus();
    // Writes to three places: print, options and the headings in the settings. The same three are
    // handed to PreviewChoices below, so a further target added here needs to be considered there
    // too.
    const auto store = [&] {
        print.PrintDate = FromQ(m_date->text());
        options.ReportTitle = FromQ(m_title->text());
        // Every row is copied, edited or not; an untouched row writes back the text it was filled
        // with.
        for (int r = 1; r <= headingRows; ++r)
            m_state.opt.heading[r] = FromQ(m_grid->text(r, 1));
        options.printSize = SelectedChoice<PrintSize>(m_size);
        options.comments = m_comments->isChecked();
        options.classAverage = m_average->isChecked();
        options.absences = m_absences->isChecked();
        options.signature = m_signature->isChecked();
    };
    // The headings reach the settings only on OK.
    const PreviewChoices keep(*this, store, options, print, m_state.opt.heading);
    if (exec() != QDialog::Accepted)
        return false;
    // Runs after exec has returned, when the controls still hold their values because the dialog
    // is only hidden, not destroyed.
    store();
    return true;
}

} // namespace vx
