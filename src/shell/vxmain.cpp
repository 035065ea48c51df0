/*
 * Builds the main window and decides which commands can be used. Menu items are registered by
 * object name and start disabled; setCommand() gives one its handler, and applyRules() enables it
 * when its rule and optional condition also hold. Speed buttons trigger the matching menu item and
 * copy its enabled state. Commands from menu, buttons and panels run through runCommand(), which
 * tracks the running name and reports the end. The menus must be built before handlers are set,
 * and callers use updateCommands() and refreshStatusLine() after the class changes.
 */
#include "shell/vxmain.h"

#include "platform/help.h"
#include "platform/qtext.h"
#include "shell/startup.h"
#include "shell/vxtitle.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace vx
{

namespace
{

// AnyMark looks only at the mark count and not at whether a class is open. FinalMarkSort also
// needs a second term: with marks but currentterm 1 it is refused.
bool RuleAllows(CommandRule rule, const classrec &cls)
{
    const bool marks = cls.numofmarks > 0;
    switch (rule) {
    case CommandRule::Always: return true;
    case CommandRule::ClassOpen: return cls.classopen;
    case CommandRule::ClassAndMark: return cls.classopen && marks;
    case CommandRule::AnyMark: return marks;
    case CommandRule::FinalMarkSort: return cls.classopen && marks && cls.currentterm > 1;
    }
    // Reached only by a value outside the enumeration, which then allows nothing.
    return false;
}

} // namespace

// Shortens a path for the status line to at most 29 characters: the first 3, two dots and the last
// 24. Of a 40-character path, characters 1 to 3 and 17 to 40 remain, so the drive or root and the
// innermost folders stay readable.
std::string ShownPath(const std::string &dir)
{
    // Counted in characters: a cut inside a multi-byte one would show garbage.
    const std::u32string chars = PathToQ(dir).toStdU32String();
    if (chars.size() <= 29)
        return dir;
    return PathFromQ(QString::fromStdU32String(chars.substr(0, 3) + U".." + chars.substr(chars.size() - 24)));
}

namespace
{

// A plain picture for systems without an icon theme: a coloured tile with a
// short mark on it.
QIcon drawnIcon(const QString &mark, QColor colour)
{
    // Drawn for ratio 1 and 2, so that the buttons stay sharp on high-DPI
    // screens; the sizes below are in the picture's own 24-unit square.
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pm(QSize(24, 24) * ratio);
        // Set before the painter opens: at ratio 2 the pixmap has 48 by 48 pixels, but the drawing
        // below still uses coordinates from 0 to 24.
        pm.setDevicePixelRatio(ratio);
        // A new pixmap has undefined contents, so the corners outside the rounded tile must be
        // cleared.
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(colour.darker(150));
        p.setBrush(colour);
        // The half units put the one-unit outline on whole pixels: it covers 1 to 2 on the left
        // and 22 to 23 on the right.
        p.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
        p.setPen(Qt::white);
        QFont f;
        f.setBold(true);
        // Marks of two characters, such as "St", need the smaller size to fit the tile.
        f.setPixelSize(mark.size() > 1 ? 10 : 14);
        p.setFont(f);
        p.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, mark);
        // Painting has to end before the pixmap is handed to the icon.
        p.end();
        icon.addPixmap(pm);
    }
    return icon;
}

// One speed button: action is the object name of the menu item it triggers, theme the icon name to
// look up, and mark and colour describe the drawn picture used when there is no such icon.
struct SpeedDef {
    const char *name, *caption, *hint, *action, *theme, *mark;
    QColor colour;
};

