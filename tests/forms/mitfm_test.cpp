// The header form MITFM: the partner list, the field protocol of its boxes, and the header
// record it writes.
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>

#include "platform/files/file_lock.h"
#include "platform/files/safe_replace.h"
#include "platform/text/numbers.h"
#include "quotedesk/core/rate_select.h"
#include "quotedesk/entry/price_item.h"
#include "quotedesk/entry/ssset.h"
#include "quotedesk/mainwindow/mitfm.h"
#include "records/layouts.h"
#include "records/record.h"
#include "tests/forms/forms_fixture.h"
#include "tests/qtsupport/fault_press.h"
#include "tests/qtsupport/every_step_press.h"
#include "tests/support/fault_runs.h"
#include "tests/support/processes.h"
#include "tests/support/torn_file.h"

using qd::forms::KIHON;
using qd::forms::MITFM;
using qd::qt::MessageRequest;

namespace qd::testing {
namespace {

class HeaderForm : public QuotedeskFixture {
protected:
    MITFM &openForm()
    {
        KIHON &k = start();
        openSample(k);
        k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
        MITFM *f = app->forms.ifLoaded<MITFM>();
        EXPECT_NE(f, nullptr);
        return *f;
    }
    std::filesystem::path headerFile(const std::string &name = "見本見積") const
    {
        return inst.data() / "TXT" / (name + ".SSS");
    }
    // The form as the menu shows it again, active, for keys and clicks to reach it.
    MITFM &showAgain()
    {
        app->kihon().menus().click(QStringLiteral("ZOKUSEI_MIT"));
        MITFM *f = app->forms.ifLoaded<MITFM>();
        EXPECT_NE(f, nullptr);
        activate(*f);
        return *f;
    }
    static void activate(MITFM &f)
    {
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
    }
    // Keys typed into box n over what it shows, as a user types them.
    static void keyIn(MITFM &f, int n, const QString &typed)
    {
        f.Text[n]->setFocus();
        EXPECT_EQ(QApplication::focusWidget(), f.Text[n]);
        f.Text[n]->selectAll();
        for (const char32_t ch : typed.toUcs4()) {
            if (ch < 0x80) {
                QTest::keyClick(f.Text[n], static_cast<char>(ch));
                continue;
            }
            // Japanese comes from the input method, committed character by character.
            QInputMethodEvent commit;
            commit.setCommitString(QString::fromUcs4(&ch, 1));
            QApplication::sendEvent(f.Text[n], &commit);
        }
    }
    std::string headerField(int offset, int width)
    {
        return qd::text::fromCp932(readBytes(headerFile()).substr(static_cast<std::size_t>(offset), static_cast<std::size_t>(width)));
    }
    static std::string text(const QLineEdit *t) { return t->text().toStdString(); }
    // The demo's first set put in at `row` through the set search: its two components follow
    // at rows row + 1 and row + 2, priced at the header's rate.
    void addFirstSet(KIHON &k, int row)
    {
        g().ROW_NO = row;
        k.SERCH_SETHIN_Click();
        auto *set = app->forms.ifLoaded<qd::forms::SSSET>();
        ASSERT_NE(set, nullptr);
        set->List9->setListIndex(0);
        ASSERT_EQ(set->List8->lineCount(), 2);
        set->Command1->click();
    }
    // Typing into box n and pressing Enter (13), Escape (27) or nothing.
    static void typeInto(MITFM &f, int n, const QString &typed, int key)
    {
        f.Text_GotFocus(n);
        f.Text[n]->setText(typed);
        if (key)
            f.Text_KeyDown(n, key);
    }
    // The document at `index` of the list above the sheet chosen as the user chooses it, with the
    // arrow keys.
    void chooseInList(KIHON &k, int index)
    {
        while (k.Combo2->currentIndex() < index)
            QTest::keyClick(k.Combo2, Qt::Key_Down);
        while (k.Combo2->currentIndex() > index)
            QTest::keyClick(k.Combo2, Qt::Key_Up);
        ASSERT_EQ(g().CUR_LIST_INDEX, index);
    }
    // What the boxes Text1 .. Text7 of the header form show when it comes up for the current
    // document (the form is closed again): [0] is unused.
    std::array<std::string, 8> boxesShown()
    {
        std::array<std::string, 8> shown;
        app->kihon().menus().click(QStringLiteral("ZOKUSEI_MIT"));
        MITFM *f = app->forms.ifLoaded<MITFM>();
        EXPECT_NE(f, nullptr);
        if (!f)
            return shown;
        for (int n = 1; n <= 7; ++n)
            shown[static_cast<std::size_t>(n)] = text(f->Text[n]);
        f->COMMAND2_CLICK();
        return shown;
    }
};

TEST_F(HeaderForm, LoadsThePartnersAndTheHeaderOfTheDocument)
{
    MITFM &f = openForm();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("見積情報"));
    ASSERT_EQ(f.Combo1->count(), 8);
    // The line keeps the record number for the handler; the drop-down shows the code and name.
    const std::string first = f.Combo1->itemData(0).toString().toStdString();
    EXPECT_EQ(first, "0001 " + qd::text::fixedChars("株式会社　山川建設", 50) + std::string(10, ' ') + "00001");
    EXPECT_EQ(qd::text::charCount(first), 70u);
    EXPECT_EQ(f.Combo1->itemText(0), QStringLiteral("0001 株式会社　山川建設"));
    EXPECT_EQ(f.Combo1->currentIndex(), -1);
    EXPECT_EQ(qd::text::trim(text(f.Text[2])), "見本邸　新築工事");
    EXPECT_EQ(qd::text::trim(text(f.Text[5])), "2026/12/20");
    EXPECT_EQ(text(f.Text[7]), "3.00");

    // Shown again while it is loaded: brought to the front, not refilled.
    f.Text[3]->setText(QStringLiteral("途中"));
    app->kihon().menus().click(QStringLiteral("ZOKUSEI_MIT"));
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f);
    EXPECT_EQ(text(f.Text[3]), "途中");
}

TEST_F(HeaderForm, DeletedPartnersAreNotListedAndAChoiceFillsThePartnerName)
{
    // Record 2 of the partners marked deleted.
    auto bytes = readBytes(inst.data() / "TOKF.SSS");
    bytes.replace(64, 4, "0000");
    writeBytes(inst.data() / "TOKF.SSS", bytes);
    MITFM &f = openForm();
    ASSERT_EQ(f.Combo1->count(), 7);
    EXPECT_EQ(f.Combo1->itemText(1).left(4), QStringLiteral("0003"));
    EXPECT_TRUE(f.Combo1->itemData(1).toString().endsWith(QStringLiteral("00003")));

    f.Combo1_Click(1);
    EXPECT_EQ(g().HEAD_TOKUI, qd::text::fixedChars("東和ハウジング株式会社", 50));
    EXPECT_EQ(qd::text::trim(text(f.Text[1])), "東和ハウジング株式会社");
    // Cancelled: the choice stays in the global, the file is not written.
    const std::string before = readBytes(headerFile());
    f.COMMAND2_CLICK();
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    EXPECT_EQ(qd::text::trim(g().HEAD_TOKUI), "東和ハウジング株式会社");
    EXPECT_EQ(readBytes(headerFile()), before);
}

