// SELECT files: rows of one document exported under a name and inserted into another.
#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "records/layouts.h"
#include "tests/forms/edit_fixture.h"
#include "tests/qtsupport/every_step_press.h"

using qd::forms::KIHON;
namespace DocLine = qd::records::DocLine;

namespace qd::testing {
namespace {

class SelectFiles : public EditFixture {
protected:
    QString selectPath(const std::string &name) const
    {
        return QString::fromStdString(qd::files::systemPath(inst.data() / "SELECT") + "/" + name);
    }
    std::filesystem::path selectFile(const std::string &name) const { return inst.data() / "SELECT" / name; }
    void expectSelectDialog(const qd::qt::FileDialogRequest &r)
    {
        EXPECT_EQ(r.initDir.toStdString(), g().INST_DIR + "\\data\\SELECT");
        EXPECT_EQ(r.filter.toStdString(), "ﾃｷｽﾄﾌｧｲﾙ(*.txt)|*.txt|");
        EXPECT_EQ(r.fileName.toStdString(), "*.TXT");
        EXPECT_EQ(r.flags, 2);
        EXPECT_TRUE(r.cancelError);
        EXPECT_EQ(std::filesystem::current_path(), inst.data() / "SELECT") << "the dialog starts in the folder";
    }
};

TEST_F(SelectFiles, RowsExportedFromOneDocumentAreInsertedIntoAnother)
{
    KIHON &k = openNew(QStringLiteral("元見積"));
    fill(3, {{col::HINMEI, "窓"}, {col::RITU_KBN, "1"}, {col::KAKERITU, "60.00"}, {col::TEIKA, "10,000"},
             {col::SURYO, "1"}, {col::TANKA, "9,999"}, {col::KINGAKU, "9,999"}, {col::ZEI_RITU, "10.00"},
             {col::ZEI_GAKU, "100"}});
    fill(5, {{col::HINMEI, "戸"}, {col::RITU_KBN, "0"}, {col::SURYO, "2"}, {col::TANKA, "500"}, {col::KINGAKU, "1,000"}});
    fill(6, {{col::HINMEI, "【x】まとめ"}, {col::KINGAKU, "300"}});
    const std::string docDir = g().DOC_DIR, headName = g().HEAD_NAME, docName = g().CUR_DOC_NAME;

    select(6, col::HINMEI, 3, col::KOSYO); // rows 6 up to 3, row 4 empty
    seam.answerSave(selectPath("窓セット.TXT"), [this](const qd::qt::FileDialogRequest &r) { expectSelectDialog(r); });
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));

    const std::string lines = readBytes(selectFile("窓セット.TXT"));
    ASSERT_EQ(lines.size(), 4096u) << "one record for each row, the empty one included";
    EXPECT_EQ(readBytes(selectFile("窓セット.SSS")).size(), 256u);
    qd::records::Record rec(DocLine::layout());
    rec.setBytes(lines.substr(0, 1024));
    EXPECT_EQ(rec.trimmed(DocLine::HINMEI), "窓");
    rec.setBytes(lines.substr(1024, 1024));
    EXPECT_EQ(rec.trimmed(DocLine::HINMEI), "");
    EXPECT_EQ(rec.bytes().substr(1022), "\r\n");
    rec.setBytes(lines.substr(3072, 1024));
    EXPECT_EQ(rec.trimmed(DocLine::HINMEI), "【x】まとめ");
    // The document keeps its own folder and names; the selection is shown as whole rows.
    EXPECT_EQ(g().DOC_DIR, docDir);
    EXPECT_EQ(g().HEAD_NAME, headName);
    EXPECT_EQ(g().CUR_DOC_NAME, docName);
    EXPECT_EQ(sheet().row(), 3);
    EXPECT_EQ(sheet().rowSel(), 6);
    EXPECT_EQ(sheet().col(), 1);
    EXPECT_EQ(sheet().colSel(), 24);
    EXPECT_EQ(std::filesystem::current_path(), inst.path());
    EXPECT_TRUE(sheet().redraw());

