/*
 * Edits the program's options on four tabs, working directly on the shared application state.
 * ShowOptions first copies the options and the related class and session values, then fills the
 * controls and runs the dialog. Colours and mark groups change the state as they are edited, while
 * the other controls are mostly read in one go by collect, which also raises the change flags. OK
 * checks the directories and closes, after which ShowOptions redisplays, recalculates and saves as
 * the flags require. Cancel collects too, so that it can ask about changes, and then puts the copy
 * back.
 */
#include "dialogs/vxoption.h"

#include "core/calculate.h"
#include "core/messages.h"
#include "dialogs/editsupport.h"
#include "dialogs/vxbrwse.h"
#include "platform/gridcontrol.h"
#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/colours.h"
#include "settings/directories.h"
#include "settings/markformat.h"
#include "settings/optionsfile.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <limits>

namespace vx
{

namespace
{

// These follow the order in which the constructor adds the pages, and they also match the order of
// its help topics. A page moved in one place has to move in all of them.
constexpr int tabClass = 0, tabColours = 1, tabGroups = 2, tabSystem = 3;
// Two heading rows stand above the groups, so group k is on grid row k + 2: group 1 on row 3,
// group 5 on row 7.
constexpr int groupRows = MaxGroups + 2, groupCols = 5;
// Columns 2 and 4 between these hold the fixed texts "to" and "=".
constexpr int colStart = 1, colStop = 3, colLetter = 5;
// Marks a range field that goes back to its last good value when left empty. NaN never equals
// anything, itself included, so it has to be tested with isnan.
constexpr double remembered = std::numeric_limits<double>::quiet_NaN();

QLineEdit *edit(QWidget *parent, const char *name, int maxLength, const KeyFilter &keys)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    (new KeyFilterValidator(keys, e))->attach(e);
    enterMovesOn(e);
    return e;
}

QCheckBox *check(QWidget *parent, const char *name, const char *text)
{
    auto *c = new QCheckBox(QString::fromLatin1(text), parent);
    c->setObjectName(name);
    enterMovesOn(c);
    return c;
}

QComboBox *combo(QWidget *parent, const char *name, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    enterMovesOn(c);
    return c;
}

// A setting that names none of the list's texts shows no choice; reading
// then gives the setting back unchanged.
void showChoice(QComboBox *c, const std::string &value)
{
    // findText gives -1 for an unknown text, and index -1 clears the choice. The match is exact
    // and minds case, so "term" does not find "Term".
    c->setCurrentIndex(c->findText(ToQ(value)));
}

// The second argument is the setting as it was before editing. With nothing chosen it comes back
// as it is, so a stored text outside the list survives an OK.
std::string readChoice(const QComboBox *c, const std::string &value)
{
    return c->currentIndex() < 0 ? value : FromQ(c->currentText());
}

QGroupBox *group(QWidget *parent, const char *title)
{
    auto *g = new QGroupBox(QString::fromLatin1(title), parent);
    return g;
}

QLabel *label(QWidget *parent, const char *text, QWidget *buddy)
{
    auto *l = new QLabel(QString::fromLatin1(text), parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

TFvxoption::TFvxoption(AppState &state, Messages &messages, KeyboardLocks &locks, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages), m_locks(locks)
{
    setObjectName("Fvxoption");
    setWindowTitle("Options");
    setModal(true);
    sizeLargeGridDialog(*this);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName("Notebook");
    const char *captions[] = {"&Class", "C&olours", "&Mark Groups", "&System"};
    const char *names[] = {"TabClass", "TabColours", "TabMarkGroups", "TabSystem"};
    for (int i = 0; i < 4; ++i) {
        auto *page = new QWidget(m_tabs);
        page->setObjectName(names[i]);
        m_tabs->addTab(page, QString::fromLatin1(captions[i]));
    }
    // Each page must exist before its builder runs. The builders only create and connect controls;
    // the values come from fillControls each time the dialog is shown.
    buildClassTab(m_tabs->widget(tabClass));
    buildColoursTab(m_tabs->widget(tabColours));
    buildMarkGroupsTab(m_tabs->widget(tabGroups));
    buildSystemTab(m_tabs->widget(tabSystem));

    m_browser = new TFvxbrwse(this);
    // Help asked for in the directory browser is passed on as this dialog's own request, so
    // whoever listens here answers both.
    connect(m_browser, &VxDialog::helpRequested, this, &VxDialog::helpRequested);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}});
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxoption::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &TFvxoption::reject);

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_tabs, 1);
    top->addLayout(bb.row());
    // Comes after the tabs are built because it needs the mark group grid to exist.
    setUpGridDialogKeys(*this, *m_groups);

    // Help, and the first control to type in, follow the tab shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        static constexpr int topics[] = {helpClass, helpColours, helpMarkGroups, helpSystem};
        setHelpTopic(topics[index]);
        QWidget *page = m_tabs->widget(index);
        // While the dialog is hidden only the help topic follows the tab; ShowOptions sets the
        // first focus itself.
        if (!page || !isVisible())
            return;
        // Walks the tab order from the page and stops at the first widget outside it. The chain is
        // a ring, so without that test the search could run on into other pages. Disabled and
        // hidden controls are passed over.
        for (QWidget *w = page->nextInFocusChain(); w && page->isAncestorOf(w); w = w->nextInFocusChain())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(page)) {
                w->setFocus(Qt::TabFocusReason);
                break;
            }
    });
}

TFvxoption::~TFvxoption() = default;

