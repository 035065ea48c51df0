// The spreadsheet grid every window of the program is built on. Rows and
// columns are counted from 1 and never include the headers.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QValidator>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

class QPainter;
class QPrinter;
class QTableView;
class QHeaderView;
class QLineEdit;
class QAbstractItemView;
class QKeyEvent;

namespace vx
{

class GridModel;
class GridView;
class GridDelegate;
struct GridCellKind;

// A block of cells, both corners included.
struct CellRange {
    int row1 = 1, col1 = 1, row2 = 1, col2 = 1;
    static CellRange cell(int row, int col) { return {row, col, row, col}; }
    static CellRange rows(int first, int last, int col1, int col2) { return {first, col1, last, col2}; }
    static CellRange block(int row1, int col1, int row2, int col2) { return {row1, col1, row2, col2}; }
};

class GridControl : public QWidget
{
    Q_OBJECT
public:
    enum class EditMode { ReadOnly, OnKey, Permanent };
    enum class EnterAction { MoveDown, NextRowFirstColumn };
    enum class Selection { ActiveCell, Rows };
    enum class Align { Left, Centre, Right };
    enum class CellKind { Static, Edit, Number, Whole, List };
    using KeyFilter = std::function<bool(QChar)>;

    // One header line of a printed page, split into its three parts.
    struct HeaderLine {
        QString left, centre, right;
        bool operator==(const HeaderLine &) const = default;
    };
    struct PrintSettings {
        QString jobText;             // shown while the page is produced
        QString header;              // "/l", "/c", "/r" start a part, "/n" ends a line
        CellRange range{1, 1, 0, 0}; // empty range prints every cell
        bool cellBorders = false;
        bool gridLines = false;
        bool shadows = false;
        bool rowHeaders = false;
        bool colHeaders = false;
    };

    explicit GridControl(QWidget *parent = nullptr);
    ~GridControl() override;

    // --- grid-wide settings
    void setMaxRows(int rows);
    int maxRows() const;
    void setMaxCols(int cols);
    int maxCols() const;
    void setFrozenRows(int rows);
    int frozenRows() const { return m_frozenRows; }
    void setFrozenCols(int cols);
    int frozenCols() const { return m_frozenCols; }
    void setVisibleRows(int rows); // drives the size hint
    void setVisibleCols(int cols);
    void setScrollBars(bool horizontal, bool vertical);
    void setColumnWidth(int col, double chars); // in characters of the grid font
    void setColumnWidths(int col1, int col2, double chars);
    int columnWidthPixels(int col) const;
    void setRowHeights(int pixels); // every row
    void setColumnHidden(int col, bool hidden);
    bool isColumnHidden(int col) const;
    void setRowHeadersVisible(bool on);
    void setRowHeaderText(int row, const QString &text);
    QString rowHeaderText(int row) const;
    void setColumnHeadersVisible(bool on);
    void setEditMode(EditMode mode);
    EditMode editMode() const { return m_editMode; }
    void setEnterAction(EnterAction action) { m_enterAction = action; }
    // Keys move the cursor through the cells that can be edited (any cell of
    // a read-only grid) and never below lastRow; 0 lets them reach the last row.
    // Tab or Enter with no such cell ahead reports advancedPastEnd.
    void setLastNavigableRow(int lastRow) { m_lastRow = std::max(0, lastRow); }
    void setSelection(Selection mode);
    void setGridLines(bool on);
    bool gridLines() const { return m_gridLines; }
    void setGridFont(const QString &family, int points, bool bold);
    void setGridFont(const QFont &font);
    QFont gridFont() const { return m_font; }
    // Texts 2 pixels from the cell edges, free to use those margins when a
    // little too long: for grids whose column widths are measured to fit
    // their texts exactly. Applies to cells without an editor. In every grid
    // a text too long for its cell ends in an ellipsis and shows whole as
    // the cell's tooltip.
    void setCompactText(bool on);
    void setBackgroundColour(const QColor &c);
    QColor backgroundColour() const { return m_background; }
    // Keys that the grid hands to its owner (keyPressed) instead of acting on them.
    void setOwnerKeys(const QList<int> &keys) { m_ownerKeys = keys; }

    // What a screen reader says for a cell (row and column from 1): its
    // text unless the owner describes cells better, as in "BAKER, Noah, T1,
    // 38 out of 50". Asked only when the reader reaches the cell.
    using CellDescriber = std::function<QString(int row, int col)>;
    void setCellDescriber(CellDescriber describe);

    // --- drawing suspended between the two; pairs nest
    void beginUpdate();
    void endUpdate();
    class UpdateBlocker
    {
    public:
        explicit UpdateBlocker(GridControl &g) : m_g(g) { m_g.beginUpdate(); }
        ~UpdateBlocker() { m_g.endUpdate(); }
        UpdateBlocker(const UpdateBlocker &) = delete;
        UpdateBlocker &operator=(const UpdateBlocker &) = delete;

    private:
        GridControl &m_g;
    };

    // --- cells
    void setText(int row, int col, const QString &text);
    QString text(int row, int col) const;
    // The number a cell holds; 0 with *ok false when its text is not a number.
    double value(int row, int col, bool *ok = nullptr) const;
    void setValue(int row, int col, double v); // formatted with the cell's decimals
    // Fills cells from col onward with the tab-separated parts of line.
    void setRowText(int row, int col, const QString &line);
    void clearTexts(const CellRange &r);
    void clearAll(); // every text, colour and format back to the defaults

