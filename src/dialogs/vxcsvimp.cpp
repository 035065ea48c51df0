/*
 * Turns the bytes of a CSV file into a list of students, showing the raw rows and the outcome side
 * by side. Data runs one way: reparse() makes m_rows from m_bytes, and remap() makes m_mapped, the
 * result of OK, from m_rows. A new separator or encoding starts at reparse(), while a new column
 * or header choice needs just remap(). m_filling is set while the code itself changes the
 * controls, so that their signals do not start either step halfway through.
 */
#include "dialogs/vxcsvimp.h"

#include "core/messages.h"
#include "platform/gridcontrol.h"
#include "platform/qtext.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vx
{

namespace
{

// In the order of the separator box's items, as the box's index picks from here.
constexpr char Separators[3] = {',', ';', '\t'};
constexpr int StudentCols = 5;
const QColor CutBackground(255, 236, 160);
const QColor SkippedText(128, 128, 128);

// Line breaks of quoted fields would make rows of the grid taller than one line.
QString OneLine(const std::string &cp1252)
{
    // Each character is replaced on its own, so a CR LF pair shows as two spaces. Only the
    // displayed copy changes; the field itself keeps its breaks.
    QString s = ToQ(cp1252);
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s;
}

// The header test comes first, then the reason for skipping. A row that passes both counts as
// added, with its shortened fields named, as in "added, cut: name, telephone".
QString StatusOf(const CsvStudent &s)
{
    if (s.header)
        return QStringLiteral("header");
    if (!s.skipped.empty())
        return QStringLiteral("skipped: ") + QString::fromStdString(s.skipped);
    // Must keep the order of the cut flags, as f indexes both.
    static const char *const fields[CsvStudent::FieldCount] = {"name", "number", "home form", "telephone"};
    QStringList cut;
    for (int f = 0; f < CsvStudent::FieldCount; ++f)
        if (s.cut[f])
            cut << QString::fromLatin1(fields[f]);
    return cut.isEmpty() ? QStringLiteral("added")
                         : QStringLiteral("added, cut: ") + cut.join(QStringLiteral(", "));
}

} // namespace

TFvxcsvimp::TFvxcsvimp(AppState &state, Messages &messages, QWidget *parent)
    : VxDialog(parent), m_state(state), m_messages(messages)
{
    setObjectName("Fvxcsvimp");
    setWindowTitle("Import Students from CSV");
    setHelpTopic(helpContext);
    setModal(true);

    auto *format = new QGroupBox("File", this);
    format->setObjectName("GbFile");
    auto *formatForm = new QFormLayout(format);
    m_separator = new QComboBox(format);
    m_separator->setObjectName("CbSeparator");
    m_separator->addItems({"Comma", "Semicolon", "Tab"});
    formatForm->addRow("Separator", m_separator);
    m_encoding = new QComboBox(format);
    m_encoding->setObjectName("CbEncoding");
    m_encoding->addItems({"UTF-8", "Windows-1252"});
    formatForm->addRow("Encoding", m_encoding);
    m_header = new QCheckBox("First row is a header", format);
    m_header->setObjectName("CkHeader");
    formatForm->addRow(m_header);

    auto *columns = new QGroupBox("Columns", this);
    columns->setObjectName("GbColumns");
    auto *colForm = new QFormLayout(columns);
    // This order is shared by m_cols, columns() and the array in reparse(); a change here has to
    // be made in all of them.
    const char *names[6] = {"CbName", "CbSurname", "CbGiven", "CbNumber", "CbHomeForm", "CbTelephone"};
    const char *labels[6] = {"Name",           "or Surname", "and Given Name",
                             "Student Number", "Home Form",  "Telephone"};
    for (int i = 0; i < 6; ++i) {
        m_cols[i] = new QComboBox(columns);
        m_cols[i]->setObjectName(names[i]);
        colForm->addRow(labels[i], m_cols[i]);
        connect(m_cols[i], &QComboBox::currentIndexChanged, this, [this] {
            if (!m_filling)
                remap();
        });
    }
    // Another separator moves the column boundaries, so old choices mean nothing and the columns
    // are guessed anew. The encoding handler below passes false and keeps the user's choices.
    connect(m_separator, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            reparse(true);
    });
    connect(m_encoding, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            reparse(false);
    });
    connect(m_header, &QCheckBox::toggled, this, [this] {
        if (!m_filling)
            remap();
    });

    m_file = new GridControl(this);
    m_file->setObjectName("GridFile");
    m_file->setMaxRows(PreviewRows);
    m_file->setMaxCols(MaxPreviewCols);
    m_file->setVisibleRows(8);
    m_file->setVisibleCols(6);
    m_file->setColumnHeadersVisible(true);
    m_file->setRowHeadersVisible(true);
    m_file->setColumnWidths(1, MaxPreviewCols, 14);

    m_students = new GridControl(this);
    m_students->setObjectName("GridStudents");
    // One row more than the preview holds, for the titles in the frozen first row.
    m_students->setMaxRows(PreviewRows + 1);
    m_students->setMaxCols(StudentCols);
    m_students->setFrozenRows(1);
    m_students->setVisibleRows(8);
    m_students->setVisibleCols(StudentCols);
    m_students->setColumnHeadersVisible(false);
    m_students->setRowHeadersVisible(true);
    m_students->setColumnWidth(1, 22);
    m_students->setColumnWidths(2, 4, 12);
    m_students->setColumnWidth(5, 28);
    const char *heads[StudentCols] = {"Name", "Number", "Home Form", "Telephone", "Status"};
    for (int c = 0; c < StudentCols; ++c)
        m_students->setText(1, c + 1, QString::fromLatin1(heads[c]));

    m_summary = new QLabel(this);
    m_summary->setObjectName("LbSummary");

    const ButtonRow bb(*this, {{"BbOk", "OK"}, {"BbCancel", "Cancel"}}, "BbOk");
    connect(bb["BbOk"], &QPushButton::clicked, this, &TFvxcsvimp::tryAccept);
    connect(bb["BbCancel"], &QPushButton::clicked, this, &QDialog::reject);

    auto *choices = new QHBoxLayout;
    choices->addWidget(format);
    choices->addWidget(columns);
    auto *top = new QVBoxLayout(this);
    top->addLayout(choices);
    top->addWidget(new QLabel("The file's first rows:", this));
    top->addWidget(m_file);
    top->addWidget(new QLabel("What each row becomes:", this));
    top->addWidget(m_students);
    top->addWidget(m_summary);
    top->addLayout(bb.row());
}