// The partner drop-down shows each partner's code and name whole, a name as wide as its field
// too, without the record number that ends its line, and no scroll bar under the lines.
TEST_F(HeaderForm, ThePartnerDropDownShowsCodeAndNameWhole)
{
    qd::records::Record wide(qd::records::Partner::layout());
    wide.setSeparators();
    wide.setText(qd::records::Partner::TOKUI_CD, "0099");
    wide.setText(qd::records::Partner::NAME, "アアアアアアアアアアアアアアアアアアアアアアアアア"); // 50 bytes
    writeBytes(inst.data() / "TOKF.SSS", readBytes(inst.data() / "TOKF.SSS") + wide.bytes());
    MITFM &f = openForm();
    f.Combo1->showPopup();
    QApplication::processEvents();
    QAbstractItemView *view = f.Combo1->view();
    const QFontMetrics metrics(view->font());
    ASSERT_EQ(f.Combo1->count(), 9);
    for (int i = 0; i < f.Combo1->count(); ++i) {
        const QString shown = f.Combo1->itemText(i);
        SCOPED_TRACE(shown.toStdString());
        EXPECT_EQ(shown, f.Combo1->itemData(i).toString().left(shown.size()));
        EXPECT_EQ(f.Combo1->itemData(i).toString().mid(shown.size()).trimmed(), QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        EXPECT_FALSE(shown.endsWith(u' '));
        EXPECT_GE(view->visualRect(view->model()->index(i, 0)).width(), metrics.horizontalAdvance(shown));
    }
    EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
    f.Combo1->hidePopup();
}

// A partner file that ends in more than half of a record lists its whole records only, and the
// form says so each time it loads.
TEST_F(HeaderForm, APartnerFileThatEndsInAPartOfARecordListsItsWholeRecordsAndSaysSo)
{
    const std::filesystem::path partners = inst.data() / "TOKF.SSS";
    const std::string torn = tearLastRecord(partners, 64, 40);
    KIHON &k = start();
    openSample(k);
    seam.answerMessage(qd::qt::Answer::Ok, [&](const MessageRequest &m) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("切れた最後の 40 バイトを除き、揃っているレコード 8 件だけを表示します。\n\r\n\r")))
            << m.text.toStdString();
        EXPECT_TRUE(tellsOfTornFile(m.text.toStdString(), partners, 64));
    });
    k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
    ASSERT_NE(app->forms.ifLoaded<MITFM>(), nullptr);
    EXPECT_EQ(app->forms.ifLoaded<MITFM>()->Combo1->count(), 8);
    EXPECT_EQ(seam.messages().size(), 1u);
    EXPECT_EQ(readBytes(partners), torn);
}

TEST_F(HeaderForm, OnlyValuesConfirmedWithEnterAreWrittenAtTheirOffsets)
{
    MITFM &f = openForm();
    typeInto(f, 1, QStringLiteral("株式会社　新取引先"), 13);
    typeInto(f, 2, QStringLiteral("未確定の物件名"), 0); // typed, not confirmed
    f.Text_LostFocus(2);
    EXPECT_EQ(qd::text::trim(text(f.Text[2])), "見本邸　新築工事") << "the typing is dropped";
    typeInto(f, 3, QStringLiteral("現場渡し"), 13);
    typeInto(f, 4, QStringLiteral("取消される条件"), 27);
    EXPECT_EQ(text(f.Text[4]), qd::text::trimRight(g().HEAD_SIHARAI));
    typeInto(f, 5, QStringLiteral("2027/01/31"), 13);
    typeInto(f, 6, QStringLiteral("60日"), 13);
    typeInto(f, 7, QStringLiteral("12.5"), 13);
    EXPECT_EQ(g().HEAD_RATE, qd::text::Fixed4::fromRaw(125000));
    EXPECT_EQ(text(f.Text[7]), "12.50");
    f.Command1_Click();
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);

    const std::string rec = readBytes(headerFile());
    ASSERT_EQ(rec.size(), 256u);
    auto field = [&rec](int offset, int width) { return qd::text::fromCp932(rec.substr(offset, width)); };
    EXPECT_EQ(field(0, 50), qd::text::fixedChars("株式会社　新取引先", 41)); // 18 bytes + blanks
    EXPECT_EQ(qd::text::trim(field(51, 50)), "見本邸　新築工事");
    EXPECT_EQ(qd::text::trim(field(102, 30)), "現場渡し");
    EXPECT_EQ(qd::text::trim(field(133, 30)), "月末締め翌月末払い");
    EXPECT_EQ(field(164, 10), "2027/01/31");
    EXPECT_EQ(qd::text::trim(field(175, 10)), "60日");
    EXPECT_EQ(field(186, 10), "12.50     ");
    for (int sep : {50, 101, 132, 163, 174, 185, 196})
        EXPECT_EQ(rec[static_cast<std::size_t>(sep)], ',') << sep;
    EXPECT_EQ(rec.substr(197, 57), std::string(57, ' '));
    EXPECT_EQ(rec.substr(254), "\r\n");
}

TEST_F(HeaderForm, BoxesShowValuesWithoutPaddingAndRefuseOneTheirFieldCannotHold)
{
    MITFM &f = openForm();
    ASSERT_EQ(qd::text::cp932Width(g().HEAD_BUKKEN), 50u) << "read padded from its field";
    f.Text_GotFocus(2);
    EXPECT_EQ(text(f.Text[2]), "見本邸　新築工事");
    EXPECT_EQ(f.Text[2]->cursorPosition(), 8) << "typing at the end lands after the name";
    typeInto(f, 2, f.Text[2]->text() + QStringLiteral("体"), 13);
    EXPECT_EQ(g().HEAD_BUKKEN, "見本邸　新築工事体");

    // Twenty-six full-width characters are 52 bytes: refused, said, and left to shorten.
    const QString tooWide = QString(26, QChar(0x7A93)); // 窓
    seam.answerMessage(qd::qt::Answer::Ok, [](const MessageRequest &m) {
        EXPECT_EQ(m.text.toStdString(), "物件名は全角25文字（半角50文字）までです。");
    });
    typeInto(f, 2, tooWide, 13);
    EXPECT_EQ(seam.beepCount(), 1);
    EXPECT_EQ(g().HEAD_BUKKEN, "見本邸　新築工事体") << "the value stays as last confirmed";
    EXPECT_EQ(f.Text[2]->text(), tooWide);
    EXPECT_EQ(f.Text[2]->selectedText(), QStringLiteral("窓")) << "what lies beyond the field is selected";

    // "終了" takes the refused text through the same check: said again, nothing written.
    const std::string before = readBytes(headerFile());
    seam.answerMessage(qd::qt::Answer::Ok, [](const MessageRequest &m) {
        EXPECT_EQ(m.text.toStdString(), "物件名は全角25文字（半角50文字）までです。");
    });
    f.Command1_Click();
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f);
    EXPECT_EQ(readBytes(headerFile()), before);
    // Escape gives the box its value back, and that is what "終了" writes.
    f.Text_KeyDown(2, 27);
    f.Command1_Click();
    const std::string rec = readBytes(headerFile());
    EXPECT_EQ(qd::text::trim(qd::text::fromCp932(rec.substr(51, 50))), "見本邸　新築工事体");
}

// Typed into the rate box and confirmed with Enter, the rate is rounded once: the box shows it,
// the header keeps it and a set's products are priced at it. Enter leaves the focus on "終了",
// and Enter there presses it.
TEST_F(HeaderForm, TheRateIsRoundedOnceForTheBoxTheFileAndTheProducts)
{
    KIHON &k = start();
    openSample(k);
    // 10.004999 is 10.00, rank 10 of the kind records (read to four decimals first it was the
    // percentage 10.01).
    const struct {
        const char *typed, *shown, *rank;
    } cases[] = {{"12.34499", "12.34", "0"},
                 {"10.004999", "10.00", "10.00"},
                 {"72.345", "72.35", "0"},
                 {"999.994", "999.99", "0"}};
    int row = 1;
    for (const auto &c : cases) {
        MITFM &f = showAgain();
        keyIn(f, 7, QString::fromLatin1(c.typed));
        QTest::keyClick(f.Text[7], Qt::Key_Return);
        EXPECT_EQ(text(f.Text[7]), c.shown) << c.typed;
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(f.Command1)) << c.typed;
        QTest::keyClick(f.Command1, Qt::Key_Return);
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr) << c.typed;
        EXPECT_EQ(headerField(186, 10), qd::text::fixedChars(c.shown, 10)) << c.typed;

        // The demo's first set: its components take the header's rate as a percentage.
        addFirstSet(k, row);
        ASSERT_FALSE(HasFatalFailure());
        const auto &grid = g().curGrid();
        for (int r = row + 1; r <= row + 2; ++r) {
            EXPECT_EQ(qd::text::trim(grid.cell(r, qd::entry::C_RITU_KBN)), c.rank) << c.typed << ", row " << r;
            if (std::string(c.rank) == "0") {
                EXPECT_EQ(grid.cell(r, qd::entry::C_KAKERITU), c.shown) << c.typed << ", row " << r;
                EXPECT_EQ(qd::text::trim(grid.cell(r, qd::entry::C_GENKA_RITU)), c.shown) << c.typed << ", row " << r;
            }
        }
        row += 3;
    }
}

