/*
 * Collects the name, description, number of terms and mark categories of a new class and refuses
 * OK until they pass the checks. run() copies the caller's NewClassInfo into the controls and
 * keeps a pointer to it while the dialog is open. tryAccept() reads the controls back through that
 * pointer, packs the categories with Compact() and passes them to CheckNewClass(). The working
 * copy is written before it is checked, so it can hold refused input. Grid row 1 holds the titles,
 * so category k is in grid row k + 1.
 */
#include "dialogs/vxcreate.h"

#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/markformat.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace vx
{

namespace
{

constexpr int catRows = MaxCats;

std::string upper(const std::string &s)
{
    // Raises a to z byte by byte; accented letters keep their case.
    std::string u = s;
    for (char &c : u)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return u;
}

// A weight cell as a number; empty or unreadable counts 0.
double weightOf(const QString &t)
{
    bool ok = false;
    // The C locale makes the decimal separator a point whatever the system's language.
    const double v = QLocale::c().toDouble(t.trimmed(), &ok);
    return ok ? v : 0.0;
}

} // namespace

// Empties the typed rows and the packed categories alike. NoValue means no weight was given, which
// differs from a weight of 0.
void NewClassInfo::Reset(int16_t terms)
{
    classname.clear();
    classdesc.clear();
    numofterms = terms;
    for (int k = 1; k <= MaxCats; ++k) {
        rawname[k].clear();
        rawweight[k] = NoValue;
        catname[k].clear();
        catweight[k] = NoValue;
    }
    numofcats = 0;
}

// Packs the named rows to the front and blanks the rest, so a second call leaves nothing stale
// from the first. Rows "Tests" 40, an empty one and "Exams" 60 become TESTS 40 and EXAMS 60, with
// numofcats 2 and a return of 100. The raw rows are not changed, so the grid can be shown again as
// it was typed.
double NewClassInfo::Compact()
{
    double total = 0.0;
    int n = 0;
    for (int k = 1; k <= MaxCats; ++k) {
        if (rawname[k].empty() || rawweight[k] == NoValue)
            continue;
        ++n;
        catname[n] = upper(rawname[k]);
        catweight[n] = rawweight[k];
        total += rawweight[k];
    }
    for (int k = n + 1; k <= MaxCats; ++k) {
        catname[k].clear();
        catweight[k] = NoValue;
    }
    numofcats = static_cast<int16_t>(n);
    return total;
}

NewClassProblem CheckNewClass(const NewClassInfo &info, double total, const std::string &fmt,
                              std::string &message)
{
    if (info.classname.empty()) {
        message = "There must be a class name.";
        return NewClassProblem::NoName;
    }
    if (info.numofcats == 0) {
        message = "There must be at least one mark category.";
        return NewClassProblem::NoCategory;
    }
    // Categories count from 1, so 0 stands for no clash. The loops do not stop at a clash, so the
    // message names the last pair found. Case is ignored, and a one-letter name clashes only with
    // the same single letter: "A" and "AB" may stand together.
    int clashI = 0, clashJ = 0;
    for (int i = 1; i <= info.numofcats; ++i)
        for (int j = i + 1; j <= info.numofcats; ++j)
            if (upper(info.catname[i].str().substr(0, 2)) == upper(info.catname[j].str().substr(0, 2))) {
                clashI = i;
                clashJ = j;
            }
    if (clashI != 0) {
        message = "The first two letters of the mark categories must be different (" +
                  info.catname[clashI].str() + " , " + info.catname[clashJ].str() + ").";
        return NewClassProblem::SameLetters;
    }
    // Weights are doubles, so their sum is not compared exactly. 33.3, 33.3 and 33.4 pass whatever
    // the rounding in the last digits, while three times 33.3 is about 99.9 and is refused.
    if (std::fabs(total - 100.0) >= 0.00001) {
        message = "The mark category weights do not total " + FormatMark(100.0, fmt) + "%.";
        return NewClassProblem::Total;
    }
    message.clear();
    return NewClassProblem::None;
}

TFvxcreate::TFvxcreate(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxcreate");
    setWindowTitle("Create New Class");
    setModal(true);

    m_header = std::make_unique<ClassHeaderEdits>(*this);
    for (QLineEdit *e : {m_header->name, m_header->desc, m_header->terms})
        enterMovesOn(e);

    m_grid = new GridControl(this);
    m_grid->setObjectName("ss");
    connect(m_grid, &GridControl::changed, this, [this] { showTotal(); });

    m_total = new QLabel("Total = ", this);
    m_total->setObjectName("Lbtotal");

    auto *notes = new QFrame(this);
    notes->setObjectName("Panel1");
    notes->setFrameShape(QFrame::StyledPanel);
    auto *nl = new QVBoxLayout(notes);
    for (const char *t : {"There must be at least one mark category.",
                          "The first or second letter of each mark category name must be different.",
                          "The mark category weights must total 100%."}) {
        auto *l = new QLabel(t, notes);
        l->setWordWrap(true);
        nl->addWidget(l);
    }

    setHelpTopic(helpContext);
    const ButtonRow bb(*this, {{"BbOk", "Ok"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}});
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"];
    connect(ok, &QPushButton::clicked, this, &TFvxcreate::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &TFvxcreate::reject);

    QGridLayout *fields = classHeaderFields(*this, m_header->name, m_header->desc, m_header->terms);

    auto *middle = new QHBoxLayout;
    auto *gridColumn = new QVBoxLayout;
    gridColumn->addWidget(m_grid, 1);
    gridColumn->addWidget(m_total);
    middle->addLayout(gridColumn, 1);
    middle->addWidget(notes, 1);

    QHBoxLayout *buttons = bb.row();
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(fields);
    lay->addLayout(middle, 1);
    lay->addLayout(buttons);
    setTabOrder(m_header->name, m_header->desc);
    setTabOrder(m_header->desc, m_header->terms);
    setTabOrder(m_header->terms, m_grid);
    resize(560, 420);
    setUpGridDialogKeys(*this, *m_grid);
}

// Defined here, where ClassHeaderEdits is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TFvxcreate::~TFvxcreate() = default;

bool TFvxcreate::run(NewClassInfo &info)
{
    // Set for the length of this call only; tryAccept() and reject() take a null pointer to mean
    // that there is no working copy to write to.
    m_info = &info;
    m_header->name->setText(ToQ(info.classname));
    m_header->desc->setText(ToQ(info.classdesc));
    m_header->termsField->setValue(info.numofterms);
    m_total->setText("Total = ");

    GridControl &g = *m_grid;
    g.setEditMode(GridControl::EditMode::ReadOnly);
    g.clearAll();
    {
        // Released at the end of this scope, before editing is turned on and the dialog opens.
        GridControl::UpdateBlocker block(g);
        // One row more than there are categories, for the titles. The row headers number the
        // categories, so grid row 2 is headed 1.
        g.setMaxRows(catRows + 1);
        g.setMaxCols(2);
        g.setGridFont(QStringLiteral("Arial"), 9, true);
        g.setRowHeadersVisible(true);
        g.setRowHeaderText(1, QString());
        for (int r = 2; r <= catRows + 1; ++r)
            g.setRowHeaderText(r, QString::number(r - 1));
        g.setStaticText(CellRange::block(1, 1, 1, 2));
        g.setLocked(CellRange::block(1, 1, 1, 2), true);
        g.setFrozenRows(1);
        g.setVisibleRows(catRows + 1);
        g.setColumnWidth(1, 14);
        g.setColumnWidth(2, 10);
        g.setEditText(CellRange::block(2, 1, catRows + 1, 1), 10);
        g.setNumber(CellRange::block(2, 2, catRows + 1, 2), m_state.work.showdec ? 1 : 0, 0, 100);
        g.setAlignment(CellRange::block(2, 2, catRows + 1, 2), GridControl::Align::Right);
        g.setText(1, 1, "Mark Category");
        g.setText(1, 2, "Weight(%)");
        for (int k = 1; k <= MaxCats; ++k) {
            g.setText(k + 1, 1, ToQ(info.rawname[k]));
            // readGrid() stores 0 for an empty weight cell, so without the test on the name unused
            // rows would come back showing 0.
            if (info.rawweight[k] != NoValue && !info.rawname[k].empty())
                g.setValue(k + 1, 2, info.rawweight[k]);
        }
    }
    g.setEditMode(GridControl::EditMode::Permanent);
    const int result = exec();
    // info belongs to the caller and may not outlive this call, so the pointer is dropped.
    m_info = nullptr;
    return result == QDialog::Accepted;
}

void TFvxcreate::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_grid->setActiveCell(2, 1);
    // Comes after the grid's active cell is set, so typing starts in the name.
    m_header->name->setFocus();
}

