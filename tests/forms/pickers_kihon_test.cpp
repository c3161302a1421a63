// The set search and the single-item picker as the main window shows them from its pop-up menu,
// on the demo data: a set and an item into the sample document, saved and opened again; the row
// the pickers put their rows in at, in whichever document; and the pickers going with the last
// document.
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "platform/qt/grid_view.h"
#include "quotedesk/core/documents.h"
#include "quotedesk/entry/price_item.h"
#include "quotedesk/entry/ssgarasufm.h"
#include "quotedesk/entry/sskensa.h"
#include "quotedesk/entry/ssset.h"
#include "tests/forms/forms_fixture.h"

namespace {

using qd::forms::SSGARASUFM;
using qd::forms::SSSET;
using namespace qd::entry;

class PickersFromKihon : public qd::testing::QuotedeskFixture {
protected:
    SSSET &showSetSearch(qd::forms::KIHON &k)
    {
        k.SERCH_SETHIN_Click();
        SSSET *f = app->forms.ifLoaded<SSSET>();
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        return *f;
    }
    SSGARASUFM &showItemPicker(qd::forms::KIHON &k)
    {
        k.SERCH_GARASU_Click();
        SSGARASUFM *f = app->forms.ifLoaded<SSGARASUFM>();
        EXPECT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        return *f;
    }

    // What the user does on a sheet, through its view: a click of either button on a cell, a key.
    static QPoint at(qd::qt::GridView &view, int row, int col)
    {
        view.showCell(row, col);
        return view.cellRect(row, col).center() - view.viewport()->geometry().topLeft();
    }
    static void leftClick(qd::qt::GridView &view, int row, int col)
    {
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at(view, row, col));
    }
    // The search menu opens where the right button is pressed; it is closed again unused.
    void rightClick(qd::forms::KIHON &k, qd::qt::GridView &view, int row, int col)
    {
        QTest::mouseClick(view.viewport(), Qt::RightButton, {}, at(view, row, col));
        QMenu *search = k.menus().menu(QStringLiteral("SERCH_000"));
        ASSERT_NE(search, nullptr);
        EXPECT_TRUE(search->isVisible());
        search->close();
    }
    void choose(qd::forms::KIHON &k, int listIndex)
    {
        k.Combo2->setCurrentIndex(listIndex);
        k.Combo2_Click();
    }

    // The pickers from the search menu, each putting in its first product; the name its (first)
    // row gets.
    std::string addItem(qd::forms::KIHON &k)
    {
        k.menus().click(QStringLiteral("SERCH_GARASU"));
        SSGARASUFM &f = app->forms.get<SSGARASUFM>();
        f.List1->setListIndex(0);
        f.Command1->click();
        EXPECT_FALSE(app->forms.isLoaded<SSGARASUFM>());
        return "網戸　標準";
    }
    std::string addSet(qd::forms::KIHON &k)
    {
        k.menus().click(QStringLiteral("SERCH_SETHIN"));
        SSSET &f = app->forms.get<SSSET>();
        f.List9->setListIndex(0);
        // The tests put sets into new documents, whose header is not set yet.
        seam.answerMessage(qd::qt::Answer::Ok, [](const qd::qt::MessageRequest &m) {
            EXPECT_TRUE(m.text.startsWith(QStringLiteral("見積情報を設定して下さい！"))) << m.text.toStdString();
        });
        f.Command1->click();
        EXPECT_FALSE(app->forms.isLoaded<SSSET>());
        return "引違い窓（網戸付）セット";
    }
    std::string addProduct(qd::forms::KIHON &k)
    {
        k.menus().click(QStringLiteral("SERCH_SYOHIN"));
        qd::forms::SSKENSA &f = app->forms.get<qd::forms::SSKENSA>();
        for (qd::qt::ListBox *list : {f.List2, f.List1, f.List3, f.List4, f.List5, f.List6})
            list->setListIndex(0);
        f.List6_MouseDown();
        f.List6_MouseUp();
        f.List7->setListIndex(1);
        f.Command5_Click();
        EXPECT_FALSE(app->forms.isLoaded<qd::forms::SSKENSA>());
        return "引違い窓";
    }
    // The rows of the current sheet whose 品名 begins with `name`.
    std::vector<int> rowsNamed(const std::string &name)
    {
        std::vector<int> rows;
        const auto &sheet = g().curGrid();
        for (int r = 1; r < sheet.rows(); ++r)
            if (qd::text::trim(sheet.cell(r, C_HINMEI)).rfind(name, 0) == 0)
                rows.push_back(r);
        return rows;
    }
};

