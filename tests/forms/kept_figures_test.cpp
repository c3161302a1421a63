// What a number cell of the sheet shows is what the row is priced from, what a save stores and
// what a load gives back: typed into the cell editor, filled in with the edit tool's value, pasted
// as a block; a figure its field cannot hold as typed is refused where it is typed, and shown as
// its document keeps it where it comes from elsewhere.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <map>

#include "platform/text/numbers.h"
#include "quotedesk/core/row_pricing.h"
#include "quotedesk/core/tax_totals.h"
#include "quotedesk/mainwindow/syohizei_calc_frm.h"
#include "quotedesk/sheet/sheet_header.h"
#include "records/layouts.h"
#include "records/record.h"
#include "tests/forms/edit_fixture.h"

using qd::forms::KIHON;

namespace qd::testing {
namespace {

namespace L = qd::records::DocLine;
using Cells = std::map<int, std::string>;

// The line field of each number column of the sheet.
const std::map<int, int> FIELD_OF = {
    {col::W, L::W_MIRI},        {col::H, L::H_MIRI},           {col::D, L::D_MIRI},
    {col::M2_TANKA, L::M2_TANKA}, {col::SURYO, L::SURYO},      {col::RITU_KBN, L::RITU_KBN},
    {col::KAKERITU, L::KAKERITU}, {col::TEIKA, L::TEIKA},      {col::TANKA, L::TANKA},
    {col::KINGAKU, L::KINGAKU}, {col::GENKA_RITU, L::GENKA_RITU}, {col::GENKA, L::GENKA},
    {col::GENKA_KINGAKU, L::GENKA_KINGAKU}, {col::ARARI, L::ARARI}, {col::ZEI_RITU, L::ZEI_RITU},
    {col::ZEI_GAKU, L::ZEI_GAKU}};

const std::string QUANTITY_TAKES =
    "数値を入力して下さい！\n\r\n\r数量は -9,999～99,999 の範囲で、小数点以下2桁まで、小数点と符号を含めて5文字までの数（999.9、99.99 など）を入力して下さい！";

// The number a cell shows, as its reader takes it.
qd::text::Fixed4 shown(const std::string &cell) { return qd::text::valFixed(qd::core::withoutMoneyMarks(cell)); }

class KeptFigures : public EditFixture {
protected:
    void expectRefusal(const std::string &text)
    {
        seam.answerMessage(qd::qt::Answer::Ok,
                           [text](const qd::qt::MessageRequest &m) { EXPECT_EQ(m.text.toStdString(), text); });
    }
    // The figures of row `row` of the current sheet, by column.
    std::map<int, qd::text::Fixed4> figures(int row)
    {
        std::map<int, qd::text::Fixed4> out;
        for (const auto &[c, field] : FIELD_OF)
            out[c] = shown(cell(row, c));
        return out;
    }
    // Saves the current document under `name` through 保存 and its dialog, opens it again and
    // prices every row again: each figure of `rows` is the one the sheet showed before. Returns
    // the line records of `rows` as the save wrote them.
    std::vector<qd::records::Record> expectReadAgainAsShown(KIHON &k, const std::string &name,
                                                            const std::vector<int> &rows)
    {
        std::vector<std::map<int, qd::text::Fixed4>> before;
        for (int row : rows)
            before.push_back(figures(row));
        seam.answerSave(docPath(name + ".TXT"));
        k.FILE_WRITE_Click();
        const std::string lines = readBytes(inst.data() / "TXT" / (name + ".TXT"));
        std::vector<qd::records::Record> stored;
        for (int row : rows) {
            qd::records::Record rec(L::layout());
            if (lines.size() >= static_cast<std::size_t>(row) * 1024)
                rec.setBytes(lines.substr(static_cast<std::size_t>(row - 1) * 1024, 1024));
            stored.push_back(rec);
        }
        reopened(k, name);
        k.menus().click(QStringLiteral("all_grid_calc")); // every row priced again
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(rows[i]));
            for (const auto &[c, value] : figures(rows[i]))
                EXPECT_EQ(value, before[i].at(c)) << "column " << c << " read again as " << cell(rows[i], c);
        }
        return stored;
    }
    // Row `row` set to `cells`, with the common rate that a load gives a row without one, and priced.
    void pricedRow(int row, const Cells &cells)
    {
        sheet().setCell(row, col::ZEI_RITU, "10.00");
        for (const auto &[c, text] : cells)
            sheet().setCell(row, c, text);
        sheet().setRow(row);
        g().ROW_NO = row;
        qd::core::ROW_CALC(g());
        qd::core::TAX_TOTAL_CALC(g());
    }
    // The routes by which a figure reaches a cell.
    enum class Route { Editor, Value, Paste };
    static constexpr int PASTE_SOURCE_ROW = 200;
    // `text` entered into cell (row, col): typed into the cell editor and Enter; typed into the
    // value box, Enter and "値"; or written into a name cell, copied ("写") and pasted ("貼"). An
    // editor left open by a refusal is closed by a click on the sheet.
    void enter(KIHON &k, Route route, int row, int c, const std::string &text)
    {
        qd::forms::HENSYU_MENU &w = tool();
        switch (route) {
        case Route::Editor:
            typeIn(k, row, c, QString::fromStdString(text));
            if (k.Text1->isVisible())
                sheet().raiseClick();
            break;
        case Route::Value:
            select(row, c, row, c);
            w.Text3->setFocus();
            w.Text3->selectAll();
            w.Text3->insert(QString::fromStdString(text));
            QTest::keyClick(w.Text3, Qt::Key_Return);
            QTest::mouseClick(w.Command2, Qt::LeftButton);
            break;
        case Route::Paste:
            sheet().setCell(PASTE_SOURCE_ROW, col::HINMEI, text);
            select(PASTE_SOURCE_ROW, col::HINMEI, PASTE_SOURCE_ROW, col::HINMEI);
            QTest::mouseClick(w.Command10, Qt::LeftButton);
            click(row, c);
            QTest::mouseClick(w.Command9, Qt::LeftButton);
            break;
        }
    }
    // The current document let go (×, はい) and opened again through 読込み and its dialog.
    void reopened(KIHON &k, const std::string &name)
    {
        seam.answerMessage(qd::qt::Answer::Yes);
        k.Command4_Click();
        seam.answerOpen(docPath(name + ".TXT"));
        k.FILE_READ_Click();
        ASSERT_EQ(qd::text::trim(g().CUR_DOC_NAME), name);
    }
};

