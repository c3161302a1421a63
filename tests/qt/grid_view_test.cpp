/*
 * Drives a GridView showing a FlexGrid on screen through QTest. Pointer, key and scroll input are
 * checked against the grid's event callbacks and state, and grid changes against the view's model,
 * scroll bars and drawing. The Sheet fixture shows the view and waits for it to be exposed before
 * it sets its logging callbacks, so set-up leaves nothing in the log. Tests read cell rectangles
 * from cellRect in view coordinates and shift them into the viewport, or capture drawn texts from
 * the viewport.
 */
#include "platform/qt/grid_view.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "tests/qtsupport/drawn_texts.h"

#include <string>
#include <vector>

using qd::grid::FlexGrid;
using qd::qt::GridView;

namespace {

// A sheet of 1000 x 25 as the main window sets it up, shown in a view on screen.
struct Sheet {
    FlexGrid g;
    // The callbacks set in the constructor append here, so tests can compare the order of events.
    std::vector<std::string> log;
    std::unique_ptr<GridView> view;

    Sheet()
    {
        g.setRows(1000);
        g.setCols(25);
        g.setRowHeight(0, 680);
        for (int r = 1; r < 1000; ++r)
            g.setRowHeight(r, 280);
        for (int c = 0; c < 25; ++c)
            g.setColWidth(c, 1000);
        // A 20-twip column, which the view draws at most 2 pixels wide.
        g.setColWidth(4, 20);
        view = std::make_unique<GridView>(g);
        view->resize(900, 500);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        g.events.rowColChange = [this] { log.push_back("RowColChange"); };
        g.events.click = [this] { log.push_back("Click"); };
        g.events.mouseDown = [this](int button, int, int, int) {
            log.push_back("MouseDown " + std::to_string(button));
        };
    }
    QWidget *vp() const { return view->viewport(); }
    // The middle of a cell in viewport coordinates.
    QPoint at(int r, int c) const
    {
        // cellRect is in the view's coordinates, so the viewport's offset inside the view is taken
        // off to address QTest events sent to the viewport.
        return view->cellRect(r, c).center() - vp()->geometry().topLeft();
    }
};

} // namespace

// twipsToPixels rounds twips × dpi / 1440 to the nearest pixel: 280 at 96 dpi is 18.67, giving 19,
// and 1 twip is 0.07, giving 0. pixelsToTwips goes back, so 30 pixels at 96 dpi is 450 twips.
TEST(GridView, TwipsBecomePixelsAtTheScreensDpi)
{
    struct Case {
        int twips, dpi, pixels;
    };
    for (const Case &t : std::vector<Case>{{1500, 96, 100}, {15, 96, 1}, {20, 96, 1}, {1, 96, 0},
                                           {100, 96, 7}, {280, 96, 19}, {4340, 96, 289},
                                           {1440, 144, 144}, {20, 192, 3}})
        EXPECT_EQ(qd::qt::twipsToPixels(t.twips, t.dpi), t.pixels) << t.twips << " at " << t.dpi;
    EXPECT_EQ(qd::qt::pixelsToTwips(30, 96), 450);

    Sheet s;
    const int dpiX = s.view->logicalDpiX(), dpiY = s.view->logicalDpiY();
    const QRect c2 = s.view->cellRect(1, 2), c3 = s.view->cellRect(1, 3);
    EXPECT_EQ(c2.width(), qd::qt::twipsToPixels(1000, dpiX));
    EXPECT_EQ(c2.height(), qd::qt::twipsToPixels(280, dpiY));
    EXPECT_EQ(c3.left(), c2.left() + c2.width());
    EXPECT_EQ(s.view->cellRect(0, 2).height(), qd::qt::twipsToPixels(680, dpiY));
    EXPECT_LE(s.view->cellRect(1, 4).width(), 2); // a 20-twip column is out of sight
    // One twip is 0.07 pixel at 96 dpi, so the row takes no room.
    s.g.setRowHeight(5, 1);
    EXPECT_EQ(s.view->cellRect(5, 2).height(), 0);

    // The pointer's position reaches MouseMove in twips.
    int x = -1, y = -1;
    s.g.events.mouseMove = [&](int, int, int mx, int my) { x = mx, y = my; };
    QTest::mouseMove(s.vp(), QPoint(30, 40));
    EXPECT_EQ(x, qd::qt::pixelsToTwips(30, dpiX));
    EXPECT_EQ(y, qd::qt::pixelsToTwips(40, dpiY));
}

