/*
 * Builds a spreadsheet-like grid from four table views over one model and one selection model: the
 * main view scrolls, and three overlays show the frozen rows, the frozen columns and their corner.
 * Callers count rows and columns from 1, the model from 0. Cell setters change the model and
 * report the touched range; setters that alter the shape call shapeChanging, which decides how a
 * batch between beginUpdate and endUpdate repaints. Keys from the views reach eventFilter, and
 * navigate commits the edit before it moves the one current cell.
 */
#include "platform/gridcontrol.h"

#include "platform/griddelegate.h"
#include "platform/gridmodel.h"
#include "platform/gridview.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QMetaMethod>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vx
{

GridControl::GridControl(QWidget *parent) : QWidget(parent)
{
    m_model = new GridModel(this);
    m_view = new GridView(this, false, this);
    // The overlays are children of the main view, so they lie on top of it and are deleted with
    // it.
    m_top = new GridView(this, true, m_view);
    m_left = new GridView(this, true, m_view);
    m_corner = new GridView(this, true, m_view);
    m_view->setObjectName(QStringLiteral("gridMain"));
    m_top->setObjectName(QStringLiteral("gridFrozenRows"));
    m_left->setObjectName(QStringLiteral("gridFrozenCols"));
    m_corner->setObjectName(QStringLiteral("gridFrozenCorner"));
    m_view->setModel(m_model);
    for (GridView *v : {m_top, m_left, m_corner}) {
        v->setModel(m_model);
        // One shared selection model gives the four views the same current cell and the same
        // selected rows.
        v->setSelectionModel(m_view->selectionModel());
        v->hide();
        // Wheel events arrive at the viewports, so these are watched as well as the views, which
        // get the filter further down.
        v->viewport()->installEventFilter(this);
        // The frozen direction of an overlay never scrolls.
        connect(v->verticalScrollBar(), &QScrollBar::valueChanged, v, [this, v](int val) {
            // The left overlay may scroll up and down and the top one sideways, the corner not at
            // all. Other movement, such as Qt scrolling to the current cell, is set back to 0.
            if (v != m_left && val != 0)
                v->verticalScrollBar()->setValue(0);
        });
        connect(v->horizontalScrollBar(), &QScrollBar::valueChanged, v, [this, v](int val) {
            if (v != m_top && val != 0)
                v->horizontalScrollBar()->setValue(0);
        });
    }
    connect(m_view->horizontalScrollBar(), &QScrollBar::valueChanged, m_top->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_view->verticalScrollBar(), &QScrollBar::valueChanged, m_left->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this] { layoutOverlays(); });
    for (QScrollBar *bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            // A scroll moves cells that are already drawn, so repainting only the changed ones
            // would no longer be enough.
            if (m_updateDepth > 0)
                shapeChanging();
        });
    connect(m_view->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { layoutOverlays(); });
    applyToViews([this](QTableView *v) {
        v->setItemDelegate(new GridDelegate(this, m_model));
        v->installEventFilter(this);
        v->horizontalHeader()->hide();
        v->setSelectionMode(QAbstractItemView::NoSelection);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(v, &QAbstractItemView::clicked, this, &GridControl::onClicked);
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &idx) {
            if (idx.isValid())
                emit doubleClicked(idx.row() + 1, idx.column() + 1);
        });
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &cur, const QModelIndex &prev) {
                if (m_dying)
                    return;
                if (m_updateDepth > 0)
                    shapeChanging();
                // Not sent when there was no cell before or there is none now, as when deleteRow
                // takes the cursor away.
                if (prev.isValid() && cur.isValid() && prev != cur)
                    emit leaveCell(prev.row() + 1, prev.column() + 1, cur.row() + 1, cur.column() + 1);
                // moveTo sets m_moving and opens the editor itself once the change is complete.
                // Changes that don't come through moveTo, such as a mouse click, get their editor
                // here.
                if (!m_moving)
                    openEditorIfPermanent();
            });
    connect(m_view->horizontalHeader(), &QHeaderView::geometriesChanged, this, [this] { layoutOverlays(); });
    connect(m_view->verticalHeader(), &QHeaderView::geometriesChanged, this, [this] { layoutOverlays(); });
    setFocusProxy(m_view);
    setGridFont(QStringLiteral("Arial"), 9, true);
    setBackgroundColour(Qt::white);
}

GridControl::~GridControl()
{
    // The views talk back to the grid while they go; let them go while it still exists.
    m_dying = true;
    removeEventFilter(this);
    // This deletes the three overlays too. The null pointer, like m_dying, makes layoutOverlays
    // return at once if it is still called.
    delete m_view;
    m_view = nullptr;
}

void GridControl::applyToViews(const std::function<void(QTableView *)> &f)
{
    for (QTableView *v : {static_cast<QTableView *>(m_view), static_cast<QTableView *>(m_top),
                          static_cast<QTableView *>(m_left), static_cast<QTableView *>(m_corner)})
        f(v);
}

QTableView *GridControl::mainView() const
{
    return m_view;
}
QTableView *GridControl::frozenRowsView() const
{
    return m_top;
}
QTableView *GridControl::frozenColsView() const
{
    return m_left;
}
QTableView *GridControl::frozenCornerView() const
{
    return m_corner;
}

bool GridControl::inRange(int row, int col) const
{
    return row >= 1 && col >= 1 && row <= m_model->rowCount() && col <= m_model->columnCount();
}