// A figure typed with more decimals than its field holds: the cell shows, prices and stores one
// number. 数量 and 率区分 keep what is typed as it is, so a figure they would cut is refused with
// what the field takes; the other columns round the typing to the decimals their field keeps, at
// once. Ordinary figures price and store as they always did.
TEST_F(KeptFigures, AFigureTypedIntoTheEditorIsShownPricedAndStoredAsOne)
{
    struct Case {
        const char *name;
        Cells row; // the row before the typing
        int col;
        const char *typed;
        std::string refusal; // said when the typing is refused; then `then` is typed
        const char *then;
        const char *shows;  // the cell afterwards
        const char *stored; // its line field, blanks trimmed
        Cells priced;       // priced cells afterwards
        Qt::Key key = Qt::Key_Return; // what leaves the editor after the first typing
    };
    const Cells sold = {{col::HINMEI, "網戸"}, {col::TANKA, "4,800"}, {col::SURYO, "2"}};
    const std::string wholeRank = "数値を入力して下さい！\n\r\n\r率区分は -9～99 の範囲の整数を入力して下さい！";
    const std::vector<Case> cases = {
        {"数量 123.45", sold, col::SURYO, "123.45", QUANTITY_TAKES, "123.4", "123.4", "123.4", {{col::KINGAKU, "592,320"}}},
        {"数量 12.345", sold, col::SURYO, "12.345", QUANTITY_TAKES, "12.35", "12.35", "12.35", {{col::KINGAKU, "59,280"}}},
        {"数量 -999.9", sold, col::SURYO, "-999.9", QUANTITY_TAKES, "-999", "-999", "-999.", {{col::KINGAKU, "-4,795,200"}}},
        {"数量 1234.5", sold, col::SURYO, "1234.5", QUANTITY_TAKES, "1234", "1234", "1234.", {{col::KINGAKU, "5,923,200"}}},
        {"数量 123.45, Esc", sold, col::SURYO, "123.45", QUANTITY_TAKES, "123.4", "123.4", "123.4", {{col::KINGAKU, "592,320"}},
         Qt::Key_Escape},
        {"数量 １２ in full-width digits", sold, col::SURYO, "１２", "", nullptr, "12", "12.00", {{col::KINGAKU, "57,600"}}},
        {"数量 0.125", sold, col::SURYO, "0.125", QUANTITY_TAKES, "0.13", "0.13", "0.13", {{col::KINGAKU, "624"}}},
        {"数量 -9.995", sold, col::SURYO, "-9.995", QUANTITY_TAKES, "-9.99", "-9.99", "-9.99", {{col::KINGAKU, "-47,952"}}},
        {"数量 999.9", sold, col::SURYO, "999.9", "", nullptr, "999.9", "999.9", {{col::KINGAKU, "4,799,520"}}},
        {"数量 99.99", sold, col::SURYO, "99.99", "", nullptr, "99.99", "99.99", {{col::KINGAKU, "479,952"}}},
        {"数量 12.5", sold, col::SURYO, "12.5", "", nullptr, "12.5", "12.50", {{col::KINGAKU, "60,000"}}},
        {"数量 2.00", sold, col::SURYO, "2.00", "", nullptr, "2.00", "2.00", {{col::KINGAKU, "9,600"}}},
        {"数量 1,000", sold, col::SURYO, "1,000", "", nullptr, "1000", "1000.", {{col::KINGAKU, "4,800,000"}}},
        {"率区分 1.5", sold, col::RITU_KBN, "1.5", wholeRank, "2", "2", "2.", {}},
        {"率区分 ３ in a full-width digit", sold, col::RITU_KBN, "３", "", nullptr, "3", "3.", {}},
        {"Wﾐﾘ 1820.55", {{col::H, "900"}, {col::M2_TANKA, "12,000"}, {col::KAKERITU, "100.00"}, {col::SURYO, "1"}},
         col::W, "1820.55", "", nullptr, "1820.6", "18206", {{col::TEIKA, "19,662"}, {col::KINGAKU, "19,662"}}},
        {"平米/立米単価 12000.5", {{col::W, "1000.0"}, {col::H, "1000.0"}, {col::KAKERITU, "100.00"}, {col::SURYO, "1"}},
         col::M2_TANKA, "12000.5", "", nullptr, "12,001", "12001", {{col::TEIKA, "12,001"}, {col::KINGAKU, "12,001"}}},
        {"掛率 65.125", {{col::TEIKA, "10,000"}, {col::SURYO, "1"}}, col::KAKERITU, "65.125", "", nullptr, "65.13",
         "6513.0", {{col::TANKA, "6,513"}, {col::KINGAKU, "6,513"}}},
        {"定価 1234.5", {{col::KAKERITU, "100.00"}, {col::SURYO, "1"}}, col::TEIKA, "1234.5", "", nullptr, "1,235",
         "1235", {{col::TANKA, "1,235"}, {col::KINGAKU, "1,235"}}},
        {"単価 1234.5", {{col::SURYO, "2"}}, col::TANKA, "1234.5", "", nullptr, "1,235", "1235", {{col::KINGAKU, "2,470"}}},
        {"原価率 40.125", {{col::TEIKA, "10,000"}, {col::SURYO, "1"}}, col::GENKA_RITU, "40.125", "", nullptr, "40.13",
         "4013.0", {{col::GENKA, "4,013"}, {col::GENKA_KINGAKU, "4,013"}}},
        {"原価 600.5", {{col::SURYO, "3"}}, col::GENKA, "600.5", "", nullptr, "601", "601", {{col::GENKA_KINGAKU, "1,803"}}},
        {"消費税率 8.125", sold, col::ZEI_RITU, "8.125", "", nullptr, "8.13", "813", {}},
    };
    KIHON &k = openNew(QStringLiteral("桁見本"));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        const int row = static_cast<int>(i) + 1;
        sheet().setCell(row, col::ZEI_RITU, "10.00"); // the common rate, which a load gives a blank one
        for (const auto &[col, text] : c.row)
            sheet().setCell(row, col, text);
        sheet().setRow(row);
        g().ROW_NO = row;
        g().COL_NO = c.col;
        qd::core::ROW_CALC(g());

        if (!c.refusal.empty())
            expectRefusal(c.refusal);
        typeIn(k, row, c.col, QString::fromUtf8(c.typed), c.key);
        if (!c.refusal.empty()) {
            ASSERT_TRUE(k.Text1->isVisible()) << "the editor stays for the typing to be put right";
            EXPECT_EQ(k.Text1->selectedText(), QString::fromUtf8(c.typed)) << "with the typing selected";
            QTest::keyClicks(k.Text1, QString::fromUtf8(c.then));
            QTest::keyClick(k.Text1, Qt::Key_Return);
        }
        EXPECT_FALSE(k.Text1->isVisible());
        EXPECT_EQ(trimmed(row, c.col), c.shows);
        for (const auto &[col, text] : c.priced)
            EXPECT_EQ(cell(row, col), text) << "column " << col;
    }

    std::vector<int> rows;
    for (std::size_t i = 0; i < cases.size(); ++i)
        rows.push_back(static_cast<int>(i) + 1);
    const std::vector<qd::records::Record> stored = expectReadAgainAsShown(k, "桁見本", rows);
    for (std::size_t i = 0; i < cases.size() && i < stored.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(qd::text::trim(stored[i].raw(FIELD_OF.at(cases[i].col))), cases[i].stored);
    }
}