void TFvxcreate::showTotal()
{
    double total = 0.0;
    // Counts the rows that have a name, as Compact() does, so the figure shown agrees with the
    // total that OK checks.
    for (int r = 2; r <= catRows + 1; ++r)
        if (!m_grid->text(r, 1).isEmpty())
            total += weightOf(m_grid->text(r, 2));
    m_total->setText("Total = " + ToQ(FormatMark(total, m_state.work.MarkFormat)) + "%");
}

void TFvxcreate::readFields()
{
    // A cell still being edited must be in the grid before readGrid() or reject() looks at its
    // text.
    m_grid->commitEdit();
    m_header->termsField->leave();
    NewClassInfo &w = *m_info;
    w.classname = upper(FromQ(m_header->name->text()));
    w.classdesc = FromQ(m_header->desc->text());
    // A number outside 1 to MaxTerms is not stored, and numofterms keeps the value it had.
    if (const int t = m_header->termsField->typed(); t > 0 && t <= MaxTerms)
        w.numofterms = static_cast<int16_t>(t);
}

// Stores the rows as they stand, gaps included. weightOf() turns an empty cell into 0 and not
// NoValue, so a named row without a weight still becomes a category, of weight 0, when Compact()
// runs.
void TFvxcreate::readGrid()
{
    NewClassInfo &w = *m_info;
    for (int k = 1; k <= MaxCats; ++k) {
        w.rawname[k] = FromQ(m_grid->text(k + 1, 1));
        w.rawweight[k] = weightOf(m_grid->text(k + 1, 2));
    }
}