// Calls f on each cell of r that lies inside the grid, then reports the whole cut range to the
// model once. On a grid of 10 rows, a range of rows 8 to 20 visits 8 to 10; a range wholly outside
// does nothing. f gets the stored cell by reference and changes it in place, so it must not resize
// the model.
template <class F> void GridControl::forRange(const CellRange &r, F f)
{
    const int rows = m_model->rowCount(), cols = m_model->columnCount();
    const int r1 = std::max(1, r.row1), r2 = std::min(rows, r.row2);
    const int c1 = std::max(1, r.col1), c2 = std::min(cols, r.col2);
    if (r1 > r2 || c1 > c2)
        return;
    for (int row = r1; row <= r2; ++row)
        for (int col = c1; col <= c2; ++col)
            f(m_model->at(row - 1, col - 1));
    m_model->touched(r1 - 1, c1 - 1, r2 - 1, c2 - 1);
    // An open editor was made for the cell's old format.
    if (m_editor && m_editRow + 1 >= r1 && m_editRow + 1 <= r2 && m_editCol + 1 >= c1 &&
        m_editCol + 1 <= c2) {
        closeOpenEditor();
        openEditorIfPermanent();
    }
}

// Closes the editor through the delegate's closeEditor signal, as if the delegate itself had
// finished. Nothing is committed here: a caller that wants the typed text kept calls commitEdit
// first, as setFrozenRows does. m_editor is cleared at once because the view may delete the widget
// only later.
void GridControl::closeOpenEditor()
{
    if (!m_editor || !m_editView)
        return;
    QWidget *e = m_editor;
    emit static_cast<GridDelegate *>(m_editView->itemDelegate())
        ->closeEditor(e, QAbstractItemDelegate::NoHint);
    m_editor = nullptr;
}

// --- grid-wide settings

void GridControl::setMaxRows(int rows)
{
    rows = std::max(0, rows);
    if (rows == m_model->rowCount())
        return;
    // Comes before the resize, so that within a batch drawing is already off when the views react
    // to it.
    shapeChanging();
    m_model->resize(rows, m_model->columnCount());
    m_headerWidthDirty = true;
    syncSections();
}
int GridControl::maxRows() const
{
    return m_model->rowCount();
}

void GridControl::setMaxCols(int cols)
{
    cols = std::max(0, cols);
    if (cols == m_model->columnCount())
        return;
    shapeChanging();
    m_model->resize(m_model->rowCount(), cols);
    // New columns start at -1, which means that no width in characters was set; applyFont passes
    // over them and they take the default width.
    m_widthChars.resize(size_t(cols), -1.0);
    syncSections();
}
int GridControl::maxCols() const
{
    return m_model->columnCount();
}

void GridControl::setFrozenRows(int rows)
{
    if (std::max(0, rows) != m_frozenRows)
        shapeChanging();
    // Freezing can hand the current cell to another view. So the edit is stored, the editor closed
    // and the overlays laid out before a new editor is opened in the view that viewFor now picks.
    m_frozenRows = std::max(0, rows);
    commitEdit();
    closeOpenEditor();
    layoutOverlays();
    openEditorIfPermanent();
}

void GridControl::setFrozenCols(int cols)
{
    if (std::max(0, cols) != m_frozenCols)
        shapeChanging();
    m_frozenCols = std::max(0, cols);
    commitEdit();
    closeOpenEditor();
    layoutOverlays();
    openEditorIfPermanent();
}

void GridControl::setVisibleRows(int rows)
{
    // Only sizeHint uses this number; the rows really shown depend on the size the layout gives.
    m_visibleRows = rows;
    updateGeometry();
}