void TFvxoption::buildClassTab(QWidget *tab)
{
    auto *toggles = group(tab, "Toggles");
    m_catprint = check(toggles, "Cbcatprintdef", "Print mark categories");
    m_markdescprint = check(toggles, "Cbmarkdescprintdef", "Print mark descriptions");
    m_uselongnames = check(toggles, "Cbuselongnames", "Use long student names");
    auto *tl = new QVBoxLayout(toggles);
    for (QWidget *w : {m_catprint, m_markdescprint, m_uselongnames})
        tl->addWidget(w);

    auto *rw = group(tab, "Recommended/Write");
    m_rwterm = edit(rw, "Edrwterm", 2, DigitKeys);
    m_rwmark = edit(rw, "Edrwmark", 5, DigitKeys);
    auto *rl = new QFormLayout(rw);
    rl->addRow(label(rw, "Term (1-10)", m_rwterm), m_rwterm);
    rl->addRow(label(rw, "Mark (0-100%)", m_rwmark), m_rwmark);

    auto *stats = group(tab, "Statistics");
    m_threshold = edit(stats, "Edthreshold", 5, DigitKeys);
    m_statsprint = combo(stats, "Costatsprintdef", {"Term", "Final", "None"});
    auto *sl = new QFormLayout(stats);
    sl->addRow(label(stats, "Minimum mark for statistics (0-100%)", m_threshold), m_threshold);
    sl->addRow(label(stats, "Display and Print statistics (Term/Final/None)", m_statsprint), m_statsprint);

    auto *printing = group(tab, "Printing");
    m_hflen = combo(printing, "Cohflen", {"3", "6"});
    m_extradef = edit(printing, "Edextradef", 2, DigitKeys);
    m_teachername = edit(printing, "Edteachername", 20, TextKeys);
    m_numofterms = edit(printing, "Ednumoftermsdef", 2, DigitKeys);
    auto *pl = new QFormLayout(printing);
    pl->addRow(label(printing, "Maximum number of spaces for home form", m_hflen), m_hflen);
    pl->addRow(label(printing, "Number of extras in attendance and mark sheets (0-60)", m_extradef),
               m_extradef);
    pl->addRow(label(printing, "Teacher's Name", m_teachername), m_teachername);
    pl->addRow(label(printing, "Number of terms when creating a class (1-10)", m_numofterms), m_numofterms);

    auto *grid = new QGridLayout(tab);
    grid->addWidget(toggles, 0, 0);
    grid->addWidget(rw, 0, 1);
    grid->addWidget(stats, 1, 0, 1, 2);
    grid->addWidget(printing, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);

    // Each entry gives the field, its lowest and highest value, whether it is a mark with
    // decimals, and what an empty field stands for. fillControls and collect reach these entries
    // by position, 0 for the term up to 4 for the mark, so the order here must stay in step with
    // both.
    m_ranges = {
        {m_rwterm, 1, MaxTerms, false, remembered},
        {m_numofterms, 1, MaxTerms, false, 4},
        {m_extradef, 0, 60, false, remembered},
        {m_threshold, 0, 100, true, 0},
        {m_rwmark, 0, 100, true, 0},
    };
    // The filter sees focus enter and leave each field, which is when its value is remembered or
    // corrected.
    for (RangeEdit &r : m_ranges)
        r.edit->installEventFilter(this);
    // textEdited comes only from typing, not from setText, so filling the controls does not mark
    // them as changed. Code that sets a field on the user's behalf has to call showFieldChanged
    // itself, as browse does.
    for (QLineEdit *e : {m_rwterm, m_rwmark, m_threshold, m_extradef, m_teachername, m_numofterms})
        connect(e, &QLineEdit::textEdited, this, [this, e] { showFieldChanged(e, true, m_state); });
}

void TFvxoption::buildColoursTab(QWidget *tab)
{
    m_colourItems = new QListWidget(tab);
    m_colourItems->setObjectName("LstColorItems");
    m_colourItems->setMaximumWidth(200);
    for (const ScreenColourItem &item : ScreenColourItems)
        m_colourItems->addItem(QString::fromLatin1(item.caption));
    // The list is filled before this connection is made; the handler needs the palette, which is
    // created just below.
    connect(m_colourItems, &QListWidget::currentRowChanged, this, &TFvxoption::selectColourItem);

    auto *palette = new QWidget(tab);
    palette->setObjectName("ColorGrid");
    auto *pl = new QGridLayout(palette);
    pl->setSpacing(2);
    m_palette = new QButtonGroup(this);
    // Exclusive, so checking one colour unchecks the one before.
    m_palette->setExclusive(true);
    for (int i = 0; i < int(PaletteColours.size()); ++i) {
        auto *b = new QToolButton(palette);
        b->setObjectName(QStringLiteral("Colour%1").arg(i + 1));
        b->setCheckable(true);
        b->setFixedSize(28, 28);
        const QColor c = ToQColor(PaletteColours[i]);
        b->setToolTip(ToQ(ColourName(PaletteColours[i])));
        // The frame of the checked button has to stand out from its own colour: black on a light
        // one such as white, with lightness 255, and white on a dark one.
        b->setStyleSheet(QStringLiteral("QToolButton { background: %1; border: 1px solid gray; }"
                                        "QToolButton:checked { border: 3px solid %2; }")
                             .arg(c.name(), c.lightness() > 128 ? "black" : "white"));
        // The button's id is its index in PaletteColours, which paletteClicked uses to look the
        // colour up. Eight go to a row, so id 8 starts the second row.
        m_palette->addButton(b, i);
        pl->addWidget(b, i / 8, i % 8);
    }
    connect(m_palette, &QButtonGroup::idClicked, this, &TFvxoption::paletteClicked);

    m_scheme = new QComboBox(tab);
    m_scheme->setObjectName("CoColorscheme");
    for (const char *n : ColourSchemeNames)
        m_scheme->addItem(QString::fromLatin1(n));
    // activated comes only from a choice by the user. paletteClicked can therefore move the list
    // to its first entry without schemeChosen running and replacing the colour just picked.
    connect(m_scheme, &QComboBox::activated, this, &TFvxoption::schemeChosen);

    m_preview = new GridControl(tab);
    m_preview->setObjectName("ss");
    m_preview->setMaxRows(10);
    m_preview->setMaxCols(13);
    m_preview->setGridFont(QStringLiteral("Arial"), 8, false);
    m_preview->setRowHeadersVisible(false);
    m_preview->setColumnHeadersVisible(false);
    m_preview->setEditMode(GridControl::EditMode::ReadOnly);
    m_preview->setColumnWidth(1, 20);
    m_preview->setColumnWidth(2, 8);
    m_preview->setColumnWidths(3, 13, 4);
    m_preview->setVisibleRows(10);
    m_preview->setVisibleCols(13);
    m_preview->setScrollBars(false, false);
    m_preview->setStaticText(CellRange::block(1, 1, 10, 13));
    // The preview is only for looking at, so neither a click nor the Tab key can put the focus in
    // it.
    m_preview->setFocusPolicy(Qt::NoFocus);

    // The preview runs the width of the tab, under the choices.
    auto *right = new QVBoxLayout;
    right->addWidget(palette);
    right->addWidget(m_scheme);
    right->addStretch();
    auto *choices = new QHBoxLayout;
    choices->addWidget(m_colourItems);
    choices->addLayout(right, 1);
    auto *lay = new QVBoxLayout(tab);
    lay->addLayout(choices);
    lay->addWidget(m_preview, 1);
}

