// Filling the largest grid of the program (64 rows x 130 columns) in one refresh.
#include "platform/gridcontrol.h"

#include <QApplication>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <memory>

using vx::CellRange;
using vx::GridControl;

namespace
{

// 64 x 130 makes 8320 cells, the item count behind each rate below.
constexpr int Rows = 64, Cols = 130;

// Hands over a grid that is already visible, so the cost of creating and first showing it stays
// out of the timed loops.
std::unique_ptr<GridControl> shownGrid()
{
    auto g = std::make_unique<GridControl>();
    g->setMaxRows(Rows);
    g->setMaxCols(Cols);
    g->setFrozenRows(4);
    g->setFrozenCols(3);
    // Starts at column 4, just past the three frozen columns.
    g->setColumnWidths(4, Cols, 5);
    g->resize(1024, 700);
    g->show();
    // Works off the events of showing the window now; otherwise they could fall into the first
    // measurement.
    QCoreApplication::processEvents();
    return g;
}

// The whole refresh: formats, colours and every text, then one paint.
void BM_RebuildCellByCell(benchmark::State &state)
{
    auto g = shownGrid();
    QStringList numbers;
    // The texts 0.0 to 99.9 are made beforehand, so number formatting is not timed.
    for (int i = 0; i < 1000; ++i)
        numbers << QString::asprintf("%3.1f", i / 10.0);
    for (auto _ : state) {
        {
            // The inner braces end this blocker before the repaint below, so the updates are held
            // together and then painted once.
            GridControl::UpdateBlocker hold(*g);
            g->clearAll();
            g->setStaticText(CellRange::block(1, 1, Rows, Cols));
            g->setAlignment(CellRange::block(1, 1, Rows, Cols), GridControl::Align::Centre);
            // Must follow the line above, which centres the whole grid including column 1.
            g->setAlignment(CellRange::block(1, 1, Rows, 1), GridControl::Align::Left);
            // Rows 1 to 4 get one colour and the cells from row 5, column 4 another; columns 1 to
            // 3 below row 4 keep what clearAll left.
            g->setTextColour(CellRange::block(1, 1, 4, Cols), Qt::darkBlue);
            g->setTextColour(CellRange::block(5, 4, Rows, Cols), Qt::darkGreen);
            for (int r = 1; r <= Rows; ++r) {
                g->setRowHeaderText(r, QString::number(r));
                // The product spreads different texts over the cells: row 64, column 130 takes
                // 8320 % 1000 = 320, which is 32.0.
                for (int c = 1; c <= Cols; ++c)
                    g->setText(r, c, numbers[(r * c) % 1000]);
            }
        }
        // repaint draws before it returns, whereas update would only queue the paint and let it
        // slip out of the iteration.
        g->mainView()->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * Rows * Cols);
}
BENCHMARK(BM_RebuildCellByCell)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly(true);

// Rows written as tab-separated lines in blocks of 30 columns.
void BM_FillTabbedRows(benchmark::State &state)
{
    auto g = shownGrid();
    QStringList blocks;
    // Blocks start at columns 1, 31, 61, 91 and 121, so 130 columns take five of them.
    for (int b = 0; b < 5; ++b) {
        QStringList parts;
        // The values run on from block to block: the first entry of the second block is 30 / 3 =
        // 10.0.
        for (int c = 0; c < 30; ++c)
            parts << QString::asprintf("%3.1f", (b * 30 + c) / 3.0);
        blocks << parts.join(u'\t');
    }
    for (auto _ : state) {
        {
            GridControl::UpdateBlocker hold(*g);
            for (int r = 1; r <= Rows; ++r)
                for (int col = 1, b = 0; col <= Cols; col += 30, ++b)
                    g->setRowText(r, col, blocks[b]);
        }
        g->mainView()->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * Rows * Cols);
}
BENCHMARK(BM_FillTabbedRows)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly(true);

// The same texts without suspending drawing, to show what the pair saves.
void BM_FillWithoutSuspending(benchmark::State &state)
{
    auto g = shownGrid();
    // Made once and implicitly shared, so passing it along does not build a new string for each
    // cell.
    const QString t = QStringLiteral("99.9");
    for (auto _ : state) {
        // Each of the 8320 calls is made with no blocker held; set this against the figures that
        // hold one.
        for (int r = 1; r <= Rows; ++r)
            for (int c = 1; c <= Cols; ++c)
                g->setText(r, c, t);
        g->mainView()->viewport()->repaint();
    }
    state.SetItemsProcessed(state.iterations() * Rows * Cols);
}
BENCHMARK(BM_FillWithoutSuspending)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->DisplayAggregatesOnly(true);

// One paint of the filled grid alone, the floor under the figures above.
void BM_PaintOnly(benchmark::State &state)
{
    auto g = shownGrid();
    // Filled before timing starts, so that the loop contains nothing but the repaint.
    for (int r = 1; r <= Rows; ++r)
        for (int c = 1; c <= Cols; ++c)
            g->setText(r, c, QStringLiteral("99.9"));
    for (auto _ : state)
        g->mainView()->viewport()->repaint();
}
BENCHMARK(BM_PaintOnly)->Unit(benchmark::kMillisecond)->Repetitions(7)->DisplayAggregatesOnly(true);

} // namespace

// Written out in place of BENCHMARK_MAIN because a QApplication must exist before the first widget
// is created.
int main(int argc, char **argv)
{
    // Needed before the QApplication is constructed, since the platform plugin is chosen there. A
    // value already set in the environment is respected, so the grid can also be run on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt takes its own options out of argc and argv first, and the benchmark library then parses
    // what remains.
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