TEST_F(PickersFromKihon, ASetAndAnItemAreAddedSavedAndOpenedAgain)
{
    qd::forms::KIHON &k = start();
    openSample(k);
    g().ROW_NO = 4;
    g().COL_NO = 2;
    SSSET &set = showSetSearch(k);
    ASSERT_EQ(set.List9->lineCount(), 2); // the demo's two sets
    set.List9->setListIndex(0);
    ASSERT_EQ(set.List8->lineCount(), 2);
    EXPECT_FALSE(set.Text2->text().isEmpty());
    set.Command1->click();
    EXPECT_FALSE(app->forms.isLoaded<SSSET>());

    g().ROW_NO = 7;
    SSGARASUFM &items = showItemPicker(k);
    items.List1->setListIndex(0);
    items.Command1->click();
    EXPECT_FALSE(app->forms.isLoaded<SSGARASUFM>());

    const auto &grid = g().curGrid();
    EXPECT_EQ(qd::text::trim(grid.cell(4, C_HINMEI)), "引違い窓（網戸付）セット");
    EXPECT_EQ(qd::text::trim(grid.cell(4, C_KOSYO)), "セット品");
    for (int row : {5, 6}) {
        EXPECT_NE(grid.cell(row, C_TEIKA), "") << row;
        EXPECT_NE(grid.cell(row, C_KINGAKU), "") << row;
    }
    EXPECT_EQ(qd::text::trim(grid.cell(7, C_HINMEI)), "網戸　標準");
    EXPECT_EQ(grid.cell(7, C_TANKA), "4,800");
    std::vector<std::string> before;
    for (int row = 4; row <= 7; ++row)
        for (int col = 1; col <= 24; ++col)
            before.push_back(grid.cell(row, col));

    seam.answerSave(docPath("見本見積3.TXT"));
    k.FILE_WRITE_Click();
    ASSERT_EQ(g().CUR_DOC_NAME, "見本見積3");
    ASSERT_TRUE(qd::core::BUKKEN_FILE_READ(g()));
    EXPECT_EQ(qd::text::trim(grid.cell(4, C_KOSYO)), "セット品");
    EXPECT_EQ(qd::text::trimRight(grid.cell(5, C_HACHU_HINBAN)), qd::text::trimRight(before[24 + C_HACHU_HINBAN - 1]));
    EXPECT_EQ(grid.cell(5, C_KINGAKU), before[24 + C_KINGAKU - 1]);
    EXPECT_EQ(grid.cell(7, C_TANKA), "4,800");
    EXPECT_EQ(g().DOC_AMOUNT_TOTAL > 0, true);
}