void GridControl::setScrollBars(bool horizontal, bool vertical)
{
    m_view->setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void GridControl::setVisibleCols(int cols)
{
    m_visibleCols = cols;
    updateGeometry();
}

int GridControl::charWidth() const
{
    return QFontMetrics(m_font).horizontalAdvance(u'0');
}

void GridControl::setColumnWidth(int col, double chars)
{
    setColumnWidths(col, col, chars);
}

void GridControl::setColumnWidths(int col1, int col2, double chars)
{
    col1 = std::max(1, col1);
    col2 = std::min(maxCols(), col2);
    // A character is as wide as "0" in the grid's font, and 4 pixels are added: 10 characters of 7
    // pixels make 74. The width in characters is kept as well, so that applyFont can work it out
    // again for another font.
    const int px = int(std::lround(chars * charWidth())) + 4;
    for (int c = col1; c <= col2; ++c) {
        if (m_widthChars[size_t(c - 1)] != chars)
            shapeChanging();
        m_widthChars[size_t(c - 1)] = chars;
        // Each view gets the width, even one that does not show the column, because their columns
        // must line up.
        applyToViews([&](QTableView *v) { v->setColumnWidth(c - 1, px); });
    }
    // Within a batch the overlays wait for endUpdate, which lays them out once through
    // syncSections.
    if (m_updateDepth == 0)
        layoutOverlays();
}

int GridControl::columnWidthPixels(int col) const
{
    return m_view->columnWidth(col - 1);
}

void GridControl::setRowHeights(int pixels)
{
    shapeChanging();
    applyToViews([&](QTableView *v) {
        // The default serves rows added later; the loop covers those that exist, which may have
        // heights of their own.
        v->verticalHeader()->setDefaultSectionSize(pixels);
        for (int r = 0; r < maxRows(); ++r)
            v->setRowHeight(r, pixels);
    });
    layoutOverlays();
}

void GridControl::setColumnHidden(int col, bool hidden)
{
    if (col < 1 || col > maxCols())
        return;
    if (m_view->isColumnHidden(col - 1) != hidden)
        shapeChanging();
    applyToViews([&](QTableView *v) { v->setColumnHidden(col - 1, hidden); });
    if (m_updateDepth == 0)
        layoutOverlays();
}

bool GridControl::isColumnHidden(int col) const
{
    return col >= 1 && col <= maxCols() && m_view->isColumnHidden(col - 1);
}

void GridControl::setRowHeadersVisible(bool on)
{
    m_rowHeaders = on;
    shapeChanging();
    applyToViews([on](QTableView *v) { v->verticalHeader()->setVisible(on); });
    layoutOverlays();
}

void GridControl::setRowHeaderText(int row, const QString &text)
{
    // An unchanged text stops here, so filling in the same headers again does not cause them all
    // to be measured.
    if (row < 1 || row > maxRows() || m_model->rowHeader(row - 1) == text)
        return;
    m_model->setRowHeader(row - 1, text);
    m_headerWidthDirty = true;
    m_headersChanged = true;
    if (m_updateDepth == 0)
        syncSections();
}

QString GridControl::rowHeaderText(int row) const
{
    return row >= 1 && row <= maxRows() ? m_model->rowHeader(row - 1) : QString();
}

void GridControl::setColumnHeadersVisible(bool on)
{
    m_colHeaders = on;
    shapeChanging();
    applyToViews([on](QTableView *v) { v->horizontalHeader()->setVisible(on); });
    layoutOverlays();
}

void GridControl::setEditMode(EditMode mode)
{
    // Stored while the old mode still holds, before the model can become read-only.
    commitEdit();
    m_atEnd = false;
    m_editMode = mode;
    m_model->m_readOnly = mode == EditMode::ReadOnly;
    // Permanent mode needs no triggers from Qt either: openEditorIfPermanent opens the editor when
    // the cursor arrives.
    const auto triggers = mode == EditMode::OnKey
                              ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                              : QAbstractItemView::NoEditTriggers;
    closeOpenEditor();
    applyToViews([&](QTableView *v) {
        v->setEditTriggers(triggers);
        v->viewport()->update(); // editable cells are drawn another way
    });
    openEditorIfPermanent();
}

void GridControl::setSelection(Selection mode)
{
    m_selection = mode;
    applyToViews([mode](QTableView *v) {
        // With MultiSelection a click switches one row on or off and leaves the others as they
        // were.
        v->setSelectionMode(mode == Selection::Rows ? QAbstractItemView::MultiSelection
                                                    : QAbstractItemView::NoSelection);
        v->setSelectionBehavior(mode == Selection::Rows ? QAbstractItemView::SelectRows
                                                        : QAbstractItemView::SelectItems);
        v->viewport()->update(); // the active cell's frame comes or goes
    });
}

void GridControl::setGridLines(bool on)
{
    if (on != m_gridLines)
        shapeChanging();
    m_gridLines = on;
    applyToViews([on](QTableView *v) { v->setShowGrid(on); });
}

void GridControl::setGridFont(const QString &family, int points, bool bold)
{
    // The program's fonts are named after their Windows originals.
    QString f = family;
    if (f.compare(u"Arial", Qt::CaseInsensitive) == 0)
        f = QStringLiteral("Liberation Sans");
    else if (f.compare(u"MS LineDraw", Qt::CaseInsensitive) == 0)
        f = QStringLiteral("DejaVu Sans Mono");
    QFont font(f, points, bold ? QFont::Bold : QFont::Normal);
    setGridFont(font);
}

void GridControl::setGridFont(const QFont &font)
{
    m_font = font;
    applyFont();
}

void GridControl::applyFont()
{
    shapeChanging();
    const QFontMetrics fm(m_font);
    const int rowH = fm.height() + 4;
    applyToViews([&](QTableView *v) {
        v->setFont(m_font);
        v->horizontalHeader()->setFont(m_font);
        v->verticalHeader()->setFont(m_font);
        v->verticalHeader()->setDefaultSectionSize(rowH);
        // Columns with no width of their own are eight digits wide plus the same 4 pixels.
        v->horizontalHeader()->setDefaultSectionSize(fm.horizontalAdvance(u'0') * 8 + 4);
    });
    // Widths given in characters follow the new font.
    for (int c = 1; c <= maxCols(); ++c)
        if (m_widthChars[size_t(c - 1)] >= 0)
            setColumnWidth(c, m_widthChars[size_t(c - 1)]);
    // The header width and height come from the font, so they are measured afresh.
    m_headerWidthDirty = true;
    syncSections();
}

void GridControl::setCompactText(bool on)
{
    m_compactText = on;
    applyToViews([](QTableView *v) { v->viewport()->update(); });
}

void GridControl::setBackgroundColour(const QColor &c)
{
    if (c != m_background)
        shapeChanging();
    m_background = c;
    applyToViews([&](QTableView *v) {
        QPalette pal = v->palette();
        pal.setColor(QPalette::Base, c);
        v->setPalette(pal);
    });
}

// Row headers share one width so the overlays line up with the main view.
// Measuring every header's text is dear; it is done again only when a
// header, the row count or the font changed.
void GridControl::syncSections()
{
    if (m_headerWidthDirty) {
        const QFontMetrics fm(m_font);
        // Never narrower than three digits, so the width stays put while row numbers grow from 9
        // to 999.
        int w = fm.horizontalAdvance(QStringLiteral("000")) + 10;
        for (int r = 0; r < maxRows(); ++r)
            w = std::max(w, fm.horizontalAdvance(m_model->rowHeader(r)) + 10);
        // endUpdate looks at this flag after calling here, so a new width found at the end of a
        // batch still leads to a full repaint.
        if (w != m_headerWidth)
            m_layoutChanged = true; // the views move sideways
        m_headerWidth = w;
        m_headerHeight = fm.height() + 6;
        m_headerWidthDirty = false;
    }
    applyToViews([&](QTableView *v) {
        v->verticalHeader()->setFixedWidth(m_headerWidth);
        v->horizontalHeader()->setFixedHeight(m_headerHeight);
        // A scrolled header repaints the wrong place for a changed section.
        if (m_headersChanged)
            v->verticalHeader()->viewport()->update();
    });
    m_headersChanged = false;
    layoutOverlays();
}

// Lays the overlays over the top left of the main view, each as large as its frozen cells plus the
// headers but no larger than the viewport allows. It runs on many signals, among them changes of
// scroll range and header geometry, so calling it again with nothing changed has to be cheap.
void GridControl::layoutOverlays()
{
    if (m_dying || !m_view)
        return;
    const int fw = m_view->frameWidth();
    const int vhw = m_rowHeaders ? m_view->verticalHeader()->width() : 0;
    const int hhh = m_colHeaders ? m_view->horizontalHeader()->height() : 0;
    // The frozen counts may exceed the grid's size, for instance when they are set before the rows
    // exist. They are cut here and kept as asked, so they take full effect once the grid grows.
    const int fr = std::min(m_frozenRows, maxRows()), fc = std::min(m_frozenCols, maxCols());
    int h = 0, w = 0;
    for (int r = 0; r < fr; ++r)
        h += m_view->rowHeight(r);
    for (int c = 0; c < fc; ++c)
        if (!m_view->isColumnHidden(c))
            w += m_view->columnWidth(c);
    const QSize vp = m_view->viewport()->size();
    m_top->setVisible(fr > 0);
    m_left->setVisible(fc > 0);
    m_corner->setVisible(fr > 0 && fc > 0);
    QList<QWidget *> stack;
    if (fr > 0) {
        m_top->setGeometry(fw, fw, vhw + vp.width(), hhh + std::min(h, vp.height()));
        // The scroll bar connections only pass on changes; an overlay just shown or resized takes
        // the current position here.
        m_top->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value());
        stack.append(m_top);
    }
    if (fc > 0) {
        m_left->setGeometry(fw, fw, vhw + std::min(w, vp.width()), hhh + vp.height());
        m_left->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value());
        stack.append(m_left);
    }
    if (fr > 0 && fc > 0) {
        m_corner->setGeometry(fw, fw, vhw + std::min(w, vp.width()), hhh + std::min(h, vp.height()));
        // The corner comes last and so lies on top, where the frozen rows and columns cross.
        stack.append(m_corner);
    }
    // Raising a widget repaints it and what lies under it even when it was
    // on top already: only when the overlays are not yet stacked so.
    QList<QWidget *> shown;
    // Qt draws later children above earlier ones, so the order is right when the shown children
    // end with the same widgets as stack. For example, viewport, top, left, corner needs no
    // raising.
    for (QObject *o : m_view->children())
        if (o->isWidgetType() && !static_cast<QWidget *>(o)->isHidden())
            shown.append(static_cast<QWidget *>(o));
    if (shown.size() < stack.size() || !std::equal(stack.begin(), stack.end(), shown.end() - stack.size()))
        for (QWidget *o : stack)
            o->raise();
}