// The order here is the order on the bar. An empty theme name, as for SbDecimal, means the drawn
// picture is used without a lookup.
const SpeedDef speedDefs[] = {
    {"SbNew", "New", "New Class", "MnNewClass", "document-new", "N", QColor(40, 120, 200)},
    {"SbOpen", "Open", "Open Class", "MnOpenClass", "document-open", "O", QColor(200, 150, 30)},
    {"SbSave", "Save", "Save Class", "MnSaveClass", "document-save", "S", QColor(40, 120, 200)},
    {"SbStudent", "Student", "Edit Student Info", "MnEditStudentInfo", "contact-new", "St",
     QColor(60, 150, 80)},
    {"SbMrkCat", "MrkCat", "Toggle Mark Categories", "MnMarkCategories", "view-list-details", "C",
     QColor(0, 128, 0)},
    {"SbDecimal", "Decimal", "Toggle Decimal Marks", "MnDecimalMarks", "", ".0", QColor(0, 0, 128)},
    {"SbSort", "Sort", "Sort by Name", "MnSortName", "view-sort-ascending", "AZ", QColor(120, 80, 160)},
    {"SbOptions", "Options", "Options", "MnOptions", "preferences-system", "Op", QColor(100, 100, 100)},
    {"SbMarks", "Marks", "Enter Mark", "MnEnterMarks", "accessories-text-editor", "M", QColor(128, 0, 128)},
    {"SbPrint", "Print", "Print Current Class", "MnMarksCurrentClass", "document-print", "P",
     QColor(90, 90, 90)},
    {"SbHelp", "Help", "Help", "MnContents", "help-contents", "?", QColor(30, 140, 160)},
    {"SbAbout", "About", "About Veltrix", "MnAbout", "help-about", "i", QColor(30, 140, 160)},
    {"SbExit", "Exit", "Exit Veltrix", "MnExit", "application-exit", "X", QColor(190, 40, 40)},
};

// The object name is more than a label: eventFilter() uses it to find the handler of a clicked
// panel.
QLabel *panel(QWidget *parent, const char *name, int minWidth)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    l->setContentsMargins(4, 0, 4, 0);
    return l;
}

} // namespace

TFvxmain::TFvxmain(AppState &state, Messages &messages, HelpWindow *help, QWidget *parent)
    : QMainWindow(parent), m_state(state), m_messages(messages), m_help(help)
{
    setObjectName("Fvxmain");
    setWindowTitle("Veltrix");
    setProperty("helpContext", 100);
    setMinimumSize(640, 480);

    // The menus come first because setCommand() and the checks further down look up their items by
    // name.
    buildMenus();
    buildSpeedBar();

    m_gridArea = new QWidget(this);
    m_gridArea->setObjectName("GridArea");
    auto *gl = new QVBoxLayout(m_gridArea);
    gl->setContentsMargins(0, 0, 0, 0);
    setCentralWidget(m_gridArea);

    buildStatusLine();

    // The commands this window carries out itself.
    setCommand("MnExit", [this] { close(); });
    setCommand("MnAbout", [this] { showAbout(); });
    // Without a help window these two items get no handler and therefore stay disabled.
    if (m_help) {
        setCommand("MnContents", [this] { m_help->showContents(); });
        setCommand("MnSearch", [this] { m_help->showSearch(); });
    }

    // setChecked() does not emit triggered, so setting the initial ticks runs no command.
    action("MnMarkCategories")->setChecked(m_state.work.showcats);
    action("MnDecimalMarks")->setChecked(m_state.work.showdec);
    action("MnBlankNames")->setChecked(false);
    action("MnGridLines")->setChecked(true);

    // Needs the menus and the speed buttons, just as the status refresh needs its panels, so both
    // come last.
    applyRules(true);
    refreshStatusLine();
}

TFvxmain::~TFvxmain() = default;

// Creates an item and registers it under its object name, which must be unique because a second
// insert would replace the first entry. The returned action lets the caller add a shortcut or make
// the item checkable.
QAction *TFvxmain::addItem(QMenu *menu, const char *name, const char *caption, int help, CommandRule rule)
{
    auto *a = menu->addAction(QString::fromLatin1(caption));
    a->setObjectName(name);
    // A help number of 0 leaves the property unset.
    if (help > 0)
        a->setProperty("helpContext", help);
    // Stays off until a handler is set and applyRules() finds that the rule allows it.
    a->setEnabled(false);
    m_commands.insert(name, Command{a, rule, false, {}});
    return a;
}