void TFvxoption::buildMarkGroupsTab(QWidget *tab)
{
    m_groups = new GridControl(tab);
    m_groups->setObjectName("ssmg");
    GridControl &g = *m_groups;
    g.setMaxRows(groupRows);
    g.setMaxCols(groupCols);
    g.setGridFont(QStringLiteral("Arial"), 9, true);
    g.setRowHeadersVisible(true);
    g.setColumnHeadersVisible(false);
    g.setSelection(GridControl::Selection::ActiveCell);
    g.setEnterAction(GridControl::EnterAction::MoveDown);
    // Delete is handed to the keyPressed handler below, so it clears the whole entry just as the
    // button does.
    g.setOwnerKeys({Qt::Key_Delete});
    g.setFrozenRows(2);
    g.setVisibleRows(groupRows);
    // The row header shows the group number, which is two less than the grid row.
    for (int r = 3; r <= groupRows; ++r)
        g.setRowHeaderText(r, QString::number(r - 2));
    g.setColumnWidth(colStart, 6);
    g.setColumnWidth(2, 4);
    g.setColumnWidth(colStop, 6);
    g.setColumnWidth(4, 3);
    g.setColumnWidth(colLetter, 8);
    g.setStaticText(CellRange::block(1, 1, groupRows, groupCols));
    g.setWholeNumber(CellRange::block(3, colStart, groupRows, colStart), -1, 999);
    g.setWholeNumber(CellRange::block(3, colStop, groupRows, colStop), -1, 999);
    g.setEditText(CellRange::block(3, colLetter, groupRows, colLetter), 3);
    // Only the two bounds and the letter may be edited; the heading rows and the "to" and "="
    // columns are locked.
    g.setLocked(CellRange::block(1, 1, 2, groupCols), true);
    g.setLocked(CellRange::block(3, 2, groupRows, 2), true);
    g.setLocked(CellRange::block(3, 4, groupRows, 4), true);
    g.setText(1, colStart, "%");
    g.setText(1, colStop, "%");
    g.setText(1, colLetter, "LETTER");
    for (int r = 3; r <= groupRows; ++r) {
        g.setText(r, 2, "to");
        g.setText(r, 4, "=");
    }
    g.setAlignment(CellRange::block(1, 1, groupRows, 4), GridControl::Align::Centre);
    g.setEditMode(GridControl::EditMode::Permanent);
    connect(m_groups, &GridControl::changed, this, &TFvxoption::groupCellChanged);
    connect(m_groups, &GridControl::keyPressed, this, [this](int key) {
        if (key == Qt::Key_Delete)
            clearEntry();
    });

    auto *clear = new QPushButton("Clear Entry", tab);
    clear->setObjectName("BnClearEntry");
    connect(clear, &QPushButton::clicked, this, &TFvxoption::clearEntry);

    auto *lay = new QHBoxLayout(tab);
    lay->addWidget(m_groups, 1);
    auto *side = new QVBoxLayout;
    side->addWidget(clear);
    side->addStretch();
    lay->addLayout(side);
}