void GridControl::resizeEvent(QResizeEvent *e)
{
    QWidget::resizeEvent(e);
    m_view->setGeometry(rect());
    layoutOverlays();
}

void GridControl::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    layoutOverlays();
    openEditorIfPermanent();
}

QSize GridControl::sizeHint() const
{
    const QSize base = m_view->sizeHint();
    int w = base.width(), h = base.height();
    const int fw = 2 * m_view->frameWidth();
    if (m_visibleRows > 0) {
        // Counts each row at the default height and leaves room for the horizontal scroll bar
        // whether or not it is showing. With 17 rows of 20 pixels the rows take 340.
        h = fw + (m_colHeaders ? m_view->horizontalHeader()->height() : 0) +
            m_visibleRows * m_view->verticalHeader()->defaultSectionSize() +
            m_view->horizontalScrollBar()->sizeHint().height();
    }
    if (m_visibleCols > 0) {
        w = fw + (m_rowHeaders ? m_view->verticalHeader()->width() : 0) +
            m_view->verticalScrollBar()->sizeHint().width();
        // Hidden columns are not counted, so the next shown column takes their place in the width.
        for (int c = 0, seen = 0; c < maxCols() && seen < m_visibleCols; ++c)
            if (!m_view->isColumnHidden(c)) {
                w += m_view->columnWidth(c);
                ++seen;
            }
    }
    return {w, h};
}

// --- drawing

void GridControl::setCellDescriber(CellDescriber describe)
{
    m_model->m_describe = std::move(describe);
}

// A batch that leaves the shape of the grid as it was (sizes, widths,
// frozen parts, fonts, colours, scroll position, current cell) repaints
// only the cells and row headers whose contents changed: a rebuild after
// one changed mark redraws a row or two, not the screen. Until the shape
// changes nothing asks for a repaint, so drawing stays suspended without
// being switched off. Once it changes, drawing is switched off for the
// rest of the batch and the whole grid repaints at its end: the views'
// own record of what moved is not to be trusted across a batch. An open
// editor takes its text from the cells reported, so with one open every
// cell is.
void GridControl::beginUpdate()
{
    // Batches nest: only the outermost call starts one in the model, and inner calls just raise
    // the count.
    if (m_updateDepth++ == 0) {
        m_layoutChanged = false;
        m_model->beginBatch();
    }
}

