/*
 * Writes a demo install into a folder: the major class, class, colour and section masters, a
 * kind-1 and kind-2 file per major with one price file per kind, two sets built from those price
 * lines, items, partners, the own company, the tax settings, a sample document and the glass
 * master beside the data folder. Every file is removed before it is written, so a second run
 * replaces the first. writeDemoInstall's order matters where one writer reads another's output.
 * demoFailedMessage turns an exception from this writing into the text the user is shown.
 */
#include "tools/demodata/lib/demo_data.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/file_error.h"
#include "platform/files/paths.h"
#include "platform/files/record_file.h"
#include "platform/text/numbers.h"
#include "records/layouts.h"
#include "records/records_state.h"
#include "records/set_files.h"

namespace qd::demo {

using namespace qd::records;
using qd::files::RecordFile;

namespace {

// Record numbers start at 1, as `n` is incremented before each put, and follow the order of the
// puts. Removing the file first keeps nothing of an earlier run beyond the records written now.
struct Writer {
    RecordFile file;
    std::int32_t n = 0;
    Writer(const std::string &path, int length)
    {
        qd::files::removeFile(path);
        file.open(path, length);
    }
    void put(Record &rec)
    {
        // Set on every put, so a Record reused across puts, as the master loops do, gets its
        // separators whatever fields were set since.
        rec.setSeparators();
        file.put(++n, rec.bytes());
    }
};

std::string two(int v) { return qd::text::format(static_cast<std::int64_t>(v), "00"); }

// The demo's consumption tax: 10 % added to the amounts, whole yen, rounded down.
constexpr std::int64_t kTaxRatePercent = 10;
// writeTaxSettings writes each of these as two little-endian bytes after the rate.
constexpr std::int16_t kTaxRoundUnit = 1, kTaxRoundDown = 2, kTaxAdded = 1;

struct MajorClassDef { int cd; const char *name; };
const std::vector<MajorClassDef> kMajors = {{1, "アルミサッシ"}, {2, "ガラス"}, {3, "エクステリア"}};

// Classes and colours carry their major's code, so one code (colour 1, say) exists once per major;
// the loops below pick a major's own entries by `major`.
struct ClassDef { int major, cd; const char *name; };
const std::vector<ClassDef> kClasses = {
    {1, 1, "引違い窓"}, {1, 2, "ＦＩＸ窓"}, {1, 3, "玄関ドア"},
    {2, 1, "フロートガラス"}, {2, 2, "複層ガラス"},
    {3, 1, "テラス屋根"}, {3, 2, "フェンス"},
};

struct ColorDef { int major, cd; const char *name; };
const std::vector<ColorDef> kColors = {
    {1, 1, "シルバー"}, {1, 2, "ステンカラー"}, {1, 3, "ブロンズ"}, {1, 4, "ホワイト"}, {1, 5, "ブラック"},
    {2, 1, "透明"}, {2, 2, "型板"}, {2, 3, "すり"},
    {3, 1, "シルバー"}, {3, 2, "ブロンズ"}, {3, 3, "ホワイト"},
};

struct SectionDef { int cd; const char *name; };
const std::vector<SectionDef> kSections = {{1, "半外付"}, {2, "内付"}, {3, "外付"}, {4, "アングル付"}};

// A kind 1 with its kind 2 products and the shape of its price lines.
struct KindDef {
    // `kk` is the kind's code: the kind-1 code is two(kk) followed by "00", and kind-2 product nn
    // is two(kk) followed by two(nn).
    int major, cls, kk;
    const char *kind1Name;
    std::vector<const char *> kind2Names;
    const char *kigoPrefix;
    int baseRate; // sales rate of rank 1 in percent
};
const std::vector<KindDef> kKinds = {
    {1, 1, 10, "引違い２枚建", {"標準タイプ", "網戸付タイプ", "面格子付タイプ"}, "HW2", 62},
    {1, 1, 11, "引違い４枚建", {"標準タイプ", "網戸付タイプ"}, "HW4", 60},
    {1, 2, 20, "ＦＩＸ窓", {"単体", "連窓"}, "FX", 65},
    {1, 3, 30, "片開きドア", {"採風タイプ", "断熱タイプ"}, "DR", 58},
    {2, 1, 10, "透明ガラス", {"３ミリ", "５ミリ"}, "FL", 70},
    {2, 2, 20, "複層ガラス", {"一般複層", "Ｌｏｗ－Ｅ複層"}, "PG", 68},
    {3, 1, 10, "テラス屋根", {"Ｒ型", "Ｆ型"}, "TR", 55},
    {3, 2, 20, "フェンス", {"縦格子", "横格子"}, "FE", 57},
};

// Writes 20 fields from `rateFirst`, a sales and a purchase rate (each x 100) for each of ranks 1
// to 10, each rank 2 points above the one before, the purchase rate 12 points below the sales rate
// plus 0.5. Kind HW2 (62) with shift 1, rank 3: (62 + 4 + 1) × 100 = 6700 and (62 − 12 + 4 + 1) ×
// 100 + 50 = 5550, the 6700.0 and 5550.0 of the sample document's first row.
void writeRates(Record &rec, int rateFirst, int baseRate, int shift)
{
    for (int rank = 1; rank <= 10; ++rank) {
        const int uri = (baseRate + 2 * (rank - 1) + shift) * 100;       // sales rate x 100
        const int siire = (baseRate - 12 + 2 * (rank - 1) + shift) * 100 + 50;
        rec.setNumber(rateFirst + 2 * (rank - 1), uri, "00000");
        rec.setNumber(rateFirst + 2 * (rank - 1) + 1, siire, "00000");
    }
}

void writeMasters(const std::string &data)
{
    {
        Writer w(data + "\\MAKER.TXT", 32);
        Record r(MajorClass::layout());
        for (const auto &m : kMajors) {
            r.setText(MajorClass::MAKER_CD, two(m.cd));
            r.setText(MajorClass::NAME, m.name);
            w.put(r);
        }
    }
    {
        Writer w(data + "\\BUNRUI.TXT", 32);
        Record r(Class::layout());
        for (const auto &c : kClasses) {
            r.setText(Class::MAKER_CD, two(c.major));
            r.setText(Class::BUNRUI_CD, two(c.cd));
            r.setText(Class::NAME, c.name);
            w.put(r);
        }
    }
    {
        Writer w(data + "\\IRO.TXT", 32);
        Record r(Color::layout());
        for (const auto &c : kColors) {
            r.setText(Color::MAKER_CD, two(c.major));
            r.setText(Color::IRO_CD, two(c.cd));
            r.setText(Color::NAME, c.name);
            w.put(r);
        }
    }
    {
        Writer w(data + "\\CIHO.TXT", 32);
        Record r(Section::layout());
        for (const auto &s : kSections) {
            r.setText(Section::CIHO_CD, two(s.cd));
            r.setText(Section::NAME, s.name);
            r.blank(Section::DEL_MARK);
            w.put(r);
        }
    }
}

void writeKindsAndPrices(const std::string &data)
{
    for (const auto &m : kMajors) {
        // One kind-1 and one kind-2 file per major, named by its code: major 1 writes HISYU101.TXT
        // and HISYU201.TXT.
        Writer k1(data + "\\HISYU1" + two(m.cd) + ".TXT", 256);
        Writer k2(data + "\\HISYU2" + two(m.cd) + ".TXT", 256);
        for (const auto &k : kKinds) {
            if (k.major != m.cd)
                continue;
            Record r1(Kind1::layout());
            r1.setText(Kind1::MAKER_CD, two(k.major));
            r1.setText(Kind1::BUNRUI_CD, two(k.cls));
            r1.setText(Kind1::HINSYU1_CD, two(k.kk) + "00");
            r1.setText(Kind1::NAME, k.kind1Name);
            writeRates(r1, Kind1::RATE_FIRST, k.baseRate, 0);
            k1.put(r1);

            // One price file per kind, named by the maker, class and kind codes and "00": major 1,
            // class 1, kind 10 gives "01011000.txt". The writer is shared by the kind's products,
            // so product nn holds records 30(nn − 1) + 1 to 30nn, at 5wi + hi + 1 within them:
            // record 31 is product 2 at wi 0, hi 0.
            Writer price(data + "\\" + two(k.major) + two(k.cls) + two(k.kk) + "00.txt", 600);
            for (std::size_t i = 0; i < k.kind2Names.size(); ++i) {
                const int nn = static_cast<int>(i) + 1;
                Record r2(Kind2::layout());
                r2.setText(Kind2::MAKER_CD, two(k.major));
                r2.setText(Kind2::BUNRUI_CD, two(k.cls));
                r2.setText(Kind2::HINSYU2_CD, two(k.kk) + two(nn));
                r2.setText(Kind2::NAME, k.kind2Names[i]);
                writeRates(r2, Kind2::RATE_FIRST, k.baseRate, nn);
                k2.put(r2);

                // Price lines: a grid of widths and heights, each with the colours of its class.
                std::vector<int> colors;
                // The colours of the kind's major in table order; slot s + 1 of a line holds the
                // s-th of them.
                for (const auto &c : kColors)
                    if (c.major == k.major)
                        colors.push_back(c.cd);
                for (int wi = 0; wi < 6; ++wi) {
                    for (int hi = 0; hi < 5; ++hi) {
                        // Widths run 690 to 2190 mm in steps of 300 (640 to 2140 for glass),
                        // heights 570 to 1770: wi 3, hi 2 gives 1590 × 1170.
                        const int wMm = 640 + 300 * wi + (k.major == 2 ? 0 : 50);
                        const int hMm = 570 + 300 * hi;
                        Record p(Price::layout());
                        p.setText(Price::MAKER_CD, two(k.major));
                        p.setText(Price::BUNRUI_CD, two(k.cls));
                        p.setText(Price::HINSYU2_CD, two(k.kk) + two(nn));
                        // Major 1 cycles section codes 1, 2, 3 with wi + hi: wi 3, hi 2 gives 1 +
                        // 5 % 3 = section 3; the others take "00".
                        p.setText(Price::CIHO_CD, k.major == 1 ? two(1 + (wi + hi) % 3) : "00");
                        // Width and height in tenths of their mm: 1590 × 1170 gives "159" + "117"
                        // = "159117", while 1290 × 870 gives "12987", so a size is 5 or 6
                        // characters and the symbol of HW2 product 1 at the first becomes
                        // "HW2-1159117".
                        const std::string size = qd::text::format(static_cast<std::int64_t>(wMm / 10), "000") +
                                                 qd::text::format(static_cast<std::int64_t>(hMm / 10), "00");
                        p.setText(Price::KIGO, std::string(k.kigoPrefix) + "-" + std::to_string(nn) + size);
                        p.setText(Price::KOSYO, size);
                        p.setNumber(Price::W_MIRI, wMm * 10, "00000");
                        p.setNumber(Price::H_MIRI, hMm * 10, "00000");
                        p.setNumber(Price::W_SYAKU, wMm * 100 / 303, "0000");
                        p.setNumber(Price::H_SYAKU, hMm * 100 / 303, "0000");
                        // List price from the area in thousands of mm² plus 10000 per product
                        // number, each further colour slot adding a twentieth, cut down to tens:
                        // HW2 product 1 at 1590 × 1170 gives 24 × 1860 + 10000 = 54640, and slot 2
                        // gives 54640 + 2732 = 57372, so 57370.
                        const int base = (k.major == 2 ? 8 : 24) * (wMm * hMm / 1000) + 10000 * nn;
                        for (std::size_t s = 0; s < colors.size(); ++s) {
                            p.setNumber(Price::iroCd(static_cast<int>(s) + 1), colors[s], "000");
                            const int priceYen = (base + static_cast<int>(s) * base / 20) / 10 * 10;
                            p.setNumber(Price::tanka(static_cast<int>(s) + 1), priceYen, "0000000");
                        }
                        p.setText(Price::BIKO, k.major == 1 && hi == 0 ? "網戸別途" : "");
                        price.put(p);
                    }
                }
            }
        }
    }
}

// Two sets for the set search, made of price lines written above: each component copies its
// line's codes, symbol and remark, as setitemreg stores them.
void writeSets(const std::string &data)
{
    struct Component {
        const char *priceFile;
        int line;
        int iro, qty;
    };
    struct SetDef {
        int code;
        const char *name;
        std::vector<Component> components;
    };
    const std::vector<SetDef> sets = {
        {1, "引違い窓（網戸付）セット", {{"01011000.txt", 31, 1, 1}, {"02011000.txt", 7, 1, 2}}},
        {2, "テラス屋根・フェンスセット", {{"03011000.txt", 12, 2, 1}, {"03022000.txt", 35, 2, 3}}},
    };
    for (const SetDef &set : sets) {
        Writer w(data + "\\" + setFileName(set.code), SetRecordLength);
        for (const Component &c : set.components) {
            // Opened read-only for each component; this needs writeKindsAndPrices to have run
            // first.
            RecordFile prices(data + "\\" + c.priceFile, 600, RecordFile::Mode::ReadOnly);
            Record p(Price::layout());
            p.setBytes(prices.get(c.line));
            Record r(SetItem::layout());
            r.setText(SetItem::SET_NAME, set.name);
            r.setRaw(SetItem::MAKER_CD, p.raw(Price::MAKER_CD));
            r.setRaw(SetItem::BUNRUI_CD, p.raw(Price::BUNRUI_CD));
            r.setRaw(SetItem::HINSYU2_CD, p.raw(Price::HINSYU2_CD));
            r.setRaw(SetItem::CIHO_CD, p.raw(Price::CIHO_CD));
            r.setRaw(SetItem::KIGO, p.raw(Price::KIGO));
            r.setRaw(SetItem::BIKO, p.raw(Price::BIKO));
            r.setNumber(SetItem::IRO_CD, c.iro, "00");
            r.setNumber(SetItem::SURYO, c.qty, "00000");
            w.put(r);
        }
    }
}

void writeItemsPartnersOwn(const std::string &data)
{
    struct ItemDef { const char *name; int tanka, genka; };
    const std::vector<ItemDef> items = {
        {"網戸　標準", 4800, 3100}, {"クレセント錠", 1800, 980}, {"戸車　２個組", 1200, 650},
        {"ビート　１０ｍ", 900, 420}, {"コーキング材", 750, 380}, {"取付金具", 600, 300},
        {"面格子　縦", 12800, 8300}, {"ガラス運搬費", 3000, 2000}, {"取付工事費", 15000, 9000},
        {"撤去処分費", 8000, 5000}, {"出張費", 5000, 3000}, {"シーリング工事", 2500, 1500},
        {"水切り", 2200, 1300}, {"額縁", 3600, 2100}, {"鍵シリンダー交換", 9800, 6200},
        {"ｽﾍﾟｰｻｰ", 150, 70}, {"防犯フィルム", 6500, 4100}, {"すべり止めテープ", 400, 180},
    };
    {
        Writer w(data + "\\TANPIN.TXT", 128);
        RecordsState g;
        // Item codes run from 1 in table order; item 1 (4800, cost 3100) is the sample document's
        // third row: 3 × 4800 = 14400, 3 × 3100 = 9300, gross 5100, tax 1440.
        int cd = 1;
        for (const auto &it : items) {
            TANPIN_REC_CLEAR(g);
            TANPIN_SEP_SET(g);
            g.ITEM_EDIT_CD = static_cast<std::int16_t>(cd++);
            g.ITEM_EDIT_NAME = it.name;
            g.ITEM_EDIT_TANKA = it.tanka;
            g.ITEM_EDIT_GENKA = it.genka;
            TANPIN_REC_SET(g);
            w.put(g.TANPIN_REC);
        }
    }
    {
        const std::vector<const char *> partners = {
            "株式会社　山川建設", "有限会社　森田工務店", "東和ハウジング株式会社", "青葉リフォーム",
            "株式会社　大西住建", "北町ガラス店", "丸栄建材株式会社", "さくら設計事務所",
        };
        Writer w(data + "\\TOKF.SSS", 64);
        Record r(Partner::layout());
        int cd = 1;
        // Partner codes run from 1 as four digits; the first partner is the customer named on the
        // sample document's header.
        for (const char *p : partners) {
            r.setNumber(Partner::TOKUI_CD, cd++, "0000");
            r.setText(Partner::NAME, p);
            w.put(r);
        }
    }
    {
        Writer w(data + "\\SYSF.SSS", 512);
        Record r(OwnCompany::layout());
        r.setText(OwnCompany::JISYA_NAME, "株式会社　見本サッシ工業");
        r.setText(OwnCompany::JUSYO_1, "東京都港区見本町１－２－３");
        r.setText(OwnCompany::JUSYO_2, "見本ビル２階");
        r.setText(OwnCompany::YUBIN_NO, "105-0000");
        r.setText(OwnCompany::TEL_NO, "03-0000-1234");
        r.setText(OwnCompany::FAX_NO, "03-0000-1235");
        r.setText(OwnCompany::KAKERITU, "3");
        r.setText(OwnCompany::TOUROKU_NO, "T1234567890123");
        r.setText(OwnCompany::FURIKOMI_1, "振込先：見本銀行　港支店");
        r.setText(OwnCompany::FURIKOMI_2, "普通預金　１２３４５６７");
        r.setText(OwnCompany::FURIKOMI_3, "口座名義　カ）ミホンサッシコウギョウ");
        r.setText(OwnCompany::FURIKOMI_4, "振込手数料は御社にてご負担願います。");
        w.put(r);
    }
}

// The glass master of glassmaint, "\ALMI\GARASU.TXT" beside the data folder: a few glasses
// with a unit price and a cost each.
void writeGlasses(const std::string &dir)
{
    struct GlassDef { int cd; const char *name; int tanka, genka; };
    const std::vector<GlassDef> glasses = {
        {1, "フロート　３ミリ", 3800, 2400},  {2, "フロート　５ミリ", 5600, 3500},
        {3, "型板　４ミリ", 4600, 2900},      {4, "すり板　３ミリ", 4900, 3100},
        {5, "網入型板　６．８ミリ", 9800, 6200}, {6, "複層　Ｌｏｗ－Ｅ", 18500, 12600},
    };
    // The ALMI folder lies under `dir` beside data, and is made first since the Writer opens its
    // file inside it.
    qd::files::makeDir(dir + "\\ALMI");
    Writer w(dir + "\\ALMI\\GARASU.TXT", 64);
    Record r(Glass::layout());
    for (const auto &g : glasses) {
        r.setText(Glass::GARASU_CD, two(g.cd));
        r.setText(Glass::NAME, g.name);
        r.setNumber(Glass::TANKA, g.tanka, "0000000");
        r.setNumber(Glass::GENKA, g.genka, "0000000");
        w.put(r);
    }
}

// The sample document, stored as a save writes it. Its rows are what quotedesk puts in for the
// products from these masters at the calculation unit it starts with (1 円): the two sashes found
// by the unit-price search at the header's rate rank 3 of their kind-2 records, the single item
// at its price and cost, each with the quantity and unit typed in. So editing a row, recalculating
// all rows or picking its product again changes no price. The row's tax (column 24), which the
// user types, is 10 % of the amount rounded down, as the tax settings round.
void writeSampleDocument(const std::string &txt)
{
    // The header is record 1 of the .SSS file (256-byte records), the rows records 1 to 3 of the
    // .TXT file (1024-byte records), both files removed first.
    const std::string base = txt + "\\" + sampleDocumentName();
    {
        qd::files::removeFile(base + ".SSS");
        RecordFile f(base + ".SSS", 256);
        Record h(DocHeader::layout());
        h.setText(DocHeader::TOKUI_NAME, "株式会社　山川建設");
        h.setText(DocHeader::BUKKEN_NAME, "見本邸　新築工事");
        h.setText(DocHeader::NOUHIN_BASYO, "東京都世田谷区見本４－５");
        h.setText(DocHeader::SIHARAI_JOKEN, "月末締め翌月末払い");
        h.setText(DocHeader::NOUKI, "2026/12/20");
        h.setText(DocHeader::YUKO_KIGEN, "30日");
        h.setText(DocHeader::KAKERITU, "3.00");
        h.setSeparators();
        f.put(1, h.bytes());
    }
    struct Row {
        const char *hinmei, *kosyo, *w, *h, *iro, *suryo, *tani, *ritu, *kake, *teika, *tanka, *kingaku,
            *genkaRitu, *genka, *genkaKin, *arari, *hachu, *zeiGaku;
    };
    // Row 1 traced: product 1 of kind HW2 at 1590 × 1170, section 3, colour 2 in slot 2 is listed
    // at 57370; rank 3 of that kind-2 record is 67 % sale and 55.5 % cost, giving 38437 and 31840
    // a unit, × 2 = 76874 and 63680, gross 13194, tax 7687. Its order code is the maker, class,
    // kind-2 and section codes 01, 01, 1001, 03 followed by the symbol. Row 2, product 2 at 1290 ×
    // 870, section 1, bronze in slot 3, lists at 24 × 1122 + 20000 = 46928 plus 4692 = 51620, at
    // 68 % and 56.5 %.
    const std::vector<Row> rows = {
        {"引違い窓 引違い２枚建 標準タイプ  外付", "159117", "15900", "11700", "ステンカラー", "2.00", "窓", "3.",
         "6700.0", "57370", "38437", "76874", "5550.0", "31840", "63680", "13194", "0101100103HW2-1159117", " 7687"},
        {"引違い窓 引違い２枚建 網戸付タイプ  半外付", "12987", "12900", "8700", "ブロンズ", "1.00", "窓", "3.",
         "6800.0", "51620", "35101", "35101", "5650.0", "29165", "29165", "5936", "0101100201HW2-212987", " 3510"},
        {"網戸　標準", "", "", "", "", "3.00", "枚", "0.", "0.00", "4800", "4800", "14400", "0.00", "3100", "9300",
         "5100", "", " 1440"},
    };
    qd::files::removeFile(base + ".TXT");
    RecordFile f(base + ".TXT", 1024);
    int n = 0;
    for (const Row &row : rows) {
        Record l(DocLine::layout());
        l.setText(DocLine::HINMEI, row.hinmei);
        l.setText(DocLine::KOSYO, row.kosyo);
        l.setText(DocLine::W_MIRI, row.w);
        l.setText(DocLine::H_MIRI, row.h);
        l.setText(DocLine::IRO_NAME, row.iro);
        l.setText(DocLine::SURYO, row.suryo);
        l.setText(DocLine::TANI, row.tani);
        l.setText(DocLine::RITU_KBN, row.ritu);
        l.setText(DocLine::KAKERITU, row.kake);
        l.setText(DocLine::TEIKA, row.teika);
        l.setText(DocLine::TANKA, row.tanka);
        l.setText(DocLine::KINGAKU, row.kingaku);
        l.setText(DocLine::GENKA_RITU, row.genkaRitu);
        l.setText(DocLine::GENKA, row.genka);
        l.setText(DocLine::GENKA_KINGAKU, row.genkaKin);
        l.setText(DocLine::ARARI, row.arari);
        l.setText(DocLine::HACHU_HINBAN, row.hachu);
        l.setText(DocLine::ZEI_RITU, " 1000");
        l.setText(DocLine::ZEI_GAKU, row.zeiGaku);
        l.setSeparators();
        f.put(++n, l.bytes());
    }
}

} // namespace

// One 64-byte record: the rate as 10 × Fixed4::Scale in 8 bytes, the three settings in 2 bytes
// each, 48 spaces, then '\n' and '\r', 8 + 6 + 48 + 2 = 64.
void writeTaxSettings(const std::string &data)
{
    std::string b;
    // Appends `bytes` bytes of `v`, low byte first; the cast to unsigned carries a negative
    // value's two's-complement bytes.
    auto le = [&](std::int64_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b.push_back(static_cast<char>((static_cast<std::uint64_t>(v) >> (8 * i)) & 0xFF));
    };
    le(kTaxRatePercent * qd::text::Fixed4::Scale, 8);
    le(kTaxRoundUnit, 2);
    le(kTaxRoundDown, 2);
    le(kTaxAdded, 2);
    b.append(48, ' ');
    b.push_back('\n');
    b.push_back('\r');
    qd::files::removeFile(data + "\\syohizei_calc.fil");
    RecordFile f(data + "\\syohizei_calc.fil", 64);
    f.put(1, b);
}

void writeDemoInstall(const std::string &dir)
{
    // The folders come first, since each writer opens its files inside them; writeSets comes after
    // writeKindsAndPrices, whose price files it reads, and the glass master goes into `dir`, not
    // data.
    const std::string data = dir + "\\data";
    qd::files::makeDir(data);
    qd::files::makeDir(data + "\\TXT");
    qd::files::makeDir(data + "\\SELECT");
    writeMasters(data);
    writeKindsAndPrices(data);
    writeSets(data);
    writeItemsPartnersOwn(data);
    writeTaxSettings(data);
    writeSampleDocument(data + "\\TXT");
    writeGlasses(dir);
}

// Any exception other than FileError gives the first line and its what(). A FileError's path is
// shown relative to `dir` under `shownAs` when it lies inside: a file data/MAKER.TXT in the
// folder, with `shownAs` "demo", is shown as demo/data/MAKER.TXT, the folder itself as `shownAs`,
// and a path outside as it stands; the reason follows in parentheses when there is one.
std::string demoFailedMessage(const std::exception &e, const std::string &dir, const std::string &shownAs)
{
    namespace fs = std::filesystem;
    const std::string first = "デモのインストールフォルダを書き込めませんでした。";
    const auto *fe = dynamic_cast<const qd::files::FileError *>(&e);
    if (!fe)
        return first + "\n" + e.what();
    std::string file = fe->path();
    fs::path base = qd::files::hostPath(dir).lexically_normal();
    // A root such as "/" also has an empty file name but no relative path, so it is kept as it is.
    if (base.has_relative_path() && base.filename().empty())
        base = base.parent_path(); // "demo.new/" is the folder "demo.new"
    const fs::path inside = fs::path(file).lexically_normal().lexically_relative(base);
    // An empty result (no path from `base` to the file) or a first part ".." means the file is
    // outside the folder, and its own path is kept.
    if (!inside.empty() && *inside.begin() != "..")
        file = inside == "." ? shownAs : (fs::path(shownAs) / inside).generic_string();
    return first + "\n" + (fe->reason().empty() ? file : file + " (" + fe->reason() + ")");
}

} // namespace qd::demo