    openNew(QStringLiteral("先見積"));
    fill(10, {{col::HINMEI, "既存の行"}});
    click(10, col::HINMEI);
    seam.answerOpen(selectPath("窓セット.TXT"), [this](const qd::qt::FileDialogRequest &r) { expectSelectDialog(r); });
    k.menus().click(QStringLiteral("SERCH_SELECT_IN"));

    EXPECT_EQ(trimmed(10, col::HINMEI), "窓");
    EXPECT_EQ(cell(10, col::RITU_KBN), "1.00");
    EXPECT_EQ(cell(10, col::KAKERITU), "60.00");
    EXPECT_EQ(cell(10, col::TANKA), "6,000") << "the row is priced again";
    EXPECT_EQ(cell(10, col::KINGAKU), "6,000");
    EXPECT_EQ(cell(10, col::ZEI_RITU), "") << "the tax columns are not taken from the file";
    EXPECT_EQ(cell(10, col::ZEI_GAKU), "");
    EXPECT_EQ(trimmed(11, col::HINMEI), "");
    EXPECT_EQ(trimmed(11, col::KINGAKU), "");
    EXPECT_EQ(trimmed(12, col::HINMEI), "戸");
    EXPECT_EQ(cell(12, col::RITU_KBN), "") << "a rate class of 0 stays empty";
    EXPECT_EQ(cell(12, col::KINGAKU), "1,000");
    EXPECT_EQ(trimmed(13, col::HINMEI), "【x】まとめ");
    EXPECT_EQ(trimmed(14, col::HINMEI), "既存の行");
    EXPECT_EQ(g().ROW_NO, 14);
    EXPECT_EQ(g().DOC_AMOUNT_TOTAL, 7000) << "the group row is not totalled";
    EXPECT_EQ(std::filesystem::current_path(), inst.path());
    EXPECT_FALSE(g().LINE_CTL.file.isOpen());
}

TEST_F(SelectFiles, NothingIsWrittenWithoutADataRowOrAfterCancel)
{
    KIHON &k = openNew();
    fill(3, {{col::HINMEI, "窓"}});
    select(0, col::HINMEI, 3, col::HINMEI);
    seam.answerMessage(qd::qt::Answer::Ok, [](const qd::qt::MessageRequest &m) {
        EXPECT_EQ(m.text.toStdString(), "現在の指定状態では、SELECT品登録はできません。指定範囲を確認して下さい。");
    });
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));

    select(3, col::HINMEI, 3, col::HINMEI);
    seam.cancelSave();
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));
    EXPECT_TRUE(std::filesystem::is_empty(inst.data() / "SELECT"));
    EXPECT_EQ(std::filesystem::current_path(), inst.path());
    EXPECT_TRUE(sheet().redraw());

    // An empty SELECT file inserts nothing.
    writeBytes(selectFile("空.TXT"), "");
    click(3, col::HINMEI);
    seam.answerOpen(selectPath("空.TXT"));
    k.menus().click(QStringLiteral("SERCH_SELECT_IN"));
    EXPECT_EQ(trimmed(3, col::HINMEI), "窓");
    EXPECT_EQ(sheet().rows(), 1000);
    seam.cancelOpen();
    k.menus().click(QStringLiteral("SERCH_SELECT_IN"));
    EXPECT_EQ(std::filesystem::current_path(), inst.path());
}