// Keeps its own copy of the input, since each change of separator or encoding parses the bytes
// again while the dialog is open.
std::optional<std::vector<CsvStudent>> TFvxcsvimp::chooseRows(const std::string &bytes, int room,
                                                              const CsvWidths &widths)
{
    m_bytes = bytes;
    m_room = room;
    m_widths = widths;
    // Holds back the handlers while both guesses are put in, so the file is parsed once, by the
    // reparse() below, and not after each box.
    m_filling = true;
    const char sep = GuessCsvSeparator(m_bytes);
    // The position in Separators is also the item's index: a semicolon gives 1.
    m_separator->setCurrentIndex(static_cast<int>(std::find(Separators, Separators + 3, sep) - Separators));
    m_encoding->setCurrentIndex(GuessCsvEncoding(m_bytes) == CsvEncoding::Utf8 ? 0 : 1);
    m_filling = false;
    reparse(true);
    m_separator->setFocus();
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    // Header and skipped rows are in the result too, so a caller has to test added() on each.
    return m_mapped;
}

char TFvxcsvimp::separator() const
{
    // A box with nothing selected has index -1, which the clamp turns into 0, the comma.
    return Separators[std::clamp(m_separator->currentIndex(), 0, 2)];
}

CsvEncoding TFvxcsvimp::encoding() const
{
    return m_encoding->currentIndex() == 1 ? CsvEncoding::Windows1252 : CsvEncoding::Utf8;
}

// Item 0 of each box is "(none)", so 0 means no column and n means the file's column n, counted
// from 1. An index of -1, from a box with nothing selected, also becomes 0.
CsvColumns TFvxcsvimp::columns() const
{
    int v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = std::max(0, m_cols[i]->currentIndex());
    return {v[0], v[1], v[2], v[3], v[4], v[5], m_header->isChecked()};
}

