// The main window with a new document open, and the edit tool window, for the tests of the
// sheet's edit commands. Selections are made as the user makes them (the grid raises its events,
// which keep the SEL_* globals).
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <QLineEdit>
#include <QTest>

#include "quotedesk/sheet/hensyu_menu.h"
#include "tests/forms/forms_fixture.h"

namespace qd::testing {

// Sheet columns by caption.
namespace col {
constexpr int HIDUKE = 1, HINMEI = 2, KOSYO = 3, W = 4, H = 5, D = 6, M2_TANKA = 7, IRO = 8, SURYO = 9,
              TANI = 10, RITU_KBN = 11, KAKERITU = 12, TEIKA = 13, TANKA = 14, KINGAKU = 15, BIKO = 16,
              GENKA_RITU = 17, GENKA = 18, GENKA_KINGAKU = 19, ARARI = 20, HACHU = 21, HINBAN = 22,
              ZEI_RITU = 23, ZEI_GAKU = 24;
}

class EditFixture : public QuotedeskFixture {
protected:
    qd::forms::KIHON &openNew(const QString &name = QStringLiteral("編集見本"))
    {
        qd::forms::KIHON &k = app->hasKihon() ? app->kihon() : start();
        newDocument(k, name);
        return k;
    }
    qd::forms::HENSYU_MENU &tool() { return app->forms.get<qd::forms::HENSYU_MENU>(); }
    qd::grid::FlexGrid &sheet() { return g().curGrid(); }
    std::string cell(int r, int c) { return sheet().cell(r, c); }
    std::string trimmed(int r, int c) { return qd::text::trim(sheet().cell(r, c)); }

    // A drag from (row, col) to (rowSel, colSel).
    void select(int row, int col, int rowSel, int colSel) { sheet().select(row, col, rowSel, colSel); }
    // A click on a cell: the cell becomes the one the commands work on.
    void click(int row, int col)
    {
        sheet().select(row, col, row, col);
        sheet().raiseClick();
    }
    // Enter on cell (row, col) of the sheet, the text typed into the cell editor (over the loaded
    // text, which is selected), then `key`. Text beyond ASCII comes as an input method gives it.
    // Enter on cell (row, col) of the sheet: the cell editor opens on it.
    void openEditorOn(int row, int col)
    {
        sheet().setRow(row);
        sheet().setCol(col);
        int enter = 13;
        sheet().raiseKeyDown(enter, 0);
    }
    void typeIn(qd::forms::KIHON &k, int row, int col, const QString &text, Qt::Key key = Qt::Key_Return)
    {
        openEditorOn(row, col);
        ASSERT_TRUE(k.Text1->isVisible());
        ASSERT_EQ(k.Text1->selectedText(), k.Text1->text()) << "the loaded text is selected";
        bool ascii = true;
        for (QChar ch : text)
            ascii = ascii && ch.unicode() < 0x80;
        if (ascii)
            QTest::keyClicks(k.Text1, text);
        else
            k.Text1->insert(text);
        QTest::keyClick(k.Text1, key);
    }
    void fill(int row, std::initializer_list<std::pair<int, const char *>> cells)
    {
        for (const auto &[c, text] : cells)
            sheet().setCell(row, c, text);
    }
};

} // namespace qd::testing