// A click into the rate box leaves the rate shown selected: what is typed is the rate, on the
// sample's 3.00 as on a new document's 0.00. Enter shows it, "終了" writes it into the header and
// the products added afterwards are priced at it.
TEST_F(HeaderForm, ARateTypedAfterAClickIntoItsBoxIsTheRateOfTheFileAndTheProducts)
{
    for (const bool sample : {true, false}) {
        SCOPED_TRACE(sample ? "sample" : "new document");
        freshApp();
        KIHON &k = start();
        if (sample)
            openSample(k);
        else
            newDocument(k, QStringLiteral("新規率"));
        k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
        MITFM *f = app->forms.ifLoaded<MITFM>();
        ASSERT_NE(f, nullptr);
        activate(*f);
        QLineEdit *rate = f->Text[7];
        QTest::mouseClick(rate, Qt::LeftButton, {}, QPoint(rate->width() - 6, rate->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), rate);
        EXPECT_EQ(rate->selectedText().toStdString(), sample ? "3.00" : "0.00");
        QTest::keyClicks(rate, QStringLiteral("80"));
        EXPECT_EQ(text(rate), "80");
        QTest::keyClick(rate, Qt::Key_Return);
        EXPECT_EQ(text(rate), "80.00");
        ASSERT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(f->Command1));
        QTest::keyClick(f->Command1, Qt::Key_Return); // 終了
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        const std::string header = readBytes(headerFile(sample ? "見本見積" : "新規率"));
        ASSERT_EQ(header.size(), 256u);
        EXPECT_EQ(header.substr(186, 10), "80.00     ");

        // The demo's first set: its components take the header's rate as a percentage.
        addFirstSet(k, 1);
        ASSERT_FALSE(HasFatalFailure());
        for (int r = 2; r <= 3; ++r) {
            EXPECT_EQ(g().curGrid().cell(r, qd::entry::C_KAKERITU), "80.00") << "row " << r;
            EXPECT_EQ(qd::text::trim(g().curGrid().cell(r, qd::entry::C_GENKA_RITU)), "80.00") << "row " << r;
        }
    }
}

// The form comes up with the focus in the partner name, the name selected for the typing to
// replace it. Gone to the back and shown again it moves no focus: the typing stays as it was.
TEST_F(HeaderForm, TheFormComesUpWithThePartnerNameSelected)
{
    MITFM &f = openForm();
    activate(f);
    ASSERT_EQ(QApplication::focusWidget(), f.Text[1]);
    EXPECT_EQ(text(f.Text[1]), "株式会社　山川建設");
    EXPECT_EQ(f.Text[1]->selectedText().toStdString(), text(f.Text[1]));
    QTest::keyClicks(f.Text[1], QStringLiteral("ABC"));
    EXPECT_EQ(text(f.Text[1]), "ABC");

    app->kihon().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app->kihon()));
    showAgain();
    ASSERT_EQ(QApplication::focusWidget(), f.Text[1]);
    EXPECT_EQ(text(f.Text[1]), "ABC");
    EXPECT_FALSE(f.Text[1]->hasSelectedText());
}

// With the main window in front, a click into a box of the form moves the focus there, as the
// form comes to the front after the click (a desktop that does not bring a window to the front
// before the click reaches it): the box left drops what was typed without Enter, the box clicked
// shows its value selected. So each time, whichever box had the focus before.
TEST_F(HeaderForm, AClickIntoABoxOfTheFormInTheBackMovesTheFocusThere)
{
    MITFM &f = openForm();
    activate(f);
    keyIn(f, 2, QStringLiteral("ABC"));
    const auto clickInTheBack = [&](int n) {
        app->kihon().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&app->kihon()));
        QTest::mouseClick(f.Text[n], Qt::LeftButton, {}, QPoint(f.Text[n]->width() - 6, f.Text[n]->height() / 2));
        activate(f);
        ASSERT_EQ(QApplication::focusWidget(), f.Text[n]);
    };
    clickInTheBack(7);
    EXPECT_EQ(f.Text[7]->selectedText().toStdString(), "3.00");
    EXPECT_EQ(text(f.Text[2]), "見本邸　新築工事");
    clickInTheBack(2);
    EXPECT_EQ(f.Text[2]->selectedText().toStdString(), "見本邸　新築工事");
    QTest::keyClicks(f.Text[2], QStringLiteral("XY"));
    EXPECT_EQ(text(f.Text[2]), "XY");
    EXPECT_EQ(text(f.Text[7]), "3.00");
}

// A refusal of "終了" that put the form in the back leaves the box that holds the refused text
// with the focus, the part to mend selected, once the form is in front again.
TEST_F(HeaderForm, ARefusedTextStaysInItsBoxWhenTheMessageTookTheFormToTheBack)
{
    MITFM &f = openForm();
    activate(f);
    const QString tooWide = QString(26, QChar(0x7A93)); // 窓
    keyIn(f, 2, tooWide);
    seam.answerMessage(qd::qt::Answer::Ok, [this](const MessageRequest &) {
        app->kihon().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&app->kihon()));
    });
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    ASSERT_EQ(seam.messages().size(), 1);
    ASSERT_FALSE(f.isActiveWindow());
    activate(f);
    EXPECT_EQ(QApplication::focusWidget(), f.Text[2]);
    EXPECT_EQ(text(f.Text[2]), tooWide.toStdString());
    EXPECT_EQ(f.Text[2]->selectedText().toStdString(), "窓");
}

// "終了" first takes what was typed into a box without Enter through the checks of Enter; a
// refusal is said once and nothing is written. "取消" takes nothing.
TEST_F(HeaderForm, TheEndButtonTakesTextTypedWithoutEnterThroughTheChecksOfEnter)
{
    KIHON &k = start();
    openSample(k);
    const QString tooLong = QString(29, QChar(0x7A93)); // 窓: 58 bytes for the 50 of the field
    const struct {
        int box;
        QString typed;
        const char *refusal; // nullptr: taken and written
        int offset, width;
        const char *written;
    } cases[] = {
        {2, tooLong, "物件名は全角25文字（半角50文字）までです。", 0, 0, nullptr},
        {7, QStringLiteral("abc"), "数値を入力して下さい！", 0, 0, nullptr},
        {7, QStringLiteral("123456789.5"), "掛率は 0.00～999.99 の範囲で入力して下さい！", 0, 0, nullptr},
        {2, QStringLiteral("見本😀邸"), "物件名には「😀」を使えません。", 0, 0, nullptr},
        {2, QStringLiteral("見本邸　増築工事"), nullptr, 51, 50, "見本邸　増築工事"},
        {3, QStringLiteral("現場渡し"), nullptr, 102, 30, "現場渡し"},
        {7, QStringLiteral("12.34499"), nullptr, 186, 10, "12.34"},
    };
    for (const auto &c : cases) {
        MITFM &f = showAgain();
        const std::string before = readBytes(headerFile());
        keyIn(f, c.box, c.typed);
        seam.clearCalls();
        if (c.refusal)
            seam.answerMessage(qd::qt::Answer::Ok, [&c](const MessageRequest &m) {
                EXPECT_EQ(m.text.toStdString(), c.refusal);
            });
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        if (c.refusal) {
            EXPECT_EQ(seam.messages().size(), 1) << c.refusal;
            EXPECT_EQ(seam.beepCount(), 1) << c.refusal;
            EXPECT_EQ(readBytes(headerFile()), before) << c.refusal;
            EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f) << c.refusal;
            EXPECT_EQ(QApplication::focusWidget(), f.Text[c.box]) << c.refusal;
            QTest::mouseClick(f.Command2, Qt::LeftButton); // 取消
            EXPECT_EQ(readBytes(headerFile()), before) << c.refusal;
            continue;
        }
        EXPECT_EQ(seam.messages(), QStringList()) << c.written;
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr) << c.written;
        EXPECT_EQ(qd::text::trimRight(headerField(c.offset, c.width)), c.written);
        // Shown again, the form shows what was written.
        MITFM &again = showAgain();
        EXPECT_EQ(qd::text::trimRight(text(again.Text[c.box])), c.written);
        again.COMMAND2_CLICK();
    }

    // Typed without Enter and cancelled: neither the file nor the value changes.
    MITFM &f = showAgain();
    const std::string before = readBytes(headerFile());
    const std::string project = g().HEAD_BUKKEN;
    keyIn(f, 2, QStringLiteral("取り消す名前"));
    QTest::mouseClick(f.Command2, Qt::LeftButton);
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    EXPECT_EQ(readBytes(headerFile()), before);
    EXPECT_EQ(g().HEAD_BUKKEN, project);
}