TEST_F(SelectFiles, AProductRowComesBackWithItsWholeKey)
{
    // The key of a price line: codes, KIGO in its 25 bytes and BIKO in its 50, as product entry
    // writes it; the colour form finds the row's price line by all of it.
    std::string key = "0109990101TEST-1";
    key.resize(35, ' ');
    key += "網戸別途";
    KIHON &k = openNew(QStringLiteral("元見積"));
    fill(2, {{col::HINMEI, "窓"}, {col::SURYO, "1"}, {col::TANKA, "100"}});
    sheet().setCell(2, col::HACHU, key);
    select(2, col::HINMEI, 2, col::HINMEI);
    seam.answerSave(selectPath("鍵.TXT"));
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));

    openNew(QStringLiteral("先見積"));
    click(1, col::HINMEI);
    seam.answerOpen(selectPath("鍵.TXT"));
    k.menus().click(QStringLiteral("SERCH_SELECT_IN"));
    EXPECT_EQ(qd::text::trimRight(cell(1, col::HACHU)), key);
    EXPECT_EQ(trimmed(1, col::HINBAN), "");
}

TEST_F(SelectFiles, TheLongestNameTheCheckAcceptsExportsAndImports)
{
    std::string name = "abcd";
    for (int i = 0; i < 79; ++i)
        name += "窓";
    ASSERT_EQ(name.size(), 241u); // as long as a document's PDF name allows
    KIHON &k = openNew();
    fill(1, {{col::HINMEI, "長い名前の行"}});
    select(1, col::HINMEI, 1, col::HINMEI);
    seam.answerSave(selectPath(name + ".TXT"));
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));
    ASSERT_TRUE(std::filesystem::exists(selectFile(name + ".TXT")));
    ASSERT_TRUE(std::filesystem::exists(selectFile(name + ".SSS")));

    click(5, col::HINMEI);
    seam.answerOpen(selectPath(name + ".TXT"));
    k.menus().click(QStringLiteral("SERCH_SELECT_IN"));
    EXPECT_EQ(trimmed(5, col::HINMEI), "長い名前の行");
}

TEST_F(SelectFiles, AnExportIsAskedAboutByItsFilesAndNeverReplacesAnOpenDocument)
{
    KIHON &k = start();
    openSample(k);
    const std::string head = readBytes(inst.data() / "TXT" / "見本見積.SSS");
    const std::string lines = readBytes(inst.data() / "TXT" / "見本見積.TXT");
    select(1, col::HINMEI, 1, col::HINMEI);

    // The open document's own files: refused, whatever the answer would have been.
    seam.answerSave(docPath("見本見積.TXT"));
    seam.answerMessage(qd::qt::Answer::Ok, [](const qd::qt::MessageRequest &m) {
        EXPECT_TRUE(m.text.contains(QStringLiteral("開いている見積のファイル"))) << m.text.toStdString();
    });
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));
    EXPECT_EQ(readBytes(inst.data() / "TXT" / "見本見積.TXT"), lines);
    EXPECT_EQ(readBytes(inst.data() / "TXT" / "見本見積.SSS"), head);

    // A SELECT name typed without ".TXT" over an existing one: asked about by its files.
    writeBytes(selectFile("窓セット.TXT"), lines.substr(0, 1024));
    seam.answerSave(selectPath("窓セット"));
    seam.answerMessage(qd::qt::Answer::No, [](const qd::qt::MessageRequest &m) {
        EXPECT_EQ(m.text.toStdString(), "窓セット.TXTは既に存在します。上書きしますか？");
    });
    k.menus().click(QStringLiteral("SERCH_SELECT_OUT"));
    EXPECT_EQ(readBytes(selectFile("窓セット.TXT")), lines.substr(0, 1024));
    EXPECT_FALSE(std::filesystem::exists(selectFile("窓セット.SSS")));

    // The document's next save finds its files as it left them.
    seam.answerSave(docPath("見本見積.TXT"));
    k.FILE_WRITE_Click();
    EXPECT_EQ(readBytes(inst.data() / "TXT" / "見本見積.TXT"), lines);
}

