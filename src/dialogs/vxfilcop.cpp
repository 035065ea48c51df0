/*
 * Lets the user mark classes in a source directory and pick a destination, and hands back the
 * choice without copying anything itself. chooseClasses fills both lists and runs the dialog;
 * Browse and Refresh reread one side at a time. OK goes through tryAccept, which keeps the dialog
 * open while the choice is refused. The two paths live in members, so the destination survives
 * from one run to the next.
 */
#include "dialogs/vxfilcop.h"

#include "core/messages.h"
#include "core/password.h"
#include "dialogs/vxbrwse.h"
#include "platform/qtext.h"
#include "settings/directories.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

namespace vx
{

// Matches on the capitalised file name, so the case of the extension on disk does not matter. With
// recext "rec" the suffix is ".REC", and "math.rec" is returned as "MATH". A directory that cannot
// be read gives an empty list, not an exception.
std::vector<std::string> ClassFilesIn(const std::string &dir, const std::string &recext)
{
    namespace fs = std::filesystem;
    const std::string suffix = "." + UpperCase(recext);
    std::vector<std::string> names;
    std::error_code ec;
    // An empty dir means the current directory. Both the opening and the stepping report through
    // ec, and an error ends the loop with the names found so far.
    for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string f = UpperCase(it->path().filename().string());
        // The name must be longer than the suffix, so a file called just ".rec" does not yield an
        // empty class name. Other names starting with a dot are left out as well.
        if (f.size() > suffix.size() && f.ends_with(suffix) && f.front() != '.')
            names.push_back(f.substr(0, f.size() - suffix.size()));
    }
    std::sort(names.begin(), names.end());
    // Where the file system tells case apart, "math.rec" and "MATH.REC" both become "MATH" and are
    // listed once. unique drops neighbours only, so the sort has to come first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

TFvxfilcop::TFvxfilcop(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages), m_browser(new TFvxbrwse(this))
{
    setObjectName("Fvxfilcop");
    setWindowTitle("Copy Classes (Backup)");
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(560, 400);
    // Help asked for inside the directory browser is passed on as if this dialog had asked, so a
    // listener needs to connect to this dialog alone.
    connect(m_browser, &VxDialog::helpRequested, this, &VxDialog::helpRequested);

    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        // Plain text keeps Qt from reading a path that contains markup characters as rich text.
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    auto *hint = label("Label4", "Use Control and Shift when selecting");
    m_sourceLabel = label("Lbsourcepath", QString());
    m_destLabel = label("Lbdestpath", QString());
    // a long path must not push the two lists apart
    for (QLabel *l : {m_sourceLabel, m_destLabel})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bytesFree = label("LbBytesFree", QString());

    m_sourceList = new QListWidget(this);
    m_sourceList->setObjectName("sFileListBox");
    m_sourceList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_destList = new QListWidget(this);
    m_destList->setObjectName("dFileListBox");
    // The destination list is for looking at: it takes neither selection nor focus, so the
    // selection that counts is the one in the source list.
    m_destList->setSelectionMode(QAbstractItemView::NoSelection);
    m_destList->setFocusPolicy(Qt::NoFocus);

    auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        // Without this, a Browse or Refresh button holding the focus would become the dialog's
        // default button and take the Enter key from OK.
        b->setAutoDefault(false);
        return b;
    };
    QPushButton *sBrowse = button("BnSbrowse", "Browse"), *sRefresh = button("BnSrefresh", "Refresh");
    QPushButton *dBrowse = button("BnDbrowse", "Browse"), *dRefresh = button("BnDrefresh", "Refresh");

    auto *grid = new QGridLayout;
    grid->addWidget(label("Label6", "From"), 0, 0);
    grid->addWidget(label("Label1", "(Source)"), 1, 0);
    grid->addWidget(m_sourceLabel, 0, 1, 2, 1);
    grid->addWidget(label("Label5", "To"), 0, 2);
    grid->addWidget(label("Label2", "(Destination)"), 1, 2);
    grid->addWidget(m_destLabel, 0, 3, 2, 1);
    grid->addWidget(m_sourceList, 2, 0, 1, 2);
    grid->addWidget(m_destList, 2, 2, 1, 2);
    auto *sButtons = new QHBoxLayout;
    sButtons->addWidget(sBrowse);
    sButtons->addWidget(sRefresh);
    sButtons->addStretch();
    auto *dButtons = new QHBoxLayout;
    dButtons->addWidget(dBrowse);
    dButtons->addWidget(dRefresh);
    dButtons->addStretch();
    auto *free = new QHBoxLayout;
    free->addWidget(label("Label3", "Bytes Free:"));
    free->addWidget(m_bytesFree);
    free->addStretch();
    grid->addLayout(sButtons, 3, 0, 1, 2);
    grid->addLayout(dButtons, 3, 2, 1, 2);
    grid->addLayout(free, 4, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setRowStretch(2, 1);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "Help"}}, "BbOk");
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxfilcop::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);
    connect(sBrowse, &QPushButton::clicked, this, [this] { browse(true); });
    connect(dBrowse, &QPushButton::clicked, this, [this] { browse(false); });
    connect(sRefresh, &QPushButton::clicked, this, [this] { fillList(m_sourceList, m_source); });
    connect(dRefresh, &QPushButton::clicked, this, &TFvxfilcop::showDestination);
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &VxDialog::requestHelp);

    auto *top = new QVBoxLayout(this);
    top->addWidget(hint);
    top->addLayout(grid, 1);
    top->addLayout(bb.row());
}