// "終了" with a project name typed and not confirmed, on a disk that fails at each step of the
// header's rewrite in turn. Up to the rename the old header stays byte for byte and the form
// stays open with the typed name, one message naming the file and the system's reason; the
// folder's flush after the rename comes when the new header is in place whole, so the form ends
// without a word. No work copy is left, and "終了" again writes the name.
TEST_F(HeaderForm, TheEndButtonUnderAFailingDiskKeepsTheOldHeaderOrWritesTheNewOne)
{
    const std::filesystem::path folder = inst.data() / "TXT";
    const std::string before = readBytes(headerFile());
    const std::vector<std::string> entries = entriesOf(folder);
    const QString typed = QStringLiteral("見本邸　増築工事");
    // A fresh quotedesk on the sample as it was, the name typed into its box without Enter.
    const auto typedForm = [&]() -> MITFM & {
        writeBytes(headerFile(), before);
        freshApp();
        MITFM &f = openForm();
        activate(f);
        keyIn(f, 2, typed);
        return f;
    };
    const auto press = [](MITFM &f) {
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    MITFM *f = &typedForm();
    const int steps = stepsOf([&] { press(*f); });
    const std::string after = readBytes(headerFile());
    ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    ASSERT_EQ(qd::text::trimRight(headerField(51, 50)), typed.toStdString());
    ASSERT_GT(steps, 0);

    FaultPress run(headerFile(), folder, entries, QStringLiteral("見本見積.SSS"), before, after, steps);
    run.fresh = [&] { f = &typedForm(); };
    run.press = [&] { press(*f); };
    run.refused = [&](const QString &) {
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(qd::text::trimRight(text(f->Text[2])), typed.toStdString());
    };
    run.written = [&] { EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr); };
    pressUnderEachFault(seam, run);

    // Every step failing, the lock, the read of the old header and the work copy's open too, once
    // or from then on: a header that was written is never told as left unchanged.
    EveryStepPress every;
    every.file = headerFile();
    every.before = before;
    every.after = after;
    every.fileName = QStringLiteral("見本見積.SSS");
    every.asItWas = QStringLiteral("元のファイルは変更されていません");
    every.fresh = run.fresh;
    every.press = run.press;
    // A form that wrote has gone: there is nothing to press again.
    every.again = [&] {
        if (app->forms.ifLoaded<MITFM>() == f)
            press(*f);
    };
    const PressOutcomes outcomes = pressUnderEveryStep(seam, every);
    RecordProperty("outcomes", outcomesText(outcomes));
    EXPECT_EQ(outcomes.count("may hold"), 0u);
    EXPECT_EQ(outcomes.count("landed"), 0u) << "nothing is read after the rename";
}

TEST_F(HeaderForm, TheRateWrittenForANewDocumentIsTheRateOfItsNewProducts)
{
    KIHON &k = start();
    newDocument(k, QStringLiteral("新規率"));
    k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
    MITFM *f = app->forms.ifLoaded<MITFM>();
    ASSERT_NE(f, nullptr);
    typeInto(*f, 7, QStringLiteral("72"), 13);
    f->Command1_Click();
    ASSERT_EQ(readBytes(headerFile("新規率")).size(), 256u);

    // A product entered before the first save takes the header's 72 %, not the own-company rank.
    qd::core::RATE_SELECT(g());
    EXPECT_EQ(g().RATE_VALUE, qd::text::Fixed4::fromInt(72));
}

// A document not given its header yet: every box shows from the opening what "終了" writes for
// it, the project named after the document and the rate 0.00, and the form shows the same again.
TEST_F(HeaderForm, ANewDocumentsFormShowsWhatItsEndButtonWrites)
{
    KIHON &k = start();
    newDocument(k, QStringLiteral("DOCC"));
    k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
    MITFM *f = app->forms.ifLoaded<MITFM>();
    ASSERT_NE(f, nullptr);
    const char *const shown[8] = {"", "", "DOCC", "", "", "", "", "0.00"};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(text(f->Text[n]), shown[n]) << "Text" << n;

    f->Command1->click();
    ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    const std::string rec = readBytes(headerFile("DOCC"));
    ASSERT_EQ(rec.size(), 256u);
    namespace H = qd::records::DocHeader;
    const H::Field fields[8] = {H::TOKUI_NAME,    H::TOKUI_NAME, H::BUKKEN_NAME, H::NOUHIN_BASYO,
                                H::SIHARAI_JOKEN, H::NOUKI,      H::YUKO_KIGEN,  H::KAKERITU};
    qd::records::Record written(H::layout());
    written.setBytes(rec);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(qd::text::trim(written.text(fields[n])), shown[n]) << "Text" << n;

    k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
    f = app->forms.ifLoaded<MITFM>();
    ASSERT_NE(f, nullptr);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(text(f->Text[n]), shown[n]) << "Text" << n << " shown again";
}

// A new document whose header has not been written has the header 新規 gave it each time it is
// made current again, and 終了 writes that header: nothing of the document shown in between.
TEST_F(HeaderForm, ANewDocumentKeepsTheHeaderItWasMadeWithWhenItIsCurrentAgain)
{
    KIHON &k = start();
    openSample(k);
    newDocument(k, QStringLiteral("新件"));
    const std::array<std::string, 8> made = {"", "", "新件", "", "", "", "", "0.00"};
    EXPECT_EQ(boxesShown(), made);

    chooseInList(k, 0);
    ASSERT_EQ(boxesShown()[2], "見本邸　新築工事");
    chooseInList(k, 1);
    k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
    MITFM *f = app->forms.ifLoaded<MITFM>();
    ASSERT_NE(f, nullptr);
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(text(f->Text[n]), made[static_cast<std::size_t>(n)]) << "Text" << n;

    f->Command1->click();
    ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    namespace H = qd::records::DocHeader;
    qd::records::Record written(H::layout());
    written.setBytes(readBytes(headerFile("新件")));
    const H::Field fields[8] = {H::TOKUI_NAME,    H::TOKUI_NAME, H::BUKKEN_NAME, H::NOUHIN_BASYO,
                                H::SIHARAI_JOKEN, H::NOUKI,      H::YUKO_KIGEN,  H::KAKERITU};
    for (int n = 1; n <= 7; ++n)
        EXPECT_EQ(qd::text::trim(written.text(fields[n])), made[static_cast<std::size_t>(n)]) << "Text" << n;
}

// A document's header file gives its header, also to a document made by 新規 (one of the name on
// the disk, one saved under a new name); a document opened without a header file has a blank one,
// also in the slot that a new document had before.
TEST_F(HeaderForm, AHeaderFileGivesTheHeaderAndAnOpenedDocumentWithoutOneHasABlankHeader)
{
    const std::filesystem::path txt = inst.data() / "TXT";
    writeBytes(txt / "他件.SSS", readBytes(txt / "見本見積.SSS"));
    writeBytes(txt / "無頭.TXT", readBytes(txt / "見本見積.TXT"));
    KIHON &k = start();
    openSample(k); // slot 0
    newDocument(k, QStringLiteral("他件")); // slot 1
    newDocument(k, QStringLiteral("新件")); // slot 2, saved as 別件
    seam.answerSave(docPath("別件.TXT"));
    k.FILE_WRITE_Click();
    ASSERT_TRUE(std::filesystem::exists(txt / "別件.SSS"));
    newDocument(k, QStringLiteral("捨て")); // slot 3, freed for the document opened next
    seam.answerMessage(qd::qt::Answer::Yes);
    k.Command4_Click();
    seam.answerOpen(docPath("無頭.TXT"));
    k.FILE_READ_Click();
    ASSERT_EQ(g().CUR_SLOT, 3);

    const struct {
        int index;
        const char *partner, *project, *rate;
    } cases[] = {{1, "株式会社　山川建設", "見本邸　新築工事", "3.00"},
                 {2, "", "新件", "0.00"},
                 {3, "", "", "0.00"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.index);
        chooseInList(k, 0);
        chooseInList(k, c.index);
        const std::array<std::string, 8> shown = boxesShown();
        EXPECT_EQ(shown[1], c.partner);
        EXPECT_EQ(shown[2], c.project);
        EXPECT_EQ(shown[7], c.rate);
    }
}

