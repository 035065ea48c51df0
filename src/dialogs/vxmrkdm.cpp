/*
 * Deletes marks from the class record while a modal grid shows them, with a way back on Cancel.
 * deleteMarks takes a Backup, fills the grid through prepare and runs the dialog; deleteMark then
 * changes grid and record together. OK keeps the record as it stands, while reject restores it
 * from the Backup after a question. m_marksDeleted ties these together: deleteMark sets it, reject
 * asks only when it is set, and it is the result of deleteMarks.
 */
#include "dialogs/vxmrkdm.h"

#include "core/markedit.h"
#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "dialogs/markcells.h"
#include "dialogs/vxmrkcsm.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <array>

namespace vx
{

// What deleting marks changes, as it was when the dialog opened. The current
// term marks are kept too: deleting the last mark blanks them, and putting
// termmarksok back must not leave them blank.
struct TFvxmrkdm::Backup {
    explicit Backup(const classrec &c)
        : names(c.markname), dates(c.markdate), descs(c.markdesc), totals(c.marktotal), cats(c.markcat),
          numofmarks(c.numofmarks), marks(c), saved(c.saved), termmarksok(c.termmarksok)
    {
        // Students count from 1 and the array from 0, hence i - 1. All MaxStudents entries are
        // copied, so the backup does not depend on the number of students.
        for (int i = 1; i <= MaxStudents; ++i)
            termmarks[size_t(i - 1)] = TermMark(c, i);
    }

    // The range test keeps the index into termmarks valid when no proper term is current; NoValue
    // is kept instead. restore makes the same test and then leaves the term marks alone.
    static double TermMark(const classrec &c, int i)
    {
        return c.currentterm >= 1 && c.currentterm <= MaxTerms ? c.students[i].termmarks[c.currentterm]
                                                               : NoValue;
    }

    void restore(classrec &c) const
    {
        c.markname = names;
        c.markdate = dates;
        c.markdesc = descs;
        c.marktotal = totals;
        c.markcat = cats;
        c.numofmarks = numofmarks;
        marks.restore(c);
        if (c.currentterm >= 1 && c.currentterm <= MaxTerms)
            for (int i = 1; i <= MaxStudents; ++i)
                c.students[i].termmarks[c.currentterm] = termmarks[size_t(i - 1)];
        // The flags return to their old values, not simply to true: a class with unsaved changes
        // from before the dialog stays unsaved after Cancel.
        c.saved = saved;
        c.termmarksok = termmarksok;
    }

    decltype(classrec::markname) names;
    decltype(classrec::markdate) dates;
    decltype(classrec::markdesc) descs;
    decltype(classrec::marktotal) totals;
    decltype(classrec::markcat) cats;
    int16_t numofmarks;
    tmark marks;
    bool saved;
    bool termmarksok;
    std::array<double, MaxStudents> termmarks{};
};

TFvxmrkdm::TFvxmrkdm(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxmrkdm");
    setWindowTitle("Delete Mark");
    setHelpTopic(helpContext);
    setModal(true);
    sizeLargeGridDialog(*this);

    m_grid = new GridControl(this);
    m_grid->setObjectName("GridMarks");
    // The grid has room for MaxMarks from the start, so prepare only has to fill or blank rows.
    m_grid->setMaxRows(MaxMarks + headingRows);
    m_grid->setMaxCols(gridCols);
    m_grid->setFrozenRows(headingRows);
    m_grid->setVisibleRows(20);
    m_grid->setGridFont(QStringLiteral("Arial"), 9, true);
    m_grid->setSelection(GridControl::Selection::Rows);
    m_grid->setColumnHeadersVisible(false);
    m_grid->setRowHeadersVisible(true);
    m_grid->setEditMode(GridControl::EditMode::ReadOnly);
    // Delete and F6 reach the dialog from inside the grid too.
    m_grid->setOwnerKeys({Qt::Key_Delete, Qt::Key_F6});

    const ButtonRow bb(
        *this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnDeleteMark", "Delete Mark"}, {"BbHelp", "Help"}});
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxmrkdm::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &TFvxmrkdm::reject);
    connect(bb["BnDeleteMark"], &QPushButton::clicked, this, &TFvxmrkdm::deleteMark);
    connect(m_grid, &GridControl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete || key == Qt::Key_F6)
            deleteMark();
    });
    // The grid reports these keys through keyPressed; the shortcuts serve the rest of the dialog,
    // such as when a button has the focus.
    for (Qt::Key k : {Qt::Key_Delete, Qt::Key_F6}) {
        auto *s = new QShortcut(QKeySequence(k), this);
        connect(s, &QShortcut::activated, this, &TFvxmrkdm::deleteMark);
    }
    // One row at a time is highlighted: the active one.
    connect(m_grid, &GridControl::leaveCell, this, [this](int, int, int row, int) { highlightRow(row); });

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_grid, 1);
    top->addLayout(bb.row());
    setUpGridDialogKeys(*this, *m_grid);
}

// Defined here, where Backup is a complete type: the unique_ptr member could not delete it from
// the header, which only declares it.
TFvxmrkdm::~TFvxmrkdm() = default;

bool TFvxmrkdm::deleteMarks()
{
    // Must come before exec, because deleteMark works on the live record and nothing else keeps
    // the old marks.
    m_backup = std::make_unique<Backup>(m_state.cls);
    m_marksDeleted = false;
    prepare();
    m_grid->focusEditor();
    exec();
    m_backup.reset();
    // reject clears the flag when it puts the marks back, so true means that the deletions are
    // still in the record.
    return m_marksDeleted;
}