void GridControl::shapeChanging()
{
    m_layoutChanged = true;
    // Drawing is switched off at most once a batch, and m_drawingOff tells endUpdate to switch it
    // on again. Outside a batch only the flag above is set, and the next beginUpdate resets it.
    if (m_updateDepth > 0 && !m_drawingOff) {
        m_drawingOff = true;
        setUpdatesEnabled(false);
    }
}

void GridControl::endUpdate()
{
    // An unmatched call is ignored, and an inner one only lowers the count.
    if (m_updateDepth == 0 || --m_updateDepth > 0)
        return;
    // The batch is closed before syncSections runs, and with true the model reports each cell
    // rather than just the changed ones.
    m_model->endBatch(m_layoutChanged || m_editor != nullptr);
    syncSections();
    if (m_drawingOff) {
        m_drawingOff = false;
        setUpdatesEnabled(true); // repaints every part
        update();
    } else if (m_layoutChanged) {
        // Reached when the shape changed only in syncSections, through a new header width. Drawing
        // was never off in that batch, so each part has to be asked to repaint.
        update();
        for (QWidget *w : findChildren<QWidget *>())
            w->update();
    }
}

// --- cells

void GridControl::setText(int row, int col, const QString &text)
{
    // A position outside the grid is ignored by the setters; the getters answer with an empty or
    // default value.
    if (!inRange(row, col))
        return;
    m_model->at(row - 1, col - 1).text = text;
    m_model->touched(row - 1, col - 1, row - 1, col - 1);
    // An editor open on the cell shows what was set, not what was typed.
    if (m_editor && m_editView && m_editRow == row - 1 && m_editCol == col - 1)
        m_editView->itemDelegate()->setEditorData(m_editor, m_model->index(row - 1, col - 1));
}

QString GridControl::text(int row, int col) const
{
    return inRange(row, col) ? m_model->at(row - 1, col - 1).text : QString();
}

double GridControl::value(int row, int col, bool *ok) const
{
    bool good = false;
    // The C locale keeps the decimal sign a point whatever the user's settings. Text that is no
    // number gives 0, so only ok can tell it from a real 0.
    double v = QLocale::c().toDouble(text(row, col).trimmed(), &good);
    if (ok)
        *ok = good;
    return good ? v : 0.0;
}

void GridControl::setValue(int row, int col, double v)
{
    if (!inRange(row, col))
        return;
    const GridCellKind &k = *m_model->at(row - 1, col - 1).kind;
    const bool numeric = k.kind == CellKind::Number || k.kind == CellKind::Whole;
    // Number cells use their own decimals: 7.456 with 2 decimals is stored as "7.46". The cell's
    // min and max are not applied here.
    setText(row, col, numeric ? QString::number(v, 'f', k.decimals) : QString::number(v));
}

void GridControl::setRowText(int row, int col, const QString &line)
{
    if (row < 1 || row > maxRows() || col < 1)
        return;
    const QStringList parts = line.split(u'\t');
    // Parts beyond the last column are dropped, and cells after the last part keep their text.
    // With 5 columns, four parts from column 3 give min(5, 6) = 5, so three are used.
    const int last = std::min(maxCols(), col + int(parts.size()) - 1);
    for (int c = col; c <= last; ++c)
        m_model->at(row - 1, c - 1).text = parts[c - col];
    // When col lies beyond the last column nothing was written, and there is nothing to report.
    if (last >= col)
        m_model->touched(row - 1, col - 1, row - 1, last - 1);
}

void GridControl::clearTexts(const CellRange &r)
{
    forRange(r, [](GridCell &c) { c.text.clear(); });
}

void GridControl::clearAll()
{
    // Puts back the default kind, colours, alignment and lock along with the text, so formats must
    // be set again afterwards. The grid's size, column widths and row headers stay.
    forRange(CellRange::block(1, 1, maxRows(), maxCols()), [](GridCell &c) { c = GridCell(); });
}

void GridControl::setStaticText(const CellRange &r)
{
    // One kind object is shared by the cells of the range, which is cheap for large ranges. It
    // must not be altered later for the sake of one cell; the setters put a new object in its
    // place instead.
    auto k = std::make_shared<GridCellKind>();
    k->kind = CellKind::Static;
    forRange(r, [&](GridCell &c) { c.kind = k; });
}

void GridControl::setEditText(const CellRange &r, int maxLength, const KeyFilter &filter)
{
    auto k = std::make_shared<GridCellKind>();
    // A length of zero or less falls back to 32767, the limit a QLineEdit has by default.
    k->maxLength = maxLength > 0 ? maxLength : 32767;
    k->filter = filter;
    forRange(r, [&](GridCell &c) { c.kind = k; });
}

void GridControl::setEditText(const CellRange &r, int maxLength, QValidator *validator)
{
    auto k = std::make_shared<GridCellKind>();
    k->maxLength = maxLength > 0 ? maxLength : 32767;
    k->validator = validator;
    forRange(r, [&](GridCell &c) { c.kind = k; });
}

void GridControl::setNumber(const CellRange &r, int decimals, double min, double max)
{
    auto k = std::make_shared<GridCellKind>();
    k->kind = CellKind::Number;
    k->decimals = std::max(0, decimals);
    k->min = min;
    k->max = max;
    forRange(r, [&](GridCell &c) { c.kind = k; });
}