void TFvxoption::buildSystemTab(QWidget *tab)
{
    auto *toggles = group(tab, "Toggles");
    m_backup = check(toggles, "Cbclassbackupdef", "Create backup class files");
    m_systemdate = check(toggles, "Cbusesystemdate", "Use system date for printouts");
    m_pwoption = check(toggles, "Cbpwoptionondef", "Show password prompt");
    m_numlock = check(toggles, "CbNumlock_on", "Num Lock on");
    m_capslock = check(toggles, "Cbcapslock_on", "Caps Lock on");
    auto *tl = new QVBoxLayout(toggles);
    for (QWidget *w : {m_backup, m_systemdate, m_pwoption, m_numlock, m_capslock})
        tl->addWidget(w);

    auto *ext = group(tab, "File Extensions");
    m_recext = edit(ext, "Eddefrecext", 3, AlphanumKeys);
    m_txtext = edit(ext, "Eddeftxtext", 3, AlphanumKeys);
    auto *el = new QFormLayout(ext);
    el->addRow(label(ext, "the record part of a class", m_recext), m_recext);
    el->addRow(label(ext, "the text part of a class", m_txtext), m_txtext);

    auto *printing = group(tab, "Printing");
    m_printtofile = check(printing, "Cbprinttofile", "Print to File");
    m_devicename = edit(printing, "Eddevicename", 12, FileNameKeys);
    m_devicenameLabel = label(printing, "Filename", m_devicename);
    m_devicenameLabel->setObjectName("LbDevicename");
    m_printsize = combo(printing, "Coprintsizedef", {"Large", "Medium", "Small", "Tiny"});
    auto *pl = new QFormLayout(printing);
    pl->addRow(m_printtofile);
    pl->addRow(m_devicenameLabel, m_devicename);
    pl->addRow(label(printing, "Print size for marks printouts", m_printsize), m_printsize);
    // The file name matters only when printing goes to a file, so the field and its label are
    // enabled together with the box.
    connect(m_printtofile, &QCheckBox::toggled, this, [this](bool on) {
        m_devicename->setEnabled(on);
        m_devicenameLabel->setEnabled(on);
        // The focus moves only once the dialog is open. fillControls may tick the box as well, and
        // that must not count as the user doing so.
        if (on && m_open)
            m_devicename->setFocus(Qt::OtherFocusReason);
    });

    auto *paths = group(tab, "Directory Paths");
    m_datapath = edit(paths, "Eddefdatapath", int(PathWidth), PathKeys);
    m_commpath = edit(paths, "Edcommfilepath", int(PathWidth), PathKeys);
    auto *browseData = new QPushButton("Browse", paths);
    browseData->setObjectName("Bndefdatapath");
    auto *browseComm = new QPushButton("Browse", paths);
    browseComm->setObjectName("Bncommfilepath");
    connect(browseData, &QPushButton::clicked, this, [this] { browse(m_datapath); });
    connect(browseComm, &QPushButton::clicked, this, [this] { browse(m_commpath); });
    auto *dl = new QGridLayout(paths);
    dl->addWidget(label(paths, "Class files", m_datapath), 0, 0);
    dl->addWidget(m_datapath, 0, 1);
    dl->addWidget(browseData, 0, 2);
    dl->addWidget(label(paths, "Comments file", m_commpath), 1, 0);
    dl->addWidget(m_commpath, 1, 1);
    dl->addWidget(browseComm, 1, 2);

    // These three may not stay empty, so leaving one of them runs leaveTextFields. The two
    // directory fields are not watched, since an empty path is accepted there.
    for (QLineEdit *e : {m_recext, m_txtext, m_devicename})
        e->installEventFilter(this);
    for (QLineEdit *e : {m_recext, m_txtext, m_devicename, m_datapath, m_commpath})
        connect(e, &QLineEdit::textEdited, this, [this, e] { showFieldChanged(e, true, m_state); });

    auto *grid = new QGridLayout(tab);
    grid->addWidget(toggles, 0, 0);
    grid->addWidget(ext, 0, 1);
    grid->addWidget(printing, 1, 0, 1, 2);
    grid->addWidget(paths, 2, 0, 1, 2);
    grid->setRowStretch(3, 1);
}

// Returns true on OK, even if nothing was changed, and false once the dialog was cancelled. The
// flags, the copy, the controls and m_open are set in that order, because each step relies on the
// one before.
bool TFvxoption::ShowOptions(const std::function<void()> &redisplay)
{
    const AppState &st = m_state;
    m_classChanged = m_coloursChanged = m_systemChanged = m_groupsChanged = m_boundsChanged = false;
    // Taken before fillControls, which can itself replace the colours in the options. This copy is
    // what collect compares with and what restore puts back.
    m_copy = Copy{st.opt,
                  st.cls.mkgroups,
                  st.cls.nummkgroups,
                  st.cls.statsok,
                  st.cls.termmarksok,
                  st.cls.saved,
                  st.work.namewidth,
                  st.work.classbackup,
                  st.work.pwoption,
                  st.work.PrintToFile,
                  st.work.printsize,
                  st.work.devicename};
    fillControls();
    m_tabs->setCurrentIndex(tabSystem);
    // Set here as well, because currentChanged does not fire when the System tab is already the
    // current one from an earlier run.
    setHelpTopic(helpSystem);
    // From here on, leaving a field corrects its value, and reject collects and asks. During the
    // filling above neither was wanted.
    m_open = true;
    m_backup->setFocus(Qt::OtherFocusReason);
    const bool accepted = exec() == QDialog::Accepted;
    m_open = false;
    if (!accepted)
        return false;

    // The caller's redisplay is run for class, colour and system changes, and it may be an empty
    // function.
    if (m_classChanged || m_coloursChanged || m_systemChanged) {
        if (redisplay)
            redisplay();
    }
    classrec &c = m_state.cls;
    // Recalculation is needed only when a group's bounds were edited, and only for an open class
    // that has marks. A changed letter alone does not lead to it.
    if (m_boundsChanged && c.classopen && c.numofmarks > 0)
        CalculateMarks(c, true, m_state.opt.threshold);
    if (anyChanged())
        SaveOptions(m_state, m_messages);
    return true;
}

