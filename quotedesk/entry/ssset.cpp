/*
 * Lets the user choose a set, either from the data folder's SET*.TXT files or from a list of set
 * names, shows its components with its code, total and name, and puts all of them into the current
 * sheet. Form_Load fills File1 with the files that yield a set code, opens the masters, and fills
 * List9 and the cascade's major and section lists. A click on File1 or List9 calls LIST8_SET,
 * which reads the components into m_components, remembers the file in m_listedFile and lists the
 * components in List8 in place of the master lists. A component clicked in List8 is shown in
 * Frame2; Enter on List8 switches to the master face with every cascade list placed on that
 * component. Command1_Click reads the listed file again and inserts it, and the close hook
 * releases the cascade's files and SET_CTL.
 */
#include "quotedesk/entry/ssset.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "platform/qt/file_list_box.h"
#include "platform/qt/forms.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/seam.h"
#include "platform/text/cp932.h"
#include "platform/text/numbers.h"
#include "quotedesk/core/command_recovery.h"
#include "quotedesk/core/rate_select.h"
#include "quotedesk/entry/cascade_lists.h"
#include "quotedesk/entry/master_reads.h"
#include "quotedesk/entry/price_panel_view.h"
#include "quotedesk/entry/set_panel_view.h"
#include "records/set_files.h"