void GridControl::setWholeNumber(const CellRange &r, int min, int max)
{
    auto k = std::make_shared<GridCellKind>();
    k->kind = CellKind::Whole;
    k->min = min;
    k->max = max;
    forRange(r, [&](GridCell &c) { c.kind = k; });
}

void GridControl::setDropDown(const CellRange &r, const QStringList &items)
{
    auto k = std::make_shared<GridCellKind>();
    k->kind = CellKind::List;
    k->items = items;
    forRange(r, [&](GridCell &c) { c.kind = k; });
}

int GridControl::dropDownIndex(int row, int col) const
{
    if (!inRange(row, col))
        return -1;
    const GridCell &c = m_model->at(row - 1, col - 1);
    // The answer is -1 both for a cell that is no list and for a list cell whose text is not among
    // the items.
    return c.kind->kind == CellKind::List ? int(c.kind->items.indexOf(c.text)) : -1;
}

GridControl::CellKind GridControl::cellKind(int row, int col) const
{
    return inRange(row, col) ? m_model->at(row - 1, col - 1).kind->kind : CellKind::Static;
}

void GridControl::setAlignment(const CellRange &r, Align a)
{
    forRange(r, [a](GridCell &c) { c.align = a; });
}

GridControl::Align GridControl::alignment(int row, int col) const
{
    return inRange(row, col) ? m_model->at(row - 1, col - 1).align : Align::Left;
}

void GridControl::setLocked(const CellRange &r, bool locked)
{
    forRange(r, [locked](GridCell &c) { c.locked = locked; });
}

bool GridControl::isLocked(int row, int col) const
{
    return inRange(row, col) && m_model->at(row - 1, col - 1).locked;
}

void GridControl::setTextColour(const CellRange &r, const QColor &col)
{
    forRange(r, [&](GridCell &c) { c.fg = col; });
}

QColor GridControl::textColour(int row, int col) const
{
    return inRange(row, col) ? m_model->at(row - 1, col - 1).fg : QColor();
}

void GridControl::setBackColour(const CellRange &r, const QColor &col)
{
    forRange(r, [&](GridCell &c) { c.bg = col; });
}

QColor GridControl::backColour(int row, int col) const
{
    return inRange(row, col) ? m_model->at(row - 1, col - 1).bg : QColor();
}

// --- active cell and editing

QTableView *GridControl::viewFor(int row0, int col0) const
{
    // The main view holds the frozen cells too, but covered by an overlay, so an editor must open
    // in the view the user sees. With 2 frozen rows and 3 frozen columns, row0 0 and col0 5 belong
    // to m_top, row0 4 and col0 1 to m_left.
    const bool fr = row0 < m_frozenRows, fc = col0 < m_frozenCols;
    if (fr && fc)
        return m_corner;
    if (fr)
        return m_top;
    if (fc)
        return m_left;
    return m_view;
}

void GridControl::setActiveCell(int row, int col)
{
    if (!inRange(row, col))
        return;
    moveTo(row - 1, col - 1);
    m_view->scrollTo(m_model->index(row - 1, col - 1));
}

void GridControl::setTopRow(int row)
{
    if (row < 1 || row > maxRows())
        return;
    int y = 0;
    // Frozen rows cover the top of the viewport, so only the rows between them and the target are
    // added up. With 2 frozen rows and rows of 20 pixels, row 5 gives 40; a frozen row gives 0.
    for (int r = std::min(m_frozenRows, maxRows()); r < row - 1; ++r)
        y += m_view->rowHeight(r);
    m_view->verticalScrollBar()->setValue(y);
}

int GridControl::topRow() const
{
    int frozenH = 0;
    for (int r = 0; r < std::min(m_frozenRows, maxRows()); ++r)
        frozenH += m_view->rowHeight(r);
    // Looks one pixel below the frozen rows for the first row they do not cover. Where there is
    // none the result is 0.
    const int r = m_view->rowAt(frozenH + 1);
    return r < 0 ? 0 : r + 1;
}

int GridControl::activeRow() const
{
    const QModelIndex c = m_view->currentIndex();
    return c.isValid() ? c.row() + 1 : 0;
}

int GridControl::activeCol() const
{
    const QModelIndex c = m_view->currentIndex();
    return c.isValid() ? c.column() + 1 : 0;
}

int GridControl::dataRowCount() const
{
    // Searches from the bottom up, so empty rows in between count: texts in rows 1 and 4 alone
    // give 4.
    for (int r = maxRows(); r >= 1; --r)
        for (int c = 1; c <= maxCols(); ++c)
            if (!m_model->at(r - 1, c - 1).text.isEmpty())
                return r;
    return 0;
}

bool GridControl::isEditing() const
{
    return m_editor != nullptr;
}

// A view that is closing its editor hands the focus back to itself first;
// that editor must not take it again.
bool GridControl::editorIsLive() const
{
    // m_editor may still point to a widget the view has already let go and will delete later, so
    // the view is asked which widget it holds for the cell.
    return m_editor && m_editView &&
           m_editView->indexWidget(m_model->index(m_editRow, m_editCol)) == m_editor.data();
}

void GridControl::focusEditor()
{
    if (!editorIsLive()) {
        setFocus(Qt::OtherFocusReason);
        return;
    }
    m_editor->setFocus(Qt::OtherFocusReason);
    // With everything selected, the first key typed replaces the old entry.
    if (auto *line = qobject_cast<QLineEdit *>(m_editor.data()))
        line->selectAll();
}

