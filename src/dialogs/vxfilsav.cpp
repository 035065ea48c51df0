/*
 * Runs the modal Save Class As prompt: choose() loads the fields from the class being saved,
 * executes the dialog and hands back what tryAccept() left in m_result. The directory list is the
 * one source of the current directory, so refresh() re-reads it before fillFiles() and
 * showBytesFree() ask it where to look. choose() also records the class's own name and directory,
 * which isOtherClass() needs to tell a plain save from one that would replace another class. A
 * cancelled run, an empty name or a refused replacement leaves m_result unset.
 */
#include "dialogs/vxfilsav.h"

#include "core/classstore.h"
#include "core/classsummary.h"
#include "core/messages.h"
#include "platform/directorylist.h"
#include "platform/qtext.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

namespace vx
{

namespace
{

// Password edits show '#' for every character typed.
class HashMaskStyle : public QProxyStyle
{
public:
    // A line edit in Password echo mode asks its style for the mask character through this hint,
    // so answering it alone is enough. Other hints go on to the base style.
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *ret) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '#';
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

// Only these characters can make a class file name, whatever else the
// edit was given.
std::string cleanClassName(const QString &text)
{
    // Filtering comes before the cut to 8, so dropped characters use up no room: "ab c.12345678"
    // becomes "ABC12345678" and then "ABC12345". The result can be empty, which tryAccept() treats
    // as a cancel.
    std::string out;
    for (QChar c : text.toUpper())
        if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-')
            out += static_cast<char>(c.unicode());
    return out.substr(0, 8);
}

// Upper-cases what is typed, keeping the cursor where it was.
void upperCaseAsTyped(QLineEdit *e)
{
    // textEdited is sent for the user's typing only, not for setText(), so the correction below
    // does not call this handler again.
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString &t) {
        const QString u = t.toUpper();
        if (u != t) {
            // setText() moves the cursor to the end, so its position is read first and put back
            // afterwards.
            int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        }
    });
}

} // namespace

// Rounds to the nearest kilobyte, then copies the digits with a comma wherever a multiple of three
// digits remains. 12641280 bytes give 12345, the comma falls before index 2 because 5 - 2 = 3, and
// "12,345" is padded to nine places. Wider numbers are not cut, so from 10,000,000 kilobytes on
// the text simply grows.
QString BytesFreeText(std::uintmax_t bytes)
{
    const auto kb = static_cast<unsigned long long>(std::llround(static_cast<double>(bytes) / 1024.0));
    QString digits = QString::number(kb);
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        // Without the test on i, a number such as 123456 would start with a comma, since all six
        // digits remain at index 0.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped.rightJustified(9, ' ') + 'k';
}