// A document name longer than the project field, or holding a character the header file cannot
// hold, is the project of a new document as the field keeps it: the box shows what "終了" writes.
TEST_F(HeaderForm, ANewDocumentsProjectIsShownAsItsFieldKeepsIt)
{
    KIHON &k = start();
    const struct {
        const char *name, *shown;
    } cases[] = {{"二十六文字の物件名二十六文字の物件名二十六文字の物件", "二十六文字の物件名二十六文字の物件名二十六文字の物"},
                 {"𠮷野邸", "?野邸"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        newDocument(k, QString::fromUtf8(c.name));
        k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
        MITFM *f = app->forms.ifLoaded<MITFM>();
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(text(f->Text[2]), c.shown);
        f->Command1->click();
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        qd::records::Record written(qd::records::DocHeader::layout());
        written.setBytes(readBytes(headerFile(c.name)));
        EXPECT_EQ(qd::text::trimRight(written.text(qd::records::DocHeader::BUKKEN_NAME)), c.shown);
    }
}

TEST_F(HeaderForm, TheRateMustBeANumber)
{
    MITFM &f = openForm();
    typeInto(f, 7, QStringLiteral("3"), 13);
    EXPECT_EQ(text(f.Text[7]), "3.00");
    for (const char *typed : {"abc", "", "12,5", "1.2.3"}) {
        seam.answerMessage(qd::qt::Answer::Ok, [](const MessageRequest &m) {
            EXPECT_EQ(m.text, QStringLiteral("数値を入力して下さい！"));
        });
        typeInto(f, 7, QString::fromUtf8(typed), 13);
        EXPECT_EQ(g().HEAD_RATE, qd::text::Fixed4::fromInt(3)) << typed;
        EXPECT_EQ(text(f.Text[7]), "3.00") << typed;
    }
    EXPECT_EQ(seam.beepCount(), 4);
}

// A rate is taken as it is shown, or not at all: the products hold 掛率 and 原価率 in six
// characters (999.99), and a rate below 0 is none. Refused, the typing stays selected.
TEST_F(HeaderForm, ARateTheProductsCannotTakeAsShownIsRefusedOnEnter)
{
    MITFM &f = openForm();
    activate(f);
    const struct {
        const char *typed, *shown; // shown: nullptr when refused
    } cases[] = {{"1000", nullptr},       {"999.995", nullptr}, {"123456789.5", nullptr}, {"-5", nullptr},
                 {"999.994", "999.99"}, {"-0.004", "0.00"},   {"0", "0.00"}};
    for (const auto &c : cases) {
        const qd::text::Fixed4 before = g().HEAD_RATE;
        keyIn(f, 7, QString::fromLatin1(c.typed));
        seam.clearCalls();
        if (!c.shown)
            seam.answerMessage(qd::qt::Answer::Ok, [](const MessageRequest &m) {
                EXPECT_EQ(m.text.toStdString(), "掛率は 0.00～999.99 の範囲で入力して下さい！");
            });
        QTest::keyClick(f.Text[7], Qt::Key_Return);
        if (c.shown) {
            EXPECT_EQ(text(f.Text[7]), c.shown) << c.typed;
            EXPECT_EQ(QApplication::focusWidget(), static_cast<QWidget *>(f.Command1)) << c.typed;
            continue;
        }
        EXPECT_EQ(seam.messages().size(), 1) << c.typed;
        EXPECT_EQ(g().HEAD_RATE, before) << c.typed;
        EXPECT_EQ(QApplication::focusWidget(), f.Text[7]) << c.typed;
        EXPECT_EQ(text(f.Text[7]), c.typed);
        EXPECT_EQ(f.Text[7]->selectedText(), f.Text[7]->text()) << c.typed;
    }
}

TEST_F(HeaderForm, EscapeInTheFirstBoxRestoresItAndKeepsTheFocusThere)
{
    MITFM &f = openForm();
    f.activateWindow();
    f.Text[1]->setFocus();
    typeInto(f, 1, QStringLiteral("打ち間違い"), 27);
    EXPECT_EQ(qd::text::trim(text(f.Text[1])), "株式会社　山川建設");
    EXPECT_EQ(qd::text::trim(g().HEAD_TOKUI), "株式会社　山川建設");
    if (QApplication::focusWidget()) {
        EXPECT_EQ(QApplication::focusWidget(), f.Text[1]);
    }
}

TEST_F(HeaderForm, ABlankDocumentNameIsAskedForAndBecomesTheHeaderName)
{
    KIHON &k = start();
    openSample(k);
    g().CUR_DOC_NAME = "";
    seam.answerInput(QString(), [](const qd::qt::InputRequest &r) {
        EXPECT_EQ(r.prompt, QStringLiteral("ファイル名を入れてください。"));
        EXPECT_EQ(r.title, QStringLiteral("タイトルファイル名"));
        EXPECT_EQ(r.defaultText, QStringLiteral("新規"));
    });
    k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
    EXPECT_EQ(g().HEAD_NAME, "新規");
    EXPECT_EQ(g().CUR_DOC_NAME, "新規.TXT");
    EXPECT_EQ(g().HEAD_BUKKEN, "新規");
    MITFM *f = app->forms.ifLoaded<MITFM>();
    ASSERT_NE(f, nullptr);
    f->Command1_Click();
    EXPECT_TRUE(std::filesystem::exists(headerFile("新規")));
}

TEST_F(HeaderForm, AHeaderThatCannotBeWrittenKeepsTheFormOpen)
{
    MITFM &f = openForm();
    g().DOC_DIR = instDir() + "\\no such folder";
    seam.answerMessage(qd::qt::Answer::Ok, [](const MessageRequest &m) {
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("見積情報を保存できませんでした。"))) << m.text.toStdString();
        // The file and the system's reason, without the file layer's own words.
        EXPECT_TRUE(m.text.contains(QStringLiteral("no such folder"))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QString::fromUtf8(std::strerror(ENOENT)))) << m.text.toStdString();
        EXPECT_FALSE(m.text.contains(QStringLiteral("The file"))) << m.text.toStdString();
    });
    f.Command1_Click();
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f);
}


// The bytes of a file, or nullopt when there is none.
std::optional<std::string> bytesIfAny(const std::filesystem::path &file)
{
    return std::filesystem::exists(file) ? std::optional<std::string>(readBytes(file)) : std::nullopt;
}

// What the header form shows for a document: its header file's record 1, or, for a document made
// by 新規 whose header has not been written, the header 新規 gave it. [0] is unused.
std::array<std::string, 8> shownForDocument(const std::filesystem::path &file, const std::string &name)
{
    if (bytesIfAny(file).value_or("").size() < 256)
        return {"", "", name, "", "", "", "", "0.00"};
    namespace H = qd::records::DocHeader;
    qd::records::Record header(H::layout());
    header.setBytes(readBytes(file).substr(0, 256));
    const H::Field fields[7] = {H::TOKUI_NAME, H::BUKKEN_NAME, H::NOUHIN_BASYO, H::SIHARAI_JOKEN,
                                H::NOUKI,      H::YUKO_KIGEN,  H::KAKERITU};
    std::array<std::string, 8> shown;
    for (int n = 1; n <= 6; ++n)
        shown[static_cast<std::size_t>(n)] = qd::text::trimRight(header.text(fields[n - 1]));
    shown[7] = qd::text::format(qd::text::valFixed(qd::text::trim(header.text(H::KAKERITU))), "##0.00");
    return shown;
}

