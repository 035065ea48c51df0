/*
 * Lets the user choose one class or several from a directory, shown as summary lines beside a
 * directory tree. pickClass and pickClasses both set the mode through prepare and then run the
 * dialog; the summary is read when it shows and again when the directory changes or Refresh is
 * pressed. Rows of the list match m_names by index, and that is how a selection becomes class
 * names. The class directory in the application state changes only when a choice is accepted.
 */
#include "dialogs/vxfilopn.h"

#include "platform/busycursor.h"

#include "core/classstore.h"
#include "core/classsummary.h"
#include "core/messages.h"
#include "platform/directorylist.h"
#include "platform/qtext.h"

#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace vx
{

namespace
{

// The style hint and the fixed pitch steer Qt to another monospaced font where the named one is
// not installed; the header panels line up only if all characters are equally wide.
QFont summaryFont()
{
    QFont f("DejaVu Sans Mono");
    f.setStyleHint(QFont::Monospace);
    f.setFixedPitch(true);
    f.setBold(true);
    return f;
}

} // namespace

TFvxfilopn::TFvxfilopn(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxfilopn");
    setHelpTopic(helpSingle);
    setMinimumSize(640, 480);

    m_dirs = new DirectoryList(this);
    m_dirs->setObjectName("DirectoryList");
    m_dirs->setMaximumWidth(200);

    m_files = new QListWidget(this);
    m_files->setObjectName("FileList");
    const QFont mono = summaryFont();
    m_files->setFont(mono);

    // Header panels sit over the columns of the summary lines, which are
    // measured in characters of the fixed-pitch font.
    // Column edges are measured on whole runs of characters, as advances are
    // fractional and rounding per character drifts across the line.
    const QFontMetrics fm = m_files->fontMetrics();
    struct Column {
        const char *name;
        const char *text;
        // Characters from the start of the line to the panel's right edge. A panel begins where
        // the one before it ends, so "Class", from 4 to 14, is ten characters wide.
        int endColumn;
        Qt::Alignment align;
    };
    const Column columns[] = {
        {"PanNumber", "##", 4, Qt::AlignLeft},
        {"PanClass", "Class", 14, Qt::AlignLeft},
        {"PanDescription", "Description", 36, Qt::AlignLeft},
        {"PanStudents", "Students", 45, Qt::AlignRight},
        {"PanMarks", "Marks", 51, Qt::AlignRight},
        {"PanTerm", "Term", 55, Qt::AlignRight},
    };
    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    // The item text starts after the frame and the delegate's margin.
    const int textMargin = m_files->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_files) + 1;
    header->setContentsMargins(m_files->frameWidth() + textMargin, 0, 0, 0);
    int left = 0;
    for (const Column &c : columns) {
        // For example, at 7.4 pixels a character, 4 and 14 characters end at about 30 and 104,
        // making "Class" 74 wide; ten characters rounded to 7 each would give 70.
        const int right = fm.horizontalAdvance(QString(c.endColumn, QLatin1Char('0')));
        auto *p = new QLabel(c.text, this);
        p->setObjectName(c.name);
        p->setFrameStyle(QFrame::Panel | QFrame::Raised);
        p->setMargin(0);
        p->setAlignment(c.align | Qt::AlignVCenter);
        p->setFixedWidth(right - left);
        // "Students" and "Term" stand over narrow number columns: shrink
        // the heading until it fits inside its frame.
        QFont f = p->font();
        // The room is the panel less its frame on both sides and two spare pixels, so the frame
        // style has to be set before this. The shrinking goes in half-point steps and stops at 6
        // points, which ends the loop even if the heading still does not fit.
        const int room = right - left - 2 * p->frameWidth() - 2;
        while (QFontMetrics(f).horizontalAdvance(p->text()) > room && f.pointSizeF() > 6)
            f.setPointSizeF(f.pointSizeF() - 0.5);
        p->setFont(f);
        header->addWidget(p);
        left = right;
    }
    header->addStretch();

    auto *right = new QVBoxLayout;
    right->setSpacing(0);
    right->addLayout(header);
    right->addWidget(m_files);

    auto *lists = new QHBoxLayout;
    lists->addWidget(m_dirs);
    lists->addLayout(right, 1);

    m_instruction = new QLabel(this);
    m_instruction->setObjectName("LbInstruction");

    const ButtonRow bb(*this,
                       {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnRefresh", "Refresh"}, {"BbHelp", "Help"}},
                       "BbOk");
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"], *refresh = bb["BnRefresh"];
    QHBoxLayout *buttons = bb.row();

    auto *top = new QVBoxLayout(this);
    top->addLayout(lists, 1);
    top->addWidget(m_instruction);
    top->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TFvxfilopn::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Rereads the directories as well as the classes, so changes made on disk while the dialog is
    // open show up in both.
    connect(refresh, &QPushButton::clicked, this, [this] {
        m_dirs->refresh();
        fillSummary();
    });
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &VxDialog::requestHelp);
    connect(m_dirs, &DirectoryList::directoryChanged, this, &TFvxfilopn::fillSummary);
    connect(m_files, &QListWidget::itemDoubleClicked, this, &TFvxfilopn::lineDoubleClicked);
}