TFvxfilsav::TFvxfilsav(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxfilsav");
    setHelpTopic(helpContext);
    setWindowTitle("Save Class As");
    setMinimumSize(640, 480);

    m_name = new QLineEdit(this);
    m_name->setObjectName("Edtemp_class");
    m_name->setMaxLength(8);
    // The validator limits typing only; text put in by setText() is not held to it, which is why
    // tryAccept() filters the name again.
    m_name->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9-]*"), m_name));
    upperCaseAsTyped(m_name);
    m_name->installEventFilter(this);

    m_files = new QListWidget(this);
    m_files->setObjectName("FileList");
    m_filter = new QComboBox(this);
    m_filter->setObjectName("CoFilter");
    // The order matters: fillFiles() takes index 0 to mean record files only, and choose() goes
    // back to index 0 on each run.
    m_filter->addItem("Class Files");
    m_filter->addItem("All Files");

    m_dirs = new DirectoryList(this);
    m_dirs->setObjectName("DirectoryList");
    m_bytesFree = new QLabel(this);
    m_bytesFree->setObjectName("LbBytesFree");

    auto *mask = new HashMaskStyle;
    // QWidget::setStyle() does not take ownership, so the dialog becomes the parent of the one
    // style object that both password edits share.
    mask->setParent(this);
    m_passwordLabel = new QLabel("Enter Password Twice", this);
    m_passwordLabel->setObjectName("LbPassword");
    m_password = new QLineEdit(this);
    m_password->setObjectName("Edpassword");
    m_password2 = new QLineEdit(this);
    m_password2->setObjectName("Edpassword2");
    for (QLineEdit *e : {m_password, m_password2}) {
        e->setMaxLength(10);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression("[A-Za-z0-9]*"), e));
        e->setEchoMode(QLineEdit::Password);
        e->setStyle(mask);
    }

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel("Classname", this), 0, 0);
    grid->addWidget(m_name, 1, 0);
    grid->addWidget(m_files, 2, 0, 4, 1);
    grid->addWidget(new QLabel("Show", this), 6, 0);
    grid->addWidget(m_filter, 7, 0);
    grid->addWidget(new QLabel("Directories", this), 0, 1);
    grid->addWidget(m_dirs, 1, 1, 2, 1);
    auto *free = new QHBoxLayout;
    free->addWidget(new QLabel("Bytes Free", this));
    free->addWidget(m_bytesFree, 1);
    grid->addLayout(free, 3, 1);
    grid->addWidget(m_passwordLabel, 4, 1);
    grid->addWidget(m_password, 5, 1);
    grid->addWidget(m_password2, 6, 1);
    // Row 2 is spanned by both the file list and the directory list, so both grow with the dialog.
    grid->setRowStretch(2, 1);

    const ButtonRow bb(*this,
                       {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BnRefresh", "Refresh"}, {"BbHelp", "Help"}},
                       "BbOk");
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"], *refreshButton = bb["BnRefresh"];
    QHBoxLayout *buttons = bb.row();

    auto *top = new QVBoxLayout(this);
    top->addLayout(grid, 1);
    top->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, &TFvxfilsav::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(refreshButton, &QPushButton::clicked, this, &TFvxfilsav::refresh);
    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    connect(f1, &QShortcut::activated, this, &VxDialog::requestHelp);
    // Connected only after the items were added: the first addItem() already changes the index, at
    // a point where m_dirs did not exist yet.
    connect(m_filter, &QComboBox::currentIndexChanged, this, &TFvxfilsav::fillFiles);
    // Without a drive box another directory may be another file system, so
    // its free space is shown too.
    connect(m_dirs, &DirectoryList::directoryChanged, this, &TFvxfilsav::refresh);
}

std::optional<SaveAsChoice> TFvxfilsav::choose(const std::string &targetName, const std::string &password)
{
    m_result.reset();
    // Kept in upper case because the name it is compared with in isOtherClass() comes from
    // cleanClassName(), which yields capitals.
    m_ownName = UpperAscii(targetName);
    m_ownDirectory = m_state.work.classdir;
    {
        // Signals are blocked here and for the filter below so that setting them up does not read
        // the files several times; the one refresh() that follows does it. If the class directory
        // can't be set, the dialog starts in the current directory instead.
        QSignalBlocker block(m_dirs);
        if (!m_dirs->setDirectory(PathToQ(m_state.work.classdir)))
            m_dirs->setDirectory(QDir::currentPath());
    }
    {
        QSignalBlocker block(m_filter);
        m_filter->setCurrentIndex(0);
    }
    refresh();
    m_name->setText(ToQ(targetName.substr(0, 8)));
    // "NOPASSWORD" is the stored mark for no password and must not appear as if it were one. Both
    // fields get the same text, so an untouched dialog passes the comparison in tryAccept().
    const std::string shown = password == "NOPASSWORD" ? std::string() : password.substr(0, 10);
    m_password->setText(ToQ(shown));
    m_password2->setText(ToQ(shown));
    const bool pw = m_state.opt.pwoptionondef;
    m_passwordLabel->setVisible(pw);
    m_password->setVisible(pw);
    m_password2->setVisible(pw);
    m_name->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    return m_result;
}

void TFvxfilsav::refresh()
{
    m_dirs->refresh();
    fillFiles();
    showBytesFree();
}

