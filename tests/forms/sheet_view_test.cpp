// The sheet on screen: its face and sizes at the default widths and every font size, and the
// boxes of the top bar that must show their texts whole.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QRegularExpression>

#include <set>
#include <vector>

#include "quotedesk/core/row_pricing.h"
#include "quotedesk/core/tax_totals.h"
#include "quotedesk/sheet/grid_display.h"
#include "quotedesk/sheet/sheet_face.h"
#include "quotedesk/sheet/sheet_header.h"
#include "quotedesk/sheet/view_commands.h"
#include "tests/forms/edit_fixture.h"
#include "tests/qtsupport/drawn_texts.h"

using qd::forms::KIHON;

namespace qd::testing {
namespace {

using SheetView = EditFixture;

// Step 0 measures the sheet as opened; each later step first changes the font once, so every check
// below runs at ten font sizes in turn, skipping the hidden columns.
TEST_F(SheetView, EveryDefaultColumnShowsItsWidestValueAndCaptionWholeAtEveryFontSize)
{
    KIHON &k = openNew();
    qd::qt::GridView &view = k.currentGridView();
    const auto &captions = qd::sheet::columnCaptions();
    // Both sizes are read at the opening percentage, before any font step, and serve as the base
    // for the scaling checks. For example, an amount column of 80 pixels is expected at 96 ±1 once
    // FONT_PCT reads 120.
    const int amountWidth = view.colPixels(15), rowHeight = view.rowPixels(1);
    // 100 percent, then the font-size button's steps up to 140 and back to 100, then down to 60.
    for (int step = 0; step < 10; ++step) {
        if (step > 0 && step <= 5)
            qd::sheet::fontUp(g());
        else if (step > 5)
            qd::sheet::fontDown(g());
        // The metrics are built again on every step because cellFont follows FONT_PCT. Metrics
        // from an earlier step would measure the old size.
        const QFontMetrics m(view.cellFont());
        const int pct = g().FONT_PCT;
        for (int c = 0; c < qd::sheet::SHEET_COLUMN_COUNT; ++c) {
            // A column at or below HIDDEN_COL_WIDTH is hidden by the display set and has no room
            // to check, so it is skipped.
            if (sheet().colWidth(c) <= qd::sheet::HIDDEN_COL_WIDTH)
                continue;
            const QString widest = QString::fromStdString(qd::sheet::widestValue(c));
            EXPECT_LE(m.horizontalAdvance(widest), view.textRoom(c)) << "column " << c << " at " << pct << "%";
            // The caption may wrap onto several lines within the column's text room. The
            // 10000-pixel height only keeps the bounding box from being clipped, so its height
            // counts every wrapped line.
            const QRect caption = m.boundingRect(QRect(0, 0, view.textRoom(c), 10000), Qt::TextWordWrap,
                                                 QString::fromUtf8(captions[static_cast<std::size_t>(c)]));
            EXPECT_LE(caption.width(), view.textRoom(c)) << "caption of column " << c << " at " << pct << "%";
            // All the wrapped caption lines must fit in the caption row, one pixel less than its
            // full height.
            EXPECT_LE(caption.height(), view.rowPixels(0) - 1) << "caption of column " << c << " at " << pct << "%";
        }
        // One line of cell text must fit in the height of a data row at this size.
        EXPECT_LE(m.height(), view.rowPixels(1)) << pct << "%";
        // Widths and heights follow the font size.
        EXPECT_NEAR(view.colPixels(15), amountWidth * pct / 100.0, 1.0) << pct << "%";
        EXPECT_NEAR(view.rowPixels(1), rowHeight * pct / 100.0, 1.0) << pct << "%";
    }
    // Only the drawn pixels follow the font size; the stored width of column 15 keeps its value of
    // 1000.
    EXPECT_EQ(sheet().colWidth(15), 1000) << "the stored widths stay as they were";
}

TEST_F(SheetView, AFigureTooWideForItsCellIsShownWholeOrAsMarksAtEveryWidthAndFontSize)
{
    KIHON &k = openNew();
    qd::qt::GridView &view = k.currentGridView();
    // The largest figure each column takes, negative ones, and figures the document cannot store
    // (pink), in the columns 数量 to 消費税額 that the user narrows.
    struct Row {
        int row;
        std::vector<std::pair<int, std::string>> cells;
    };
    // rows[0] starts empty; the loop below fills it with each column's widest value, except the
    // date and unit columns and columns without one.
    std::vector<Row> rows = {{1, {}},
                             {2, {{col::SURYO, "-9999.00"}, {col::KAKERITU, "-999.99"}, {col::TEIKA, "-999,999"},
                                  {col::TANKA, "-999,999"}, {col::KINGAKU, "-9,989,001"}, {col::GENKA, "-999,999"},
                                  {col::GENKA_KINGAKU, "-9,999,999"}, {col::ARARI, "-9,999,999"}}},
                             {3, {{col::SURYO, "99999"}, {col::TEIKA, "38,770"}, {col::TANKA, "4,800"},
                                  {col::KINGAKU, "479,995,200"}}},
                             {4, {{col::TEIKA, "116,310,000"}, {col::KINGAKU, "99,999,990"},
                                  {col::ZEI_GAKU, "195,225,786"}}},
                             {5, {{col::KINGAKU, "97,824"}}}};
    for (int c = 0; c < qd::sheet::SHEET_COLUMN_COUNT; ++c)
        if (c != col::HIDUKE && c != col::TANI && !qd::sheet::widestValue(c).empty())
            rows[0].cells.emplace_back(c, qd::sheet::widestValue(c));
    for (const Row &r : rows)
        for (const auto &[c, text] : r.cells) {
            sheet().setCell(r.row, c, text);
            // Each cell is checked for a figure the document cannot store. The two assertions
            // below show that rows 3 and 4 hold such figures before anything is drawn.
            qd::core::markBeyondField(sheet(), r.row, c);
        }
    ASSERT_EQ(sheet().backColor(3, col::KINGAKU), qd::core::BEYOND_FIELD_COLOR);
    ASSERT_EQ(sheet().backColor(4, col::TEIKA), qd::core::BEYOND_FIELD_COLOR);

    // The sets are never cleared, so a later check also sees what earlier shapes recorded.
    std::set<std::pair<int, int>> shownWhole, shownAsMarks;
    // Every text with a digit that the sheet draws stands inside one cell and is that cell's
    // figure whole; a figure cell shows nothing else but marks.
    auto look = [&](const std::string &shape) {
        SCOPED_TRACE(shape);
        // The sheet is scrolled to several left columns, so each call brings different ranges of
        // columns into sight.
        for (int left : {1, 8, 13, 18, 22}) {
            sheet().setLeftCol(left);
            const qd::testing::DrawnTexts drawn(*view.viewport());
            // The drawn boxes are in viewport coordinates. The offset is added before cellAt and
            // taken off the cell rectangles, so both sides are compared in the same space.
            const QPoint offset = view.viewport()->geometry().topLeft();
            for (const qd::testing::DrawnText &t : drawn.texts()) {
                // Only texts with a digit are checked; names and other plain words may run on
                // freely.
                if (!t.text.contains(QRegularExpression(QStringLiteral("[0-9]"))))
                    continue;
                const auto [r, c] = view.cellAt(t.box.center().toPoint() + offset);
                // A drawn figure must land in a data row, never in the caption row 0.
                ASSERT_GE(r, 1) << t.text.toStdString();
                const QRect cell = view.cellRect(r, c).translated(-offset);
                EXPECT_GE(t.box.left(), cell.left() - 0.5) << t.text.toStdString() << " at row " << r << " column " << c;
                // The right bound is the cell's edge or the viewport's edge, whichever comes
                // first, so a cell cut off by the view is not counted against the text. The half
                // pixel allows for fractional text boxes.
                EXPECT_LE(t.box.right(), std::min(cell.right() + 1, view.viewport()->width()) + 0.5)
                    << t.text.toStdString() << " at row " << r << " column " << c;
                // What is drawn inside the cell must be its whole stored value, so a figure cut to
                // a part of its digits fails here.
                EXPECT_EQ(drawn.within(cell).text.trimmed().toStdString(), trimmed(r, c)) << "row " << r << " column " << c;
            }
            for (const Row &row : rows)
                for (const auto &[c, text] : row.cells) {
                    const QRect cell = view.cellRect(row.row, c).translated(-offset);
                    // Fixed columns are always checked. Other columns are skipped when they lie
                    // left of the first scrolled column or outside the viewport.
                    if (sheet().colWidth(c) <= qd::sheet::HIDDEN_COL_WIDTH ||
                        (c >= sheet().fixedCols() && (c < left || !view.viewport()->rect().intersects(cell))))
                        continue; // a column the display set hides, or out of sight
                    const QString shown = drawn.within(cell).text.trimmed();
                    // A cell may show its figure whole or only '#' marks; anything else fails. For
                    // example, 479,995,200 in the amount column shows as marks at the default
                    // width.
                    if (shown == QString::fromStdString(text))
                        shownWhole.insert({row.row, c});
                    else if (!shown.isEmpty() && shown == QString(shown.size(), QLatin1Char('#')))
                        shownAsMarks.insert({row.row, c});
                    else
                        ADD_FAILURE() << text << " at row " << row.row << " column " << c << " shows \""
                                      << shown.toStdString() << "\"";
                }
        }
    };

    look("default widths");
    EXPECT_TRUE(shownWhole.count({1, col::KINGAKU}) && shownWhole.count({2, col::KINGAKU}))
        << "the widest amount and a negative one fit the default width";
    EXPECT_TRUE(shownAsMarks.count({3, col::KINGAKU})) << "479,995,200 does not";
    // 列, the columns 数量 to 消費税額 selected, ー under 行高・列巾ｻｲｽﾞ変更 pressed five times.
    tool().Option2_Click();
    for (int press = 1; press <= 5; ++press) {
        // The narrowing rows are chosen again on each press, because the selection at the next
        // step moves to rows 2 and 3 so that some figures are drawn selected.
        select(1, col::SURYO, 1, col::ZEI_GAKU);
        tool().Command22_Click();
        select(2, col::SURYO, 3, col::KINGAKU); // some of the figures drawn selected
        look("narrowed " + std::to_string(press) + " times");
    }
    EXPECT_TRUE(shownAsMarks.count({3, col::TEIKA}) && shownAsMarks.count({5, col::KINGAKU}))
        << "38,770 and 97,824 no longer fit";
    // Four font steps up and then four down, with the columns still narrowed, looking at the sheet
    // after each step.
    for (int step = 0; step < 8; ++step) {
        step < 4 ? qd::sheet::fontUp(g()) : qd::sheet::fontDown(g());
        look("narrowed, at " + std::to_string(g().FONT_PCT) + "%");
    }
}

TEST_F(SheetView, TheTaxBreakdownShowsWholeAndTheDocumentListShowsNamesOnly)
{
    KIHON &k = openNew(QStringLiteral("大口見積"));
    // The widest amounts an amount field holds.
    fill(1, {{col::KINGAKU, "99,999,999"}, {col::ZEI_RITU, "10.00"}});
    fill(2, {{col::KINGAKU, "99,999,999"}, {col::ZEI_RITU, "8.00"}});
    // The tax totals fill Combo4 with one line per rate, so the two rates here give two entries.
    qd::core::TAX_TOTAL_CALC(g());
    ASSERT_EQ(k.Combo4->count(), 2);
    QStyleOptionComboBox option;
    option.initFrom(k.Combo4);
    // The room is the edit field's width as the style gives it, clear of the arrow. Each entry
    // must fit there and in the open list's minimum width.
    const int room = k.Combo4->style()
                         ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, k.Combo4)
                         .width();
    const QFontMetrics m(k.Combo4->font());
    for (int i = 0; i < k.Combo4->count(); ++i) {
        EXPECT_LE(m.horizontalAdvance(k.Combo4->itemText(i)), room) << k.Combo4->itemText(i).toStdString();
        EXPECT_LE(m.horizontalAdvance(k.Combo4->itemText(i)), k.Combo4->view()->minimumWidth());
    }
    // Ten percent of 99,999,999 is 9,999,999.9, and the line shows 9,999,999 with the fraction
    // dropped.
    EXPECT_EQ(k.Combo4->itemText(0).toStdString(), "【税率】10.00:【対象額】99,999,999:【消費税額】9,999,999");

