// Import Students from CSV: the file's first rows, the columns that make
// each student, the header, separator and encoding, and a preview of what
// every row becomes before anything is added.
#pragma once

#include "core/csvimport.h"
#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;

namespace vx
{

class GridControl;
class Messages;

class TFvxcsvimp : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3215;
    // Rows of the file the grids show; the import takes every row.
    static constexpr int PreviewRows = 100;
    static constexpr int MaxPreviewCols = 12;

    TFvxcsvimp(AppState &state, Messages &messages, QWidget *parent = nullptr);

    // Shows bytes with the separator, encoding and columns guessed; the
    // mapped rows accepted by OK, nullopt when cancelled. At most room
    // rows become students.
    std::optional<std::vector<CsvStudent>> chooseRows(const std::string &bytes, int room,
                                                      const CsvWidths &widths);

    // What the controls show, for the window tests.
    char separator() const;
    CsvEncoding encoding() const;
    CsvColumns columns() const;
    const std::vector<CsvStudent> &mapped() const { return m_mapped; }

private:
    void reparse(bool guessColumns);
    void fillColumnChoices();
    void remap();
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    QComboBox *m_separator;
    QComboBox *m_encoding;
    QCheckBox *m_header;
    QComboBox *m_cols[6];
    GridControl *m_file;
    GridControl *m_students;
    QLabel *m_summary;

    std::string m_bytes;
    int m_room = 0;
    CsvWidths m_widths;
    std::vector<CsvRow> m_rows;
    std::vector<CsvStudent> m_mapped;
    bool m_filling = false;
};

} // namespace vx