// Enter and Return share code 13, arrows start at 37 for Left, and letters and digits keep their
// character codes. The shift mask is 1 for Shift, 2 for Ctrl and 4 for Alt, and the keypad
// modifier adds nothing.
TEST(GridView, KeysReachKeyDownBeforeTheViewMoves)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int code, shift;
    };
    for (const Case &t : std::vector<Case>{{Qt::Key_Return, {}, 13, 0},
                                           {Qt::Key_Enter, Qt::KeypadModifier, 13, 0},
                                           {Qt::Key_Escape, {}, 27, 0},
                                           {Qt::Key_Left, {}, 37, 0},
                                           {Qt::Key_Down, Qt::ShiftModifier, 40, 1},
                                           {Qt::Key_Delete, {}, 46, 0},
                                           {Qt::Key_F1, {}, 112, 0},
                                           {Qt::Key_C, Qt::ControlModifier, 67, 2},
                                           {Qt::Key_V, {}, 86, 0},
                                           {Qt::Key_7, Qt::AltModifier, 55, 4}}) {
        EXPECT_EQ(qd::qt::gridKeyCode(t.key, t.mods), t.code) << t.key;
        EXPECT_EQ(qd::qt::gridShiftMask(t.mods), t.shift) << t.key;
    }

    Sheet s;
    s.g.setCol(2);
    s.g.setRow(5);
    std::vector<std::string> seen;
    // The key comes by reference and the handler sees the row before the view acts; setting the
    // key to 0 cancels the view's move.
    s.g.events.keyDown = [&](int &key, int shift) {
        seen.push_back(std::to_string(key) + "/" + std::to_string(shift) + " at row " +
                       std::to_string(s.g.row()));
        if (key == 38)
            key = 0; // swallowed: the view does not move
    };
    QTest::keyClick(s.view.get(), Qt::Key_Down);
    EXPECT_EQ(s.g.row(), 6);
    QTest::keyClick(s.view.get(), Qt::Key_Up);
    EXPECT_EQ(s.g.row(), 6);
    // C and V (with or without Ctrl) reach the handler and never move the cursor.
    QTest::keyClick(s.view.get(), Qt::Key_C, Qt::ControlModifier);
    QTest::keyClick(s.view.get(), Qt::Key_V);
    EXPECT_EQ(s.g.row(), 6);
    EXPECT_EQ(s.g.col(), 2);
    // Ctrl pressed alone is a key of its own (17).
    EXPECT_EQ(seen, (std::vector<std::string>{"40/0 at row 5", "38/0 at row 6", "17/2 at row 6",
                                              "67/2 at row 6", "86/0 at row 6"}));

    // Shift+Down moves the selection's other corner, the current cell stays.
    QTest::keyClick(s.view.get(), Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(s.g.row(), 6);
    EXPECT_EQ(s.g.rowSel(), 7);
}