// Loads every tab from the options and the session values. It runs on each showing, so edits left
// in the controls by a cancelled run are overwritten.
void TFvxoption::fillControls()
{
    AppState &st = m_state;
    const Options &o = st.opt;

    m_catprint->setChecked(o.catprintdef);
    m_markdescprint->setChecked(o.markdescprintdef);
    m_uselongnames->setChecked(o.uselongnames);
    // The positions are those of the table in buildClassTab; collect reads them back by the same
    // numbers.
    showRange(m_ranges[0], o.rwterm);
    showRange(m_ranges[1], o.numoftermsdef);
    showRange(m_ranges[2], o.extradef);
    showRange(m_ranges[3], o.threshold);
    showRange(m_ranges[4], o.rwmark);
    showChoice(m_statsprint, o.statsprintdef);
    showChoice(m_hflen, std::to_string(o.hflen));
    m_teachername->setText(ToQ(o.teachername));

    // The named scheme in force replaces colours that differ from it; the
    // custom set is what the user had, or that scheme's table.
    const std::optional<ScreenColours> named = SchemeColours(o.colorschemestr.str());
    // Kept for schemeChosen, which uses this set for a list entry that has no colour table of its
    // own.
    m_custom = named ? *named : ScreenColoursOf(o);
    if (named)
        SetScreenColours(st.opt, *named);
    const int scheme = m_scheme->findText(ToQ(o.colorschemestr));
    // A scheme name not in the list shows as the first entry.
    m_scheme->setCurrentIndex(scheme < 0 ? 0 : scheme);
    m_colourItems->setCurrentRow(0);
    // Called directly because setCurrentRow sends no signal when row 0 is already current, and the
    // palette would then keep showing the colour from the last run.
    selectColourItem(0);
    drawPreview();

    fillMarkGroups();

    m_backup->setChecked(o.classbackupdef);
    m_systemdate->setChecked(o.usesystemdate);
    m_pwoption->setChecked(o.pwoptionondef);
    m_numlock->setChecked(o.numlock_on);
    m_capslock->setChecked(o.capslock_on);
    m_recext->setText(ToQ(o.defrecext));
    m_txtext->setText(ToQ(o.deftxtext));
    // The box may send no signal here if its state stays the same, so the file name and its label
    // are enabled or disabled explicitly below.
    m_printtofile->setChecked(st.work.PrintToFile);
    m_devicename->setEnabled(st.work.PrintToFile);
    m_devicenameLabel->setEnabled(st.work.PrintToFile);
    m_devicename->setText(ToQ(st.work.devicename));
    showChoice(m_printsize, o.printsizedef);
    m_datapath->setText(PathToQ(o.defdatapath));
    m_commpath->setText(PathToQ(o.commfilepath));

    // All line edits under the dialog go back to their unchanged look, including those marked in
    // an earlier run.
    for (QLineEdit *e : findChildren<QLineEdit *>())
        showFieldChanged(e, false, m_state);
}

// Sets the text and the remembered value together, so the field always has something valid to
// return to. Marks go through the class's mark format, while the other fields drop decimals.
void TFvxoption::showRange(RangeEdit &r, double v)
{
    r.remembered = v;
    r.edit->setText(r.mark ? QString::fromStdString(FormatMark(v, m_state.work.MarkFormat))
                           : QString::number(int(v)));
}

// Turns whatever was typed into an allowed value and shows it. With the extras field at 10, typing
// 75 is above 60 and brings back 10, while 25 is kept and becomes the value to return to.
void TFvxoption::leaveRange(RangeEdit &r)
{
    const QString t = r.edit->text().trimmed();
    bool ok = false;
    double v = r.mark ? t.toDouble(&ok) : double(t.toInt(&ok));
    // An empty field takes its own default, such as 4 for the number of terms, or the remembered
    // value where the table says so.
    if (t.isEmpty())
        v = std::isnan(r.emptyValue) ? r.remembered : r.emptyValue;
    else if (!ok)
        v = r.mark ? 0 : r.remembered;
    // The range test comes last, so the defaults chosen above pass through it too.
    if (v < r.min || v > r.max)
        v = r.remembered;
    showRange(r, v);
}

// Gives nullptr for an object that is not a range field, which eventFilter uses to tell the two
// kinds of field apart.
TFvxoption::RangeEdit *TFvxoption::rangeOf(QObject *o)
{
    for (RangeEdit &r : m_ranges)
        if (r.edit == o)
            return &r;
    return nullptr;
}

// An emptied extension goes back to the one in force when the dialog opened, not to the last one
// typed. An empty file name becomes LOG.TXT. All three are looked at whichever was left; those
// with text are untouched.
void TFvxoption::leaveTextFields()
{
    if (m_recext->text().isEmpty())
        m_recext->setText(ToQ(m_copy.opt.defrecext));
    if (m_txtext->text().isEmpty())
        m_txtext->setText(ToQ(m_copy.opt.deftxtext));
    if (m_devicename->text().isEmpty())
        m_devicename->setText("LOG.TXT");
}

bool TFvxoption::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() == QEvent::FocusIn) {
        if (RangeEdit *r = rangeOf(watched)) {
            // The value in force is what a bad entry falls back to.
            const QString t = r->edit->text().trimmed();
            bool ok = false;
            const double v = r->mark ? t.toDouble(&ok) : double(t.toInt(&ok));
            // Only a valid entry is taken over, so a bad text cannot replace the good value it
            // should fall back to.
            if (ok && v >= r->min && v <= r->max)
                r->remembered = v;
        }
    } else if (e->type() == QEvent::FocusOut && m_open) {
        if (RangeEdit *r = rangeOf(watched))
            leaveRange(*r);
        else
            leaveTextFields();
    }
    // The event is passed on in every case, since the field still has to handle its own focus.
    return VxDialog::eventFilter(watched, e);
}

