/*
 * Builds and lays out the controls of the sheet dialogs. CorrectedNumberField replaces an unusable
 * number when its edit loses the focus or its value is read, and PrintingChoices translates
 * between two drop-down lists and their enum values. LayOutSheetDialog comes last, once the fields
 * exist, because it places them in the dialog and then makes Enter move on in each control.
 */
#include "dialogs/sheetfields.h"

#include "dialogs/choicelist.h"
#include "dialogs/dialogbase.h"
#include "dialogs/editsupport.h"

#include "platform/keyfiltervalidator.h"
#include "platform/qtext.h"
#include "settings/keyfilters.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

CorrectedNumberField::CorrectedNumberField(QLineEdit *edit, int min, int max, std::function<int()> fallback)
    : QObject(edit), m_edit(edit), m_min(min), m_max(max), m_fallback(std::move(fallback))
{
    edit->setMaxLength(2);
    (new KeyFilterValidator(DigitKeys, edit))->attach(edit);
    edit->installEventFilter(this);
}

void CorrectedNumberField::setValue(int v)
{
    m_edit->setText(QString::number(v));
}

void CorrectedNumberField::leave()
{
    bool ok = false;
    const int v = m_edit->text().trimmed().toInt(&ok);
    // The fallback is called at the moment of correction, so it can depend on the state at that
    // time. With limits 1 to 20, an empty field, 0 and 35 all lead here. Its result is not
    // checked, so it must itself be in range.
    if (!ok || v < m_min || v > m_max)
        setValue(m_fallback());
}

int CorrectedNumberField::value()
{
    // Reading can happen while the edit still has the focus, so the text is corrected first. This
    // may change what is on screen, which is why the method is not const.
    leave();
    return m_edit->text().trimmed().toInt();
}

bool CorrectedNumberField::eventFilter(QObject *obj, QEvent *ev)
{
    if (obj == m_edit && ev->type() == QEvent::FocusOut)
        leave();
    return QObject::eventFilter(obj, ev);
}

PrintingChoices::PrintingChoices(const char *sizeName, const char *orientationName)
    : group(new QGroupBox(QStringLiteral("Printing"))), sizeList(new QComboBox),
      orientationList(new QComboBox)
{
    group->setObjectName(QStringLiteral("GbPrinting"));
    sizeList->setObjectName(QString::fromLatin1(sizeName));
    orientationList->setObjectName(QString::fromLatin1(orientationName));
    // SelectChoice and SelectedChoice match items to choices by index alone, so these lists must
    // not be sorted or given extra items.
    FillChoices<PrintSize>(sizeList);
    FillChoices<PageOrientation>(orientationList);
    auto *form = new QFormLayout(group);
    form->addRow(QStringLiteral("Print Size"), sizeList);
    form->addRow(QStringLiteral("Orientation"), orientationList);
}

void PrintingChoices::set(PrintSize size, PageOrientation orientation)
{
    SelectChoice(sizeList, size);
    SelectChoice(orientationList, orientation);
}

PrintSize PrintingChoices::size() const
{
    // With nothing selected the index is -1, which SelectedChoice clamps to 0, the first choice.
    return SelectedChoice<PrintSize>(sizeList);
}

PageOrientation PrintingChoices::orientation() const
{
    return SelectedChoice<PageOrientation>(orientationList);
}

void LayOutSheetDialog(VxDialog &d, std::initializer_list<std::pair<const char *, QLineEdit *>> fields,
                       const BatchPasswordField &password, const PrintingChoices &printing)
{
    auto *grid = new QGridLayout;
    int row = 0;
    for (const auto &[text, edit] : fields) {
        auto *label = new QLabel(QString::fromLatin1(text));
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    grid->addWidget(password.label, row, 0);
    grid->addWidget(password.edit, row, 1);

    // No default button is named because Enter moves the focus here. The row object is local but
    // holds only pointers; the buttons pass to the dialog with the layout.
    const ButtonRow bb(d, {{"BbOk", "OK"}, PreviewButton, {"BbCancel", "Cancel"}, {"BbHelp", "&Help"}},
                       nullptr, ButtonRow::Parent::Layout);
    QObject::connect(bb["BbOk"], &QPushButton::clicked, &d, &QDialog::accept);
    QObject::connect(bb["BbCancel"], &QPushButton::clicked, &d, &QDialog::reject);

    auto *body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(printing.group, 0, Qt::AlignTop);
    auto *layout = new QVBoxLayout(&d);
    layout->addLayout(body);
    layout->addLayout(bb.row());

    // This has to follow the layout calls, which make the controls children of d; before that they
    // would not be found. The buttons are included, so Enter on OK moves on, while Space or a
    // click presses it.
    for (QWidget *w : d.findChildren<QWidget *>())
        enterMovesOn(w);
}

} // namespace vx
