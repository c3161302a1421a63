/*
 * Tests how ROW_CALC prices one sheet row, and the two helpers ratedPrice and unitRounded that the
 * expectations are checked against. The fixture writes a row's input cells, sets the calculation
 * unit and its adjustment, points the grid and ROW_NO at the row, and calls ROW_CALC. Each table
 * then checks only the cells it lists. The tests cover list prices from sizes, rated unit and cost
 * prices, amounts and gross profit, and the fixed-width work fields ROW_CALC fills. They also
 * cover cells painted BEYOND_FIELD_COLOR when a figure passes its field, and a save-and-reload
 * through rowToLineRec and lineRecToRow that must reprice to the same figures. Cases share one
 * sheet, so a case only writes to a row that is fresh or was cleared first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/text/cp932.h"
#include "quotedesk/core/qd_state.h"
#include "quotedesk/core/documents.h"
#include "quotedesk/core/row_pricing.h"
#include "tests/core/pricing_fakes.h"

namespace qd::core {
namespace {

using Cells = std::map<int, std::string>;

// Sheet columns of a priced row.
enum { W = 4, H = 5, D = 6, M2 = 7, SURYO = 9, KAKE = 12, TEIKA = 13, TANKA = 14, KINGAKU = 15,
       GRITU = 17, GENKA = 18, GKINGAKU = 19, ARARI = 20, ZEIRITU = 23, ZEIGAKU = 24 };

// A table row holds the calculation unit, the cells to type, and the expected text of some cells
// afterwards. Columns absent from want are not checked, and "" expects an empty cell.
struct Case {
    const char *name;
    int unit;
    Cells in;
    Cells want; // cells after the call ("" = empty)
};

// The fixture uses a UI that does nothing and a 40-row sheet. price() is the only way the tests
// hand their own cells to ROW_CALC.
class RowCalcTest : public ::testing::Test {
protected:
    NullCoreUi ui;
    QdState g;
    void SetUp() override
    {
        g.ui = &ui;
        // Forty rows are enough for the first table, which cycles through rows 1 to 19, and for
        // the mark table, which uses one row for each of its 17 cases.
        pricing_test::makeSheet(g, 40);
    }
    // Only the given cells are written, so anything left in the row takes part in the pricing. The
    // mark and round-trip tests rely on this when they reprice with an empty map.
    void price(int row, const Cells &in, int unit)
    {
        for (const auto &[c, t] : in)
            g.curGrid().setCell(row, c, t);
        // CALC_ADJ is one less than the unit, and the tables expect prices to rise to the next
        // multiple of the unit. At unit 10, 6,789.75 becomes 6,790; at unit 1 the adjustment is 0,
        // only the fraction goes, and the result is 6,789.
        g.CALC_UNIT = static_cast<std::int16_t>(unit);
        g.CALC_ADJ = static_cast<std::int16_t>(unit - 1);
        g.curGrid().setRow(row);
        // ROW_NO and COL_NO name the cell where the cursor ends after the call. Column 9 is the
        // quantity column.
        g.ROW_NO = row;
        g.COL_NO = 9;
        ROW_CALC(g);
    }
};

TEST_F(RowCalcTest, PricesRowsByTheTable)
{
    // Worked at unit 1: 55 % of 12,345 is 6,789.75, shown as 6,789, and three pieces make 20,367.
    // Then 40 % of 12,345 is 4,938, three make 14,814, and the gross profit is 20,367 - 14,814 =
    // 5,553.
    const Cells worked = {{TEIKA, "12,345"}, {KAKE, "55"}, {SURYO, "3"}, {GRITU, "40"}};
    // Sizes give the list price: 1800 × 900 / 1,000,000 is 1.62, and times 12,000 that gives
    // 19,440. With a depth, 1000 × 500 × 200 / 10^9 is 0.1, and times 50,000 that gives 5,000. A
    // zero height or a depth of letters is written back as seven blanks.
    const std::vector<Case> cases = {
        // List price, rate and cost rate at every calculation unit.
        {"unit 1", 1, worked,
         {{TANKA, "6,789"}, {KINGAKU, "20,367"}, {GENKA, "4,938"}, {GKINGAKU, "14,814"}, {ARARI, "5,553"}}},
        {"unit 10", 10, worked,
         {{TEIKA, "12,345"}, {TANKA, "6,790"}, {KINGAKU, "20,370"}, {GENKA, "4,940"}, {GKINGAKU, "14,820"}, {ARARI, "5,550"}}},
        {"unit 100", 100, worked,
         {{TANKA, "6,800"}, {KINGAKU, "20,400"}, {GENKA, "5,000"}, {GKINGAKU, "15,000"}, {ARARI, "5,400"}}},
        {"unit 1000", 1000, worked,
         {{TANKA, "7,000"}, {KINGAKU, "21,000"}, {GENKA, "5,000"}, {GKINGAKU, "15,000"}, {ARARI, "6,000"}}},
        // Area price: no depth is per square metre; no rate and no unit price leave them empty.
        {"area", 1, {{W, "1800"}, {H, "900"}, {M2, "12000"}, {SURYO, "2"}},
         {{TEIKA, "19,440"}, {M2, "12,000"}, {TANKA, ""}, {KINGAKU, ""}, {ARARI, ""}}},
        {"volume", 1, {{W, "1000"}, {H, "500"}, {D, "200"}, {M2, "50,000"}, {KAKE, "100"}, {SURYO, "1"}},
         {{TEIKA, "5,000"}, {TANKA, "5,000"}, {KINGAKU, "5,000"}}},
        {"area price with a yen mark", 1, {{W, "1000"}, {H, "1000"}, {M2, "\\8,500"}},
         {{M2, "8,500"}, {TEIKA, "8,500"}}},
        {"no height: no list price", 1, {{W, "1800"}, {H, "0"}, {M2, "12000"}, {TEIKA, "8000"}},
         {{H, "       "}, {TEIKA, "8,000"}, {M2, "12000"}}},
        {"depth of letters counts 0", 1, {{W, "1800"}, {H, "900"}, {D, "abc"}, {M2, "12000"}},
         {{D, "       "}, {TEIKA, "19,440"}}},
        {"list price with yen mark", 10, {{TEIKA, "\\12,345"}, {KAKE, "55"}},
         {{TEIKA, "12,345"}, {TANKA, "6,790"}}},
        {"typed unit price, unit 100", 100, {{TANKA, "1234.5"}}, {{TANKA, "1,300"}}},
        {"typed unit price, unit 1", 1, {{TANKA, "1234.5"}}, {{TANKA, "1,234"}}},
        {"rate 0 keeps the typed price", 1, {{TEIKA, "1000"}, {KAKE, "0"}, {TANKA, "500"}, {SURYO, "2"}},
         {{TANKA, "500"}, {KINGAKU, "1,000"}}},
        {"rate without list price keeps the price", 10, {{KAKE, "55"}, {TANKA, "\\777"}, {SURYO, "1"}},
         {{TANKA, "\\777"}, {KINGAKU, "777"}}},
        {"amount rounds half away", 1, {{SURYO, "1.5"}, {TANKA, "333"}}, {{KINGAKU, "500"}}},
        {"negative gross profit", 1, {{SURYO, "1"}, {TANKA, "1000"}, {GENKA, "2,200"}},
         {{KINGAKU, "1,000"}, {GKINGAKU, "2,200"}, {ARARI, "-1,200"}}},
        {"negative price, unit 10", 10, {{SURYO, "1"}, {TANKA, "-1234"}}, {{TANKA, "-1,220"}}},
        {"no quantity: no amounts", 1, {{TANKA, "1000"}, {GENKA, "600"}},
         {{KINGAKU, ""}, {GKINGAKU, ""}, {ARARI, ""}}},
        // Separators and yen marks go before a field is cut to its width, so no digit is lost.
        {"long unit price with separators", 1, {{SURYO, "1"}, {TANKA, "\\1,234,567"}},
         {{TANKA, "1,234,567"}, {KINGAKU, "1,234,567"}}},
        {"long cost with separators", 1, {{SURYO, "1"}, {GENKA, "\\2,345,678"}}, {{GENKA, "2,345,678"}}},
        {"long area price with separators", 1, {{W, "1000"}, {H, "1000"}, {M2, "\\1,234,567"}},
         {{M2, "1,234,567"}, {TEIKA, "1,234,567"}}},
        {"yen sign as typed", 1, {{SURYO, "1"}, {TANKA, "\xC2\xA5" "12,000"}}, {{TANKA, "12,000"}}},
        // A rated price is exact: 32.3 % of 1,000 yen is 323 yen.
        {"rate 32.3 of 1,000", 1, {{TEIKA, "1,000"}, {KAKE, "32.3"}, {GRITU, "32.3"}, {SURYO, "1"}},
         {{TANKA, "323"}, {GENKA, "323"}, {KINGAKU, "323"}}},
        {"rate 33.3 of 3,000", 1, {{TEIKA, "3000"}, {KAKE, "33.3"}, {SURYO, "1"}}, {{TANKA, "999"}}},
        // Blanks inside a number are skipped: 1 800 is 1,800.
        {"sizes typed with blanks", 1, {{W, "1 800"}, {H, "9 00"}, {M2, "12 000"}},
         {{TEIKA, "19,440"}, {M2, "12,000"}}},
        {"list price typed with a blank", 1, {{TEIKA, "1 800"}, {KAKE, "50"}, {SURYO, "1 0"}},
         {{TEIKA, "1,800"}, {TANKA, "900"}, {KINGAKU, "9,000"}}},
        // A quantity typed with a separator counts whole.
        {"quantity 1,000", 1, {{SURYO, "1,000"}, {TANKA, "12"}}, {{KINGAKU, "12,000"}}},
    };
    // Rows 1 to 19 are used in turn. After each case the next row is cleared in columns 1 to 24,
    // so no case sees the cells of an earlier one.
    int row = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        price(row, c.in, c.unit);
        for (const auto &[col, want] : c.want)
            EXPECT_EQ(g.curGrid().cell(row, col), want) << "column " << col;
        // 19 % 19 + 1 is 1, so the 20th case reuses row 1, which is cleared first.
        row = row % 19 + 1;
        for (int col = 1; col < 25; ++col)
            g.curGrid().setCell(row, col, "");
    }
}

// Checks the work fields ROW_CALC fills from the row, that the tax columns keep what they held,
// and where the cursor is left.
TEST_F(RowCalcTest, LeavesWorkFieldsTaxColumnsAndCursor)
{
    // Column 8 reaches IRO_NAME and column 11 reaches RITU_KBN, although the pricing itself does
    // not use them.
    g.curGrid().setCell(3, 8, "ブロンズ");
    g.curGrid().setCell(3, 11, "3");
    g.curGrid().setCell(3, ZEIRITU, "10.00");
    g.curGrid().setCell(3, ZEIGAKU, "999");
    g.curGrid().setCol(TANKA);
    price(3, {{TEIKA, "12,345"}, {KAKE, "55"}, {SURYO, "3"}, {GRITU, "40"}}, 10);
    g.curGrid().setRow(3);

    const LineWork &w = g.LINE_WORK;
    EXPECT_EQ(text::trim(w.SURYO), "3");
    EXPECT_EQ(text::trim(w.KAKERITU), "55");
    // Work fields hold figures without the separators shown in the cells, so 12,345 is kept as
    // 12345.
    EXPECT_EQ(text::trim(w.TEIKA), "12345");
    EXPECT_EQ(text::trim(w.TANKA), "6790");
    EXPECT_EQ(text::trim(w.KINGAKU), "20370");
    EXPECT_EQ(text::trim(w.GENKA_RITU), "40");
    EXPECT_EQ(text::trim(w.GENKA), "4940");
    EXPECT_EQ(text::trim(w.GENKA_KINGAKU), "14820");
    EXPECT_EQ(text::trim(w.ARARI), "5550");
    EXPECT_EQ(text::trim(w.IRO_NAME), "ブロンズ");
    EXPECT_EQ(text::trim(w.RITU_KBN), "3");
    // The unit price field is 7 characters and the amount field 8. That is why an eight-digit unit
    // price and a nine-digit amount are marked in the next test.
    EXPECT_EQ(w.TANKA.size(), 7u); // fixed-width work fields
    EXPECT_EQ(w.KINGAKU.size(), 8u);

    // The tax rate and tax amount keep 10.00 and 999 as typed: the amount of 20,370 does not
    // change the tax amount.
    EXPECT_EQ(g.curGrid().cell(3, ZEIRITU), "10.00");
    EXPECT_EQ(g.curGrid().cell(3, ZEIGAKU), "999");

    // The cursor ends on the cell the caller named, not where the pricing started.
    g.ROW_NO = 5;
    // The grid stays on row 3 while ROW_NO and COL_NO name row 5, column 2. After the call the
    // cursor must be on 5, 2.
    g.COL_NO = 2;
    g.curGrid().setRow(3);
    ROW_CALC(g);
    EXPECT_EQ(g.curGrid().row(), 5);
    EXPECT_EQ(g.curGrid().col(), 2);
}

// Checks that a figure too large for its field is shown whole with its cell painted
// BEYOND_FIELD_COLOR, and that a later pricing that fits clears the colour.
TEST_F(RowCalcTest, FiguresBeyondTheirFieldsStayWholeAndAreMarked)
{
    // The largest value each field of the document holds, one more, and products that pass it:
    // a figure is never cut into another number, its cell is marked instead.
    struct Marked {
        const char *name;
        int unit;
        Cells in;
        Cells want;               // cells after the call
        std::vector<int> marked;  // the cells marked; every other one is not
    };
    // Each case prices a fresh row, so no mark can linger from an earlier case. At unit 10, 100 %
    // of 9,999,999 rises to 10,000,000, one digit beyond the unit price field, so only TANKA is
    // marked while the amount still fits. Likewise 3,030,303 × 34 = 103,030,302 passes the amount
    // field.
    const std::vector<Marked> cases = {
        {"list price 9,999,999", 1, {{TEIKA, "9999999"}, {KAKE, "100"}, {SURYO, "1"}},
         {{TEIKA, "9,999,999"}, {TANKA, "9,999,999"}, {KINGAKU, "9,999,999"}}, {}},
        {"list price 10,000,000", 1, {{TEIKA, "10000000"}, {KAKE, "100"}, {SURYO, "1"}},
         {{TEIKA, "10,000,000"}, {TANKA, "10,000,000"}, {KINGAKU, "10,000,000"}}, {TEIKA, TANKA}},
        {"list price 99,999,999,999", 1, {{TEIKA, "99,999,999,999"}}, {{TEIKA, "99,999,999,999"}}, {TEIKA}},
        {"100 % of 9,999,999 at unit 10", 10, {{TEIKA, "9999999"}, {KAKE, "100"}, {SURYO, "1"}},
         {{TANKA, "10,000,000"}, {KINGAKU, "10,000,000"}}, {TANKA}},
        {"typed unit price 12,345,678", 1, {{TANKA, "12,345,678"}, {SURYO, "1"}},
         {{TANKA, "12,345,678"}, {KINGAKU, "12,345,678"}}, {TANKA}},
        {"amount 99,999,999", 1, {{TANKA, "3030303"}, {SURYO, "33"}}, {{KINGAKU, "99,999,999"}}, {}},
        {"amount 103,030,302", 1, {{TANKA, "3030303"}, {SURYO, "34"}}, {{KINGAKU, "103,030,302"}},
         {KINGAKU, ARARI}},
        {"cost amount 99,999,999 and one more", 1, {{GENKA, "3030303"}, {SURYO, "34"}},
         {{GKINGAKU, "103,030,302"}, {ARARI, "-103,030,302"}}, {GKINGAKU, ARARI}},
        {"gross profit -9,999,999", 1, {{GENKA, "9999999"}, {SURYO, "1"}}, {{ARARI, "-9,999,999"}}, {}},
        {"gross profit -10,000,000", 1, {{GENKA, "5000000"}, {SURYO, "2"}},
         {{GKINGAKU, "10,000,000"}, {ARARI, "-10,000,000"}}, {ARARI}},
        {"quantity 99999", 1, {{TANKA, "1"}, {SURYO, "99999"}}, {{KINGAKU, "99,999"}}, {}},
        {"quantity 100000 prices 100000 pieces", 1, {{TANKA, "1"}, {SURYO, "100000"}}, {{KINGAKU, "100,000"}},
         {SURYO}},
        {"rate 9999.99", 1, {{TEIKA, "100"}, {KAKE, "9999.99"}, {SURYO, "1"}}, {{TANKA, "9,999"}}, {}},
        {"rate 10000", 1, {{TEIKA, "100"}, {KAKE, "10000"}, {SURYO, "1"}}, {{TANKA, "10,000"}}, {KAKE}},
        {"width 999999.9 and 1000000", 1, {{W, "999999.9"}, {H, "1000000"}}, {}, {H}},
        {"area price 10,000,000", 1, {{W, "1000"}, {H, "1000"}, {M2, "10000000"}},
         {{M2, "10,000,000"}, {TEIKA, "10,000,000"}}, {M2, TEIKA}},
        {"list price from an area beyond its field", 1, {{W, "10000"}, {H, "10000"}, {M2, "1000000"}},
         {{TEIKA, "100,000,000"}}, {TEIKA}},
    };
    // Every figure column of the row is checked for the mark, including column 11. The tax columns
    // are not checked.
    const std::vector<int> figures = {W, H, D, M2, SURYO, 11, KAKE, TEIKA, TANKA, KINGAKU, GRITU, GENKA, GKINGAKU, ARARI};
    int row = 0;
    for (const Marked &c : cases) {
        SCOPED_TRACE(c.name);
        price(++row, c.in, c.unit);
        for (const auto &[col, want] : c.want)
            EXPECT_EQ(g.curGrid().cell(row, col), want) << "column " << col;
        for (int col : figures) {
            const bool marked = std::find(c.marked.begin(), c.marked.end(), col) != c.marked.end();
            // A column must be marked exactly when the case lists it, so a stray mark on a
            // neighbouring cell also fails.
            EXPECT_EQ(g.curGrid().backColor(row, col) == BEYOND_FIELD_COLOR, marked) << "column " << col;
        }
    }

    // Put right, the row loses its marks.
    g.curGrid().setCell(2, TEIKA, "9999999");
    // Row 2 still holds the rate 100 and quantity 1 of its case, and only its list price changes.
    // Repricing must restore the default colour on both cells that were marked before.
    price(2, {}, 1);
    EXPECT_EQ(g.curGrid().backColor(2, TEIKA), qd::grid::DefaultColor);
    EXPECT_EQ(g.curGrid().backColor(2, TANKA), qd::grid::DefaultColor);
}

// A figure that reaches a cell with more decimals than its field keeps (pasted, filled in) is shown
// as its document keeps it before the row is priced from it, so that the cell, the pricing and a
// save followed by a load agree. A figure beyond its field stays whole; text stays text.
TEST_F(RowCalcTest, FiguresAreShownAsTheirDocumentKeepsThemAndPricedSo)
{
    // Worked: 12.345 is shown as 12.35 and priced that way, 12.35 × 4,800 = 59,280, while 12.5 is
    // kept as typed and gives 60,000. A width of 1820.55 shows as 1820.6, and 1.8206 × 0.9 ×
    // 12,000 is 19,662.48, shown as 19,662.
    const std::vector<Case> cases = {
        {"quantity 123.45", 1, {{SURYO, "123.45"}, {TANKA, "4,800"}}, {{SURYO, "123.40"}, {KINGAKU, "592,320"}}},
        {"quantity 12.345", 1, {{SURYO, "12.345"}, {TANKA, "4,800"}}, {{SURYO, "12.35"}, {KINGAKU, "59,280"}}},
        {"quantity 99999.5", 1, {{SURYO, "99999.5"}, {TANKA, "1"}}, {{SURYO, "99999.00"}, {KINGAKU, "99,999"}}},
        {"quantity 12.5 as typed", 1, {{SURYO, "12.5"}, {TANKA, "4,800"}}, {{SURYO, "12.5"}, {KINGAKU, "60,000"}}},
        {"quantity of full-width digits", 1, {{SURYO, "１２"}, {TANKA, "4,800"}}, {{SURYO, ""}, {KINGAKU, ""}}},
        {"quantity of text", 1, {{SURYO, "一式"}, {TANKA, "4,800"}}, {{SURYO, "一式"}, {KINGAKU, ""}}},
        {"quantity beyond its field", 1, {{SURYO, "123456.78"}, {TANKA, "1"}},
         {{SURYO, "123456.78"}, {KINGAKU, "123,457"}}},
        {"width 1820.55", 1, {{W, "1820.55"}, {H, "900"}, {M2, "12000"}, {KAKE, "100"}, {SURYO, "1"}},
         {{W, "1820.6"}, {TEIKA, "19,662"}, {KINGAKU, "19,662"}}},
        // A cell holding a size with a separator (no route of input writes one: they take "1,820"
        // as 1820.0) is read as a save reads it, up to the separator.
        {"width held with a separator", 1, {{W, "1,820"}, {H, "900"}}, {{W, "1.0"}}},
        {"area price 12000.5", 1, {{W, "1000"}, {H, "1000"}, {M2, "12000.5"}}, {{M2, "12,001"}, {TEIKA, "12,001"}}},
        {"rate 1234.56 of 10,000", 1, {{TEIKA, "10000"}, {KAKE, "1234.56"}, {SURYO, "1"}},
         {{KAKE, "1234.56"}, {TANKA, "123,456"}}},
        {"rate with a separator", 1, {{TEIKA, "10000"}, {KAKE, "1,234.5"}, {SURYO, "1"}}, {{TANKA, "123,450"}}},
        {"rate 65.125", 1, {{TEIKA, "10000"}, {KAKE, "65.125"}, {GRITU, "40.125"}, {SURYO, "1"}},
         {{KAKE, "65.13"}, {TANKA, "6,513"}, {GRITU, "40.13"}, {GENKA, "4,013"}}},
        {"list price 1234.5", 1, {{TEIKA, "1234.5"}, {KAKE, "100"}, {SURYO, "1"}}, {{TEIKA, "1,235"}, {TANKA, "1,235"}}},
        {"a price the rate cannot give, 0.5", 1, {{KAKE, "55"}, {TANKA, "0.5"}, {SURYO, "4"}},
         {{TANKA, "1"}, {KINGAKU, "4"}}},
        {"rate class 1.5", 1, {{11, "1.5"}}, {{11, "1"}}},
        {"tax rate 8.125", 1, {{ZEIRITU, "8.125"}}, {{ZEIRITU, "8.13"}}},
        {"tax rate 0 shows the common rate", 1, {{ZEIRITU, "0"}}, {{ZEIRITU, "10.00"}}},
        {"no tax rate stays blank", 1, {{ZEIRITU, ""}}, {{ZEIRITU, ""}}},
        {"tax amount 12.5", 1, {{ZEIGAKU, "12.5"}}, {{ZEIGAKU, "13"}}},
    };
    // This common rate of 10 is what the case "tax rate 0 shows the common rate" expects to see as
    // 10.00.
    g.TAX_RATE = g.TAX_REC.ZEI_RITU = text::Fixed4::fromInt(10);
    // Each case uses an odd row and the even row after it, so the sheet needs rows up to twice the
    // case count.
    g.curGrid().setRows(static_cast<int>(cases.size()) * 2 + 1);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const int row = static_cast<int>(i) * 2 + 1;
        for (int col = 1; col < 25; ++col)
            g.curGrid().setCell(row, col, "");
        price(row, c.in, c.unit);
        for (const auto &[col, want] : c.want)
            EXPECT_EQ(g.curGrid().cell(row, col), want) << "column " << col;
        // Saved and read again into the next row, and priced there, every figure is the same.
        rowToLineRec(g, g.curGrid(), row);
        // The even row is cleared, filled from the record made of the odd row, and priced with no
        // typed cells. Its figures therefore come only from what was saved.
        for (int col = 1; col < 25; ++col)
            g.curGrid().setCell(row + 1, col, "");
        lineRecToRow(g, g.curGrid(), row + 1);
        price(row + 1, {}, c.unit);
        const std::string name = c.name;
        // These two cases still make the round trip, but nothing on the reread row is compared.
        if (name == "quantity beyond its field" || name == "quantity of text")
            continue; // not saved as shown: a save refuses the first, the second is no number
        // The reread row is compared by value in every figure column, including the tax amount but
        // not the tax rate.
        for (const int col : std::vector<int>{W, H, D, M2, SURYO, 11, KAKE, TEIKA, TANKA, KINGAKU, GRITU, GENKA,
                                              GKINGAKU, ARARI, ZEIGAKU}) {
            EXPECT_EQ(text::valFixed(withoutMoneyMarks(g.curGrid().cell(row + 1, col))),
                      text::valFixed(withoutMoneyMarks(g.curGrid().cell(row, col))))
                << "column " << col << ": " << g.curGrid().cell(row, col) << " read again as "
                << g.curGrid().cell(row + 1, col);
        }
    }
}

// Rated prices must be exact: 32.3 % of 1,000 is 323 and 33.3 % of 3,000 is 999, not one less. At
// unit 100, 40 % of 12,345 is 4,938 and rises to 5,000.
TEST(RatedPrice, IsExactAndRoundsUpToTheUnit)
{
    using text::Fixed4;
    // Each case gives the rate and price as typed text, the unit (whose adjustment passed in is
    // unit - 1), and the expected integer.
    struct C { const char *rate, *price; int unit; std::int64_t want; };
    const C cases[] = {
        {"32.3", "1000", 1, 323},      {"33.3", "3000", 1, 999},     {"55", "12345", 1, 6789},
        {"55", "12345", 10, 6790},     {"40", "12345", 100, 5000},   {"55", "12345", 1000, 7000},
        {"10", "12300", 10, 1230},     {"100", "9999999", 1, 9999999}, {"55.555", "1000", 1, 555},
    };
    for (const C &c : cases) {
        SCOPED_TRACE(std::string(c.rate) + " x " + c.price);
        EXPECT_EQ(ratedPrice(text::valFixed(c.rate), text::valFixed(c.price), static_cast<std::int16_t>(c.unit),
                             static_cast<std::int16_t>(c.unit - 1)),
                  c.want);
    }
    // unitRounded drops the fraction and rises to the unit: 1231 gives 1240, 1230 stays, and
    // 1230.5 gives 1230. A negative value moves toward zero, so -1234 gives -1220.
    EXPECT_EQ(unitRounded(text::valFixed("1231"), 10, 9), 1240);
    EXPECT_EQ(unitRounded(text::valFixed("1230"), 10, 9), 1230);
    EXPECT_EQ(unitRounded(text::valFixed("1230.5"), 10, 9), 1230);
    EXPECT_EQ(unitRounded(text::valFixed("-1234"), 10, 9), -1220);
}

} // namespace
} // namespace qd::core