// Draws a small made-up mark sheet in the colours now in the options. It is run again after each
// colour change, so the user sees the result before pressing OK.
void TFvxoption::drawPreview()
{
    const Options &o = m_state.opt;
    GridControl &g = *m_preview;
    GridControl::UpdateBlocker block(g);
    g.setBackgroundColour(ToQColor(o.backgroundcolor));
    g.setBackColour(CellRange::block(1, 1, 10, 13), ToQColor(o.backgroundcolor));
    for (int c = 4; c <= 8; ++c)
        g.setText(1, c, QString::number(c - 3));
    const char *headings[] = {"STUDENT NAME", "NUMBER", "H-F", "M1", "M2", "M3", "M4",
                              "M5",           "C1",     "C2",  "T1", "T2", "F"};
    for (int c = 1; c <= 13; ++c) {
        g.setText(2, c, QString::fromLatin1(headings[c - 1]));
        // Row 3 shows what each column is out of. The two category columns are out of 50, so the
        // 38 given to the students below is 76%, close to the 75 out of 100 elsewhere.
        g.setText(3, c, c <= 3 ? QString() : c <= 8 ? "100" : c <= 10 ? "50" : "100");
    }
    for (int r = 5; r <= 8; ++r) {
        g.setText(r, 1, "SMITH, JOHN");
        g.setText(r, 2, "748259");
        g.setText(r, 3, "10A");
        for (int c = 4; c <= 13; ++c)
            g.setText(r, c, c == 9 || c == 10 ? "38" : "75");
    }
    g.setText(10, 1, "AVERAGES (%)");
    for (int c = 4; c <= 13; ++c)
        g.setText(10, c, "75");
    g.setAlignment(CellRange::block(1, 4, 10, 13), GridControl::Align::Right);

    // Colours a block given by its first row and column and its last row and column.
    auto colour = [&g](int r1, int c1, int r2, int c2, Colour c) {
        g.setTextColour(CellRange::block(r1, c1, r2, c2), ToQColor(c));
    };
    colour(1, 1, 3, 13, o.color_headings);
    colour(5, 1, 8, 3, o.color_studinfo);
    colour(5, 4, 8, 8, o.color_marks);
    colour(5, 9, 8, 10, o.color_catmarks);
    colour(5, 11, 8, 12, o.color_termmarks);
    colour(5, 13, 8, 13, o.color_finalmarks);
    colour(10, 1, 10, 13, o.color_averages);
    // Has to follow the student colours, because it paints over one name in that block to show how
    // a changed entry looks.
    colour(7, 1, 7, 1, o.color_changed);
}

// Checks the palette button that matches the chosen item's colour. A colour with no button leaves
// the earlier one checked.
void TFvxoption::selectColourItem(int item)
{
    if (item < 0 || item >= ScreenColourCount)
        return;
    // Each item holds a pointer to its member of Options, so one line serves every colour setting.
    const Colour c = m_state.opt.*ScreenColourItems[item].setting;
    if (QAbstractButton *b = m_palette->button(PaletteIndex(c)))
        b->setChecked(true);
}

// Gives the clicked colour to the item selected in the list; with no item selected nothing
// happens.
void TFvxoption::paletteClicked(int index)
{
    const int item = m_colourItems->currentRow();
    if (item < 0 || index < 0 || index >= int(PaletteColours.size()))
        return;
    m_state.opt.*ScreenColourItems[item].setting = PaletteColours[index];
    drawPreview();
    // After a single colour is changed no named scheme fits any more. Were the old name kept,
    // fillControls would put that scheme's colours back at the next opening.
    m_scheme->setCurrentIndex(0);
    m_coloursChanged = true;
}

void TFvxoption::schemeChosen(int index)
{
    if (index < 0)
        return;
    const std::optional<ScreenColours> named = SchemeColours(FromQ(m_scheme->itemText(index)));
    // A named scheme brings its own table; an entry without one brings back the set kept by
    // fillControls.
    SetScreenColours(m_state.opt, named ? *named : m_custom);
    // The selected item stays the same but its colour may not, so the palette has to be brought up
    // to date.
    selectColourItem(m_colourItems->currentRow());
    drawPreview();
    m_coloursChanged = true;
}

void TFvxoption::fillMarkGroups()
{
    const Options &o = m_state.opt;
    GridControl &g = *m_groups;
    GridControl::UpdateBlocker block(g);
    // A bound of -1 means none is set and shows as an empty cell, while 0 is a real bound and
    // shows as "0".
    auto bound = [](int16_t v) { return v == -1 ? QString() : QString::number(v); };
    // The groups are counted from 1 in the options, so entry 0 is not shown.
    for (int k = 1; k <= MaxGroups; ++k) {
        const mkgroup &m = o.mkgroups[k];
        g.setText(k + 2, colStart, bound(m.low));
        g.setText(k + 2, colStop, bound(m.high));
        g.setText(k + 2, colLetter, ToQ(m.letter));
    }
    g.setTextColour(CellRange::block(1, 1, groupRows, groupCols), ToQColor(o.color_headings));
    g.setActiveCell(3, colStart);
}

