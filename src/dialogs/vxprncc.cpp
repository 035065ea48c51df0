/*
 * Gathers how a marks report is to be printed, under a caption and help topic chosen by the
 * caller. choose clears the batch password, has reset fill the controls from the settings, runs
 * the dialog, and on OK has store copy the controls into options and print. Each radio group uses
 * a choice's place in its array as the button id, so a group must be built, set and read with the
 * same array. Outside batch printing the accepted statistics basis is also applied to the open
 * class.
 */
#include "dialogs/vxprncc.h"

#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace vx
{

namespace
{

// A titled group of radio buttons, one per choice with its text, laid out in
// the given number of columns; a button's id is its choice's place.
template <typename Choice, std::size_t N>
QGroupBox *RadioGroup(const char *name, const char *title, const std::array<Choice, N> &choices, int columns,
                      QButtonGroup *&group, QWidget *owner)
{
    auto *box = new QGroupBox(QString::fromLatin1(title));
    box->setObjectName(QString::fromLatin1(name));
    auto *grid = new QGridLayout(box);
    group = new QButtonGroup(owner);
    const int count = static_cast<int>(N);
    // Rounds up so that a last, partly filled column still fits: 5 choices in 2 columns give (5 +
    // 1) / 2 = 3 rows.
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        const std::string_view t = ChoiceText(choices[static_cast<std::size_t>(i)]);
        auto *b = new QRadioButton(QString::fromLatin1(t.data(), static_cast<qsizetype>(t.size())));
        group->addButton(b, i);
        // Fills each column downwards before starting the next: with 3 rows, button 4 lands in row
        // 4 % 3 = 1, column 4 / 3 = 1.
        grid->addWidget(b, i % rows, i / rows);
    }
    return box;
}

// The checked button's choice; the first one when none is checked.
template <typename Choice, std::size_t N>
Choice Checked(const QButtonGroup *group, const std::array<Choice, N> &choices)
{
    // checkedId is -1 when no button is checked, and the clamp turns that into place 0. The array
    // must hold at least one choice.
    return choices[static_cast<std::size_t>(std::clamp(group->checkedId(), 0, static_cast<int>(N) - 1))];
}

template <typename Choice, std::size_t N>
void Check(QButtonGroup *group, const std::array<Choice, N> &choices, Choice choice)
{
    const auto at = std::find(choices.begin(), choices.end(), choice);
    // A choice that is not in the array selects button 0. The lookup finds a button only because
    // the ids run from 0 to N - 1, as RadioGroup assigned them.
    group->button(at == choices.end() ? 0 : static_cast<int>(at - choices.begin()))->setChecked(true);
}

} // namespace

QString CurrentClassPrintCaption(const classrec &c)
{
    return c.numofmarks > 0 ? QStringLiteral("Print Current Class")
                            : QStringLiteral("Print Marks for Current Class");
}

TFvxprncc::TFvxprncc(AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("Fvxprncc"));
    setHelpTopic(helpCurrentClass);
    setModal(true);
    setMinimumSize(508, 365);

    // Sorting offers the MarksSortOrders array instead of AllChoices, so reset and store have to
    // name that same array for this group.
    QGroupBox *sort = RadioGroup("RgSortOrder", "Sort Order", MarksSortOrders, 2, m_sort, this);
    QGroupBox *stats = RadioGroup("RgStatistics", "Statistics", AllChoices<StatsBasis>(), 1, m_stats, this);
    QGroupBox *size = RadioGroup("RgPrintSize", "Print Size", AllChoices<PrintSize>(), 2, m_size, this);
    QGroupBox *orient =
        RadioGroup("RgOrient_cc", "Orientation", AllChoices<PageOrientation>(), 1, m_orient, this);

    auto *show = new QGroupBox(QStringLiteral("Show"));
    show->setObjectName(QStringLiteral("GbShow"));
    auto *showLayout = new QVBoxLayout(show);
    m_name = new QCheckBox(QStringLiteral("Student Names"));
    m_name->setObjectName(QStringLiteral("CbName"));
    m_categories = new QCheckBox(QStringLiteral("Mark Categories"));
    m_categories->setObjectName(QStringLiteral("CbCategories"));
    m_descriptions = new QCheckBox(QStringLiteral("Mark Descriptions"));
    m_descriptions->setObjectName(QStringLiteral("CbDescriptions"));
    for (QCheckBox *b : {m_name, m_categories, m_descriptions})
        showLayout->addWidget(b);

    m_date = new QLineEdit;
    m_date->setObjectName(QStringLiteral("EdCurrdate"));
    m_date->setMaxLength(20);
    (new KeyFilterValidator(DateKeys, m_date))->attach(m_date);
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("EdPassword"));
    m_password->setMaxLength(10);
    (new KeyFilterValidator(PasswordKeys, m_password))->attach(m_password);
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setStyleSheet(QStringLiteral("lineedit-password-character: 35")); // '#'
    m_passwordLabel = new QLabel(QStringLiteral("Password"));
    m_passwordLabel->setObjectName(QStringLiteral("LbPassword"));
    m_passwordLabel->setBuddy(m_password);
    auto *dateLabel = new QLabel(QStringLiteral("Current Date"));
    dateLabel->setBuddy(m_date);

    const ButtonRow bb(*this, {{"BbOk", "OK"}, PreviewButton, {"BbCancel", "Cancel"}, {"BbHelp", "&Help"}},
                       nullptr, ButtonRow::Parent::Layout);
    QPushButton *ok = bb["BbOk"], *cancel = bb["BbCancel"];
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *fields = new QGridLayout;
    fields->addWidget(dateLabel, 0, 0);
    fields->addWidget(m_date, 0, 1);
    fields->addWidget(m_passwordLabel, 1, 0);
    fields->addWidget(m_password, 1, 1);

    auto *grid = new QGridLayout;
    grid->addWidget(sort, 0, 0);
    grid->addWidget(show, 0, 1);
    grid->addWidget(size, 1, 0);
    grid->addWidget(stats, 1, 1);
    grid->addWidget(orient, 2, 0);
    grid->addLayout(fields, 2, 1);
    QHBoxLayout *buttons = bb.row();
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // This has to follow the layout code: the controls were made without a parent and become
    // children of the dialog only when their layouts are attached to it. Run earlier, the search
    // would miss them. It is recursive, so the radio buttons and check boxes inside the group
    // boxes are covered too.
    for (QWidget *w : findChildren<QWidget *>())
        w->installEventFilter(this);
}