TEST(GridView, TheHandlersMovesComeFirstAndTheViewKeepsTheCellInSight)
{
    // The sheet's Down key: one row of scrolling, the cursor on the new top row, then the
    // view's own step down.
    Sheet s;
    s.g.setRow(1);
    s.g.events.keyDown = [&](int &key, int) {
        if (key == 40) {
            s.g.setTopRow(s.g.topRow() + 1);
            s.g.setRow(s.g.topRow());
        }
    };
    // On each press the handler scrolls one row and puts the cursor on the new top row, then the
    // view steps one further. From top row 1, three presses leave top row 4 and the cursor on row
    // 5.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(s.view.get(), Qt::Key_Down);
    EXPECT_EQ(s.g.topRow(), 4);
    EXPECT_EQ(s.g.row(), 5);
    // The scroll bar's value is TopRow, and that row draws just below the caption row.
    EXPECT_EQ(s.view->verticalScrollBar()->value(), 4);
    EXPECT_EQ(s.view->cellRect(4, 2).top(), s.view->cellRect(0, 2).bottom() + 1);

    // Page Down far below the view scrolls the cell into sight.
    s.g.events.keyDown = nullptr;
    // With no handler, five Page Down presses go far below the first screen, and the view must
    // still have scrolled the cell fully into the viewport.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(s.view.get(), Qt::Key_PageDown);
    const QRect cell = s.view->cellRect(s.g.row(), 2);
    EXPECT_GT(s.g.row(), 40);
    EXPECT_TRUE(s.vp()->geometry().contains(cell)) << s.g.row();
}

TEST(GridView, RightClickRaisesOnlyMouseDownAndLeavesTheSelection)
{
    Sheet s;
    s.g.select(3, 2, 6, 3);
    s.log.clear();
    // A right click away from the selection raises only MouseDown with button 2 and moves neither
    // corner.
    QTest::mouseClick(s.vp(), Qt::RightButton, {}, s.at(10, 5));
    EXPECT_EQ(s.log, (std::vector<std::string>{"MouseDown 2"}));
    EXPECT_EQ(s.g.row(), 3);
    EXPECT_EQ(s.g.col(), 2);
    EXPECT_EQ(s.g.rowSel(), 6);
    EXPECT_EQ(s.g.colSel(), 3);

    s.log.clear();
    // A left click raises MouseDown, then RowColChange, then Click, and collapses the selection
    // onto the cell.
    QTest::mouseClick(s.vp(), Qt::LeftButton, {}, s.at(10, 5));
    EXPECT_EQ(s.log, (std::vector<std::string>{"MouseDown 1", "RowColChange", "Click"}));
    EXPECT_EQ(s.g.row(), 10);
    EXPECT_EQ(s.g.col(), 5);
    EXPECT_EQ(s.g.rowSel(), 10);
}

TEST(GridView, DraggingAndHeaderClicksSelectLikeTheSheetExpects)
{
    Sheet s;
    // Dragged upwards: the current cell stays where the drag began.
    QTest::mousePress(s.vp(), Qt::LeftButton, {}, s.at(12, 3));
    QTest::mouseMove(s.vp(), s.at(8, 2));
    QTest::mouseRelease(s.vp(), Qt::LeftButton, {}, s.at(8, 2));
    EXPECT_EQ(s.g.row(), 12);
    EXPECT_EQ(s.g.col(), 3);
    EXPECT_EQ(s.g.rowSel(), 8);
    EXPECT_EQ(s.g.colSel(), 2);

    // A caption cell selects its whole column; a page-column cell its whole row.
    QTest::mouseClick(s.vp(), Qt::LeftButton, {}, s.at(0, 5));
    // A click on caption row 0 selects its column from row 1 to the last row, 999.
    EXPECT_EQ(std::vector<int>({s.g.row(), s.g.col(), s.g.rowSel(), s.g.colSel()}),
              std::vector<int>({1, 5, 999, 5}));
    // With two fixed columns, column 1 is a page column: the click selects row 7 from column 2,
    // the first unfixed one, to 24.
    s.g.setFixedCols(2);
    QTest::mouseClick(s.vp(), Qt::LeftButton, {}, s.at(7, 1));
    EXPECT_EQ(std::vector<int>({s.g.row(), s.g.col(), s.g.rowSel(), s.g.colSel()}),
              std::vector<int>({7, 2, 7, 24}));
}