void TFvxcsvimp::reparse(bool guessColumns)
{
    m_rows = ParseCsv(m_bytes, separator(), encoding());
    // The present choices must be read before fillColumnChoices() clears the boxes and loses them.
    const CsvColumns keep = guessColumns ? GuessCsvColumns(m_rows) : columns();
    m_filling = true;
    fillColumnChoices();
    const int v[6] = {keep.name, keep.surname, keep.given, keep.number, keep.homeform, keep.telephone};
    // The new parse may have fewer columns. With 3 columns a box has 4 items, so a kept choice of
    // 5 becomes 3, the last column.
    for (int i = 0; i < 6; ++i)
        m_cols[i]->setCurrentIndex(std::min(v[i], m_cols[i]->count() - 1));
    m_header->setChecked(keep.header);
    m_filling = false;

    GridControl &g = *m_file;
    GridControl::UpdateBlocker block(g);
    // Cleared in full first, as the new parse may have fewer or shorter rows than the one shown
    // before.
    g.clearTexts(CellRange::block(1, 1, PreviewRows, MaxPreviewCols));
    const int shown = std::min(static_cast<int>(m_rows.size()), PreviewRows);
    for (int r = 0; r < shown; ++r) {
        const CsvRow &row = m_rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < std::min(static_cast<int>(row.size()), MaxPreviewCols); ++c)
            g.setText(r + 1, c + 1, OneLine(row[static_cast<std::size_t>(c)]));
    }
    // Called directly, because the handlers were held back while the boxes were refilled.
    remap();
}

void TFvxcsvimp::fillColumnChoices()
{
    // Rows may differ in length, so the longest one decides how many columns are offered.
    std::size_t width = 0;
    for (const CsvRow &row : m_rows)
        width = std::max(width, row.size());
    const CsvRow *first = m_rows.empty() ? nullptr : &m_rows.front();
    for (QComboBox *box : m_cols) {
        box->clear();
        box->addItem(QStringLiteral("(none)"));
        for (std::size_t c = 0; c < width; ++c) {
            QString text = QString::number(c + 1);
            // Shows the start of the first row's cell beside the number, as in "2: Surname". Where
            // that cell is empty or the first row is too short, the number stands alone.
            if (first && c < first->size() && !(*first)[c].empty())
                text += QStringLiteral(": ") + OneLine((*first)[c]).left(20);
            box->addItem(text);
        }
    }
}

void TFvxcsvimp::remap()
{
    // Maps the whole file and not just the rows on view, as OK returns this list and the summary
    // counts it.
    m_mapped = MapCsvRows(m_rows, columns(), m_widths, m_room);
    GridControl &g = *m_students;
    GridControl::UpdateBlocker block(g);
    const CellRange body = CellRange::block(2, 1, PreviewRows + 1, StudentCols);
    g.clearTexts(body);
    // Colours are reset along with the texts, or a cell marked as cut under the last mapping would
    // stay marked after it fits.
    g.setBackColour(body, g.backgroundColour());
    g.setTextColour(body, palette().color(QPalette::Text));
    const int shown = std::min(static_cast<int>(m_mapped.size()), PreviewRows);
    for (int r = 0; r < shown; ++r) {
        const CsvStudent &s = m_mapped[static_cast<std::size_t>(r)];
        const int row = r + 2;
        g.setText(row, StudentCols, StatusOf(s));
        // A row that adds no student shows its status and nothing else.
        if (!s.added()) {
            g.setTextColour(CellRange::cell(row, StudentCols), SkippedText);
            continue;
        }
        // In the order of the cut flags, so f picks a text, its flag and its grid column, f + 1.
        const std::string *values[CsvStudent::FieldCount] = {&s.student.name.str(), &s.student.studnum.str(),
                                                             &s.student.homeform.str(),
                                                             &s.student.telephone.str()};
        for (int f = 0; f < CsvStudent::FieldCount; ++f) {
            g.setText(row, f + 1, OneLine(*values[f]));
            if (s.cut[f]) {
                g.setBackColour(CellRange::cell(row, f + 1), CutBackground);
                g.setTextColour(CellRange::cell(row, f + 1), ToQColor(m_state.opt.color_changed));
            }
        }
    }
    const auto added =
        std::count_if(m_mapped.begin(), m_mapped.end(), [](const CsvStudent &s) { return s.added(); });
    // The header row is not a student who was left out, so it is not counted as skipped.
    const auto skipped = std::count_if(m_mapped.begin(), m_mapped.end(),
                                       [](const CsvStudent &s) { return !s.header && !s.skipped.empty(); });
    m_summary->setText(
        QStringLiteral("%1 student(s) will be added, %2 row(s) skipped.").arg(added).arg(skipped));
}

void TFvxcsvimp::tryAccept()
{
    // A refusal leaves the dialog open with the choices as they are, so they can be corrected.
    if (const auto refusal = CheckCsvColumns(columns())) {
        ShowMessageLines(m_messages, MessageKind::Warning, "", *refusal, "");
        return;
    }
    accept();
}

} // namespace vx