void TFvxfilopn::prepare(bool multiple, const QString &caption)
{
    m_multiple = multiple;
    // The dialog object can be used again, so the names from an earlier run are cleared before
    // this one starts.
    m_result.clear();
    setWindowTitle(multiple ? caption : QStringLiteral("Open Class"));
    m_instruction->setText(
        multiple ? QStringLiteral("Select Multiple Classes - Use Mouse with the Control and Shift Keys")
                 : QString());
    m_files->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection
                                       : QAbstractItemView::SingleSelection);
    setHelpTopic(multiple ? helpMultiple : helpSingle);
    // The summary is read once the dialog shows, not for this change.
    QSignalBlocker block(m_dirs);
    // If the class directory cannot be shown, for instance because it is gone, the list starts in
    // the current directory.
    if (!m_dirs->setDirectory(PathToQ(m_state.work.classdir)))
        m_dirs->setDirectory(QDir::currentPath());
}

// Returns nullopt when the dialog was cancelled. The name comes without its directory, which
// tryAccept has put in work.classdir.
std::optional<std::string> TFvxfilopn::pickClass()
{
    prepare(false, QString());
    if (exec() != QDialog::Accepted || m_result.empty())
        return std::nullopt;
    return m_result.front();
}

// Returns the names in list order, or an empty vector when cancelled.
std::vector<std::string> TFvxfilopn::pickClasses(const QString &caption)
{
    prepare(true, caption);
    if (exec() != QDialog::Accepted)
        return {};
    return m_result;
}

void TFvxfilopn::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // prepare blocks the signal that would normally fill the list, so this call is what loads the
    // summary when the dialog opens.
    fillSummary();
    m_files->setFocus();
}

void TFvxfilopn::fillSummary()
{
    BusyCursor busy;
    const std::string dir = PathFromQ(m_dirs->directory());
    // saves cut short by a crash are completed or discarded before their
    // classes are shown
    RecoverInterruptedSaves(dir);
    ClassSummary s = ReadClassSummary(dir, m_state.opt.defrecext, m_state.opt.deftxtext);
    // Names and lines are replaced together, because a row number is used directly as an index
    // into m_names. There may be more lines than names.
    m_names = std::move(s.names);
    m_files->clear();
    for (const std::string &line : s.lines)
        m_files->addItem(ToQ(line));
}

std::vector<int> TFvxfilopn::chosenRows() const
{
    std::vector<int> rows;
    for (const QModelIndex &i : m_files->selectionModel()->selectedIndexes())
        // Blank lines at the end belong to no class.
        if (i.row() < static_cast<int>(m_names.size()))
            rows.push_back(i.row());
    // The selection model gives no promised order, so the rows are sorted: selecting row 5 and
    // then row 2 gives 2, 5.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void TFvxfilopn::tryAccept()
{
    std::vector<int> rows = chosenRows();
    // With nothing usable selected, OK does nothing and the dialog stays open.
    if (rows.empty())
        return;
    m_result.clear();
    for (int r : rows) {
        const std::string &n = m_names[static_cast<std::size_t>(r)];
        // When several are picked, each name is cut to its first eight characters; a single pick
        // keeps the full name.
        m_result.push_back(m_multiple ? n.substr(0, 8) : n);
        if (!m_multiple)
            break;
    }
    m_state.work.classdir = PathFromQ(m_dirs->directoryWithSlash());
    accept();
}

void TFvxfilopn::lineDoubleClicked(QListWidgetItem *item)
{
    // A double-click on one of the blank lines at the end is ignored, since there is no name at
    // that index.
    if (!item || m_files->row(item) >= static_cast<int>(m_names.size()))
        return;
    // If the clicks left the line unselected, it becomes the sole choice. Otherwise the selection
    // stands, so in multiple mode a double-click accepts all the selected classes.
    if (!item->isSelected()) {
        m_files->clearSelection();
        item->setSelected(true);
    }
    tryAccept();
}

// Returns true when opening may go ahead: at once if the class is saved, otherwise as the user
// answers. No is the default button, so a hasty Enter keeps the unsaved changes.
bool ConfirmOpenOverUnsaved(const classrec &cls, Messages &messages)
{
    if (cls.saved)
        return true;
    return messages.Confirm("Changes to class have not been saved.\rContinue open anyway ?",
                            DefaultButton::No);
}

} // namespace vx