// Cell text and back colour reach the model at once, as display text and BackgroundRole.
TEST(GridView, TheViewFollowsTheGridsEditsTopRowAndRedraw)
{
    Sheet s;
    QAbstractItemModel *m = s.view->model();
    s.g.setCell(3, 2, "品名の行");
    s.g.setBackColor(3, 0, qd::grid::rgb(200, 200, 200));
    EXPECT_EQ(m->data(m->index(3, 2)).toString(), QStringLiteral("品名の行"));
    EXPECT_EQ(m->data(m->index(3, 0), Qt::BackgroundRole).value<QColor>(), QColor(200, 200, 200));

    // addItem inserts a row at 3 with its tab-separated texts from column 0, so the model has 1001
    // rows and the old row 3 moves to 4.
    s.g.addItem("a\tb", 3);
    EXPECT_EQ(m->rowCount(), 1001);
    EXPECT_EQ(m->data(m->index(4, 2)).toString(), QStringLiteral("品名の行"));
    EXPECT_EQ(m->data(m->index(3, 1)).toString(), QStringLiteral("b"));

    // TopRow set by code scrolls the view; scrolling by the user sets TopRow.
    s.g.setTopRow(50);
    EXPECT_EQ(s.view->verticalScrollBar()->value(), 50);
    EXPECT_EQ(s.view->cellRect(50, 2).top(), s.view->cellRect(0, 2).bottom() + 1);
    s.view->verticalScrollBar()->setValue(70);
    EXPECT_EQ(s.g.topRow(), 70);
    s.g.setTopRow(1000); // past the last scroll position: lowered to it
    EXPECT_EQ(s.g.topRow(), s.view->verticalScrollBar()->maximum());
    EXPECT_LT(s.g.topRow(), 1000);

    // No repaint while Redraw is off; what changed meanwhile shows when it goes on.
    s.g.setRedraw(false);
    EXPECT_FALSE(s.vp()->updatesEnabled());
    s.g.setRows(500);
    EXPECT_EQ(m->rowCount(), 1001); // told once Redraw is back on
    s.g.setRedraw(true);
    EXPECT_TRUE(s.vp()->updatesEnabled());
    // Once Redraw is back on, the model has 500 rows and the scroll range shrinks, with TopRow
    // lowered to the new maximum.
    EXPECT_EQ(m->rowCount(), 500);
    EXPECT_EQ(s.view->verticalScrollBar()->maximum(), s.g.topRow());
}

// The zoom is the grid's font size over the base given to setZoomBase, here 16.8 / 12 = 1.4. It
// scales pixel widths, heights and text room while the grid's twip widths stay as set.
TEST(GridView, WidthsAndHeightsFollowTheFontSizeAsAZoom)
{
    Sheet s;
    s.g.setFontSize(12);
    const int width = s.view->colPixels(2), height = s.view->rowPixels(5), room = s.view->textRoom(2);
    s.view->setZoomBase(12);
    EXPECT_EQ(s.view->colPixels(2), width) << "as given at the base size";
    s.g.setFontSize(16.8); // 140 percent
    EXPECT_DOUBLE_EQ(s.view->zoom(), 1.4);
    EXPECT_NEAR(s.view->colPixels(2), width * 1.4, 1);
    EXPECT_NEAR(s.view->rowPixels(5), height * 1.4, 1);
    EXPECT_NEAR(s.view->textRoom(2), room * 1.4, 2);
    EXPECT_EQ(s.view->cellRect(5, 3).left(), s.view->cellRect(5, 2).right() + 1);
    EXPECT_EQ(s.g.colWidth(2), 1000) << "the grid's own widths stay as they were";

    // The face is drawn at its share of the grid's size.
    QFont face(QStringLiteral("IPAGothic"));
    // The face is drawn at 0.75 of the grid's font size: 12.6 points at 16.8, then 9 at 12.
    s.view->setCellFace(face, 0.75);
    EXPECT_DOUBLE_EQ(s.view->cellFont().pointSizeF(), 16.8 * 0.75);
    s.g.setFontSize(12);
    EXPECT_DOUBLE_EQ(s.view->cellFont().pointSizeF(), 9.0);
}