// A figure that reaches a cell another way follows the same rule: the edit tool's value is
// refused as the cell editor refuses it, or rounded at once to what the field keeps; a pasted
// block shows at once what its document keeps of each figure.
TEST_F(KeptFigures, AFigureFilledInOrPastedIsShownAsItsDocumentKeepsIt)
{
    KIHON &k = openNew(QStringLiteral("値見本"));
    qd::forms::HENSYU_MENU &w = tool();
    auto fillWith = [&](int row, int c, int rowSel, const char *value) {
        select(row, c, rowSel, c);
        w.Text3->setFocus();
        w.Text3->selectAll();
        QTest::keyClicks(w.Text3, QString::fromUtf8(value));
        QTest::keyClick(w.Text3, Qt::Key_Return);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
    };
    const Cells sold = {{col::HINMEI, "網戸"}, {col::TANKA, "4,800"}, {col::SURYO, "2"}, {col::ZEI_RITU, "10.00"}};
    for (int row = 1; row <= 2; ++row)
        for (const auto &[c, text] : sold)
            sheet().setCell(row, c, text);
    fill(3, {{col::H, "900.0"}, {col::M2_TANKA, "12,000"}, {col::KAKERITU, "100.00"}, {col::SURYO, "1"},
             {col::ZEI_RITU, "10.00"}});
    fill(4, {{col::TEIKA, "10,000"}, {col::SURYO, "1"}, {col::ZEI_RITU, "10.00"}});
    fill(5, {{col::HINMEI, "123.45"}, {col::ZEI_RITU, "10.00"}});
    fill(6, {{col::TANKA, "4,800"}, {col::SURYO, "2"}, {col::ZEI_RITU, "10.00"}});
    for (int row = 1; row <= 6; ++row) {
        sheet().setRow(row);
        g().ROW_NO = row;
        qd::core::ROW_CALC(g());
    }

    expectRefusal(QUANTITY_TAKES);
    fillWith(1, col::SURYO, 2, "123.45");
    EXPECT_EQ(cell(1, col::SURYO), "2") << "nothing is filled in";
    EXPECT_EQ(cell(2, col::SURYO), "2");
    EXPECT_EQ(cell(2, col::KINGAKU), "9,600");

    fillWith(3, col::W, 3, "1820.55");
    EXPECT_EQ(cell(3, col::W), "1820.6");
    EXPECT_EQ(cell(3, col::TEIKA), "19,662");
    fillWith(4, col::KAKERITU, 4, "65.125");
    EXPECT_EQ(cell(4, col::KAKERITU), "65.13");
    EXPECT_EQ(cell(4, col::KINGAKU), "6,513");
    // A unit price without a rate is rounded to the calculation unit by the pricing, its fraction
    // dropped, where the cell editor rounds what is typed to whole yen first.
    fillWith(6, col::TANKA, 6, "1234.5");
    EXPECT_EQ(cell(6, col::TANKA), "1,234");
    EXPECT_EQ(cell(6, col::KINGAKU), "2,468");

    // The name "123.45" pasted into 数量: the quantity its field keeps, and its amount.
    select(5, col::HINMEI, 5, col::HINMEI);
    QTest::mouseClick(w.Command10, Qt::LeftButton);
    click(2, col::SURYO);
    QTest::mouseClick(w.Command9, Qt::LeftButton);
    EXPECT_EQ(cell(2, col::SURYO), "123.40");
    EXPECT_EQ(cell(2, col::KINGAKU), "592,320");
    // The same name copied and pasted with the sheet's keys.
    sheet().setRow(5);
    sheet().setCol(col::HINMEI);
    select(5, col::HINMEI, 5, col::HINMEI);
    QTest::keyClick(&k.currentGridView(), Qt::Key_C);
    sheet().setRow(1);
    sheet().setCol(col::SURYO);
    QTest::keyClick(&k.currentGridView(), Qt::Key_V);
    EXPECT_EQ(cell(1, col::SURYO), "123.40");
    EXPECT_EQ(cell(1, col::KINGAKU), "592,320");

    expectReadAgainAsShown(k, "値見本", {1, 2, 3, 4, 6});
}