bool GridControl::commitEdit()
{
    QWidget *e = m_editor;
    if (!e)
        return true;
    // setModelData returns nothing, so a refused entry is reported through this flag, which has to
    // be cleared first. The editor is not closed here. Without an open editor there is nothing to
    // refuse and the result is true.
    m_refused = false;
    static_cast<GridDelegate *>(viewFor(m_editRow, m_editCol)->itemDelegate())
        ->setModelData(e, m_model, m_model->index(m_editRow, m_editCol));
    return !m_refused;
}

void GridControl::editCommitted(int row0, int col0)
{
    if (!m_dying)
        emit changed(row0 + 1, col0 + 1);
}

void GridControl::moveTo(int row0, int col0)
{
    // The edit is stored while its cell is still the current one. A move also ends the closed
    // state that navigate sets after the last cell.
    commitEdit();
    m_atEnd = false;
    const QModelIndex target = m_model->index(row0, col0);
    if (!target.isValid())
        return;
    // Qt sends no currentChanged for the same cell, so the editor is looked after here.
    if (target == m_view->currentIndex()) {
        openEditorIfPermanent();
        return;
    }
    // Keeps the currentChanged handler from opening an editor while the selection model is still
    // busy with the move.
    m_moving = true;
    // NoUpdate moves the cursor and leaves the selected rows alone.
    m_view->selectionModel()->setCurrentIndex(target, QItemSelectionModel::NoUpdate);
    m_moving = false;
    openEditorIfPermanent();
}

// Gives the current cell an editor in Permanent mode. It may be called freely after any change: it
// does nothing in other modes, on a cell that cannot be edited, after the end was reached, or when
// the editor is already open on that very cell.
void GridControl::openEditorIfPermanent()
{
    if (m_dying || m_atEnd || m_editMode != EditMode::Permanent)
        return;
    const QModelIndex cur = m_view->currentIndex();
    if (!cur.isValid() || !m_model->editable(cur.row(), cur.column()))
        return;
    if (m_editor && m_editRow == cur.row() && m_editCol == cur.column())
        return;
    QTableView *v = viewFor(cur.row(), cur.column());
    v->edit(cur);
}

bool GridControl::canEnter(int row0, int col0) const
{
    if (row0 < 0 || col0 < 0 || row0 >= maxRows() || col0 >= maxCols() || m_view->isColumnHidden(col0))
        return false;
    // m_lastRow is a count, and 0 sets no limit: with 5, rows 0 to 4 can be entered.
    if (m_lastRow > 0 && row0 >= m_lastRow)
        return false;
    // A read-only grid has no editable cells, yet the cursor must still be able to walk through
    // it.
    return m_editMode == EditMode::ReadOnly || m_model->editable(row0, col0);
}

bool GridControl::isNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return:
    case Qt::Key_Enter: return true;
    default: return false;
    }
}

// Moves the cursor for arrows, Tab and Enter, skipping cells that canEnter refuses. In a grid with
// cells, such a key counts as handled even when there is nowhere to go, so the view does not add a
// movement of its own.
bool GridControl::navigate(int key, Qt::KeyboardModifiers)
{
    if (!isNavigationKey(key))
        return false;
    const int rows = maxRows(), cols = maxCols();
    if (rows == 0 || cols == 0)
        return false;
    // The edit is committed first: what it changes may open or close cells.
    commitEdit();
    const QModelIndex cur = m_view->currentIndex();
    const int r = cur.isValid() ? cur.row() : 0, c = cur.isValid() ? cur.column() : 0;
    // The first cell open to the cursor from (row, col) on, stepping through
    // one column (rowStep) or in reading order (rowStep 0).
    auto find = [&](int row, int col, int rowStep, int colStep) -> std::pair<int, int> {
        while (row >= 0 && row < rows) {
            if (col >= 0 && col < cols) {
                if (canEnter(row, col))
                    return {row, col};
                if (rowStep != 0) {
                    row += rowStep;
                    continue;
                }
                col += colStep;
                continue;
            }
            // A search down one column never changes col, so a column out of range can lead
            // nowhere.
            if (rowStep != 0)
                break;
            // Reading order continues on the next or previous row.
            row += colStep;
            // Tab from the last of 3 columns in row 0 asks for column 3, is out of range and goes
            // on at row 1, column 0. Backwards it goes on at the last column of the row above.
            col = colStep > 0 ? 0 : cols - 1;
        }
        return {-1, -1};
    };
    std::pair<int, int> to{-1, -1};
    bool forward = false;
    switch (key) {
    case Qt::Key_Up: to = find(r - 1, c, -1, 0); break;
    case Qt::Key_Down: to = find(r + 1, c, 1, 0); break;
    // Left and Right stay within their row, unlike Tab, which runs on to the next one.
    case Qt::Key_Left:
        for (int i = c - 1; i >= 0 && to.first < 0; --i)
            if (canEnter(r, i))
                to = {r, i};
        break;
    case Qt::Key_Right:
        for (int i = c + 1; i < cols && to.first < 0; ++i)
            if (canEnter(r, i))
                to = {r, i};
        break;
    case Qt::Key_Tab:
        forward = true;
        to = find(r, c + 1, 0, 1);
        break;
    case Qt::Key_Backtab: to = find(r, c - 1, 0, -1); break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        forward = true;
        // NextRowFirstColumn searches in reading order, so it may pass over a closed row to a
        // later one; otherwise Enter stays in its column.
        to = m_enterAction == EnterAction::NextRowFirstColumn ? find(r + 1, 0, 0, 1) : find(r + 1, c, 1, 0);
        break;
    default: break;
    }
    if (to.first < 0) {
        // Only Tab and Enter report the end. An arrow key or Backtab at an edge is swallowed
        // without a signal.
        if (forward) {
            // Keys typed after the last cell would replace what was just
            // committed there; the cell stays closed until the cursor moves.
            if (m_editMode == EditMode::Permanent && editorIsLive()) {
                // Set before the editor closes: the focus coming back to the view queues
                // openEditorIfPermanent, which would open the cell again.
                m_atEnd = true;
                closeOpenEditor();
                setFocus(Qt::OtherFocusReason);
            }
            emit advancedPastEnd();
        }
        return true;
    }
    // Takes positions counted from 1, and also scrolls the new cell into view.
    setActiveCell(to.first + 1, to.second + 1);
    return true;
}