void TFvxmain::buildMenus()
{
    using R = CommandRule;
    QMenuBar *bar = menuBar();
    bar->setObjectName("MainMenu");
    // The name and help number also go on the menu's own action, which is the object that stands
    // for the menu in the bar.
    auto menu = [&](const char *name, const char *caption, int help) {
        QMenu *m = bar->addMenu(QString::fromLatin1(caption));
        m->setObjectName(name);
        m->menuAction()->setObjectName(name);
        m->menuAction()->setProperty("helpContext", help);
        return m;
    };

    QMenu *file = menu("MnFile", "&File", 3100);
    addItem(file, "MnNewClass", "&New Class...", 3110, R::Always);
    addItem(file, "MnNewTerm", "New &Term...", 3120, R::ClassOpen);
    file->addSeparator();
    addItem(file, "MnOpenClass", "&Open Class...", 3130, R::Always);
    file->addSeparator();
    addItem(file, "MnSaveClass", "&Save Class", 3140, R::ClassOpen);
    addItem(file, "MnSaveClassAs", "Save Class &As...", 3150, R::ClassOpen);
    addItem(file, "MnRestoreBackup", "&Restore Backup...", 3155, R::Always);
    file->addSeparator();
    addItem(file, "MnCopyClasses", "&Copy Classes (Backup)...", 3160, R::Always);
    addItem(file, "MnEraseClasses", "&Erase Classes...", 3170, R::Always);
    addItem(file, "MnImportStudentInfo", "&Import Student Info...", 3180, R::ClassOpen);
    addItem(file, "MnExport", "Ex&port...", 3185, R::ClassOpen);
    file->addSeparator();
    addItem(file, "MnPrintSetup", "Print Setup...", 3190, R::Always);
    file->addSeparator();
    addItem(file, "MnExit", "E&xit", 3195, R::Always);

    QMenu *edit = menu("MnEdit", "&Edit", 3200);
    // The texts name the step once there is one.
    addItem(edit, "MnUndo", "&Undo", 3200, R::ClassOpen)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // Redo answers to two key combinations, Ctrl+Y and Ctrl+Shift+Z.
    addItem(edit, "MnRedo", "&Redo", 3200, R::ClassOpen)
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    edit->addSeparator();
    addItem(edit, "MnAddStudents", "&Add Students...", 3210, R::ClassOpen);
    addItem(edit, "MnDeleteStudents", "&Delete Students...", 3220, R::ClassOpen);
    addItem(edit, "MnImportStudentsCsv", "&Import Students from CSV...", 3215, R::ClassOpen);
    edit->addSeparator();
    addItem(edit, "MnEditStudentInfo", "Edit &Student Info...", 3230, R::ClassOpen);
    addItem(edit, "MnEditClassInfo", "Edit &Class Info...", 3240, R::ClassOpen);

    QMenu *display = menu("MnDisplay", "&Display", 3300);
    addItem(display, "MnStatistics", "&Statistics", 3310, R::ClassAndMark);
    addItem(display, "MnBarGraph", "&Bar Graph...", 3320, R::ClassAndMark);
    addItem(display, "MnCheckClass", "Chec&k Class...", 3390, R::ClassOpen);
    addItem(display, "MnMarkNeeded", "Mark N&eeded...", 3392, R::ClassOpen);
    addItem(display, "MnExplainMark", "E&xplain Mark...", 3394, R::ClassAndMark);
    display->addSeparator();
    QMenu *sort = display->addMenu("Sort &By...");
    sort->setObjectName("MnSortBy");
    // The submenu is not made through addItem(), so its action is registered by hand; applyRules()
    // can then enable it like an ordinary item.
    QAction *sortAction = sort->menuAction();
    sortAction->setObjectName("MnSortBy");
    sortAction->setProperty("helpContext", 3330);
    sortAction->setEnabled(false);
    // Offered once any of its keys has a handler.
    m_commands.insert("MnSortBy", Command{sortAction, R::ClassOpen, false, {}});
    m_sortGroup = new QActionGroup(this);
    // At most one sort item is ticked at a time.
    m_sortGroup->setExclusive(true);
    const struct {
        const char *name, *caption;
        CommandRule rule;
        SortKey key;
    } sorts[6] = {{"MnSortName", "&Name", R::ClassOpen, SortKey::StudentName},
                  {"MnSortHomeForm", "&HomeForm", R::ClassOpen, SortKey::HomeForm},
                  {"MnSortStudentNumber", "&Student Number", R::ClassOpen, SortKey::StudentNumber},
                  {"MnSortTermMark", "&Term Mark", R::ClassAndMark, SortKey::TermMark},
                  {"MnSortFinalMark", "&Final Mark", R::FinalMarkSort, SortKey::FinalMark},
                  {"MnSortRandom", "&Random", R::ClassOpen, SortKey::Random}};
    for (const auto &s : sorts) {
        QAction *a = addItem(sort, s.name, s.caption, 3330, s.rule);
        a->setCheckable(true);
        // The sort key travels with the action as an integer; the handler made in setCommand() and
        // setSortKey() both read it back.
        a->setData(static_cast<int>(s.key));
        m_sortGroup->addAction(a);
    }
    display->addSeparator();
    addItem(display, "MnMarkCategories", "Mark &Categories", 3340, R::ClassAndMark)->setCheckable(true);
    addItem(display, "MnDecimalMarks", "&Decimal Marks", 3350, R::Always)->setCheckable(true);
    display->addSeparator();
    addItem(display, "MnBlankNames", "Blank &Names", 3360, R::ClassOpen)->setCheckable(true);
    addItem(display, "MnGridLines", "&GridLines", 3370, R::Always)->setCheckable(true);
    display->addSeparator();
    addItem(display, "MnOptions", "&Options", 3380, R::Always);

    QMenu *marks = menu("MnMarks", "&Marks", 3400);
    addItem(marks, "MnEnterMarks", "&Enter Marks...", 3410, R::ClassOpen);
    marks->addSeparator();
    addItem(marks, "MnChangeMarks", "Change &Marks...", 3420, R::AnyMark);
    addItem(marks, "MnDeleteMark", "&Delete Mark...", 0, R::AnyMark);
    marks->addSeparator();
    addItem(marks, "MnChangeMarkInfo", "Change Mark &Info...", 3430, R::AnyMark);
    addItem(marks, "MnChangeMarkCategory", "Change Mark &Category...", 3440, R::ClassOpen);
    marks->addSeparator();
    addItem(marks, "MnChangeTermMark", "Change &Term Mark...", 3450, R::AnyMark);
    addItem(marks, "MnChangeTermWeight", "Change Term &Weight...", 3460, R::ClassOpen);
    marks->addSeparator();
    addItem(marks, "MnDropLowestMark", "Drop &Lowest Mark...", 3470, R::AnyMark);

    QMenu *print = menu("MnPrint", "&Print", 3500);
    addItem(print, "MnBlankAttendanceSheets", "Blank &Attendance Sheets...", 3510, R::Always);
    addItem(print, "MnBlankMarkSheets", "Blank &Mark Sheets...", 3520, R::Always);
    print->addSeparator();
    addItem(print, "MnMarksMultipleClasses", "Marks for Multiple Cla&sses on Disk...", 3530, R::Always);
    addItem(print, "MnMarksCurrentClass", "Marks for &Current Class...", 3540, R::ClassOpen);
    print->addSeparator();
    addItem(print, "MnIndividualReports", "&Individual Reports...", 3550, R::ClassAndMark);
    addItem(print, "MnFullPageReports", "&Full-Page Individual Reports...", 3570, R::ClassAndMark);
    print->addSeparator();
    addItem(print, "MnRecommendedWrite", "&Recommended/Write...", 3560, R::Always);
    addItem(print, "MnStudentInformation", "&Student Information...", 3580, R::ClassOpen);

    QMenu *help = menu("MnHelp", "&Help", 3600);
    QAction *contents = addItem(help, "MnContents", "&Contents...", 3600, R::Always);
    contents->setShortcut(QKeySequence(Qt::Key_F1));
    // F1 works here only while this window is the active one, so an open dialog does not trigger
    // it.
    contents->setShortcutContext(Qt::WindowShortcut);
    addItem(help, "MnSearch", "&Search...", 3600, R::Always);
    help->addSeparator();
    addItem(help, "MnAbout", "&About Veltrix...", 0, R::Always);
}