namespace qd::forms {

using qd::qt::qs;
using qd::qt::ss;

namespace {

namespace P = qd::records::Price;
namespace S = qd::records::SetItem;

constexpr int FORM_WIDTH = 9720, FORM_HEIGHT = 7350;
// The message of every guarded handler here except Command1, which reports its own failure text.
const QString READ_FAILED = QStringLiteral("ファイルを読み込めません。");

// A component's code field as the list lines carry codes: cut at its first NUL, without the
// blanks after it.
std::string componentCode(const qd::records::Record &rec, int field)
{
    return qd::text::trimRight(qd::text::fromField(qd::entry::codeField(rec, field)));
}

// Hides `w`; when it holds the focus, the focus goes to `to` first, so that it does not wander to
// a control whose focus handler changes the form.
void hideFrom(QWidget *w, QWidget *to)
{
    // With a null `to` the focus is left where it is before the hide.
    if (w->hasFocus() && to)
        to->setFocus();
    w->hide();
}

} // namespace

// The controls must exist before Form_Load, which sizes, fills and focuses them; the lambda runs
// when the form unloads.
SSSET::SSSET(qd::core::QdState &state, QWidget *owner, std::function<void()> unload)
    : PickerWindow("SSSET", QStringLiteral("セット品検索"), owner, std::move(unload),
                   [&state] {
                       closeCascadeFiles(state);
                       // The set file control is released together with the cascade's files.
                       state.SET_CTL.close();
                   }),
      g(state), m_cascade(state)
{
    setRecovery(qd::core::failedCommandRecovery(g));
    setPendingMessages(g.partialNotes, std::string(qd::text::TwoLinesBreak));
    buildControls();
    Form_Load();
}

void SSSET::buildControls()
{
    File1 = new qd::qt::FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    // The pattern matches by name only; Form_Load then drops the names that give no set code.
    File1->setPattern(QStringLiteral("SET*.TXT"));
    qd::qt::setGeometryTwips(File1, 120, 120, 2055, 980);

    Label7 = label(this, "Label7", QStringLiteral("セットコード"), 2520, 120, 1575, 240);
    Label6 = label(this, "Label6", QStringLiteral("SET"), 2520, 360, 720, 405);
    Text1 = textBox(this, "Text1", 3240, 360, 1335, 405);
    Label8 = label(this, "Label8", QStringLiteral("トータル金額"), 4800, 120, 2295, 240);
    Text2 = textBox(this, "Text2", 4800, 360, 2295, 405);
    Text2->setAlignment(Qt::AlignRight);
    Label29 = label(this, "Label29", QStringLiteral("セット名"), 2520, 720, 720, 405);
    Text52 = textBox(this, "Text52", 3240, 720, 3855, 405);
    Label24 = label(this, "Label24", QStringLiteral("数量"), 7080, 720, 600, 405);
    Text26 = textBox(this, "Text26", 7680, 720, 855, 405);
    Text26->setAlignment(Qt::AlignRight);
    // The set's code, total, name and a component's quantity are shown, never taken from the
    // boxes; Text1 gets the focus to return to the set list.
    for (QLineEdit *box : {Text1, Text2, Text52, Text26})
        box->setReadOnly(true);

    Command1 = button(this, "Command1", QStringLiteral("明細追加"), 7320, 120, 975, 495);
    Command4 = button(this, "Command4", QStringLiteral("取消"), 8520, 120, 615, 495);

    // Wide enough for a whole line: the set's name and, after it, its file name.
    List9 = listBox(this, "List9", 2520, 1200, 5400, 5300);
    // List8 and List9 lie over the master lists' area; showMasters(false) hides the master lists
    // whenever one of them is shown, so they never appear together.
    List8 = listBox(this, "List8", 120, 1320, 9255, 1785);

    Label3 = label(this, "Label3", QStringLiteral("大分類名"), 120, 1320, 2775, 240);
    List2 = listBox(this, "List2", 120, 1560, 2775, 620);
    Label1 = label(this, "Label1", QStringLiteral("分類名"), 120, 2400, 2775, 240);
    List1 = listBox(this, "List1", 120, 2640, 2775, 1420);
    Label2 = label(this, "Label2", QStringLiteral("品　種　名　１"), 3000, 1320, 4335, 240);
    List3 = listBox(this, "List3", 3000, 1560, 4335, 620);
    Label17 = label(this, "Label17", QStringLiteral("品　種　名　２"), 3000, 2400, 4335, 240);
    List4 = listBox(this, "List4", 3000, 2640, 4335, 1420);
    Label4 = label(this, "Label4", QStringLiteral("区分名"), 7440, 1320, 1935, 240);
    List5 = listBox(this, "List5", 7440, 1560, 1935, 620);
    Label5 = label(this, "Label5", QStringLiteral("色名"), 7440, 2400, 1935, 240);
    List7 = listBox(this, "List7", 7440, 2640, 1935, 1420);
    Label9 = label(this, "Label9", QStringLiteral("単　　価　　情　　報"), 120, 4320, 9255, 240);
    List6 = listBox(this, "List6", 120, 4560, 9255, 2020, 8);
    // A component's line ends in its record number (six digits), for the handlers only; the
    // cascade's lists hide theirs as they are attached.
    List8->setHiddenTail(6);
    fitSideColumn({List3, List4, {Label2, Label17}, List5, List7, {Label4, Label5}},
                  qd::qt::twipsToPixelsX(FORM_WIDTH - 120));

    Frame2 = new SetComponentPanel(this);
    Frame2->hide();
    Frame3 = new PricePanel(this);
    Frame3->hide();

    // Events. A file that cannot be read ends the handler with a message, never the program.
    auto on = [this](void (SSSET::*handler)()) { return command(handler, READ_FAILED); };
    connect(File1, &ListBox::Click, this, on(&SSSET::FILE1_CLICK));
    // KeyDown carries the key code, so it goes through guarded directly instead of through
    // command.
    connect(File1, &ListBox::KeyDown, this, [this](int key) { guarded([&] { File1_KeyDown(key); }, READ_FAILED); });
    connect(List9, &ListBox::Click, this, on(&SSSET::List9_Click));
    connect(List9, &ListBox::KeyDown, this, [this](int key) { guarded([&] { List9_KeyDown(key); }, READ_FAILED); });
    connect(List8, &ListBox::Click, this, on(&SSSET::List8_Click));
    connect(List8, &ListBox::GotFocus, this, on(&SSSET::List8_GotFocus));
    connect(List8, &ListBox::KeyDown, this, [this](int key) { guarded([&] { List8_KeyDown(key); }, READ_FAILED); });
    connect(List2, &ListBox::Click, this, on(&SSSET::List2_Click));
    connect(List1, &ListBox::Click, this, on(&SSSET::List1_Click));
    connect(List3, &ListBox::Click, this, on(&SSSET::List3_Click));
    connect(List4, &ListBox::Click, this, on(&SSSET::List4_Click));
    connect(List5, &ListBox::Click, this, on(&SSSET::List5_Click));
    connect(List6, &ListBox::Click, this, on(&SSSET::List6_Click));
    connect(List7, &ListBox::Click, this, on(&SSSET::List7_Click));
    // Focus for List7 is not routed to the cascade below; List7 gets only its KeyDown.
    m_cascade.attach(List2, List1, List3, List4, List5, List6, List7, List7);
    for (ListBox *list : {List2, List1, List3, List4, List5})
        connect(list, &ListBox::GotFocus, this,
                [this, list] { guarded([&] { m_cascade.gotFocus(list); }, READ_FAILED); });
    for (ListBox *list : {List2, List1, List3, List4, List5, List7})
        connect(list, &ListBox::KeyDown, this,
                [this, list](int key) { guarded([&] { m_cascade.keyDown(list, key); }, READ_FAILED); });
    connect(List6, &ListBox::MouseDown, this, on(&SSSET::List6_MouseDown));
    connect(List6, &ListBox::MouseUp, this, on(&SSSET::List6_MouseUp));
    connect(List6, &ListBox::LostFocus, this, on(&SSSET::List6_LostFocus));
    // A failure while putting the set in says the lines could not be added, not that a file could
    // not be read.
    connect(Command1, &QPushButton::clicked, this, command(&SSSET::Command1_Click, QStringLiteral("明細を追加できませんでした。")));
    connect(Command4, &QPushButton::clicked, this, on(&SSSET::Command4_Click));
    Text1->installEventFilter(this);
}

bool SSSET::eventFilter(QObject *watched, QEvent *event)
{
    return guardedTaken(
        [&] {
            // Text1_GotFocus throws the form back to the set list, so it runs only when
            // m_text1Focus accepts the focus-in; focus-outs are handed to it as well, so that it
            // can judge the next focus-in.
            if (watched == Text1 && event->type() == QEvent::FocusIn &&
                m_text1Focus.gotFocus(static_cast<QFocusEvent *>(event)))
                Text1_GotFocus();
            else if (watched == Text1 && event->type() == QEvent::FocusOut)
                m_text1Focus.lostFocus(static_cast<QFocusEvent *>(event));
            // Every event then goes on to PickerWindow's filter, whose answer decides whether it
            // is consumed.
            return PickerWindow::eventFilter(watched, event);
        },
        READ_FAILED);
}

void SSSET::closeEvent(QCloseEvent *event)
{
    // There is no running search on this form, so a close is always accepted.
    event->accept();
    unloadForm();
}

// ---- loading, closing ----

void SSSET::showMasters(bool shown)
{
    // List6 and Label9 belong to the master face; List8, List9 and the panels are shown or hidden
    // separately.
    for (QWidget *w : std::initializer_list<QWidget *>{Label1, Label2, Label3, Label4, Label5, Label17, Label9, List1,
                                                       List2, List3, List4, List5, List6, List7})
        w->setVisible(shown);
}

void SSSET::Form_Load()
{
    qd::qt::resizeTwips(this, FORM_WIDTH, FORM_HEIGHT);
    qd::qt::centreOnScreen(this);
    // "明細追加" waits until a set is listed.
    Command1->setEnabled(false);
    Command4->setEnabled(true);
    g.CUR_SET_NAME = std::string(30, ' ');
    showMasters(false);
    for (QWidget *w : std::initializer_list<QWidget *>{List8, Frame2, Frame3})
        w->hide();

    g.partialNotes.forget(); // each showing tells of a file that ends in a part of a record
    File1->show();
    File1->setPath(qs(qd::records::instDir(g) + "\\data\\"));
    // Only files whose names give a set code back are sets.
    for (int i = File1->lineCount() - 1; i >= 0; --i)
        if (qd::records::setCodeOf(ss(File1->lineText(i))) == 0)
            File1->removeLine(i);
    // The form is shown before the masters are opened, so a failure message appears over a visible
    // window.
    show();

    // A failure inside the block skips what remains of it, but the selection values below are
    // still reset and the form stays open.
    guarded(
        [this] {
            qd::entry::openFormMasters(g);
            SET_FILE_LIST();
            fillMajors(g, List2);
            fillSections(g, List5);
        },
        READ_FAILED);

    g.MAJOR_NO = g.CLASS_NO = g.KIND1_NO = g.KIND2_NO = g.SECTION_NO = 0;
    g.LINE_WORK.HACHU_HINBAN = std::string(25, ' ');
    g.LINE_WORK.BIKO = std::string(50, ' ');
    g.COLOR_NO = 0;
    List9->setFocus();
}

void SSSET::SET_FILE_LIST()
{
    List9->show();
    List9->clearLines();
    for (const qd::records::SetListEntry &e : qd::records::SET_FILE_LIST(g))
        List9->addLine(qs(e.setName + std::string(11, ' ') + e.fileName), qs(e.fileName));
}

void SSSET::Command4_Click() { unloadForm(); }

// ---- the sets and their components ----

void SSSET::FILE1_CLICK()
{
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    // FILE1_CLICK leaves the focus on File1, so hiding List9 cannot move the focus to Text1.
    List9->hide(); // the components take the set list's place
    LIST8_SET(ss(name));
}

void SSSET::List9_Click()
{
    const int i = List9->listIndex();
    if (i < 0)
        return;
    LIST8_SET(ss(List9->lineData(i).toString()));
    // The focus moves to Command1 before List9 hides; were it to reach Text1, its focus handler
    // would list the sets again and hide the components just listed.
    hideFrom(List9, Command1);
}

void SSSET::File1_KeyDown(int keyCode)
{
    // Enter (key code 13) jumps to "明細追加", but only once a set is listed and the button has been
    // enabled.
    if (keyCode == 13 && Command1->isEnabled())
        Command1->setFocus();
}

void SSSET::List9_KeyDown(int keyCode) { File1_KeyDown(keyCode); }

void SSSET::LIST8_SET(const std::string &fileName)
{
    std::vector<qd::entry::SetComponent> components = qd::entry::SET_COMPONENTS_READ(g, fileName);
    std::vector<qd::records::Record> records;
    for (const qd::entry::SetComponent &c : components)
        records.push_back(c.rec);
    // The total comes from all of the component records read, not from what List8 shows.
    g.SET_TOTAL = qd::records::SET_TOTAL_OF(g, records);
    m_listedFile = fileName;
    m_components = std::move(components);
    // The last component is the one Enter on List8 positions on until another is clicked; with
    // four components it is index 3, and with none it is -1, which makes List8_KeyDown ignore
    // Enter.
    m_component = m_components.empty() ? -1 : static_cast<int>(m_components.size()) - 1;

    // The button is enabled even for an empty set; Command1_Click then reports the set as empty.
    Command1->setEnabled(true);
    Command4->setEnabled(true);
    qd::qt::setGeometryTwips(List8, 120, 1320, 9255, 1785);
    qd::qt::setGeometryTwips(Frame2, 0, 3000, 9495, 3735);
    showMasters(false);
    List8->show();
    // The panel is emptied until a component is clicked.
    Frame2->showContent({});
    Frame2->show();
    Frame3->hide();
    Text26->clear();

    List8->clearLines();
    for (const qd::entry::SetComponent &c : m_components)
        List8->addLine(qs(qd::entry::nameField(c.rec, S::KIGO) + " " + qd::entry::nameField(c.rec, S::BIKO) +
                          std::string(30, ' ') + qd::text::format(c.recNo, "000000")),
                       c.recNo);
    g.CUR_SET_NAME = qd::entry::setNameOfComponents(m_components);
    Text52->setText(qs(g.CUR_SET_NAME));
    // The code is shown in five digits after the "SET" label: code 7 shows as "00007".
    Text1->setText(qs(qd::text::format(qd::records::setCodeOf(fileName), "00000")));
    Text2->setText(qs(qd::text::format(g.SET_TOTAL, "####,###,###")));
    for (QLineEdit *box : {Text1, Text2, Text52})
        box->setCursorPosition(0);
}

void SSSET::List8_Click()
{
    // "明細追加" stays disabled until a set is listed again or a master list click calls
    // enableCommands.
    Command1->setEnabled(false);
    Command4->setEnabled(true);
    qd::qt::setGeometryTwips(Frame2, 0, 3000, 9495, 3735);
    FRAME2_SET();
}

void SSSET::FRAME2_SET()
{
    const int index = List8->listIndex();
    // List8 may have no current line (-1), and the index must address m_components.
    if (index < 0 || index >= static_cast<int>(m_components.size()))
        return;
    Frame2->show();
    Frame2->repaint();
    const qd::entry::SetComponent &c = m_components[static_cast<std::size_t>(index)];
    m_component = index;
    // The item number is the component's zero-based position in the set.
    g.SET_ITEM_NO = static_cast<std::int16_t>(index);
    g.SET_REC = c.rec;
    g.SET_REC_NO = c.recNo;
    const qd::entry::ComponentPanelContent content = qd::entry::FRAME2_SET(g, c.rec);
    Frame2->showContent(content);
    Text26->setText(qs(content.quantity));
}

void SSSET::List8_GotFocus()
{
    Command1->setEnabled(false);
    Command4->setEnabled(true);
    qd::qt::setGeometryTwips(List8, 120, 1320, 9255, 1785);
}

void SSSET::List8_KeyDown(int keyCode)
{
    // Only Enter acts, and only when the listed set has a component.
    if (keyCode != 13 || m_component < 0)
        return;
    // The master face, positioned on the component last shown (or the set's last one).
    Command4->setFocus();
    List8->hide();
    Frame2->hide();
    showMasters(true);

    const qd::records::Record comp = m_components[static_cast<std::size_t>(m_component)].rec;
    // The first line whose code matches is made current; with no match the list keeps its current
    // line.
    auto choose = [](ListBox *list, const std::function<bool(const std::string &code)> &match) {
        for (int i = 0; i < list->lineCount(); ++i)
            if (match(lineAt(list, i).code)) {
                list->setListIndex(i);
                return;
            }
    };
    const std::string kind2 = componentCode(comp, S::HINSYU2_CD);
    choose(List2, [&](const std::string &c) { return c == componentCode(comp, S::MAKER_CD); });
    choose(List1, [&](const std::string &c) { return c == componentCode(comp, S::BUNRUI_CD); });
    // Kind-1 lines are matched on the first two characters of the kind-2 code: for a kind-2 code
    // of "0512", a kind-1 line whose code begins "05" is chosen.
    choose(List3, [&](const std::string &c) { return c.size() >= 2 && c.compare(0, 2, kind2, 0, 2) == 0; });
    choose(List4, [&](const std::string &c) { return c == kind2; });
    choose(List5, [&](const std::string &c) { return c == componentCode(comp, S::CIHO_CD); });
    choose(List7, [&](const std::string &c) { return c == componentCode(comp, S::IRO_CD); });

    // The price lines of the choice, and among them the component's own.
    fillPriceLines(g, List6);
    for (int i = 0; i < List6->lineCount(); ++i) {
        const qd::entry::ListLine line = lineAt(List6, i);
        if (readPriceLine(g, line.file, line.recNo) && qd::records::isSetPriceLine(comp, g.TANKA_REC)) {
            List6->setListIndex(i);
            break;
        }
    }
    // The price file is released after the lines have been read, as List6_LostFocus does.
    g.TANKA_CTL.close();
}

void SSSET::Text1_GotFocus()
{
    // Text1 getting the focus brings back the set list, with the components and both panels
    // hidden.
    for (QWidget *w : std::initializer_list<QWidget *>{List8, Frame2, Frame3})
        w->hide();
    showMasters(false);
    SET_FILE_LIST();
}

// ---- the master lists ----

void SSSET::enableCommands()
{
    // "明細追加" puts in the listed set; without one there is nothing to put in.
    Command1->setEnabled(!m_listedFile.empty());
    // "取消" stays available in every state.
    Command4->setEnabled(true);
}

void SSSET::List2_Click()
{
    enableCommands();
    m_cascade.majorChosen();
}

void SSSET::List1_Click()
{
    enableCommands();
    m_cascade.classChosen();
}

void SSSET::List3_Click()
{
    enableCommands();
    m_cascade.kind1Chosen();
}

void SSSET::List4_Click()
{
    enableCommands();
    m_cascade.kind2Chosen();
}

void SSSET::List5_Click()
{
    enableCommands();
    m_cascade.sectionChosen();
}

void SSSET::List6_Click()
{
    enableCommands();
    if (!hasCurrent(List6))
        return;
    const qd::entry::ListLine line = currentLine(List6);
    if (!readPriceLine(g, line.file, line.recNo))
        return;
    // A click takes the line's symbol and note as the values for the next row.
    g.LINE_WORK.HACHU_HINBAN = qd::text::fixedChars(g.TANKA_REC.text(P::KIGO), 25);
    g.LINE_WORK.BIKO = qd::text::fixedChars(qd::entry::nameField(g.TANKA_REC, P::BIKO), 50);
}

void SSSET::List7_Click()
{
    enableCommands();
    m_cascade.colourChosen();
}

// ---- price detail ----

void SSSET::List6_MouseDown()
{
    // The panel covers the form's top while the mouse is held down, and List6_MouseUp hides it
    // again.
    qd::qt::setGeometryTwips(Frame3, 0, 0, 9495, 4335);
    if (!hasCurrent(List6))
        return;
    const qd::entry::ListLine line = currentLine(List6);
    if (!readPriceLine(g, line.file, line.recNo))
        return;
    g.LINE_WORK.BIKO = qd::text::fixedChars(g.TANKA_REC.text(P::BIKO), 50);
    g.LINE_WORK.HACHU_HINBAN = qd::text::fixedChars(g.TANKA_REC.text(P::KIGO), 25);
    FRAME3_SET();
}

void SSSET::FRAME3_SET() { Frame3->popUp(g, qd::entry::PanelVariant::Set); }

void SSSET::List6_MouseUp() { Frame3->hide(); }

void SSSET::List6_LostFocus() { g.TANKA_CTL.close(); }

// ---- the set into the sheet ----

void SSSET::Command1_Click()
{
    if (m_listedFile.empty()) {
        // Without a listed set the click only beeps.
        qd::qt::beep();
        return;
    }
    // The set listed, as its file holds it now. One without components puts nothing in: it is
    // said, and the sheet stays as it was.
    const std::vector<qd::entry::SetComponent> components = qd::entry::SET_COMPONENTS_READ(g, m_listedFile);
    if (components.empty()) {
        // The list is refreshed so that the user sees the set as empty.
        LIST8_SET(m_listedFile); // show it as it is now
        qd::qt::beep();
        qd::qt::msgBox(qd::qt::twoLines(QStringLiteral("明細を追加できませんでした。"),
                                        QStringLiteral("%1 には明細がありません。").arg(qs(m_listedFile))));
        return;
    }
    bool withoutHeader = false;
    {
        // Redrawing stays off only inside this block, so the sheet is redrawn before any message
        // appears.
        qd::grid::RedrawOff redrawOff(g.curGrid());
        // The rates of the rows: the document's, else the company's, as their files hold them now.
        qd::entry::OWN_COMPANY_READ(g);
        // A false result means the document has no header; the rows are still added, and only the
        // message below follows.
        withoutHeader = !qd::entry::SET_HEAD_RATE_READ(g);
        // The form's files are closed before the sheet is changed.
        closeFiles();
        qd::entry::SET_INTO_SHEET(g, components);
    }
    // A document without its header gets the rows all the same, at the company's rate: the
    // message says so, so that nobody takes it for a refusal and puts the set in twice.
    if (withoutHeader) {
        qd::qt::beep();
        qd::qt::msgBox(qd::qt::twoLines(QStringLiteral("見積情報を設定して下さい！"),
                                        QStringLiteral("セット品の明細は%1 で追加しました。")
                                            .arg(qs(qd::core::ownRateWords(g)))));
    }
    // After a successful add the form closes; a failure thrown above leaves it open through the
    // command guard.
    unloadForm();
}

} // namespace qd::forms