// An export over an existing SELECT file with every step of the file layer failing in turn: the
// pair is as it was, or wholly the new one, or its header file holds the new header and could
// not be put back, which the message says; exported again on a sound disk, the pair is the new
// one.
TEST_F(SelectFiles, AnExportUnderEveryFailingStepSaysWhatThePairHolds)
{
    KIHON &k = openNew(QStringLiteral("元見積"));
    const std::filesystem::path head = selectFile("窓セット.SSS"), lines = selectFile("窓セット.TXT");
    fill(3, {{col::HINMEI, "窓"}});
    fill(4, {{col::HINMEI, "戸"}});
    const auto exportRows = [&] { k.menus().click(QStringLiteral("SERCH_SELECT_OUT")); };
    // The pair as an earlier export of row 3 under another partner left it.
    const std::string partner = g().HEAD_TOKUI;
    g().HEAD_TOKUI = "旧取引先";
    select(3, col::HINMEI, 3, col::HINMEI);
    seam.answerSave(selectPath("窓セット.TXT"));
    exportRows();
    g().HEAD_TOKUI = partner;
    const std::string oldHead = readBytes(head), oldLines = readBytes(lines);
    ASSERT_EQ(oldLines.size(), 1024u);

    qd::testing::EveryStepPress p;
    p.file = lines;
    p.read = [&] { return readBytes(head) + "|" + readBytes(lines); };
    p.before = oldHead + "|" + oldLines;
    p.fileName = QStringLiteral("窓セット");
    p.asItWas = QStringLiteral("そのまま");
    p.mayHold = QStringLiteral("元に戻せませんでした");
    p.fresh = [&] {
        writeBytes(head, oldHead);
        writeBytes(lines, oldLines);
        select(3, col::HINMEI, 4, col::HINMEI);
    };
    // The dialog asks about the line file; the header file beside it is asked about by name.
    p.script = [&] {
        seam.answerSave(selectPath("窓セット.TXT"));
        seam.answerMessage(qd::qt::Answer::Yes, [](const qd::qt::MessageRequest &m) {
            EXPECT_EQ(m.text.toStdString(), "窓セット.SSSは既に存在します。上書きしますか？");
        });
    };
    p.press = exportRows;
    p.fresh();
    p.script();
    p.press();
    p.after = p.read();
    ASSERT_EQ(readBytes(lines).size(), 2048u);
    ASSERT_NE(readBytes(head), oldHead);

    const qd::testing::PressOutcomes outcomes = qd::testing::pressUnderEveryStep(seam, p);
    RecordProperty("outcomes", qd::testing::outcomesText(outcomes));
    EXPECT_GT(outcomes.count("may hold"), 0u) << "a header that could not be put back is among the runs";
    EXPECT_EQ(std::filesystem::current_path(), inst.path());
    EXPECT_TRUE(sheet().redraw());
}

TEST_F(SelectFiles, AnImportSaysOnceWhatItCouldNotReadAsTextOrNumbers)
{
    KIHON &k = openNew();
    std::string lines = readBytes(inst.data() / "TXT" / "見本見積.TXT");
    lines.replace(11, 2, std::string("\x81\xFF", 2));   // 品名 of row 1: no code page 932 text
    lines.replace(1024 + 328, 3, "abc");                 // 数量 of row 2
    lines.replace(2048 + 364, 2, "x9");                  // 定価 of row 3
    writeBytes(selectFile("壊れ.TXT"), lines);
    click(1, col::HINMEI);
    seam.answerOpen(selectPath("壊れ.TXT"));
    seam.answerMessage(qd::qt::Answer::Ok, [](const qd::qt::MessageRequest &m) {
        EXPECT_TRUE(m.text.contains(QStringLiteral("(2, 3行目)"))) << m.text.toStdString();
    });
    seam.answerMessage(qd::qt::Answer::Ok, [](const qd::qt::MessageRequest &m) {
        EXPECT_TRUE(m.text.contains(QStringLiteral("文字として読めないバイト"))) << m.text.toStdString();
    });
    k.menus().click(QStringLiteral("SERCH_SELECT_IN"));
    EXPECT_NE(trimmed(1, col::HINMEI), "");
    EXPECT_EQ(trimmed(4, col::HINMEI), "");
}

} // namespace
} // namespace qd::testing