// Writes an edited cell straight into the options, so collect has only to count the groups.
// Headings and the fixed columns are ignored.
void TFvxoption::groupCellChanged(int row, int col)
{
    if (row < 3 || row > groupRows)
        return;
    mkgroup &m = m_state.opt.mkgroups[row - 2];
    GridControl &g = *m_groups;
    if (col == colStart || col == colStop) {
        bool ok = false;
        const int v = g.text(row, col).trimmed().toInt(&ok);
        // An empty cell or one without a number is stored as -1.
        const int16_t bound = ok ? int16_t(v) : int16_t(-1);
        (col == colStart ? m.low : m.high) = bound;
        // A typed -1 is blanked, to look like any other unset bound. Testing for an empty cell
        // first also stops the handler from setting the text again if setText brings it back here.
        if (bound == -1 && !g.text(row, col).isEmpty())
            g.setText(row, col, QString());
        m_boundsChanged = true;
    } else if (col == colLetter) {
        m.letter = FromQ(g.text(row, col));
    } else {
        return;
    }
    // The edited cell takes the colour chosen for changed entries until fillMarkGroups colours the
    // grid afresh.
    g.setTextColour(CellRange::cell(row, col), ToQColor(m_state.opt.color_changed));
    m_groupsChanged = true;
}

// Serves the button and the Delete key alike. It clears the active cell only, not the whole row,
// and does nothing to a heading or a fixed column.
void TFvxoption::clearEntry()
{
    GridControl &g = *m_groups;
    const int row = g.activeRow(), col = g.activeCol();
    if (row >= 3 && row <= groupRows && (col == colStart || col == colStop || col == colLetter)) {
        // An edit under way is finished first; otherwise its text could be written back over the
        // cleared cell later, when collect commits the grid.
        if (g.isEditing())
            g.commitEdit();
        mkgroup &m = m_state.opt.mkgroups[row - 2];
        if (col == colStart)
            m.low = -1;
        else if (col == colStop)
            m.high = -1;
        else
            m.letter.clear();
        g.setText(row, col, QString());
        m_groupsChanged = true;
    }
    // The button took the focus, so it goes back to the grid whether or not anything was cleared.
    g.setFocus(Qt::OtherFocusReason);
}

void TFvxoption::browse(QLineEdit *field)
{
    // An empty field starts the browser in the class directory.
    const std::string current =
        FromQ(field->text()).empty() ? m_state.work.classdir : PathFromQ(field->text());
    const std::optional<std::string> chosen =
        m_browser->browse(ExpandDirectory(current, m_state.work.startupdir), helpTopic());
    if (!chosen)
        return;
    // setText does not count as typing, so the field is marked as changed by hand.
    field->setText(PathToQ(*chosen));
    showFieldChanged(field, true, m_state);
    // The option follows the field at once. The change flag is not raised here; collect finds the
    // difference from the copy.
    if (field == m_datapath)
        m_state.opt.defdatapath = *chosen;
    else
        m_state.opt.commfilepath = *chosen;
}

// Reads the controls into the options, the open class and the session values, and raises a flag
// for each kind of change. Both OK and Cancel call it, and it may run several times while the
// dialog stays open, so it compares with the copy from the opening, not with the last run.
void TFvxoption::collect()
{
    AppState &st = m_state;
    Options &o = st.opt;
    const Options &was = m_copy.opt;
    classrec &c = st.cls;
    // A cell still being edited must reach the options before the groups are counted below.
    m_groups->commitEdit();
    // The field that has the focus may not have been corrected yet. Afterwards each remembered
    // value is within its range, which is why the conversions to int16_t below lose nothing but
    // decimals.
    for (RangeEdit &r : m_ranges)
        leaveRange(r);
    leaveTextFields();

    // Class tab.
    o.threshold = m_ranges[3].remembered;
    o.rwmark = m_ranges[4].remembered;
    o.rwterm = int16_t(m_ranges[0].remembered);
    o.statsprintdef = readChoice(m_statsprint, was.statsprintdef);
    o.catprintdef = m_catprint->isChecked();
    o.markdescprintdef = m_markdescprint->isChecked();
    o.uselongnames = m_uselongnames->isChecked();
    bool ok = false;
    const int hflen = m_hflen->currentText().toInt(&ok);
    // With no choice shown the stored width stays. Otherwise the list's "3" or "6" is used.
    o.hflen = m_hflen->currentIndex() < 0 ? was.hflen : int16_t(ok ? hflen : 3);
    o.extradef = int16_t(m_ranges[2].remembered);
    o.teachername = FromQ(m_teachername->text());
    o.numoftermsdef = int16_t(m_ranges[1].remembered);
    if (o.threshold != was.threshold || o.rwmark != was.rwmark || o.rwterm != was.rwterm ||
        !(o.statsprintdef == was.statsprintdef) || o.catprintdef != was.catprintdef ||
        o.markdescprintdef != was.markdescprintdef || o.uselongnames != was.uselongnames ||
        o.hflen != was.hflen || o.extradef != was.extradef || !(o.teachername == was.teachername) ||
        o.numoftermsdef != was.numoftermsdef)
        m_classChanged = true;
    // The statistics of an open class depend on these two settings, so they are marked as out of
    // date and the class as unsaved.
    if (c.classopen && (o.threshold != was.threshold || !(o.statsprintdef == was.statsprintdef))) {
        c.statsok = false;
        c.saved = false;
    }
    // Names take 20 places in the long form and 14 in the short one.
    st.work.namewidth = o.uselongnames ? 20 : 14;

    o.colorschemestr = FromQ(m_scheme->currentText());

    // Mark groups: those in use run up to the first empty letter.
    int count = 0;
    // With the letters A, B, none, D the count is 2: D stays in the table but is not in use,
    // because it comes after a gap.
    while (count < MaxGroups && !o.mkgroups[count + 1].letter.empty())
        ++count;
    o.nummkgroupsdef = int16_t(count);
    if (count != was.nummkgroupsdef)
        m_groupsChanged = true;
    // The class groups always follow the options. Only an open class has term marks to mark as out
    // of date.
    c.mkgroups = o.mkgroups;
    c.nummkgroups = o.nummkgroupsdef;
    if (c.classopen && m_groupsChanged) {
        c.termmarksok = false;
        c.saved = false;
    }

    // System tab.
    o.classbackupdef = m_backup->isChecked();
    o.usesystemdate = m_systemdate->isChecked();
    o.pwoptionondef = m_pwoption->isChecked();
    o.numlock_on = m_numlock->isChecked();
    o.capslock_on = m_capslock->isChecked();
    o.defrecext = FromQ(m_recext->text());
    o.deftxtext = FromQ(m_txtext->text());
    o.printsizedef = readChoice(m_printsize, was.printsizedef);
    o.defdatapath = PathFromQ(m_datapath->text());
    o.commfilepath = PathFromQ(m_commpath->text());
    // Compared with the session's file name further down, not with the stored option, because the
    // field was filled from the session value.
    const std::string devicename = FromQ(m_devicename->text());
    if (o.classbackupdef != was.classbackupdef || o.usesystemdate != was.usesystemdate ||
        o.pwoptionondef != was.pwoptionondef || o.numlock_on != was.numlock_on ||
        o.capslock_on != was.capslock_on || !(o.defrecext == was.defrecext) ||
        !(o.deftxtext == was.deftxtext) || !(o.printsizedef == was.printsizedef) ||
        !(o.defdatapath == was.defdatapath) || !(o.commfilepath == was.commfilepath) ||
        devicename != m_copy.devicename)
        m_systemChanged = true;
    o.devicename = devicename;
    st.work.devicename = devicename;
    st.work.classbackup = o.classbackupdef;
    st.work.pwoption = o.pwoptionondef;
    // The lock keys are set at once, even when collect runs for Cancel, so restore has to set them
    // again.
    m_locks.SetNumLock(o.numlock_on);
    m_locks.SetCapsLock(o.capslock_on);
    st.work.PrintToFile = m_printtofile->isChecked();
    // A size text that is not recognised prints as Large.
    st.work.printsize = ChoiceFromText<PrintSize>(o.printsizedef.str()).value_or(PrintSize::Large);
}