void TFvxmrkdm::prepare()
{
    const classrec &c = m_state.cls;
    const Options &o = m_state.opt;
    const std::string &fmt = m_state.work.MarkFormat;
    const bool showdec = m_state.work.showdec;
    const int rows = MaxMarks + headingRows;
    GridControl &g = *m_grid;
    GridControl::UpdateBlocker block(g);
    g.clearAll();
    g.setBackgroundColour(ToQColor(o.backgroundcolor));
    g.setStaticText(CellRange::block(1, 1, rows, gridCols));
    g.setColumnWidth(1, 6);
    g.setColumnWidth(2, showdec ? 5 : 6);
    g.setColumnWidth(3, 22);
    g.setColumnWidth(4, 8);
    g.setColumnWidth(5, 30);
    g.setRowText(1, 1, "NAME\tTOTAL\tCATEGORY\tDATE\tDESCRIPTION");
    g.setAlignment(CellRange::cell(1, 2), GridControl::Align::Right);
    g.setRowHeaderText(1, QString());
    g.setRowHeaderText(2, QString());
    // Mark m stands in row m + headingRows, so mark 1 is in row 3. Rows after the last mark get an
    // empty header.
    for (int r = headingRows + 1; r <= rows; ++r)
        g.setRowHeaderText(r, r - headingRows <= c.numofmarks ? QString::number(r - headingRows) : QString());
    // Without marks the block would run from row 3 back to row 2, so it is skipped.
    if (c.numofmarks > 0)
        g.setNumber(CellRange::block(headingRows + 1, 2, c.numofmarks + headingRows, 2), showdec ? 1 : 0, 0,
                    999.0);
    g.setAlignment(CellRange::block(headingRows + 1, 2, rows, 2), GridControl::Align::Right);
    for (int m = 1; m <= c.numofmarks; ++m) {
        const int cat = c.markcat[m];
        // A category number outside 1..MaxCats gives an empty cell and is not used as an index
        // into catname or catweight.
        const QString catText = cat >= 1 && cat <= MaxCats ? ToQ(c.catname[cat]) + " (" +
                                                                 ToQ(FormatMark(c.catweight[cat], fmt)) + "%)"
                                                           : QString();
        g.setRowText(m + headingRows, 1,
                     ToQ(c.markname[m]) + u'\t' + MarkCellText(c.marktotal[m], fmt) + u'\t' + catText +
                         u'\t' + ToQ(c.markdate[m]) + u'\t' + ToQ(c.markdesc[m]));
    }
    g.setTextColour(CellRange::block(1, 1, rows, gridCols), ToQColor(o.color_studinfo));
    g.setLocked(CellRange::block(1, 1, rows, gridCols), true);
    g.setActiveCell(headingRows + 1, 1);
    highlightRow(headingRows + 1);
}

void TFvxmrkdm::highlightRow(int row)
{
    m_grid->clearRowSelection();
    m_grid->setRowSelected(row, true);
}

void TFvxmrkdm::deleteMark()
{
    classrec &c = m_state.cls;
    // Heading rows 1 and 2 give -1 and 0, and rows below the last mark give more than numofmarks;
    // on both, Delete does nothing and asks nothing.
    const int m = m_grid->activeRow() - headingRows;
    if (m < 1 || m > c.numofmarks)
        return;
    const std::string name = c.markname[m].str();
    const std::string text = "Mark " + name + " is out of " +
                             FormatMark(c.marktotal[m], m_state.work.MarkFormat) + "." + "\r" +
                             "Delete mark " + name + " ?";
    if (!m_messages.Confirm(text, DefaultButton::No))
        return;
    const int row = m_grid->activeRow();
    m_grid->deleteRow(row);
    // numofmarks is still the old count, since DeleteMark runs further down, so the test is < and
    // not <=. With 5 marks, rows 3 to 6 are numbered 1 to 4 and row 7 loses its number.
    for (int r = headingRows + 1; r <= MaxMarks + headingRows; ++r)
        m_grid->setRowHeaderText(r, r - headingRows < c.numofmarks ? QString::number(r - headingRows)
                                                                   : QString());
    DeleteMark(c, m);
    m_marksDeleted = true;
    // Each deletion marks the term marks as out of date, but they are blanked only when no mark is
    // left.
    c.termmarksok = false;
    c.saved = false;
    if (c.numofmarks == 0)
        BlankCurrentTermMarks(c);
    // The active row stays where it was unless it now lies below the last mark: deleting mark 5 of
    // 5 in row 7 moves it to row 6. The max with 1 keeps it on row 3, not on a heading, when the
    // last mark has gone.
    const int active = std::min(row, std::max<int>(c.numofmarks, 1) + headingRows);
    m_grid->setActiveCell(active, 1);
    highlightRow(active);
}

// There is nothing to copy on OK, as the record already lacks the deleted marks.
void TFvxmrkdm::tryAccept()
{
    if (m_marksDeleted)
        m_state.cls.saved = false;
    accept();
}

// Overrides the QDialog slot, so other ways of closing that call reject get the same question as
// the Cancel button. With nothing deleted the dialog closes without asking.
void TFvxmrkdm::reject()
{
    if (m_marksDeleted) {
        if (!ConfirmDiscardChanges(m_messages)) {
            m_grid->focusEditor();
            return;
        }
        if (m_backup)
            m_backup->restore(m_state.cls);
        // Cleared after the restore so that deleteMarks returns false and the caller sees no
        // change.
        m_marksDeleted = false;
    }
    QDialog::reject();
}

} // namespace vx