// The rows go in at the row of the last left click on the sheet, or of the cell the cursor stood
// on when a key was last pressed on it. A right click opens the search menu and moves nothing,
// and all documents share the row: another document made current, or a new one, takes its rows
// there too; an opened document starts at row 1.
TEST_F(PickersFromKihon, RowsGoInAtTheRowLastClickedOrKeyedInWhicheverDocument)
{
    qd::forms::KIHON &k = start();
    openSample(k);
    newDocument(k, QStringLiteral("二番目"));
    choose(k, 0);
    qd::qt::GridView &sample = k.gridView(0);
    leftClick(sample, 5, C_TANKA);
    ASSERT_EQ(g().ROW_NO, 5);
    rightClick(k, sample, 8, C_HINMEI);
    EXPECT_EQ(g().ROW_NO, 5) << "the right click moves nothing";
    EXPECT_EQ(sample.grid().row(), 5);
    EXPECT_EQ(sample.grid().col(), C_TANKA);

    choose(k, 1);
    ASSERT_EQ(g().CUR_SLOT, 1);
    qd::qt::GridView &second = k.gridView(1);
    rightClick(k, second, 9, C_HINMEI);
    EXPECT_EQ(rowsNamed(addItem(k)), std::vector<int>{5}) << "at the row clicked in the other document";

    // A key is taken at the cell it is pressed on; the arrow keys move the cursor after that.
    leftClick(second, 2, C_HINMEI);
    QTest::keyClick(&second, Qt::Key_Down);
    ASSERT_NE(second.grid().row(), 2);
    EXPECT_EQ(rowsNamed(addSet(k)), std::vector<int>{2});
    EXPECT_EQ(rowsNamed("網戸　標準"), std::vector<int>{8}) << "the rows below moved down by the set's three";

    // A new document takes its rows at the same row; one opened starts at row 1.
    newDocument(k, QStringLiteral("三番目"));
    EXPECT_EQ(rowsNamed(addItem(k)), std::vector<int>{2});
    for (const char *ext : {".TXT", ".SSS"})
        std::filesystem::copy_file(inst.data() / "TXT" / (std::string("見本見積") + ext),
                                   inst.data() / "TXT" / (std::string("写し") + ext));
    seam.answerOpen(docPath("写し.TXT"));
    k.FILE_READ_Click();
    ASSERT_EQ(g().CUR_DOC_NAME, "写し");
    EXPECT_EQ(rowsNamed(addItem(k)), (std::vector<int>{1, 4})) << "the sample's own item moved down";
}

// A document made current that has no rows yet has its cursor on the caption row; a key pressed
// there takes row 0, above the first row. Each picker then puts its rows in at the first row
// instead of failing.
TEST_F(PickersFromKihon, AKeyOnTheCaptionRowPutsTheRowsInAtTheFirstRow)
{
    qd::forms::KIHON &k = start();
    openSample(k);
    const std::function<std::string()> pickers[] = {[&] { return addItem(k); }, [&] { return addSet(k); },
                                                    [&] { return addProduct(k); }};
    for (const auto &add : pickers) {
        newDocument(k, QStringLiteral("空%1").arg(k.Combo2->count()));
        const int empty = k.Combo2->count() - 1;
        choose(k, 0);
        choose(k, empty);
        qd::qt::GridView &view = k.currentGridView();
        ASSERT_EQ(view.grid().row(), 0);
        QTest::keyClick(&view, Qt::Key_Right);
        EXPECT_EQ(rowsNamed(add()), std::vector<int>{1});
    }
}

// The row is shared with documents of other lengths: a row clicked below the end of the current
// sheet, in a longer one, puts the rows in at its last row instead of failing.
TEST_F(PickersFromKihon, ARowBeyondTheEndOfTheSheetPutsTheRowsInAtItsLastRow)
{
    qd::forms::KIHON &k = start();
    openSample(k);
    addItem(k);
    addItem(k);
    const int longer = g().curGrid().rows();
    newDocument(k, QStringLiteral("短い"));
    const int rows = g().curGrid().rows();
    ASSERT_GT(longer, rows + 1);
    choose(k, 0);
    leftClick(k.gridView(0), longer - 1, C_HINMEI);
    ASSERT_GT(g().ROW_NO, rows);

    choose(k, 1);
    EXPECT_EQ(rowsNamed(addItem(k)), std::vector<int>{rows - 1});
    EXPECT_EQ(g().curGrid().rows(), rows + 1);
}

TEST_F(PickersFromKihon, ThePickersGoWithTheLastDocument)
{
    qd::forms::KIHON &k = start();
    openSample(k);
    showSetSearch(k);
    showItemPicker(k);
    seam.answerMessage(qd::qt::Answer::Yes); // release the document without saving
    k.Command4_Click();
    EXPECT_FALSE(app->forms.isLoaded<SSSET>());
    EXPECT_FALSE(app->forms.isLoaded<SSGARASUFM>());
}

} // namespace