// A figure is taken as it is written, through the cell editor, the edit tool's value and a paste
// alike: separators and blanks between groups, a sign, a yen mark and full-width digits, as the
// sheet and its messages write them. What a column cannot read as one number is refused with the
// column's message and the cell stays as it was; it is never taken as a shorter number, nor erased.
// What the cell shows is what the row is priced from, what a save stores and what a load gives back.
TEST_F(KeptFigures, AFigureIsTakenAsWrittenOrRefusedWithTheColumnsMessageThroughEveryRoute)
{
    struct Case {
        const char *typed;
        int col;
        Cells row;          // the row before
        const char *value;  // the number the cell then shows; nullptr: refused
        int amountCol;      // a figure priced from it
        const char *amount; // ... and what it then shows
        const char *shows = nullptr; // the cell's text, where every route writes the same
    };
    const Cells rated = {{col::TEIKA, "10,000"}, {col::KAKERITU, "50.00"}, {col::SURYO, "1"}};
    const Cells two = {{col::TANKA, "100"}, {col::SURYO, "2"}};
    const Cells costed = {{col::GENKA, "100"}, {col::SURYO, "2"}};
    const Cells sized = {{col::W, "500.0"}, {col::H, "1000.0"}, {col::M2_TANKA, "10,000"}, {col::KAKERITU, "100.00"},
                         {col::SURYO, "1"}};
    const Cells square = {{col::W, "1000.0"}, {col::H, "1000.0"}, {col::M2_TANKA, "100"}, {col::KAKERITU, "100.00"},
                          {col::SURYO, "1"}};
    const Cells sold = {{col::TANKA, "4,800"}, {col::SURYO, "2"}};
    const Cells taxed = {{col::TANKA, "10,000"}, {col::SURYO, "1"}};
    const std::vector<Case> cases = {
        {"57,370", col::TEIKA, rated, "57370", col::KINGAKU, "28,685"},
        {"9,999,999", col::TEIKA, rated, "9999999", col::KINGAKU, "4,999,999"},
        {"-999,999", col::TANKA, two, "-999999", col::KINGAKU, "-1,999,998"},
        {"1 234", col::TANKA, two, "1234", col::KINGAKU, "2,468"},
        {"１，２３４", col::TANKA, two, "1234", col::KINGAKU, "2,468"},
        {"￥1,234", col::TANKA, two, "1234", col::KINGAKU, "2,468"},
        {"\\1,234", col::GENKA, costed, "1234", col::GENKA_KINGAKU, "2,468"},
        {"12,000", col::M2_TANKA, square, "12000", col::KINGAKU, "12,000", "12,000"},
        {"1 234", col::ZEI_GAKU, taxed, "1234", col::KINGAKU, "10,000", "1,234"},
        {"1,820", col::W, sized, "1820", col::KINGAKU, "18,200"},
        {"１２．５", col::KAKERITU, rated, "12.5", col::KINGAKU, "1,250"},
        {"1,000", col::SURYO, sold, "1000", col::KINGAKU, "4,800,000"},
        {"\\8", col::ZEI_RITU, taxed, "8", col::KINGAKU, "10,000"},
        {"1,5", col::KAKERITU, rated, nullptr, col::KINGAKU, nullptr},
        {"1e3", col::SURYO, sold, nullptr, col::KINGAKU, nullptr},
        {"abc", col::TEIKA, rated, nullptr, col::KINGAKU, nullptr},
        {"12abc", col::TANKA, two, nullptr, col::KINGAKU, nullptr},
        {"1.2.3", col::W, sized, nullptr, col::KINGAKU, nullptr},
        {"1000", col::ZEI_RITU, taxed, nullptr, col::KINGAKU, nullptr},
    };
    KIHON &k = openNew(QStringLiteral("入力見本"));
    std::vector<int> taken;
    int row = 0;
    for (const Case &c : cases) {
        for (const Route route : {Route::Editor, Route::Value, Route::Paste}) {
            ++row;
            SCOPED_TRACE(std::string(c.typed) + " into column " + std::to_string(c.col) + " by route " +
                         std::to_string(static_cast<int>(route)));
            pricedRow(row, c.row);
            const std::string before = cell(row, c.col), amountBefore = cell(row, c.amountCol);
            int said = 0;
            if (!c.value) {
                const std::string refusal = qd::sheet::numberRefusal(c.col);
                seam.answerMessage(qd::qt::Answer::Ok, [refusal, &said](const qd::qt::MessageRequest &m) {
                    EXPECT_EQ(m.text.toStdString(), refusal);
                    ++said;
                });
            }
            enter(k, route, row, c.col, c.typed);
            if (!c.value) {
                EXPECT_EQ(said, 1) << "refused with the column's message";
                EXPECT_EQ(cell(row, c.col), before) << "the cell is as it was";
                EXPECT_EQ(cell(row, c.amountCol), amountBefore);
                continue;
            }
            EXPECT_EQ(shown(cell(row, c.col)), qd::text::valFixed(c.value)) << cell(row, c.col);
            if (c.shows) {
                EXPECT_EQ(trimmed(row, c.col), c.shows);
            }
            EXPECT_EQ(cell(row, c.amountCol), c.amount);
            // A row's tax rate taxes it as its cell shows.
            if (c.col == col::ZEI_RITU) {
                EXPECT_EQ(qd::core::rowTaxRate(cell(row, c.col), qd::text::Fixed4::fromInt(10000), g().TAX_RATE),
                          qd::text::valFixed(c.value));
            }
            taken.push_back(row);
        }
    }
    expectReadAgainAsShown(k, "入力見本", taken);
}