bool GridControl::dialogKey(const QKeyEvent *ke, bool editing)
{
    const int key = ke->key();
    // Must be tested before navigate, which ignores modifiers and would take Ctrl+Enter for a
    // plain Enter. The edit is committed first, so whoever accepts reads the new text.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && (ke->modifiers() & Qt::ControlModifier)) {
        commitEdit();
        emit acceptRequested();
        return true;
    }
    // Claimed only when something is connected to cancelRequested; otherwise Escape goes on, for
    // example to a dialog that closes on it. While editing it is left to the editor.
    if (key == Qt::Key_Escape && !editing && ke->modifiers() == Qt::NoModifier &&
        isSignalConnected(QMetaMethod::fromSignal(&GridControl::cancelRequested))) {
        emit cancelRequested();
        return true;
    }
    return false;
}

void GridControl::onClicked(const QModelIndex &idx)
{
    // Clicking the cell where the end was reached does not change the current cell, so neither
    // moveTo nor currentChanged would bring its editor back.
    if (m_atEnd) {
        m_atEnd = false;
        openEditorIfPermanent();
    }
    if (idx.isValid())
        emit clicked(idx.row() + 1, idx.column() + 1);
}

bool GridControl::eventFilter(QObject *watched, QEvent *event)
{
    if (m_dying)
        return false;
    // Wheel turns over a frozen part scroll the grid, never the frozen part.
    if (event->type() == QEvent::Wheel &&
        (watched == m_top->viewport() || watched == m_left->viewport() || watched == m_corner->viewport())) {
        QCoreApplication::sendEvent(m_view->viewport(), event);
        return true;
    }
    auto *view = qobject_cast<QTableView *>(watched);
    if (!view)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Tested before all other keys, so a window can take over even Enter or an arrow key.
        if (m_ownerKeys.contains(ke->key())) {
            emit keyPressed(ke->key());
            return true;
        }
        if (dialogKey(ke, false))
            return true;
        if (navigate(ke->key(), ke->modifiers()))
            return true;
        if (m_editMode == EditMode::OnKey) {
            const QModelIndex cur = m_view->currentIndex();
            const QString t = ke->text();
            if (cur.isValid() && !t.isEmpty() && t[0].isPrint() &&
                m_model->editable(cur.row(), cur.column())) {
                // The key that opens the editor is sent on to it, so the first character typed is
                // not lost. If no editor came up, the key is swallowed.
                viewFor(cur.row(), cur.column())->edit(cur);
                if (QWidget *e = m_editor)
                    QCoreApplication::sendEvent(e, event);
                return true;
            }
        }
        // Left to the view, which switches the selection of the current row on Space.
        if (ke->key() == Qt::Key_Space && m_selection == Selection::Rows)
            return false;
        // A typed letter must not jump to a cell that starts with it.
        if (!ke->text().isEmpty() && ke->text()[0].isPrint())
            return true;
    } else if (event->type() == QEvent::FocusIn) {
        // Keys sent to the view while an editor stays open would be lost.
        if (m_editMode == EditMode::Permanent && editorIsLive())
            focusEditor();
        else if (!m_editor)
            QMetaObject::invokeMethod(
                this, [this] { openEditorIfPermanent(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// --- rows

void GridControl::deleteRow(int row)
{
    if (row < 1 || row > maxRows())
        return;
    commitEdit();
    const QModelIndex cur = m_view->currentIndex();
    // The cursor and the selection refer to row positions, which hold other contents after the
    // shift, so both are cleared first. moveTo then puts the cursor back at the same position.
    m_view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    m_view->selectionModel()->clearSelection();
    m_model->removeRowShift(row - 1);
    if (cur.isValid())
        moveTo(cur.row(), cur.column());
}

bool GridControl::isRowSelected(int row) const
{
    return row >= 1 && row <= maxRows() && m_view->selectionModel()->isRowSelected(row - 1, {});
}

void GridControl::setRowSelected(int row, bool on)
{
    if (row < 1 || row > maxRows())
        return;
    // One cell is enough, since the Rows flag stretches the change to the whole row.
    m_view->selectionModel()->select(m_model->index(row - 1, 0),
                                     (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                         QItemSelectionModel::Rows);
}

void GridControl::selectAllRows()
{
    // An empty grid has no valid corner cells to build the selection from.
    if (maxRows() == 0 || maxCols() == 0)
        return;
    m_view->selectionModel()->select(
        QItemSelection(m_model->index(0, 0), m_model->index(maxRows() - 1, maxCols() - 1)),
        QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void GridControl::clearRowSelection()
{
    m_view->selectionModel()->clearSelection();
}

QList<int> GridControl::selectedRows() const
{
    QList<int> out;
    // Goes through the rows in order, so the list is ascending and holds no row twice.
    for (int r = 0; r < maxRows(); ++r)
        if (m_view->selectionModel()->isRowSelected(r, {}))
            out.append(r + 1);
    return out;
}

} // namespace vx