// With the header form open, another document made current (chosen in the list above the sheet,
// made current by × closing the one shown, or current again after a 新規 that could not be set
// up) is shown in the form at once, without a question for a file name: typing left in a box
// without Enter and a partner chosen for the document shown before go, and 終了 (after an Enter
// in that box, too) writes the header the form shows into the document it shows. The other
// document's header file stays as it was.
TEST_F(HeaderForm, AnOpenFormFollowsTheDocumentMadeCurrentAndDropsWhatWasTypedForTheOther)
{
    const char *const names[2] = {"見本見積", "新件"}; // as listed
    enum class Switch { List, Close, FailedNew };
    const struct {
        Switch by;
        int shown, current; // list positions: the document shown when typing, the one current after
        int box;            // typed into without Enter; 0: a partner chosen in the drop-down
        const char *typed;
        bool enterAfter;    // Enter in that box after the switch, before 終了
    } cases[] = {
        {Switch::List, 1, 0, 2, "新件の工事", false},
        {Switch::List, 1, 0, 2, "新件の工事", true},
        {Switch::List, 1, 0, 1, "新件の取引先", false},
        {Switch::List, 0, 1, 7, "55", false},
        {Switch::List, 0, 1, 7, "55", true},
        {Switch::List, 0, 1, 0, nullptr, false},
        {Switch::Close, 1, 0, 2, "新件の工事", false},
        {Switch::FailedNew, 0, 0, 2, "見本邸　改築工事", false},
    };
    const std::filesystem::path taxFile = inst.data() / "syohizei_calc.fil";
    const std::string taxSettings = readBytes(taxFile);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.by == Switch::List ? "listed " : c.by == Switch::Close ? "closed " : "failed new ") +
                     names[c.shown] + " -> " + names[c.current] + ", box " + std::to_string(c.box) +
                     (c.enterAfter ? ", Enter" : ""));
        std::filesystem::remove(headerFile("新件"));
        freshApp();
        KIHON &k = start();
        openSample(k);
        newDocument(k, QStringLiteral("新件"));
        chooseInList(k, c.shown);
        ASSERT_FALSE(HasFatalFailure());
        const std::filesystem::path toFile = headerFile(names[c.current]), otherFile = headerFile(names[1 - c.current]);
        const std::optional<std::string> toBefore = bytesIfAny(toFile), otherBefore = bytesIfAny(otherFile);
        const std::array<std::string, 8> toShown = shownForDocument(toFile, names[c.current]);

        k.menus().click(QStringLiteral("ZOKUSEI_MIT"));
        MITFM *f = app->forms.ifLoaded<MITFM>();
        ASSERT_NE(f, nullptr);
        activate(*f);
        if (c.box) {
            keyIn(*f, c.box, QString::fromUtf8(c.typed));
            ASSERT_EQ(text(f->Text[c.box]), c.typed);
        } else {
            f->Combo1->setCurrentIndex(1);
            emit f->Combo1->activated(1);
            ASSERT_NE(text(f->Text[1]), toShown[1]);
        }

        // The user turns to the main window and makes the other document current.
        k.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&k));
        seam.clearCalls();
        switch (c.by) {
        case Switch::List: chooseInList(k, c.current); break;
        case Switch::Close:
            seam.answerMessage(qd::qt::Answer::Yes);
            k.Command4_Click();
            break;
        case Switch::FailedNew: // no common tax rate: the new document is given up
            writeBytes(taxFile, "");
            seam.answerInput(QStringLiteral("失敗"));
            seam.answerMessage(qd::qt::Answer::Ok);
            k.FILE_NEW_Click();
            writeBytes(taxFile, taxSettings);
            break;
        }
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(g().CUR_DOC_NAME, names[c.current]);
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), f);
        for (const qd::qt::SeamCall &input : seam.callsOf(qd::qt::SeamCall::Kind::Input))
            EXPECT_NE(input.input.prompt, QStringLiteral("ファイル名を入れてください。")) << "no file name is asked for";
        for (int n = 1; n <= 7; ++n)
            EXPECT_EQ(text(f->Text[n]), toShown[static_cast<std::size_t>(n)]) << "Text" << n;
        EXPECT_EQ(f->Combo1->currentIndex(), -1);

        seam.clearCalls();
        // Back in the form, the partner name has the focus, its value selected, as the form
        // comes up.
        activate(*f);
        EXPECT_EQ(QApplication::focusWidget(), f->Text[1]);
        EXPECT_EQ(f->Text[1]->selectedText().toStdString(), toShown[1]);
        if (c.enterAfter)
            QTest::keyClick(f->Text[c.box], Qt::Key_Return);
        QTest::mouseClick(f->Command1, Qt::LeftButton); // 終了
        QCoreApplication::processEvents();
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        EXPECT_EQ(seam.messages(), QStringList());

        // The shown document's header file holds its header as it was, or, for one made by 新規,
        // the header 新規 gave it.
        if (toBefore.value_or("").size() >= 256)
            EXPECT_EQ(bytesIfAny(toFile), toBefore);
        else
            EXPECT_EQ(shownForDocument(toFile, ""), toShown);
        EXPECT_EQ(bytesIfAny(otherFile), otherBefore) << "the other document's header file is untouched";
        EXPECT_LT(bytesIfAny(headerFile("失敗")).value_or("").size(), 256u) << "the document given up has no header";
    }
}

// A document made by 新規 under the name of another document, closed or still open in another
// slot, shows that document's header; its 終了 asks by name before it replaces that header file,
// the file unlocked while the question waits. いいえ writes nothing and leaves the form as it
// was; はい writes, and the header is the new document's own from then on: 終了 again writes at
// once, and 保存 asks about the other document's line file alone. The document still open finds
// in its header file a header it neither opened nor wrote: its 終了 asks as its save does, in the
// words of a file changed since it was read, and writes at once once the header is its own again.
TEST_F(HeaderForm, TheEndButtonAsksBeforeReplacingTheHeaderOfAnotherDocument)
{
    const std::filesystem::path head = headerFile(), lines = inst.data() / "TXT" / "見本見積.TXT";
    const std::string sampleHead = readBytes(head), sampleLines = readBytes(lines);
    // Another program, which tries to take the header file for writing whenever it is asked to.
    Signal ask, answer;
    ChildProcess other([&] {
        while (ask.receive(std::chrono::seconds(60)) == 'W') {
            bool free = true;
            try {
                const qd::files::FileLock lock(head.string(), qd::files::LockKind::Exclusive, std::chrono::milliseconds(100));
            } catch (const qd::files::LockBusy &) {
                free = false;
            }
            answer.post(free ? '1' : '0');
        }
        return 0;
    });
    const auto askedAs = [&](const std::string &words) {
        return [&, words](const MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), words);
            EXPECT_EQ(m.buttons, qd::qt::Buttons::YesNo);
            ask.post('W');
            EXPECT_EQ(answer.receive(), '1') << "the header file stays locked while the user reads";
        };
    };
    const auto asked = askedAs("見本見積.SSSは既に存在します。上書きしますか？");
    const auto changed = askedAs("見本見積.SSSは、この見積の読込み又は保存の後に変更されています。\n\r\n\r上書きしますか？");
    const auto typeAndEnd = [](MITFM &f, const QString &project) {
        keyIn(f, 2, project);
        QTest::keyClick(f.Text[2], Qt::Key_Return);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
    };
    for (const bool stillOpen : {false, true}) {
        SCOPED_TRACE(stillOpen ? "the sample open in another slot" : "the sample closed");
        writeBytes(head, sampleHead);
        freshApp();
        KIHON &k = start();
        openSample(k);
        if (!stillOpen) {
            seam.answerMessage(qd::qt::Answer::Yes); // × lets it go
            k.Command4->click();
            ASSERT_EQ(k.Combo2->count(), 0);
        }
        seam.answerInput(QStringLiteral("見本見積"));
        k.menus().click(QStringLiteral("FILE_NEW"));
        ASSERT_EQ(k.Combo2->count(), stillOpen ? 2 : 1);

        MITFM &f = showAgain();
        EXPECT_EQ(text(f.Text[1]), "株式会社　山川建設");
        EXPECT_EQ(text(f.Text[2]), "見本邸　新築工事");
        EXPECT_EQ(text(f.Text[7]), "3.00");
        seam.clearCalls();
        seam.answerMessage(qd::qt::Answer::No, asked);
        typeAndEnd(f, QStringLiteral("X1"));
        EXPECT_EQ(seam.messages().size(), 1);
        EXPECT_EQ(seam.beepCount(), 1);
        EXPECT_EQ(readBytes(head), sampleHead) << "いいえ writes nothing";
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), &f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(text(f.Text[2]), "X1");

        seam.answerMessage(qd::qt::Answer::Yes, asked);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "X1");
        EXPECT_EQ(qd::text::trimRight(headerField(0, 50)), "株式会社　山川建設");

        seam.clearCalls();
        typeAndEnd(showAgain(), QStringLiteral("X2"));
        EXPECT_EQ(seam.messages(), QStringList()) << "the header is the new document's own";
        EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "X2");
        seam.answerSave(docPath("見本見積"));
        seam.answerMessage(qd::qt::Answer::No, [](const MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), "見本見積.TXTは既に存在します。上書きしますか？");
        });
        k.menus().click(QStringLiteral("FILE_WRITE"));
        EXPECT_EQ(seam.pendingAnswers(), 0);
        EXPECT_EQ(readBytes(lines), sampleLines);

        if (stillOpen) {
            chooseInList(k, 0);
            EXPECT_EQ(text(showAgain().Text[2]), "X2") << "the header file as the new document wrote it";
            const std::string theirs = readBytes(head);
            seam.clearCalls();
            seam.answerMessage(qd::qt::Answer::No, changed);
            typeAndEnd(showAgain(), QStringLiteral("見本邸　改築工事"));
            EXPECT_EQ(readBytes(head), theirs) << "いいえ writes nothing";
            ASSERT_NE(app->forms.ifLoaded<MITFM>(), nullptr);
            seam.answerMessage(qd::qt::Answer::Yes, changed);
            typeAndEnd(showAgain(), QStringLiteral("見本邸　改築工事"));
            EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "見本邸　改築工事");
            seam.clearCalls();
            typeAndEnd(showAgain(), QStringLiteral("見本邸　再改築工事"));
            EXPECT_EQ(seam.messages(), QStringList()) << "the opened document's own header again";
            EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "見本邸　再改築工事");

            // The new document finds the header it wrote replaced in turn, and asks.
            chooseInList(k, 1);
            seam.answerMessage(qd::qt::Answer::No, changed);
            typeAndEnd(showAgain(), QStringLiteral("X3"));
            EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "見本邸　再改築工事");
            app->forms.ifLoaded<MITFM>()->COMMAND2_CLICK();
        }
    }
    ask.post('Q');
    EXPECT_EQ(other.wait(), 0);
}