// Escape writes the figure and prices the row and the totals at once; a save with the editor
// still open stores a row that agrees with itself, and the editor the save walked past never
// shows one cell while its typing would go into another.
TEST_F(KeptFigures, EscapePricesTheRowAtOnceSoThatASaveStoresItAsShown)
{
    KIHON &k = openNew(QStringLiteral("逃見本"));
    pricedRow(3, {{col::HINMEI, "網戸"}, {col::TANKA, "4,800"}, {col::SURYO, "3.00"}});
    ASSERT_EQ(cell(3, col::KINGAKU), "14,400");

    typeIn(k, 3, col::SURYO, QStringLiteral("7"), Qt::Key_Escape);
    EXPECT_TRUE(k.Text1->isVisible()) << "Escape keeps the editor open";
    EXPECT_EQ(cell(3, col::SURYO), "7");
    EXPECT_EQ(cell(3, col::KINGAKU), "33,600");
    EXPECT_EQ(g().DOC_AMOUNT_TOTAL, 33600);
    EXPECT_EQ(k.Text4->text().toStdString(), "33,600");

    typeIn(k, 3, col::KAKERITU, QStringLiteral("50"), Qt::Key_Escape); // no list price: the typed price stays
    EXPECT_EQ(cell(3, col::KAKERITU), "50.00");

    seam.answerSave(docPath("逃見本.TXT"));
    k.FILE_WRITE_Click();
    const std::string lines = readBytes(inst.data() / "TXT" / "逃見本.TXT");
    ASSERT_GE(lines.size(), 3u * 1024);
    qd::records::Record rec(L::layout());
    rec.setBytes(lines.substr(2 * 1024, 1024));
    EXPECT_EQ(qd::text::trim(rec.raw(L::SURYO)), "7.00");
    EXPECT_EQ(qd::text::trim(rec.raw(L::KINGAKU)), std::to_string(qd::text::valFixed(
                                                       qd::core::withoutMoneyMarks(cell(3, col::KINGAKU))).fix()));
    EXPECT_EQ(qd::text::trim(rec.raw(L::KAKERITU)), "5000.0"); // 50.00, in the six places of its field

    // The save walked the sheet: the editor is closed, and what is typed next reaches no cell.
    EXPECT_FALSE(k.Text1->isVisible());
    QTest::keyClicks(k.Text1, QStringLiteral("5"));
    QTest::keyClick(k.Text1, Qt::Key_Return);
    for (int r = 1; r <= 20; ++r)
        for (int c = 1; c <= 24; ++c)
            EXPECT_NE(qd::text::trim(cell(r, c)), "5") << "row " << r << ", column " << c;

    // A command that moves the cursor closes an editor left open on another cell, whether the
    // editor keeps the focus meanwhile or the command gives it to the sheet (a fill elsewhere).
    typeIn(k, 3, col::SURYO, QStringLiteral("9"), Qt::Key_Escape);
    ASSERT_TRUE(k.Text1->isVisible());
    EXPECT_EQ(cell(3, col::KINGAKU), "43,200");
    sheet().setRow(10);
    EXPECT_FALSE(k.Text1->isVisible()) << "the editor of row 3 does not stand over row 10";
    typeIn(k, 3, col::SURYO, QStringLiteral("8"), Qt::Key_Escape);
    ASSERT_TRUE(k.Text1->isVisible());
    select(5, col::BIKO, 5, col::BIKO);
    tool().Text3->setText(QStringLiteral("備考"));
    tool().Text3_KeyDown(13);
    tool().Command2_Click();
    EXPECT_FALSE(k.Text1->isVisible()) << "the editor of row 3 does not stand over row 5";
    EXPECT_EQ(cell(3, col::SURYO), "8");
    EXPECT_EQ(cell(3, col::KINGAKU), "38,400");

    // Delete on the editor's own cell clears it, and the editor, still its own, shows it cleared.
    typeIn(k, 3, col::SURYO, QStringLiteral("6"), Qt::Key_Escape);
    int del = 46;
    sheet().raiseKeyDown(del, 0);
    EXPECT_TRUE(k.Text1->isVisible());
    EXPECT_EQ(k.Text1->text().toStdString(), "");
    EXPECT_EQ(cell(3, col::KINGAKU), "");
    QTest::keyClicks(k.Text1, QStringLiteral("2"));
    QTest::keyClick(k.Text1, Qt::Key_Return);
    EXPECT_EQ(cell(3, col::SURYO), "2");
    EXPECT_EQ(cell(3, col::KINGAKU), "9,600");
}