    void setStaticText(const CellRange &r);
    // The length limit and the filter hold what is typed or pasted; a text
    // set by the program is shown and kept whole.
    void setEditText(const CellRange &r, int maxLength, const KeyFilter &filter = {});
    // The validator is not owned; it must live as long as the grid uses it.
    void setEditText(const CellRange &r, int maxLength, QValidator *validator);
    void setNumber(const CellRange &r, int decimals, double min, double max);
    void setWholeNumber(const CellRange &r, int min, int max);
    // A drop-down cell: its text is one of items, picked from the list and
    // never typed. The pick is reported through changed() at once.
    void setDropDown(const CellRange &r, const QStringList &items);
    // Where the cell's text stands among its drop-down items; -1 when it
    // is not one of them or the cell is no drop-down.
    int dropDownIndex(int row, int col) const;
    CellKind cellKind(int row, int col) const;
    void setAlignment(const CellRange &r, Align a);
    Align alignment(int row, int col) const;
    void setLocked(const CellRange &r, bool locked);
    bool isLocked(int row, int col) const;
    void setTextColour(const CellRange &r, const QColor &c);
    QColor textColour(int row, int col) const;
    void setBackColour(const CellRange &r, const QColor &c);
    QColor backColour(int row, int col) const;

    // --- active cell, rows
    void setActiveCell(int row, int col); // and bring it into view
    // Scrolls so that row is the first one shown below the frozen rows.
    void setTopRow(int row);
    int topRow() const;
    int activeRow() const;
    int activeCol() const;
    int dataRowCount() const; // last row holding any text
    void deleteRow(int row);  // later rows move up, the last row comes back empty
    bool isRowSelected(int row) const;
    void setRowSelected(int row, bool on);
    void selectAllRows();
    void clearRowSelection();
    QList<int> selectedRows() const;
    // Ends a running edit, reporting it through changed(). Returns false when
    // the typed value was refused and the cell kept its old text.
    bool commitEdit();
    bool isEditing() const;
    // Gives the keyboard to the open cell editor with its text selected, so a
    // typed key replaces it; to the grid itself when no editor is open.
    void focusEditor();

    // --- printing
    void setPrintSettings(const PrintSettings &p) { m_print = p; }
    const PrintSettings &printSettings() const { return m_print; }
    static QList<HeaderLine> parseHeader(const QString &header);
    // Draws the header and the print range into page (device units of painter).
    void renderPage(QPainter &painter, const QRectF &page) const;
    bool print(QPrinter &printer);

    // Pieces exposed so tests can check what the user sees.
    QTableView *mainView() const;
    QTableView *frozenRowsView() const;
    QTableView *frozenColsView() const;
    QTableView *frozenCornerView() const;

    QSize sizeHint() const override;

signals:
    void clicked(int row, int col);
    void doubleClicked(int row, int col);
    void changed(int row, int col);
    void leaveCell(int row, int col, int newRow, int newCol);
    void advancedPastEnd();
    void keyPressed(int key);
    // Ctrl+Enter in the grid: the owner's OK.
    void acceptRequested();
    // Escape on a cell not being edited: the owner's Cancel. Without a
    // receiver the key goes on to the grid's parents.
    void cancelRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    friend class GridDelegate;
    bool navigate(int key, Qt::KeyboardModifiers mods);
    // The keys that move the cursor between cells.
    static bool isNavigationKey(int key);
    bool canEnter(int row0, int col0) const;
    // Ctrl+Enter and Escape with no edit running; true when the key was used.
    bool dialogKey(const QKeyEvent *ke, bool editing);
    void moveTo(int row0, int col0); // 0-based, with leave event and editor
    void openEditorIfPermanent();
    void closeOpenEditor(); // without committing
    bool editorIsLive() const;
    QTableView *viewFor(int row0, int col0) const;
    void layoutOverlays();
    void syncSections();
    // Before a change of more than cells' contents within a batch.
    void shapeChanging();
    void applyFont();
    void applyToViews(const std::function<void(QTableView *)> &f);
    int charWidth() const;
    bool inRange(int row, int col) const;
    template <class F> void forRange(const CellRange &r, F f);
    void onClicked(const QModelIndex &idx);
    void editCommitted(int row0, int col0);

    GridModel *m_model = nullptr;
    GridView *m_view = nullptr;
    GridView *m_top = nullptr;
    GridView *m_left = nullptr;
    GridView *m_corner = nullptr;
    QPointer<QWidget> m_editor; // the one open cell editor: a line edit, or a drop-down
    QPointer<QAbstractItemView> m_editView;
    int m_editRow = -1, m_editCol = -1;
    bool m_refused = false;
    int m_frozenRows = 0;
    int m_frozenCols = 0;
    int m_visibleRows = 0;
    int m_visibleCols = 0;
    int m_lastRow = 0;
    EditMode m_editMode = EditMode::ReadOnly;
    EnterAction m_enterAction = EnterAction::MoveDown;
    Selection m_selection = Selection::ActiveCell;
    bool m_gridLines = true;
    bool m_compactText = false;
    bool m_rowHeaders = true;
    bool m_colHeaders = false;
    QFont m_font;
    QColor m_background = Qt::white;
    std::vector<double> m_widthChars; // per column, < 0 when not set
    QList<int> m_ownerKeys;
    int m_updateDepth = 0;
    bool m_headerWidthDirty = true;
    bool m_headersChanged = false; // a row header's text, since the headers were last laid out
    bool m_layoutChanged = false;  // in the running batch
    bool m_drawingOff = false;
    int m_headerWidth = 0, m_headerHeight = 0;
    bool m_moving = false;
    bool m_atEnd = false; // advanced past the end; the editor stays closed
    bool m_dying = false;
    PrintSettings m_print;
};

} // namespace vx