// Another program writes the header file while 終了 asks about it: the answer was given for what
// the file held before, so 終了 asks again, and いいえ leaves that program's header in place.
TEST_F(HeaderForm, TheEndButtonAsksAgainAboutAHeaderWrittenWhileItAsked)
{
    KIHON &k = start();
    newDocument(k, QStringLiteral("見本見積"));
    MITFM &f = showAgain();
    keyIn(f, 2, QStringLiteral("X1"));
    QTest::keyClick(f.Text[2], Qt::Key_Return);
    const std::string theirs = readBytes(headerFile()) + std::string(254, ' ') + "\r\n"; // a second record
    seam.clearCalls();
    seam.answerMessage(qd::qt::Answer::Yes, [&](const MessageRequest &) { writeBytes(headerFile(), theirs); });
    seam.answerMessage(qd::qt::Answer::No, [](const MessageRequest &m) {
        EXPECT_EQ(m.text.toStdString(), "見本見積.SSSは既に存在します。上書きしますか？");
    });
    QTest::mouseClick(f.Command1, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(seam.messages().size(), 2);
    EXPECT_EQ(readBytes(headerFile()), theirs);
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f);
}

// Another program writes the document's header file after the document read it (opened it) or
// wrote it (its 終了, its 保存): 終了 asks, in the save's words for a changed file, only when
// record 1 is no longer the one the document read or wrote; what follows record 1 is that
// program's and stays. いいえ leaves its header.
TEST_F(HeaderForm, TheEndButtonAsksAboutARecordAnotherProgramWroteSinceTheDocumentReadIt)
{
    const std::string sample = readBytes(headerFile());
    enum class Came { Opened, ItsEnd, ItsSave };
    const struct {
        const char *what;
        std::string tail;      // what the other program puts after record 1
        bool recordAnew;       // it writes record 1 anew, else as it stands
    } writes[] = {
        {"what follows record 1 written", "THEIRS", false},
        {"record 1 written as it stands", "", false},
        {"record 1 written anew", "", true},
    };
    for (const Came came : {Came::Opened, Came::ItsEnd, Came::ItsSave}) {
        for (const auto &w : writes) {
            SCOPED_TRACE(std::string(came == Came::Opened ? "opened, " : came == Came::ItsEnd ? "its 終了, " : "its 保存, ") +
                         w.what);
            writeBytes(headerFile(), sample);
            freshApp();
            KIHON &k = start();
            openSample(k);
            if (came == Came::ItsEnd) {
                MITFM &first = showAgain();
                typeInto(first, 4, QStringLiteral("月末締め"), 13);
                first.Command1_Click();
                ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
            } else if (came == Came::ItsSave) {
                seam.answerSave(docPath("見本見積.TXT"));
                k.menus().click(QStringLiteral("FILE_WRITE"));
                ASSERT_EQ(seam.pendingAnswers(), 0);
            }
            const std::string mine = readBytes(headerFile());
            std::string theirs = mine;
            if (w.recordAnew)
                theirs.replace(51, 4, qd::text::toCp932("別邸"));
            theirs += w.tail;
            qd::files::writeFileSafely(headerFile().string(), theirs); // a new file, another stamp

            MITFM &f = showAgain();
            typeInto(f, 3, QStringLiteral("現場渡し"), 13);
            seam.clearCalls();
            if (w.recordAnew)
                seam.answerMessage(qd::qt::Answer::No, [](const MessageRequest &m) {
                    EXPECT_EQ(m.text.toStdString(),
                              "見本見積.SSSは、この見積の読込み又は保存の後に変更されています。\n\r\n\r上書きしますか？");
                });
            QTest::mouseClick(f.Command1, Qt::LeftButton);
            QCoreApplication::processEvents();
            EXPECT_EQ(seam.pendingAnswers(), 0);
            EXPECT_EQ(seam.messages().size(), w.recordAnew ? 1 : 0);
            if (w.recordAnew) {
                EXPECT_EQ(readBytes(headerFile()), theirs) << "いいえ writes nothing";
                EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f);
                continue;
            }
            EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
            EXPECT_EQ(qd::text::trimRight(headerField(102, 30)), "現場渡し");
            EXPECT_EQ(readBytes(headerFile()).substr(256), w.tail) << "what follows record 1 stays";
        }
    }
}

// Every way of pressing 終了 takes what was typed and asks before it replaces the header of
// another document: いいえ writes nothing and leaves the form as it was, はい writes.
TEST_F(HeaderForm, TheEndButtonAsksHoweverItIsPressed)
{
    const std::string sample = readBytes(headerFile());
    const struct {
        const char *way;
        bool enterInTheBox;
        std::optional<Qt::Key> keyOnTheButton; // none: a click
    } ways[] = {
        {"a click after Enter in the box", true, std::nullopt},
        {"a click with the typing left in the box", false, std::nullopt},
        {"Enter on the focused button", false, Qt::Key_Return},
        {"the keypad's Enter on the focused button", true, Qt::Key_Enter},
        {"Space on the focused button", false, Qt::Key_Space},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        writeBytes(headerFile(), sample);
        freshApp();
        newDocument(start(), QStringLiteral("見本見積"));
        MITFM &f = showAgain();
        const auto press = [&] {
            keyIn(f, 2, QStringLiteral("X1"));
            if (w.enterInTheBox)
                QTest::keyClick(f.Text[2], Qt::Key_Return);
            if (w.keyOnTheButton) {
                f.Command1->setFocus();
                QTest::keyClick(f.Command1, *w.keyOnTheButton);
            } else {
                QTest::mouseClick(f.Command1, Qt::LeftButton);
            }
            QCoreApplication::processEvents();
        };
        seam.clearCalls();
        seam.answerMessage(qd::qt::Answer::No, [](const MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), "見本見積.SSSは既に存在します。上書きしますか？");
        });
        press();
        EXPECT_EQ(seam.pendingAnswers(), 0);
        EXPECT_EQ(readBytes(headerFile()), sample) << "いいえ writes nothing";
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), &f);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(text(f.Text[2]), "X1");

        seam.answerMessage(qd::qt::Answer::Yes);
        press();
        EXPECT_EQ(seam.pendingAnswers(), 0);
        EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "X1");
    }
}