// A block pasted with a cell that its target column refuses writes nothing at all, through the
// edit tool's "貼" and the sheet's V key alike.
TEST_F(KeptFigures, APasteWithARefusedCellWritesNothing)
{
    openNew(QStringLiteral("貼見本"));
    pricedRow(3, {{col::HINMEI, "網戸"}, {col::TANKA, "4,800"}, {col::SURYO, "2"}});
    fill(6, {{col::HINMEI, "3"}, {col::KOSYO, "一式"}});
    for (const bool key : {false, true}) {
        SCOPED_TRACE(key ? "V" : "貼");
        select(6, col::HINMEI, 6, col::KOSYO);
        tool().Command10_Click();
        int said = 0;
        seam.answerMessage(qd::qt::Answer::Ok, [&said](const qd::qt::MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), qd::sheet::numberRefusal(col::TEIKA));
            ++said;
        });
        click(3, col::KAKERITU); // "3" into 掛率, "一式" into 定価
        if (key) {
            int v = 86;
            sheet().raiseKeyDown(v, 0);
        } else {
            tool().Command9_Click();
        }
        EXPECT_EQ(said, 1);
        EXPECT_EQ(cell(3, col::KAKERITU), "");
        EXPECT_EQ(cell(3, col::TEIKA), "");
        EXPECT_EQ(cell(3, col::KINGAKU), "9,600");
    }
}