void TFvxmain::buildSpeedBar()
{
    m_speedBar = addToolBar("Speed bar");
    m_speedBar->setObjectName("SpeedBar");
    m_speedBar->setProperty("helpContext", 4000);
    m_speedBar->setMovable(false);
    m_speedBar->setFloatable(false);
    m_speedBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_speedBar->setIconSize(QSize(24, 24));
    // Together with the context-menu policy below, this removes the standard ways of hiding the
    // bar; the menu offers no item to bring it back.
    m_speedBar->toggleViewAction()->setEnabled(false);
    setContextMenuPolicy(Qt::NoContextMenu);
    for (const SpeedDef &d : speedDefs) {
        auto *b = new QToolButton(m_speedBar);
        b->setObjectName(d.name);
        b->setText(QString::fromLatin1(d.caption));
        b->setToolTip(QString::fromLatin1(d.hint));
        b->setStatusTip(QString::fromLatin1(d.hint));
        QIcon fallback = drawnIcon(QString::fromLatin1(d.mark), d.colour);
        // An empty theme name skips the lookup; otherwise the drawn icon is the fallback if the
        // theme lacks the name.
        b->setIcon(*d.theme ? QIcon::fromTheme(QString::fromLatin1(d.theme), fallback) : fallback);
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setMinimumWidth(52);
        b->setEnabled(false);
        const QString target = QString::fromLatin1(d.action);
        // The click goes through the menu action, so a button and its item run the same handler.
        // The action is looked up and its state checked at the time of the click.
        connect(b, &QToolButton::clicked, this, [this, target] {
            if (QAction *a = action(target); a && a->isEnabled())
                a->trigger();
        });
        m_speedBar->addWidget(b);
        // applyRules() walks this list to give the buttons their enabled state.
        m_buttons.append({b, target});
    }
}

