// Timings of the sheet on screen: one full paint of a window of cells (50 rows of 25 columns,
// the captions and the page column included) over a document of 1000 rows, names and figures as
// a quote holds them, at the default font. Every tenth row holds an amount too wide for its
// column and the window's right edge cuts the last column, so a paint draws figures whole and
// as "#" marks, both for a cell too narrow and for a cell the window cuts.
#include <QFontMetrics>
#include <QImage>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include "bench/bench_qt.h"
#include "platform/grid/flex_grid.h"
#include "platform/qt/grid_view.h"
#include "platform/text/numbers.h"

namespace {

using qd::grid::FlexGrid;
using qd::qt::GridView;

constexpr int Rows = 1000;
constexpr int Cols = 25;
constexpr int RowsInSight = 50; // the caption row and 49 rows of the document
constexpr int AmountCol = 15;
constexpr std::int64_t TooWide = 1'234'567'890; // an amount no amount column holds

// Widths in twips: 0 page, 1 date, 2 name, 3 code, 4-6 sizes, 7 unit price per area, 8 colour,
// 9 quantity, 10 unit, 11 rate class, 12 rate, 13-15 list price, unit price, amount, 16 remark,
// 17-20 cost rate, cost, cost amount, margin, 21-22 order code, item code, 23-24 tax rate, tax.
constexpr std::array<int, Cols> Widths = {400,  1200, 2400, 900,  800,  800,  800,  1000, 900,
                                          900,  600,  500,  800,  1000, 1000, 1100, 1800, 800,
                                          1000, 1100, 1000, 1900, 1100, 700,  1000};

std::string grouped(std::int64_t n) { return qd::text::format(n, "#,##0"); }
std::string hundredths(std::int64_t n) { return qd::text::format(n / 100.0, "##0.00"); }

void fillDocument(FlexGrid &g)
{
    static const char *const captions[Cols] = {
        "頁",   "日付", "品名", "呼称", "Wﾐﾘ", "Hﾐﾘ", "Dﾐﾘ", "平米/立米単価", "色名", "数量", "単位", "率区分", "掛率",
        "定価", "単価", "金額", "備考", "原価率", "原価", "原価金額", "粗利額", "発注品番", "品番", "消費税率",
        "消費税額(端数処理後)"};
    g.setRows(Rows);
    g.setCols(Cols);
    g.setRowHeight(0, 680);
    for (int c = 0; c < Cols; ++c) {
        g.setColWidth(c, Widths[static_cast<std::size_t>(c)]);
        g.setColAlignment(c, qd::grid::Align::CenterCenter);
        g.setCell(0, c, captions[c]);
    }
    for (int r = 1; r < Rows; ++r) {
        g.setRowHeight(r, 280);
        const std::int64_t quantity = 1 + r % 7;
        const std::int64_t list = 69'400 + 137 * r;
        const std::int64_t price = list * 66 / 100;
        // Every tenth amount is a total far wider than its column: it shows as "#" marks.
        const std::int64_t amount = r % 10 == 0 ? TooWide + r : price * quantity;
        const std::int64_t cost = list * 5250 / 10000;
        const std::int64_t tax = amount / 10;
        const std::string cells[Cols] = {
            r % 30 == 1 ? std::to_string(r / 30 + 1) : "", "2026/01/15",
            "引違い２枚建 標準タイプ " + std::to_string(r), std::to_string(16'500 + r % 90),
            "1690.0", "1170.0", "", r % 4 == 0 ? grouped(42'000 + r) : "", "シルバー",
            hundredths(quantity * 100), "窓", "3", "66.00", grouped(list), grouped(price), grouped(amount),
            r % 5 == 0 ? "現場にて寸法確認のうえ製作" : "", "52.50", grouped(cost), grouped(cost * quantity),
            grouped(price * quantity - cost * quantity), "0101100101HW2-" + std::to_string(116'900 + r),
            "HW2-1169", r % 3 ? "10.00" : "8.00", grouped(tax)};
        for (int c = 0; c < Cols; ++c)
            g.setCell(r, c, cells[c]);
    }
}

// The view sized so that its viewport shows the caption row and 49 rows, and every column with
// the right edge through the middle of the last one.
QSize viewportInSight(const GridView &view)
{
    int width = 0, height = 0;
    for (int c = 0; c < Cols; ++c)
        width += view.colPixels(c);
    for (int r = 0; r < RowsInSight; ++r)
        height += view.rowPixels(r);
    return {width - view.colPixels(Cols - 1) / 2, height};
}

int cellsInSight(const GridView &view)
{
    const QRect sight = view.viewport()->geometry();
    int rows = 0, cols = 0;
    for (int r = 0; r < Rows; ++r)
        rows += view.cellRect(r, 1).intersects(sight) ? 1 : 0;
    for (int c = 0; c < Cols; ++c)
        cols += view.cellRect(1, c).intersects(sight) ? 1 : 0;
    return rows * cols;
}

void BM_PaintFullWindow(benchmark::State &state)
{
    FlexGrid grid;
    fillDocument(grid);
    GridView view(grid);
    view.show();
    QApplication::processEvents();
    const QSize want = viewportInSight(view);
    view.resize(want + (view.size() - view.viewport()->size()));
    QApplication::processEvents();
    if (view.viewport()->size() != want) {
        state.SkipWithError("the window could not be given the size that shows the rows");
        return;
    }
    if (QFontMetrics(view.cellFont()).horizontalAdvance(QString::fromStdString(grouped(TooWide))) <=
        view.textRoom(AmountCol)) {
        state.SkipWithError("the amount meant to be too wide fits its column at this font");
        return;
    }
    QImage image(want, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        view.viewport()->render(&image); // the view's own paint event, every cell in sight
        benchmark::ClobberMemory();
    }
    state.counters["cells"] = cellsInSight(view);
    state.counters["width"] = want.width();
    state.counters["height"] = want.height();
}
BENCHMARK(BM_PaintFullWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    return qd::bench::runQtBenchmarks(argc, argv);
}