    EXPECT_EQ(k.Combo2->itemText(0), QStringLiteral("大口見積")) << "the folder is for the program";
    // The entry behind the first item carries the document folder after "#00", while the item
    // itself shows only the name.
    EXPECT_TRUE(k.comboEntryAt(0).ends_with("#00" + g().DOC_DIR));
}

TEST_F(SheetView, AClosedTaxBreakdownTooNarrowForItsLineShowsItsEndBehindACutMark)
{
    KIHON &k = openNew();
    // Amounts of ten digits and more, as rows the document cannot store make them.
    fill(1, {{col::KINGAKU, "1,952,257,860"}, {col::ZEI_RITU, "10.00"}});
    qd::core::TAX_TOTAL_CALC(g());
    ASSERT_EQ(k.Combo4->count(), 1);
    const QString line = k.Combo4->itemText(0);
    // Here 1,952,257,860 at 10.00 gives 195,225,786, again with the fraction dropped.
    ASSERT_EQ(line.toStdString(), "【税率】10.00:【対象額】1,952,257,860:【消費税額】195,225,786");
    for (const qd::qt::ScreenSize screen : {qd::qt::ScreenSize{1280, 800, 96, 96, 0, 0}, qd::qt::ScreenSize{1024, 768, 96, 96, 0, 0},
                                            qd::qt::ScreenSize{800, 600, 96, 96, 0, 0}, qd::qt::ScreenSize{640, 480, 96, 96, 0, 0}}) {
        seam.setScreenSizeOverride(screen);
        // The form is fitted again for each screen size, so the combo's width changes between
        // passes.
        k.KIHON_FIT_SCREEN();
        SCOPED_TRACE(std::to_string(screen.widthPx) + " x " + std::to_string(screen.heightPx));
        // What the box draws: the line whole, or its end behind the mark, inside the box's field.
        const qd::testing::DrawnTexts drawn(*k.Combo4);
        const qd::testing::DrawnText shown = drawn.within(k.Combo4->rect());
        EXPECT_EQ(shown.text, k.Combo4->shownLine());
        const bool whole = shown.text == line;
        // A line too long for the field may show only its tail, led by "…". That tail must match
        // the end of the full line.
        EXPECT_TRUE(whole || (shown.text.startsWith(QStringLiteral("…")) && line.endsWith(shown.text.mid(1))))
            << shown.text.toStdString();
        // Inside the field the style gives the line, clear of the arrow.
        QStyleOptionComboBox option;
        option.initFrom(k.Combo4);
        const QRect field =
            k.Combo4->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, k.Combo4);
        EXPECT_GE(shown.box.left(), field.left());
        EXPECT_LE(shown.box.right(), field.right() + 1);
        // From 800 pixels wide upward, the cut must fall before the tax part, so the tax figure is
        // never hidden.
        if (screen.widthPx >= 800) {
            EXPECT_TRUE(shown.text.endsWith(QStringLiteral("【消費税額】195,225,786")))
                << "the tax stands whole: " << shown.text.toStdString();
        }
        // The open list shows the line whole.
        EXPECT_GE(k.Combo4->view()->minimumWidth(), QFontMetrics(k.Combo4->font()).horizontalAdvance(line));
    }
}

TEST_F(SheetView, TheSpreadsheetMenuStaysDisabledAfterTheWindowWasDisabled)
{
    KIHON &k = openNew();
    // The three spreadsheet menus are disabled as soon as the document opens.
    for (const char *name : {"HYO_000", "HYO_123", "HYO_EXCEL"})
        EXPECT_FALSE(k.menus().isEnabled(QString::fromLatin1(name))) << name;
    // As while the colour form or the print dialog stands over it.
    k.setEnabled(false);
    // Enabling the window again must not enable every menu: HYO_000 stays disabled while PRN_000
    // returns.
    k.setEnabled(true);
    EXPECT_FALSE(k.menus().isEnabled(QStringLiteral("HYO_000")));
    EXPECT_TRUE(k.menus().isEnabled(QStringLiteral("PRN_000")));
}

} // namespace
} // namespace qd::testing