void TFvxmain::buildStatusLine()
{
    QStatusBar *sb = statusBar();
    sb->setObjectName("StatusLine");
    sb->setSizeGripEnabled(false);
    m_panShowPath = panel(sb, "PanShowPath", 220);
    m_panClassname = panel(sb, "PanClassname", 100);
    m_panTerm = panel(sb, "PanTerm", 70);
    m_panNumofstud = panel(sb, "PanNumofstud", 100);
    m_panNumofmarks = panel(sb, "PanNumofmarks", 90);
    m_panSaved = panel(sb, "PanSaved", 90);
    // Permanent widgets are not covered by temporary messages, such as the status tips of the
    // speed buttons.
    for (QLabel *l : {m_panShowPath, m_panClassname, m_panTerm, m_panNumofstud, m_panNumofmarks})
        sb->addPermanentWidget(l, 0);
    // The last panel has the only stretch factor and takes up the spare width.
    sb->addPermanentWidget(m_panSaved, 1);
    // Only these two labels are watched for clicks, so a panel command under another name would
    // never run.
    m_panClassname->installEventFilter(this);
    m_panTerm->installEventFilter(this);
}

// Gives null for an unknown name; callers that pass a name from outside must check for it.
QAction *TFvxmain::action(const QString &objectName) const
{
    auto it = m_commands.find(objectName);
    return it == m_commands.end() ? nullptr : it->action;
}