bool TFvxprncc::eventFilter(QObject *watched, QEvent *e)
{
    // Enter moves on to the next control rather than closing the dialog.
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && k->modifiers() == Qt::NoModifier) {
            // Returning true swallows the key, so neither the focused control nor the dialog acts
            // on it. The filter also sits on the push buttons, where plain Enter therefore moves
            // the focus instead of pressing the button.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Sort order, names and orientation start from fixed values and the other choices from the
// settings. The caller's options are not consulted, so what was accepted last time does not come
// back.
void TFvxprncc::reset(const PrintState &print)
{
    const Options &opt = m_state.opt;
    Check(m_sort, MarksSortOrders, SortKey::StudentName);
    m_name->setChecked(true);
    m_categories->setChecked(opt.catprintdef);
    m_descriptions->setChecked(opt.markdescprintdef);
    // A setting that names none of the choices shows the first.
    Check(m_stats, AllChoices<StatsBasis>(),
          ChoiceFromText<StatsBasis>(opt.statsprintdef.str()).value_or(StatsBasis::Term));
    Check(m_size, AllChoices<PrintSize>(),
          ChoiceFromText<PrintSize>(opt.printsizedef.str()).value_or(PrintSize::Large));
    Check(m_orient, AllChoices<PageOrientation>(), PageOrientation::Portrait);
    m_date->setText(ToQ(print.PrintDate));
    m_password->clear();
    // Label and field are shown or hidden together, by the same test that store uses to decide
    // whether the password counts.
    const bool password = PasswordFieldVisible(print, m_state.work);
    m_password->setVisible(password);
    m_passwordLabel->setVisible(password);
}

void TFvxprncc::store(MarksReportOptions &options, PrintState &print) const
{
    // The option is the reverse of the check box: names are blanked when Student Names is
    // unchecked.
    options.blankNames = !m_name->isChecked();
    options.sortOrder = Checked(m_sort, MarksSortOrders);
    options.PrintCategories = m_categories->isChecked();
    options.PrintDescriptions = m_descriptions->isChecked();
    options.statistics = Checked(m_stats, AllChoices<StatsBasis>());
    options.printSize = Checked(m_size, AllChoices<PrintSize>());
    options.orientation = Checked(m_orient, AllChoices<PageOrientation>());
    print.PrintDate = FromQ(m_date->text());
    // A hidden password field is not read; BatchPassword then keeps the empty value that choose
    // gave it.
    if (PasswordFieldVisible(print, m_state.work))
        AcceptBatchPassword(print, FromQ(m_password->text()));
}

bool TFvxprncc::choose(const QString &caption, int helpContext, MarksReportOptions &options,
                       PrintState &print)
{
    setWindowTitle(caption);
    setHelpTopic(helpContext);
    // Cleared ahead of everything else, so an earlier password is gone even if the user cancels.
    print.BatchPassword.clear();
    reset(print);
    // The object must stay alive across exec, hence the named variable. Its lambda calls the same
    // store as OK does, so both read the controls alike.
    const PreviewChoices keep(
        *this, [&] { store(options, print); }, options, print);
    if (exec() != QDialog::Accepted)
        return false;
    // Has to come before ApplyStatisticsChoice, which takes the basis from the options filled
    // here.
    store(options, print);
    // A new basis makes the open class's statistics stale; a batch never
    // prints the open class.
    if (!print.BatchPrinting)
        ApplyStatisticsChoice(m_state.cls, m_state.opt, options.statistics);
    return true;
}

void ApplyStatisticsChoice(classrec &c, const Options &opt, StatsBasis chosen)
{
    // A setting that cannot be read yields an empty optional, which differs from every basis, so
    // the statistics then count as stale as well. The flag is only ever cleared here: a class that
    // was already stale stays so when the basis matches.
    if (ChoiceFromText<StatsBasis>(opt.statsprintdef.str()) != chosen)
        c.statsok = false;
    // Recorded in both cases, so the class carries the chosen basis even when its statistics
    // remain valid.
    c.statsbasis = ChoiceText(chosen);
}

} // namespace vx