TEST(GridView, ATapIsAClickEvenWhenItsReleaseComesWhileThePressGivesTheFocus)
{
    Sheet s;
    // The focus is elsewhere in the window, as in the cell editor.
    auto *other = new QLineEdit(s.view.get());
    other->setGeometry(0, 0, 40, 10);
    other->show();
    s.view->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.view.get()));
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    int clicks = 0;
    s.g.events.click = [&] { ++clicks; };
    // A handler of the focus lets pending events run, and the tap's release is among them.
    const QPoint at = s.at(5, 3);
    s.g.events.gotFocus = [&] { QTest::mouseRelease(s.vp(), Qt::LeftButton, {}, at); };
    QTest::mousePress(s.vp(), Qt::LeftButton, {}, at);
    // The release that came inside the press still gives one Click and puts the cursor on row 5,
    // column 3.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.g.row(), 5);
    EXPECT_EQ(s.g.col(), 3);

    // The next press and drag select as ever: the early release was used up.
    s.g.events.gotFocus = nullptr;
    QTest::mousePress(s.vp(), Qt::LeftButton, {}, s.at(7, 2));
    QTest::mouseMove(s.vp(), s.at(9, 4));
    // No Click while the button is down; it comes with the release, and the drag selects through
    // row 9.
    EXPECT_EQ(clicks, 1);
    QTest::mouseRelease(s.vp(), Qt::LeftButton, {}, s.at(9, 4));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(s.g.rowSel(), 9);
}

// The cells are filled, then the viewport's drawing is captured and each cell's drawn text is
// checked. A figure too wide for its cell, or cut by the window's right edge, is drawn as '#'
// marks inside the visible part. Other text too wide starts at the left margin and is cut. The
// narrow column 2 and the wide column 3 hold the same figures.
TEST(GridView, AFigureWiderThanItsCellOrItsWindowIsShownAsMarksAndANameKeepsItsStart)
{
    Sheet s;
    s.g.setFontSize(12);
    s.g.setColAlignment(2, qd::grid::Align::CenterCenter);
    s.g.setColAlignment(3, qd::grid::Align::RightCenter);
    s.g.setColWidth(2, 500); // narrower than an eight-digit amount
    s.g.setColWidth(3, 3000);
    // The column that the right edge of the window cuts through.
    int edge = 0;
    // Steps right to the first column whose right edge reaches past the viewport's width.
    while (s.view->cellRect(1, edge).right() - s.vp()->geometry().left() < s.vp()->width())
        ++edge;
    ASSERT_GT(s.view->cellRect(1, edge).left() - s.vp()->geometry().left() + s.view->textRoom(edge) / 2, s.vp()->width() - 20)
        << "the window shows less than half of that column";
    enum Shown { Whole, Marks, Start };
    struct Case {
        int row, col;
        const char *text;
        Shown shown;
    };
    const Case cases[] = {
        {1, 2, "12,345,678", Marks},     {1, 3, "12,345,678", Whole},     {2, 2, "-9,989,001", Marks},
        {2, 3, "-9,989,001", Whole},     {3, 2, "9", Whole},              {3, 3, "   479,995,200", Whole},
        {4, 2, "1.5", Whole},            {5, 2, "99999.00 ", Marks},      {6, 2, "見本邸 新築工事", Start},
        {7, 2, "  116,310,000", Marks},  {8, 2, "       99", Whole},       {9, 2, "¥479,995,200", Marks},
        {10, 2, "４７９９９５２", Marks}, {11, 2, "\\99,999", Marks},     {12, 2, "1,980円", Start},
        {13, 2, "￥12,345,678", Marks},   {14, 2, "－１２，３４５．６", Marks}, {15, 2, "＋　１２３４５６", Marks},
        {1, edge, "12,345", Marks},      {2, edge, "7", Marks},
    };
    for (const Case &c : cases)
        s.g.setCell(c.row, c.col, c.text);
    s.g.setBackColor(2, 2, 0xFF9090);        // a figure its field cannot hold, pink
    s.g.select(5, 2, 7, 3);                  // selected cells draw in the highlight
    s.g.setRow(5);
    s.g.setCol(2);

    // Drawn positions are in viewport coordinates, hence cell rectangles shifted by the viewport's
    // offset.
    const qd::testing::DrawnTexts drawn(*s.vp());
    const QPoint offset = s.vp()->geometry().topLeft();
    for (const Case &c : cases) {
        const QRect cell = s.view->cellRect(c.row, c.col).translated(-offset);
        const qd::testing::DrawnText t = drawn.within(cell);
        const QString whole = QString::fromUtf8(c.text).trimmed();
        SCOPED_TRACE(std::string(c.text) + " in column " + std::to_string(c.col));
        ASSERT_FALSE(t.text.isEmpty());
        switch (c.shown) {
        case Start: // a name wider than its cell starts at its left edge and is cut at its right
            EXPECT_TRUE(whole.startsWith(t.text));
            EXPECT_NEAR(t.box.left(), cell.left() + GridView::TextMarginLeft, 1.0);
            break;
        case Whole:
            EXPECT_EQ(t.text.trimmed(), whole);
            EXPECT_GE(t.box.left(), cell.left());
            EXPECT_LE(t.box.right(), cell.right() + 1);
            break;
        case Marks: // marks only, none beyond the cell or the window
            EXPECT_EQ(t.text, QString(t.text.size(), QLatin1Char('#')));
            EXPECT_GE(t.box.left(), cell.left());
            EXPECT_LE(t.box.right(), std::min(cell.right() + 1, s.vp()->width()));
            break;
        }
    }
}