// Connects a handler to a menu item and makes the item available. An unknown name is noted and
// logged, stops a debug build at the assertion, and otherwise returns false. Each call with a
// handler adds a connection, so setting the same item twice would run both handlers on one click.
bool TFvxmain::setCommand(const QString &objectName, std::function<void()> handler)
{
    auto it = m_commands.find(objectName);
    if (it == m_commands.end()) {
        m_unknownCommands << objectName;
        qCritical("TFvxmain::setCommand: no menu item %s", qPrintable(objectName));
        Q_ASSERT_X(false, "TFvxmain::setCommand", "a command for a menu item the window does not have");
        return false;
    }
    // An empty handler is accepted for a known item, which then keeps the availability it had.
    if (!handler)
        return true;
    it->available = true;
    QAction *a = it->action;
    if (m_sortGroup->actions().contains(a)) {
        // One working sort key is enough to offer the Sort By submenu.
        m_commands["MnSortBy"].available = true;
        // The key is set before the handler sorts and refreshes.
        QObject::connect(a, &QAction::triggered, this, [this, a, objectName, h = std::move(handler)] {
            setSortKey(static_cast<SortKey>(a->data().toInt()));
            runCommand(objectName, h);
        });
    } else {
        QObject::connect(a, &QAction::triggered, this,
                         [this, objectName, h = std::move(handler)] { runCommand(objectName, h); });
    }
    // Rules are applied again at once, so a handler set late enables its item without waiting for
    // a refresh.
    applyRules(false);
    return true;
}

// The finished callback comes after the outer name is back. If the class-name panel is clicked
// during MnNewClass, the callback receives PanClassname while m_running is MnNewClass again.
void TFvxmain::runCommand(const QString &objectName, const std::function<void()> &handler)
{
    // A command may run inside another's dialog (a panel click while a
    // class is created): the outer one is running again afterwards.
    const QString outer = m_running;
    m_running = objectName;
    handler();
    m_running = outer;
    if (m_finished)
        m_finished(objectName);
}

// Adds a test on top of the item's rule; it is called again each time the rules are applied, so it
// must be cheap and its captures must stay valid. An unknown name is ignored.
void TFvxmain::setCommandCondition(const QString &objectName, std::function<bool()> condition)
{
    auto it = m_commands.find(objectName);
    if (it == m_commands.end())
        return;
    it->condition = std::move(condition);
    applyRules(false);
}

// There is one slot, so a later callback replaces the earlier one.
void TFvxmain::setCommandFinished(std::function<void(const QString &)> finished)
{
    m_finished = std::move(finished);
}

void TFvxmain::setPanelCommand(const QString &panelName, std::function<void()> handler)
{
    m_panelCommands.insert(panelName, std::move(handler));
}

void TFvxmain::applyRules(bool first)
{
    // The start-up exception lasts until updateCommands() has run once, whatever the caller
    // passes.
    first = first || !m_updated;
    const classrec &cls = m_state.cls;
    for (auto it = m_commands.begin(); it != m_commands.end(); ++it) {
        CommandRule rule = it->rule;
        // Until the first update this item is offered as if always usable.
        if (first && it.key() == QLatin1String("MnStudentInformation"))
            rule = CommandRule::Always;
        // The condition is asked last, and only when the item has a handler and its rule allows
        // it.
        it->action->setEnabled(it->available && RuleAllows(rule, cls) && (!it->condition || it->condition()));
    }
    // The buttons follow in a second pass because they copy the state just given to the actions. A
    // button whose target is not a menu item stays disabled.
    for (const auto &[button, target] : m_buttons) {
        QAction *a = action(target);
        button->setEnabled(a && a->isEnabled());
    }
}