// The common rate a row of rate 0 shows is the one the tax settings hold: a rate typed into their
// form and not saved (then cancelled) never stays in a row.
TEST_F(KeptFigures, ARateOfZeroShowsTheSavedCommonRate)
{
    KIHON &k = openNew(QStringLiteral("設定見本"));
    pricedRow(1, {{col::HINMEI, "網戸"}, {col::TANKA, "10,000"}, {col::SURYO, "1"}});
    k.SYOHIZEI_000_Click();
    qd::forms::syohizei_calc_frm &f = app->forms.get<qd::forms::syohizei_calc_frm>();
    f.Text2->setText(QStringLiteral("8"));
    f.Text2_KeyDown(13);
    ASSERT_EQ(g().TAX_RATE, qd::text::Fixed4::fromInt(8)) << "typed, not saved";
    typeIn(k, 1, col::ZEI_RITU, QStringLiteral("0"));
    EXPECT_EQ(cell(1, col::ZEI_RITU), "10.00");
    f.Command2_Click(); // キャンセル
    EXPECT_EQ(g().TAX_RATE, qd::text::Fixed4::fromInt(10));
    EXPECT_EQ(cell(1, col::ZEI_RITU), "10.00");
}

// A value typed into the edit tool's box and left for "値" by a click is taken as Enter takes it,
// and refused the same way; typing left for any other control is dropped, and "値" then writes
// what the box shows.
TEST_F(KeptFigures, ValueTakesWhatIsTypedInItsBoxWhenTheClickComesFromTheBox)
{
    KIHON &k = openNew(QStringLiteral("値押見本"));
    qd::forms::HENSYU_MENU &w = tool();
    pricedRow(3, {{col::HINMEI, "網戸"}, {col::TANKA, "4,800"}, {col::SURYO, "3.00"}});
    select(3, col::SURYO, 3, col::SURYO);
    k.Frame1_DblClick();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));

    QTest::mouseClick(w.Text3, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), w.Text3);
    QTest::keyClicks(w.Text3, QStringLiteral("5"));
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(cell(3, col::SURYO), "5");
    EXPECT_EQ(cell(3, col::KINGAKU), "24,000");
    EXPECT_EQ(w.Text3->text().toStdString(), "5") << "the box shows the value written";

    // Refused as Enter's value is: the cells stay as they were.
    int said = 0;
    seam.answerMessage(qd::qt::Answer::Ok, [&said](const qd::qt::MessageRequest &m) {
        EXPECT_EQ(m.text.toStdString(), qd::sheet::numberRefusal(col::SURYO));
        ++said;
    });
    select(3, col::SURYO, 3, col::SURYO);
    QTest::mouseClick(w.Text3, Qt::LeftButton);
    QTest::keyClicks(w.Text3, QStringLiteral("1e3"));
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(said, 1);
    EXPECT_EQ(cell(3, col::SURYO), "5");
    EXPECT_EQ(cell(3, col::KINGAKU), "24,000");

    // Typing left for another control is dropped: "値" writes what the box shows.
    select(3, col::SURYO, 3, col::SURYO);
    QTest::mouseClick(w.Text3, Qt::LeftButton);
    w.Text3->selectAll();
    QTest::keyClicks(w.Text3, QStringLiteral("8"));
    QTest::mouseClick(w.Option2, Qt::LeftButton);
    EXPECT_EQ(w.Text3->text().toStdString(), "1e3");
    select(3, col::HINMEI, 3, col::HINMEI);
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_EQ(cell(3, col::HINMEI), "1e3") << "a name takes any text";
    EXPECT_EQ(cell(3, col::SURYO), "5");
}