// A general-aligned text is drawn on the right only when it is an ASCII number, with its blanks at
// the ends ignored and commas, a sign or a point allowed. A currency sign, full-width characters,
// a trailing letter, a lone sign or words put it on the left. The model's TextAlignmentRole and
// the drawn position are both checked against the margins.
TEST(GridView, TheGeneralAlignmentPutsANumberOnTheRightAndAnyOtherTextOnTheLeft)
{
    Sheet s;
    s.g.setColWidth(2, 3000);
    struct Case {
        const char *text;
        Qt::Alignment side;
    };
    const Case cases[] = {
        {"1,234", Qt::AlignRight},   {"-12.50", Qt::AlignRight}, {"+3", Qt::AlignRight},
        {" 479  ", Qt::AlignRight},  {"7.", Qt::AlignRight},     {"¥1,000", Qt::AlignLeft},
        {"１２３", Qt::AlignLeft},   {"\\99", Qt::AlignLeft},    {"－5", Qt::AlignLeft},
        {"12a", Qt::AlignLeft},      {"-", Qt::AlignLeft},       {"品名 12", Qt::AlignLeft},
    };
    // Case i goes to row i + 1, leaving caption row 0 empty.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        s.g.setCell(static_cast<int>(i) + 1, 2, cases[i].text);

    const QAbstractItemModel *m = s.view->model();
    const qd::testing::DrawnTexts drawn(*s.vp());
    const QPoint offset = s.vp()->geometry().topLeft();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const int row = static_cast<int>(i) + 1;
        SCOPED_TRACE(cases[i].text);
        const auto align = m->data(m->index(row, 2), Qt::TextAlignmentRole).value<Qt::Alignment>();
        EXPECT_EQ(align & Qt::AlignHorizontal_Mask, cases[i].side);
        const QRect cell = s.view->cellRect(row, 2).translated(-offset);
        const qd::testing::DrawnText t = drawn.within(cell);
        ASSERT_EQ(t.text.trimmed(), QString::fromUtf8(cases[i].text).trimmed());
        if (cases[i].side == Qt::AlignRight)
            EXPECT_NEAR(t.box.right(), cell.right() + 1 - GridView::TextMarginRight, 1.0);
        else
            EXPECT_NEAR(t.box.left(), cell.left() + GridView::TextMarginLeft, 1.0);
    }
}