// Closes the dialog only when every changed directory is valid. On a bad one it stays open with
// the old path back in the field, and the other edits are kept.
void TFvxoption::tryAccept()
{
    collect();
    AppState &st = m_state;
    bool valid = true;
    // Directories typed by hand are checked only when they changed; an
    // empty class directory means the start-up directory.
    struct PathField {
        QLineEdit *edit;
        ShortString<255> Options::*setting;
        bool classDirectory;
    };
    for (const PathField &p : {PathField{m_datapath, &Options::defdatapath, true},
                               PathField{m_commpath, &Options::commfilepath, false}}) {
        ShortString<255> &value = st.opt.*p.setting;
        const ShortString<255> &was = m_copy.opt.*p.setting;
        // A path as it was at the opening is not checked again, so a directory that is missing for
        // now does not block OK.
        if (value == was)
            continue;
        std::string path = value.str();
        if (!path.empty() && !ValidateDirectory(path, PathWidth, st.work.startupdir, m_messages)) {
            value = was;
            p.edit->setText(PathToQ(was));
            showFieldChanged(p.edit, false, m_state);
            valid = false;
            // Goes on to the other path, so one press of OK deals with both.
            continue;
        }
        // Stores the path as it stands after the check and shows it in the field, so the two
        // agree.
        value = path;
        p.edit->setText(PathToQ(path));
        if (p.classDirectory) {
            // The option itself stays empty; only the directory used in this session becomes the
            // start-up one.
            st.work.classdir = path.empty() ? st.work.startupdir : path;
            NormaliseDirectory(st.work.classdir, PathWidth * 4);
        }
        m_systemChanged = true;
    }
    if (!valid)
        return;
    accept();
}

// Puts back the options, class values and session values held in the copy, undoing both the edits
// made directly in the state and what collect wrote.
void TFvxoption::restore()
{
    AppState &st = m_state;
    st.opt = m_copy.opt;
    st.cls.mkgroups = m_copy.clsgroups;
    st.cls.nummkgroups = m_copy.nummkgroups;
    st.cls.statsok = m_copy.statsok;
    st.cls.termmarksok = m_copy.termmarksok;
    st.cls.saved = m_copy.saved;
    st.work.namewidth = m_copy.namewidth;
    st.work.classbackup = m_copy.classbackup;
    st.work.pwoption = m_copy.pwoption;
    st.work.PrintToFile = m_copy.printToFile;
    st.work.printsize = m_copy.printsize;
    st.work.devicename = m_copy.devicename;
    m_locks.SetNumLock(m_copy.opt.numlock_on);
    m_locks.SetCapsLock(m_copy.opt.capslock_on);
}

// Cancel and the Escape key both end here.
void TFvxoption::reject()
{
    // Outside a run started by ShowOptions there is no copy to go back to, so the dialog just
    // closes.
    if (!m_open) {
        QDialog::reject();
        return;
    }
    // Collected first so that values still only in the controls count as changes when deciding
    // whether to ask.
    collect();
    if (anyChanged() && !ConfirmDiscardChanges(m_messages))
        return;
    // Done before the dialog closes, so the old state is in place when exec returns to
    // ShowOptions.
    restore();
    QDialog::reject();
}

} // namespace vx