// A row's own tax rate shows the rate the row is taxed at and its document keeps: written with a
// yen mark it is that rate; 0 is no rate of its own and shows the common rate; a rate outside
// what the tax settings take for the common rate (0 to 100) is refused with that range.
TEST_F(KeptFigures, ARowsTaxRateShowsTheRateItIsTaxedAt)
{
    KIHON &k = openNew(QStringLiteral("税率見本"));
    pricedRow(1, {{col::HINMEI, "網戸"}, {col::TANKA, "10,000"}, {col::SURYO, "1"}});
    ASSERT_EQ(g().TAX_RATE, qd::text::Fixed4::fromInt(10));
    ASSERT_EQ(g().DOC_TAX_TOTAL, 1000);

    typeIn(k, 1, col::ZEI_RITU, QStringLiteral("\\8"));
    EXPECT_EQ(cell(1, col::ZEI_RITU), "8.00");
    EXPECT_EQ(g().DOC_TAX_TOTAL, 800);
    typeIn(k, 1, col::ZEI_RITU, QStringLiteral("0"));
    EXPECT_EQ(cell(1, col::ZEI_RITU), "10.00") << "no rate of its own: the common rate";
    EXPECT_EQ(g().DOC_TAX_TOTAL, 1000);

    for (const char *typed : {"1000", "100000", "-1", "100.01"}) {
        SCOPED_TRACE(typed);
        typeIn(k, 1, col::ZEI_RITU, QStringLiteral("8"));
        int said = 0;
        seam.answerMessage(qd::qt::Answer::Ok, [&said](const qd::qt::MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), "数値を入力して下さい！\n\r\n\r消費税率は 0.00～100.00 の範囲で入力して下さい！");
            ++said;
        });
        typeIn(k, 1, col::ZEI_RITU, QString::fromLatin1(typed));
        EXPECT_EQ(said, 1);
        sheet().raiseClick();
        EXPECT_EQ(cell(1, col::ZEI_RITU), "8.00");
        EXPECT_EQ(g().DOC_TAX_TOTAL, 800);
    }
    typeIn(k, 1, col::ZEI_RITU, QStringLiteral("100"));
    EXPECT_EQ(g().DOC_TAX_TOTAL, 10000);

    // Filled in with the edit tool's value: 0 shows the common rate as well.
    pricedRow(2, {{col::HINMEI, "網戸"}, {col::TANKA, "10,000"}, {col::SURYO, "1"}});
    select(2, col::ZEI_RITU, 2, col::ZEI_RITU);
    tool().Text3->setText(QStringLiteral("0"));
    tool().Text3_KeyDown(13);
    tool().Command2_Click();
    EXPECT_EQ(cell(2, col::ZEI_RITU), "10.00");
    expectReadAgainAsShown(k, "税率見本", {1, 2});
}

} // namespace
} // namespace qd::testing