// Only remembers the key and moves the tick; it does not reorder students. Changing the tick emits
// no triggered signal, so it cannot start the sort handler.
void TFvxmain::setSortKey(SortKey key)
{
    m_sortKey = key;
    for (QAction *a : m_sortGroup->actions())
        a->setChecked(a->data().toInt() == static_cast<int>(key));
}

void TFvxmain::updateCommands()
{
    // From here on, Student Information follows its real rule.
    m_updated = true;
    applyRules(false);
    const classrec &cls = m_state.cls;
    SortKey key = m_sortKey;
    // Falls back from a sort the class cannot offer. With no marks, a term or final mark sort
    // becomes the name sort; with marks but still in term 1, a final mark sort becomes the term
    // mark sort. This matches the rules of the sort items, so the tick does not stay on a disabled
    // one.
    if (cls.numofmarks <= 0 && (key == SortKey::TermMark || key == SortKey::FinalMark))
        key = SortKey::StudentName;
    else if (cls.numofmarks > 0 && cls.currentterm == 1 && key == SortKey::FinalMark)
        key = SortKey::TermMark;
    setSortKey(key);
}

void TFvxmain::refreshStatusLine()
{
    const classrec &cls = m_state.cls;
    m_panShowPath->setText(PathToQ(ShownPath(m_state.work.classdir)));
    // The panels are also filled while a class is being created, when no class may be open yet.
    if (cls.classopen || m_creating) {
        m_panClassname->setText(ToQ(cls.classname.str()));
        m_panTerm->setText(QStringLiteral("Term %1").arg(cls.currentterm));
        m_panNumofstud->setText(QStringLiteral("%1 student(s)").arg(cls.numofstudents));
        m_panNumofmarks->setText(QStringLiteral("%1 mark(s)").arg(cls.numofmarks));
        const Colour c = m_state.opt.color_changed;
        QPalette pal = m_panSaved->palette();
        // Black when saved, the colour from the settings when not; only the text colour of the
        // label's palette changes.
        pal.setColor(QPalette::WindowText, cls.saved ? QColor(Qt::black) : QColor(c.r, c.g, c.b));
        m_panSaved->setPalette(pal);
        m_panSaved->setText(cls.saved ? QStringLiteral("Saved") : QStringLiteral("Not Saved"));
    } else {
        // Without a class these panels are emptied, while the folder path stays visible.
        for (QLabel *l : {m_panClassname, m_panTerm, m_panNumofstud, m_panNumofmarks, m_panSaved})
            l->clear();
    }
}

void TFvxmain::showAbout()
{
    // Made on first use, then kept and shown again.
    if (!m_about)
        m_about = new TFvxtitle(this);
    m_about->showAbout();
}

void TFvxmain::closeEvent(QCloseEvent *ev)
{
    // The Exit command calls close() and arrives here too, so the menu and the window frame ask
    // the same question. Ignoring the event keeps the window open.
    if (ConfirmQuit(m_state.cls, m_messages))
        ev->accept();
    else
        ev->ignore();
}

void TFvxmain::changeEvent(QEvent *ev)
{
    // Returning to the window, for example after a dialog closes, brings the panels up to date.
    if (ev->type() == QEvent::ActivationChange && isActiveWindow())
        refreshStatusLine();
    QMainWindow::changeEvent(ev);
}

bool TFvxmain::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(ev)->button() == Qt::LeftButton) {
        const QString name = obj->objectName();
        auto it = m_panelCommands.find(name);
        // A panel without a handler, or with an empty one, falls through to the default handling.
        if (it != m_panelCommands.end() && *it) {
            // The class-name panel also works while a class is being created; other panels need an
            // open class.
            const bool allowed = name == QLatin1String("PanClassname") ? (m_state.cls.classopen || m_creating)
                                                                       : m_state.cls.classopen;
            if (allowed) {
                runCommand(name, *it);
                refreshStatusLine();
            }
            // The click counts as handled even when the command is not allowed at the moment.
            return true;
        }
    }
    return QMainWindow::eventFilter(obj, ev);
}

} // namespace vx