// A record file is one whose last extension equals the configured one in any letter case and has
// something before the dot. If that extension were REC, "math.b.rec" would be listed as "MATH.B",
// while ".rec" has its dot at 0 and counts as an ordinary file.
void TFvxfilsav::fillFiles()
{
    const QString rec = QString::fromLatin1(UpperAscii(m_state.opt.defrecext));
    const bool classesOnly = m_filter->currentIndex() == 0;
    QStringList names;
    const QFileInfoList files =
        QDir(m_dirs->directory()).entryInfoList(QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &fi : files) {
        const QString name = fi.fileName();
        const int dot = name.lastIndexOf('.');
        const QString ext = dot < 0 ? QString() : name.mid(dot + 1).toUpper();
        const bool isRecord = ext == rec && dot > 0;
        if (classesOnly && !isRecord)
            continue;
        // Record files show as bare class names; other files keep their whole name.
        names << (isRecord ? name.left(dot) : name).toUpper();
    }
    // Different files can end up with the same text, such as two names differing only in case, or
    // a record file beside a file of the same name without extension.
    names.removeDuplicates();
    m_files->clear();
    m_files->addItems(names);
}

void TFvxfilsav::showBytesFree()
{
    // The error code overload keeps an unreadable directory from throwing; the label is then left
    // blank.
    std::error_code ec;
    auto info = std::filesystem::space(PathFromQ(m_dirs->directory()), ec);
    m_bytesFree->setText(ec ? QString() : BytesFreeText(info.available));
}

// Leaving the name field while it is empty cancels the whole dialog. The event still goes on to
// the base class, so the edit handles its own loss of focus.
bool TFvxfilsav::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_name && e->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent *>(e)->reason();
        // Switching windows or opening a menu is not leaving the field.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
            m_name->text().isEmpty())
            reject();
    }
    return QDialog::eventFilter(watched, e);
}

// Checks run from cheapest to the one that asks the user, and m_result is filled only once they
// have all passed. A failed password or replace check returns with the dialog still open.
void TFvxfilsav::tryAccept()
{
    SaveAsChoice c;
    c.classname = cleanClassName(m_name->text());
    if (c.classname.empty()) {
        reject();
        return;
    }
    c.directory = PathFromQ(m_dirs->directoryWithSlash());
    if (m_state.opt.pwoptionondef) {
        // Both entries are put in upper case before comparing, so "abc" and "ABC" match and "ABC"
        // is handed on.
        const std::string p1 = FromQ(m_password->text().toUpper());
        const std::string p2 = FromQ(m_password2->text().toUpper());
        if (p1 != p2) {
            m_messages.ShowMessage(MessageKind::Warning, "Passwords do not match !");
            m_password->clear();
            m_password2->clear();
            m_password->setFocus();
            return;
        }
        c.password = p1;
    }
    // The question is asked only when isOtherClass() says so, as the second operand is not
    // evaluated otherwise.
    if (isOtherClass(c.directory, c.classname) &&
        !m_messages.ShowMessage(MessageKind::Confirmation, "Replace class " + c.classname + " ?")) {
        m_name->setFocus();
        return;
    }
    m_result = std::move(c);
    accept();
}

bool TFvxfilsav::isOtherClass(const std::string &directory, const std::string &name) const
{
    namespace fs = std::filesystem;
    std::error_code ec;
    // Resolving both paths makes different spellings of one directory, such as one containing ".."
    // or a symbolic link, compare equal.
    const fs::path target = fs::weakly_canonical(fs::path(directory), ec);
    const fs::path own = fs::weakly_canonical(fs::path(m_ownDirectory), ec);
    // saving the class where it already is replaces nothing else
    if (name == m_ownName && target == own)
        return false;
    const std::string dir = directory.empty() ? std::string(".") : directory;
    // A file with either extension is enough to count as an existing class, so the user is asked
    // even when just one of the two is there.
    return FindFileNoCase(dir, name + "." + m_state.opt.defrecext.str()).has_value() ||
           FindFileNoCase(dir, name + "." + m_state.opt.deftxtext.str()).has_value();
}

} // namespace vx
