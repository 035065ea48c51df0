/*
 * Shows an explanation of the report before the user goes on to print it, and reports only whether
 * OK was chosen. The constructor lays out the fixed part: the meaning of the two letters and a
 * sample table drawn with labels in a fixed-pitch font. explain() fills in the one text that
 * depends on the settings and then runs the dialog. The caption is a free function so that the
 * dialog of the second step carries the same title.
 */
#include "dialogs/vxprnrw1.h"

#include "dialogs/batchprintfields.h"

#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vx
{

namespace
{

// The line belongs to owner and is deleted with it; the layout only places it.
QFrame *ThinLine(QWidget *owner)
{
    auto *line = new QFrame(owner);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

QString RwCaption()
{
    return QStringLiteral("Print Recommended/Write Reports");
}

// m_instructions stays empty here, since its text is written by explain() at each showing.
TFvxprnrw1::TFvxprnrw1(const AppState &state, QWidget *parent) : VxDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("Fvxprnrw1"));
    setWindowTitle(RwCaption());
    setHelpTopic(helpContext);
    setModal(true);
    setMinimumSize(482, 329);

    m_instructions = new QLabel(this);
    m_instructions->setObjectName(QStringLiteral("Lbinstructions"));
    m_instructions->setWordWrap(true);
    auto *r = new QLabel(QStringLiteral("R - Recommended not to write the final exam"), this);
    auto *w = new QLabel(QStringLiteral("W - Write the final exam"), this);

    // The samples line up as the printed report does.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Plain text is forced because rich text would collapse runs of spaces, and the columns are
    // made of nothing else.
    auto sample = [&](const QString &text) {
        auto *l = new QLabel(text, this);
        l->setFont(fixed);
        l->setTextFormat(Qt::PlainText);
        return l;
    };
    // The captions stand over the marks of the samples, 30 characters in.
    const QString lead(30, QLatin1Char(' '));
    // Counting columns from 0, Term covers 30 to 33 and Final 36 to 40, so the sample marks at 31
    // and 37 fall under them. The bars stand at 35 and 42, the second just before the letter at
    // 43. A change to the spacing of one of these four strings must be matched in the others.
    QLabel *captions = sample(lead + QStringLiteral("Term  Final"));
    QLabel *bars = sample(lead + QStringLiteral("     |      |"));
    QLabel *sampleR = sample(QStringLiteral(" 1. Sample, Robin   1234  10A  78    81    R"));
    QLabel *sampleW = sample(QStringLiteral(" 2. Example, Wes    5678  10B  52    60    W"));

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}, {"BbHelp", "&Help"}}, "BbOk");
    connect(bb["BbOk"], &QPushButton::clicked, this, &QDialog::accept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *top = new QVBoxLayout(this);
    top->addWidget(m_instructions);
    top->addWidget(r);
    top->addWidget(w);
    top->addSpacing(8);
    top->addWidget(captions);
    top->addWidget(bars);
    top->addWidget(ThinLine(this));
    top->addWidget(sampleR);
    top->addWidget(sampleW);
    top->addWidget(ThinLine(this));
    top->addStretch();
    top->addLayout(bb.row());
}

bool TFvxprnrw1::explain()
{
    // The term is read from the settings at each call, so a changed rwterm shows the next time;
    // with 3 the text ends in "(usually term 3)".
    m_instructions->setText(QStringLiteral("This report will print, for each class selected,") +
                            QStringLiteral(" a class list of students indicating whether they are R or W.") +
                            QStringLiteral("  The term must be the R/W term (usually term ") +
                            QString::number(m_state.opt.rwterm) + QStringLiteral(")"));
    return exec() == QDialog::Accepted;
}

} // namespace vx