void TFvxcreate::tryAccept()
{
    if (!m_info)
        return;
    // The order matters: Compact() works on the rows readGrid() has stored, and CheckNewClass() on
    // the categories Compact() has packed.
    readFields();
    readGrid();
    const double total = m_info->Compact();
    std::string message;
    const NewClassProblem p = CheckNewClass(*m_info, total, m_state.work.MarkFormat, message);
    if (p == NewClassProblem::None) {
        accept();
        return;
    }
    m_messages.ShowMessage(MessageKind::Warning, message);
    // A missing name is the one problem outside the grid; the others are put right in the category
    // rows.
    if (p == NewClassProblem::NoName)
        m_header->name->setFocus();
    else
        m_grid->setFocus();
}

// Overrides the dialog's virtual function, which Qt also calls for Esc, so that way out asks first
// as the Cancel button does. Without a working copy it just closes. A changed number of terms
// alone does not bring up the question.
void TFvxcreate::reject()
{
    if (!m_info) {
        QDialog::reject();
        return;
    }
    readFields();
    // Categories typed but not yet checked are work too, so they are asked about.
    bool typed = false;
    for (int r = 2; r <= catRows + 1 && !typed; ++r)
        typed = !m_grid->text(r, 1).isEmpty() || !m_grid->text(r, 2).isEmpty();
    // numofcats may be above 0 from an earlier OK that was refused, even if the rows have been
    // emptied since.
    const NewClassInfo &w = *m_info;
    if ((!w.classname.empty() || !w.classdesc.empty() || w.numofcats > 0 || typed) &&
        !m_messages.Confirm("Cancel Class Creation ?", DefaultButton::No))
        return;
    QDialog::reject();
}

} // namespace vx
