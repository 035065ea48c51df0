// Change Mark Information: every mark of the term in an editable grid, its
// name, total, category, date and description. A new total can rescale the
// scores, and a mark can be deleted here too. Each change goes into the
// class at once; Cancel puts back what was changed.
#pragma once

#include "settings/appstate.h"

#include "dialogs/dialogbase.h"

#include <QStringList>

#include <memory>

class QPushButton;

namespace vx
{

class GridControl;
class KeyFilterValidator;
class MarkInfoBackup;
class Messages;

class TFvxmrkcmi : public VxDialog
{
    Q_OBJECT
public:
    static constexpr int helpContext = 3430;
    static constexpr int scaleHelpContext = 8030;
    static constexpr int headingRows = 2;
    static constexpr int gridCols = 5;
    enum Column { NameCol = 1, TotalCol, CategoryCol, DateCol, DescCol };

    TFvxmrkcmi(AppState &state, Messages &messages, QWidget *parent = nullptr);
    ~TFvxmrkcmi() override;

    // Runs the dialog on mark `mark` (from 1) in column `col`. Returns
    // whether anything was changed and kept, so the caller refreshes.
    bool changeMarkInfo(int mark, int col);

    // Fills the grid as on opening, without showing the dialog.
    void prepare(int mark, int col);

    // One entry per category: number, name and weight.
    static QStringList CategoryList(const classrec &c, const std::string &markFormat);

    GridControl *grid() const { return m_grid; }
    bool infoChanged() const { return m_infoChanged; }
    bool scoresChanged() const { return m_scoresChanged; }

    // Asks about the mark of the active row and deletes it on Yes.
    void deleteMark();

public slots:
    // Cancel: asks before discarding changes, then puts back what the
    // changes touched.
    void reject() override;

private:
    void cellChanged(int row, int col);
    void nameChanged(int row, int m);
    void totalChanged(int row, int m);
    void showChanged(int row, int col);
    void renumberRows();
    void tryAccept();

    AppState &m_state;
    Messages &m_messages;
    std::unique_ptr<MarkInfoBackup> m_backup;
    bool m_infoChanged = false;
    bool m_scoresChanged = false;
    GridControl *m_grid;
    QPushButton *m_delete;
    KeyFilterValidator *m_nameKeys, *m_dateKeys, *m_descKeys;
};

} // namespace vx