// The question of 終了 is answered for the header the form showed. When another document has been
// made current meanwhile (also and back again), or the document closed, the answer writes nothing
// anywhere: the form shows the header of the document now current, and its 終了 follows that
// document's rule (the opened document's own header is written at once, the new one asks again),
// or the form has gone with the last document. So does the form after いいえ and a switch.
TEST_F(HeaderForm, AQuestionOfTheEndButtonAnsweredAfterTheDocumentWentWritesNothing)
{
    const std::string sample = readBytes(headerFile());
    const struct {
        const char *meanwhile;
        bool sampleOpen;    // the sample open in slot 0, the new document in slot 1
        bool close;         // ×, else the sample made current
        bool andBack;       // the new document made current again
        bool afterNo;       // いいえ, and the switch after the question
    } cases[] = {
        {"the opened document made current", true, false, false, false},
        {"the opened document made current and the new one again", true, false, true, false},
        {"the new document closed, the opened one made current", true, true, false, false},
        {"the last document closed", false, true, false, false},
        {"いいえ, then the opened document made current", true, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.meanwhile);
        writeBytes(headerFile(), sample);
        freshApp();
        KIHON &k = start();
        if (c.sampleOpen)
            openSample(k);
        newDocument(k, QStringLiteral("見本見積"));
        MITFM &f = showAgain();
        keyIn(f, 2, QStringLiteral("X1"));
        QTest::keyClick(f.Text[2], Qt::Key_Return);
        seam.clearCalls();
        const auto meanwhile = [&] {
            if (c.close)
                k.Command4->click();
            else
                chooseInList(k, 0);
            if (c.andBack)
                chooseInList(k, 1);
        };
        seam.answerMessage(c.afterNo ? qd::qt::Answer::No : qd::qt::Answer::Yes, [&](const MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), "見本見積.SSSは既に存在します。上書きしますか？");
            if (!c.afterNo)
                meanwhile();
        });
        if (c.close)
            seam.answerMessage(qd::qt::Answer::Yes); // × lets it go
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        if (c.afterNo)
            meanwhile();
        EXPECT_EQ(seam.pendingAnswers(), 0);
        EXPECT_EQ(readBytes(headerFile()), sample) << "nothing written";
        if (!c.sampleOpen) {
            QCoreApplication::processEvents();
            EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
            continue;
        }
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), &f);
        ASSERT_EQ(g().CUR_SLOT, c.andBack ? 1 : 0);
        EXPECT_TRUE(f.isVisible());
        EXPECT_EQ(text(f.Text[2]), "見本邸　新築工事");
        seam.clearCalls();
        typeInto(f, 3, QStringLiteral("現場渡し"), 13);
        if (c.andBack)
            seam.answerMessage(qd::qt::Answer::Yes);
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(seam.messages().size(), c.andBack ? 1 : 0) << "the opened document's own header is not asked about";
        EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        EXPECT_EQ(qd::text::trimRight(headerField(102, 30)), "現場渡し");
        EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "見本邸　新築工事");
    }
}

// A header file that holds nothing to lose, removed or emptied before 終了 or while it asks, is
// written without a question (again), for a new document named after another and for the opened
// document alike; いいえ to the question leaves it as it stands.
TEST_F(HeaderForm, TheEndButtonWritesAtOnceAHeaderFileRemovedOrEmptied)
{
    const std::string sample = readBytes(headerFile());
    const struct {
        const char *what;
        bool opened;    // the sample opened, else a new document of its name
        bool removed;   // else emptied
        bool whileAsked;
        int answer;     // to the question while it asks
    } cases[] = {
        {"removed before", false, true, false, 0},
        {"emptied before", false, false, false, 0},
        {"removed while asked, はい", false, true, true, qd::qt::Answer::Yes},
        {"emptied while asked, はい", false, false, true, qd::qt::Answer::Yes},
        {"removed while asked, いいえ", false, true, true, qd::qt::Answer::No},
        {"the opened document's, removed before", true, true, false, 0},
        {"the opened document's, emptied before", true, false, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(headerFile(), sample);
        freshApp();
        KIHON &k = start();
        if (c.opened)
            openSample(k);
        else
            newDocument(k, QStringLiteral("見本見積"));
        MITFM &f = showAgain();
        typeInto(f, 2, QStringLiteral("X1"), 13);
        const auto takeAway = [&] {
            if (c.removed)
                std::filesystem::remove(headerFile());
            else
                writeBytes(headerFile(), "");
        };
        seam.clearCalls();
        if (c.whileAsked)
            seam.answerMessage(c.answer, [&](const MessageRequest &) { takeAway(); });
        else
            takeAway();
        QTest::mouseClick(f.Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(seam.messages().size(), c.whileAsked ? 1 : 0);
        if (c.answer == qd::qt::Answer::No) {
            EXPECT_FALSE(std::filesystem::exists(headerFile()));
            EXPECT_EQ(app->forms.ifLoaded<MITFM>(), &f);
            continue;
        }
        EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
        ASSERT_EQ(readBytes(headerFile()).size(), 256u);
        EXPECT_EQ(qd::text::trimRight(headerField(51, 50)), "X1");
        EXPECT_EQ(qd::text::trimRight(headerField(0, 50)), "株式会社　山川建設") << "the header the form showed";
    }
}

// はい to the question of 終了, on a disk that then fails at each step of the header's rewrite in
// turn (the lock, the read of the old header and the work copy's open too, once or from then on,
// and a write cut short): the old header stays byte for byte and the form stays open with what was
// typed, one message after the question naming the file and the system's reason; or the new
// header stands whole and the form ends without a further word. No work copy is left, and 終了
// again asks again and writes.
TEST_F(HeaderForm, TheEndButtonUnderAFailingDiskAfterYesKeepsTheOldHeaderOrWritesTheNewOne)
{
    const std::filesystem::path folder = inst.data() / "TXT";
    const std::string before = readBytes(headerFile());
    const std::vector<std::string> entries = entriesOf(folder);
    const QString question = QStringLiteral("見本見積.SSSは既に存在します。上書きしますか？");
    MITFM *f = nullptr;
    const auto fresh = [&] {
        writeBytes(headerFile(), before);
        freshApp();
        newDocument(start(), QStringLiteral("見本見積"));
        f = &showAgain();
        keyIn(*f, 2, QStringLiteral("X1"));
    };
    // Pressed and answered はい, `then` run as the answer is given.
    const auto pressYes = [&](const std::function<void()> &then) {
        seam.clearCalls();
        seam.clearScript();
        seam.answerMessage(qd::qt::Answer::Yes, [&](const MessageRequest &m) {
            EXPECT_EQ(m.text, question);
            then();
        });
        seam.answerMessage(qd::qt::Answer::Ok);
        QTest::mouseClick(f->Command1, Qt::LeftButton);
        QCoreApplication::processEvents();
        seam.clearScript();
    };
    fresh();
    pressYes([] { qd::files::faults::clear(); });
    const StepCounts steps{qd::files::faults::count(qd::files::FileStep::All),
                           qd::files::faults::count(qd::files::FileStep::Write)};
    qd::files::faults::clear();
    const std::string after = readBytes(headerFile());
    ASSERT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    ASSERT_EQ(qd::text::trimRight(headerField(51, 50)), "X1");
    ASSERT_GT(steps.all, 0);

    std::map<std::string, int> outcomes;
    for (const FaultCase &c : everyStepCases(steps)) {
        SCOPED_TRACE(c.name());
        fresh();
        pressYes([&] { c.arm(); });
        const bool fired = qd::files::faults::fired();
        qd::files::faults::clear();
        EXPECT_TRUE(fired);
        EXPECT_EQ(entriesOf(folder), entries) << "no work copy is left";
        const QStringList told = seam.messages();
        ASSERT_FALSE(told.isEmpty());
        EXPECT_EQ(told[0], question);
        if (readBytes(headerFile()) == after) {
            ++outcomes["written"];
            EXPECT_EQ(told.size(), 1) << told.join(u'|').toStdString();
            EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
            continue;
        }
        ++outcomes["as it was"];
        EXPECT_EQ(readBytes(headerFile()), before);
        ASSERT_EQ(told.size(), 2);
        EXPECT_TRUE(told[1].contains(QStringLiteral("見本見積.SSS"))) << told[1].toStdString();
        EXPECT_TRUE(told[1].contains(QString::fromUtf8(std::strerror(c.err)))) << told[1].toStdString();
        EXPECT_TRUE(told[1].contains(QStringLiteral("元のファイルは変更されていません"))) << told[1].toStdString();
        ASSERT_EQ(app->forms.ifLoaded<MITFM>(), f);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(text(f->Text[2]), "X1");
        if (::testing::Test::HasFatalFailure())
            return;

        pressYes([] {});
        EXPECT_EQ(seam.messages(), QStringList{question});
        EXPECT_EQ(readBytes(headerFile()), after);
        EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    }
    EXPECT_GT(outcomes["as it was"], 0);
    RecordProperty("outcomes", outcomesText(outcomes));
}

// Closing the last document closes the header form with it: there is no document left whose
// header its 終了 could write.
TEST_F(HeaderForm, ClosingTheLastDocumentUnloadsTheForm)
{
    MITFM &f = openForm();
    activate(f);
    const std::string before = readBytes(headerFile());
    keyIn(f, 2, QStringLiteral("閉じた後の物件名"));
    seam.answerMessage(qd::qt::Answer::Yes);
    app->kihon().Command4_Click();
    ASSERT_EQ(app->kihon().Combo2->count(), 0);
    EXPECT_EQ(app->forms.ifLoaded<MITFM>(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(readBytes(headerFile()), before);
}


} // namespace
} // namespace qd::testing