std::optional<CopyChoice> TFvxfilcop::chooseClasses()
{
    m_source = m_state.work.classdir;
    NormaliseDirectory(m_source);
    m_sourceLabel->setText(PathToQ(m_source));
    m_sourceLabel->setToolTip(m_sourceLabel->text());
    fillList(m_sourceList, m_source);
    // On first use there is no destination yet. It stays empty here, and showDestination then
    // shows a blank list and no figure.
    if (!m_destination.empty())
        NormaliseDirectory(m_destination);
    showDestination();
    findChild<QPushButton *>("BbOk")->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    CopyChoice choice{{}, m_source, m_destination};
    // Walks the rows instead of using selectedItems, whose order is not promised, so that names
    // come out in list order. The name is taken from the bytes stored by fillList, not from the
    // displayed text, which may not convert back exactly.
    for (int r = 0; r < m_sourceList->count(); ++r)
        if (m_sourceList->item(r)->isSelected())
            choice.names.push_back(m_sourceList->item(r)->data(Qt::UserRole).toByteArray().toStdString());
    return choice;
}

void TFvxfilcop::fillList(QListWidget *list, const std::string &dir)
{
    list->clear();
    // An empty dir must stop here, since ClassFilesIn would take it for the current directory and
    // list files from there.
    if (dir.empty())
        return;
    for (const std::string &n : ClassFilesIn(dir, m_state.opt.defrecext.str())) {
        // the name's bytes as the file system has them, whatever they show as
        auto *item = new QListWidgetItem(PathToQ(n), list);
        item->setData(Qt::UserRole, QByteArray::fromStdString(n));
    }
}

// Brings the path, the list and the free space into line with m_destination. Call it after each
// change of that member.
void TFvxfilcop::showDestination()
{
    m_destLabel->setText(PathToQ(m_destination));
    m_destLabel->setToolTip(m_destLabel->text());
    fillList(m_destList, m_destination);
    if (m_destination.empty()) {
        m_bytesFree->clear();
        return;
    }
    // A query given through setFreeSpaceQuery takes precedence; FreeSpaceOf is used when none was
    // set.
    const std::optional<std::uintmax_t> free =
        m_freeSpace ? m_freeSpace(m_destination) : FreeSpaceOf(m_destination);
    // a drive that cannot be read keeps the figure it had
    if (free)
        m_bytesFree->setText(QString::fromStdString(KilobytesFreeText(*free)));
}

void TFvxfilcop::browse(bool source)
{
    // A reference, so the chosen directory is written straight into the member for that side.
    std::string &dir = source ? m_source : m_destination;
    // With no destination yet, browsing for one starts from the source directory. When the browser
    // returns nothing the path stays as it was, but that side is still reread below, which clears
    // any selection in the source list.
    const std::optional<std::string> chosen = m_browser->browse(dir.empty() ? m_source : dir, helpContext);
    if (chosen)
        dir = *chosen;
    if (source) {
        m_sourceLabel->setText(PathToQ(m_source));
        m_sourceLabel->setToolTip(m_sourceLabel->text());
        fillList(m_sourceList, m_source);
    } else {
        showDestination();
    }
}

void TFvxfilcop::tryAccept()
{
    const std::size_t selected = static_cast<std::size_t>(m_sourceList->selectedItems().size());
    // A returned text is the reason for refusal. The dialog then stays open with lists and
    // selection untouched, so the user can correct the choice and press OK again.
    if (const auto refusal = CheckCopyChoice(selected, m_source, m_destination)) {
        m_messages.ShowMessage(MessageKind::Error, *refusal);
        return;
    }
    accept();
}

} // namespace vx
