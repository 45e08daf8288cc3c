// The group field picker on the sample report orders-by-country.rpt, read
// with the engine as the host installs it: what each fill mode keeps and
// prunes, the selection that moves off headings as the keyboard travels,
// and the first real field for an empty name; an owner-drawn box draws
// each entry's picture at its indentation.
#include "designer/experts/RVGroupFieldCombo.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "platform/controls/ImageLists.h"
#include "platform/controls/ListMessages.h"
#include "platform/gdi/Bitmaps.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/GdiObjects.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "foundation/document/CSDoc.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "tests/designer/format/FormatDialogFixture.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tools/reportsamples/DatabaseSamples.h"
#include "tools/reportsamples/SampleReports.h"
#include "widgets/dialogs/CSDialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace {

using namespace formatdialogtest;

// The list owns its items: whatever the tests or the fill functions put in with new is deleted
// with it. A picker's entries point at these same items, so the list must live as long as entries
// are read through entry.item.
struct GroupFieldComboItems : CSObArray {
    ~GroupFieldComboItems() override { deleteAll(); }
};

// A dialog with one combo box (the CSS class dialog's template), the
// picker attached to it and filled, and the selection kept at OK.
class GroupFieldComboDialog : public CSDialog {
public:
    static constexpr UINT ComboTemplateId = 16626;
    // The box is looked up by this id in the template above, so the two numbers belong together.
    static constexpr int ComboId = 17181;

    // The field list is kept by reference, so the caller's list must outlive the dialog. The start
    // is an entry index as the picker counts them, headings included.
    GroupFieldComboDialog(const CSObArray& fields, int32_t start) : CSDialog(ComboTemplateId, nullptr),
        m_fields(fields), m_start(start)
    {
    }
    // The order matters: the base class sets up the dialog, the picker is attached to the box,
    // filled, and only then given its selection, which needs the entries to be there.
    BOOL OnInitDialog() override
    {
        CSDialog::OnInitDialog();
        m_combo.SubclassDlgItem(ComboId, this);
        m_combo.fill(RVGroupFieldCombo::AllFields, m_fields, nullptr);
        m_combo.select(m_start);
        // The focus goes to the box so that the scripted keys reach it. FALSE tells the dialog
        // manager that the focus is already set; with TRUE it would put it on its own default
        // control.
        m_combo.SetFocus();
        return FALSE;
    }
    void OnOK() override
    {
        // The selection is taken before the dialog ends, while the box still has its window.
        m_chosen = m_combo.getSelection();
        EndDialog(IDOK);
    }

    RVGroupFieldCombo m_combo;
    // The value -2 is neither an entry index nor the -1 used for "no entry", so a dialog that
    // ended without OnOK can be told apart.
    int32_t m_chosen = -2;

private:
    const CSObArray& m_fields;
    int32_t m_start;
};

class RVGroupFieldComboTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database layer and the path of the sample database are process-wide settings, so
        // they are made here for each test and do not rely on an earlier one.
        InstallSampleDatabaseLayer();
        SetSampleDatabasePath(LUMORA_SAMPLE_DATABASE);
        const SampleReport* sample = FindSampleReport("orders-by-country.rpt");
        ASSERT_NE(sample, nullptr);
        const std::string path = (m_folder.path() / "orders-by-country.rpt").string();
        ASSERT_EQ(WriteSampleReport(*sample, CString::FromUtf8(path)), 0u);
        // The engine as the host installs it, which the run leaves installed;
        // the host's own engine goes again, as after every in-process run.
        ReleaseHostEngine();
        // The in-process run of the fields command is used for its side effect, the engine it
        // leaves installed; its output is not looked at, only its status.
        const int status = RunCommandLineCaptured({"lumora", "fields", path}).status;
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        // The status is checked only after the SQLite engine is installed again, so a failed run
        // does not leave the tests that follow without it.
        ASSERT_EQ(status, 0);
        m_document = std::make_unique<RDReportDocument>();
        ASSERT_EQ(m_document->openDocument(CString::FromUtf8(path), CSDoc::OpenReadOnlyDenyWrite, FALSE), 0u);
        RDFieldManagerInterface* manager = m_document->getReportDefinition()->getFieldManager();
        // The class is checked at run time before the static_cast below, which by itself would
        // accept any manager.
        ASSERT_TRUE(manager && manager->IsKindOf(RUNTIME_CLASS(RDFieldManager)));
        m_manager = static_cast<RDFieldManager*>(manager);
        // The tables are collected once from the manager; fillFields then builds its item lists
        // from them.
        ASSERT_EQ(m_tables.collect(*m_manager), 0u);
    }
    // The report fields under their heading, then the database tree open.
    void fillFields(CSObArray& list, bool reportFields = true)
    {
        // The local object only builds the items; they belong to the caller's list and stay there
        // when it goes. The report fields are added first, which puts their heading at index 0 and
        // the database tree behind them. A failing assertion here returns from this helper, not
        // from the test that called it.
        RDFieldItemLists lists(*m_manager, &m_tables);
        if (reportFields) {
            ASSERT_EQ(lists.fillReportFieldItemList(list, FieldCollectOptions()), 0u);
        }
        ASSERT_EQ(lists.fillDatabaseFieldTree(list, false, true, 0), 0u);
    }
    static std::set<std::string> tablesOf(const RVGroupFieldCombo& combo)
    {
        // Names go into a set, so two pickers can be compared by which tables they keep, whatever
        // the position or order of the entries.
        std::set<std::string> tables;
        for (int32_t i = 0; i < combo.getEntryCount(); ++i)
            if (combo.getEntry(i).item && combo.getEntry(i).item->isTableItem())
                tables.insert(combo.getEntry(i).text.ToUtf8());
        return tables;
    }
    // Every heading is followed by a field, or by a table nested in it.
    static void expectNoEmptyHeading(const RVGroupFieldCombo& combo, const char* mode)
    {
        for (int32_t i = 0; i < combo.getEntryCount(); ++i) {
            if (!combo.isHeading(i))
                continue;
            // A heading at indentation 0 may be followed by a heading at indentation 1, which is
            // nested in it, but not by another at 0. A heading that is the last entry is empty by
            // definition, and testing for that first keeps the index i + 1 in range.
            const bool last = i + 1 == combo.getEntryCount();
            const bool followed = !last
                && (!combo.isHeading(i + 1) || combo.getEntry(i + 1).indentation > combo.getEntry(i).indentation);
            EXPECT_TRUE(followed) << mode << ": " << combo.getEntry(i).text.ToUtf8() << " is empty";
        }
    }

    // The members are destroyed from the bottom up: the document goes before the folder that holds
    // its file, and the field manager, which belongs to the document, is only borrowed.
    TemporaryFolder m_folder;
    FormatDialogResources m_resources;
    std::unique_ptr<RDReportDocument> m_document;
    RDFieldManager* m_manager = nullptr;
    ReportFieldListTables m_tables;
};

TEST_F(RVGroupFieldComboTest, EachModeKeepsItsFieldsAndPrunesTheTablesLeftEmpty)
{
    GroupFieldComboItems list;
    fillFields(list);
    RVGroupFieldCombo all;
    all.fill(RVGroupFieldCombo::AllFields, list, nullptr);
    ASSERT_GT(all.getEntryCount(), 0);
    EXPECT_EQ(all.getEntry(0).text, CString(u"Report Fields"));
    EXPECT_EQ(all.getEntry(0).picture, RVGroupFieldCombo::OtherPicture);
    // The unfiltered picker is the yardstick: what is missing from a filtered one below must be
    // present here, or its absence would prove nothing.
    const std::set<std::string> allTables = tablesOf(all);
    EXPECT_TRUE(allTables.count("customers") && allTables.count("orders")) << "every table has fields in mode 0";

    RVGroupFieldCombo numeric;
    numeric.fill(RVGroupFieldCombo::NumericFields, list, nullptr);
    std::set<std::string> withNumbers;
    for (int32_t i = 0; i < numeric.getEntryCount(); ++i) {
        const RVGroupFieldCombo::Entry& entry = numeric.getEntry(i);
        if (entry.item->isDatabaseFieldItem() || entry.item->isReportFieldItem()) {
            // The value types are ordered so that the numeric ones come before BooleanType; the
            // check of the tables below uses the same limit. Headings and tables have no value
            // type to test, so they are passed over.
            EXPECT_LT(entry.item->getValueType(), RDFieldDefinition::BooleanType) << entry.text.ToUtf8();
        }
    }
    // A table stays exactly when one of its fields is numeric.
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(list.getAt(i));
        if (!item->isTableItem())
            continue;
        bool hasNumber = false;
        // The list is flat: a table's fields follow it directly, and the first item that is not a
        // database field ends them. For a table with two text fields and then a second table, the
        // loop stops at the second table with hasNumber still false.
        for (int32_t j = i + 1; j < list.getSize(); ++j) {
            auto* field = static_cast<VFieldListItem*>(list.getAt(j));
            if (!field->isDatabaseFieldItem())
                break;
            hasNumber = hasNumber || field->getValueType() < RDFieldDefinition::BooleanType;
        }
        if (hasNumber)
            withNumbers.insert(item->getText().ToUtf8());
    }
    // Equality works both ways: a table without a numeric field must be gone, and one with a
    // numeric field must not be dropped along with it.
    EXPECT_EQ(tablesOf(numeric), withNumbers);
    EXPECT_EQ(withNumbers.count("customers"), 0u) << "the sample's customers are listed by text fields only";
    expectNoEmptyHeading(numeric, "numeric");
    expectNoEmptyHeading(all, "all");

    RVGroupFieldCombo noFormulas;
    noFormulas.fill(RVGroupFieldCombo::NoFormulaFields, list, nullptr);
    EXPECT_EQ(noFormulas.findByText(u"Amount"), -1) << "the formula is left out";
    // The formula is found in the full list by the same text, so the -1 above comes from the mode
    // and not from a misspelt name.
    EXPECT_GE(all.findByText(u"Amount"), 0);
    EXPECT_EQ(all.getEntry(all.findByText(u"Amount")).picture, RVGroupFieldCombo::FormulaPicture);
    // Indentation 1 places the formula under the "Report Fields" heading.
    EXPECT_EQ(all.getEntry(all.findByText(u"Amount")).indentation, 1);
}

TEST_F(RVGroupFieldComboTest, TheReportFieldsHeadingGoesWhenNoReportFieldPasses)
{
    GroupFieldComboItems list;
    // Only the database tree is filled in, so the heading added below has the formula as its
    // single field.
    fillFields(list, false);
    // The heading and the formula alone, before the database tree.
    RDFieldDefinition* amount = nullptr;
    // The manager finds a formula by its name with the leading @, while the list item shows the
    // plain text "Amount".
    ASSERT_EQ(m_manager->findFieldByFormulaName(u"@Amount", amount), 0u);
    ASSERT_NE(amount, nullptr);
    // The heading goes in at 0 and the formula at 1, which pushes the tree down and leaves the
    // formula directly under its heading. The list takes ownership of both.
    list.insertAt(new VFieldListItem(u"Report Fields", 0), 0);
    list.insertAt(new VReportFieldListItem(u"Amount", amount), 1);
    RVGroupFieldCombo all;
    all.fill(RVGroupFieldCombo::AllFields, list, nullptr);
    EXPECT_EQ(all.findByText(u"Report Fields"), 0);
    RVGroupFieldCombo noFormulas;
    noFormulas.fill(RVGroupFieldCombo::NoFormulaFields, list, nullptr);
    // Leaving out the formula empties the heading, so the heading must go with it, just as a table
    // without matching fields does.
    EXPECT_EQ(noFormulas.findByText(u"Report Fields"), -1);
    // Entry 0 may well be a heading of the database tree now; it just must not be the one for the
    // report fields.
    EXPECT_FALSE(noFormulas.isHeading(0) && noFormulas.getEntry(0).item->getText() == CString(u"Report Fields"));
}

TEST_F(RVGroupFieldComboTest, AnEmptyNameSelectsTheFirstRealFieldAndANameItsField)
{
    GroupFieldComboItems list;
    fillFields(list);
    // This picker is not attached to a window: filling, finding and selecting work on its own
    // entries alone.
    RVGroupFieldCombo combo;
    combo.fill(RVGroupFieldCombo::AllFields, list, nullptr);
    combo.selectByFormulaName(u"");
    // Entry 0 is the "Report Fields" heading, so the first field that can be chosen is entry 1.
    ASSERT_EQ(combo.getSelection(), 1) << "the heading is skipped";
    EXPECT_TRUE(combo.getSelectedItem()->isReportFieldItem());
    combo.selectByFormulaName(u"@Amount");
    EXPECT_EQ(combo.getEntry(combo.getSelection()).text, CString(u"Amount"));
    // A name that matches nothing is treated like an empty one and ends on entry 1 again; the box
    // is not left without a selection.
    combo.selectByFormulaName(u"nothing.like.it");
    EXPECT_EQ(combo.getSelection(), 1);

    GroupFieldComboItems leading;
    leading.add(new VFieldListItem(u" ", 0));
    leading.add(new VFieldListItem(u"first", 0));
    leading.add(new VFieldListItem(u"second", 0));
    // Filling again replaces the earlier entries, with the leading items ahead of the field list.
    // Of the three leading items the blank one is dropped, so "first" becomes entry 0 at
    // indentation 0 and "second" entry 1 at indentation 1.
    combo.fill(RVGroupFieldCombo::AllFields, list, &leading);
    EXPECT_EQ(combo.getEntry(0).text, CString(u"first")) << "a blank leading item gets no entry";
    EXPECT_EQ(combo.getEntry(0).indentation, 0);
    EXPECT_EQ(combo.getEntry(1).indentation, 1) << "the leading entries form a staircase";
    EXPECT_EQ(combo.getEntry(1).picture, RVGroupFieldCombo::LeadingPicture);
}

TEST_F(RVGroupFieldComboTest, TheKeyboardSkipsHeadingsInBothDirections)
{
    GroupFieldComboItems list;
    fillFields(list);
    RVGroupFieldCombo probe;
    probe.fill(RVGroupFieldCombo::AllFields, list, nullptr);
    int32_t firstTable = -1;
    // The loop stops at the first table, because its condition also requires that none has been
    // found yet.
    for (int32_t i = 0; i < probe.getEntryCount() && firstTable < 0; ++i)
        if (probe.getEntry(i).item->isTableItem())
            firstTable = i;
    ASSERT_GT(firstTable, 1);
    // The steps below count on the field, the table and the table's first field being neighbours;
    // if another heading stood in between, the expected indices would be wrong.
    ASSERT_FALSE(probe.isHeading(firstTable - 1)) << "the last report field is just above the first table";

    GroupFieldComboDialog down(list, firstTable - 1);
    // Down moves the box's selection from firstTable - 1 onto the table, and the picker carries it
    // on by one more entry in the same direction. Enter then ends the dialog through OnOK, which
    // records the selection.
    ASSERT_EQ(RunFormatDialog(down, "key Down\nkey Enter\n"), IDOK);
    EXPECT_EQ(down.m_chosen, firstTable + 1) << "down onto the table lands on its first field";

    GroupFieldComboDialog up(list, firstTable + 1);
    // Up has to pass the table upwards; a picker that always moved on to the next field below
    // would come back to where it started.
    ASSERT_EQ(RunFormatDialog(up, "key Up\nkey Enter\n"), IDOK);
    EXPECT_EQ(up.m_chosen, firstTable - 1) << "up from the table's first field lands on the field above";

    // Up from entry 1 meets the heading at 0 with nothing above it, so the selection has to turn
    // back to entry 1 and must not stay on the heading.
    GroupFieldComboDialog top(list, 1);
    ASSERT_EQ(RunFormatDialog(top, "key Up\nkey Enter\n"), IDOK);
    EXPECT_EQ(top.m_chosen, 1) << "nothing above the first heading: the selection stays below it";
}

// The pixels of a picture of the list drawn on the window colour.
class GroupFieldComboPicture {
public:
    GroupFieldComboPicture(HIMAGELIST pictures, int picture)
        : m_dc(CreateCompatibleDC(nullptr)), m_bitmap(CreateBitmap(16, 16, 1, 32, nullptr))
    {
        // A new memory context holds only a one-pixel bitmap, so the 16 by 16 one must be selected
        // before anything is drawn. The previous bitmap is kept for the destructor.
        m_previous = SelectObject(m_dc, m_bitmap);
        // The picture is drawn transparently, so its background shows through; filling it with the
        // window colour gives the same background as an entry that is not selected, and whole
        // squares can be compared.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                SetPixelV(m_dc, x, y, GetSysColor(COLOR_WINDOW));
        ImageList_Draw(pictures, picture, m_dc, 0, 0, ILD_TRANSPARENT);
    }
    ~GroupFieldComboPicture()
    {
        // The old bitmap goes back first, since a bitmap cannot be deleted while it is selected
        // into a device context.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_bitmap);
        DeleteDC(m_dc);
    }
    // A copy would hold the same handles and release them a second time.
    GroupFieldComboPicture(const GroupFieldComboPicture&) = delete;
    GroupFieldComboPicture& operator=(const GroupFieldComboPicture&) = delete;

    // Whether the image shows the picture with its top left at (x, y).
    bool shownIn(HDC image, int x, int y) const
    {
        // All 256 pixels must match exactly, so a picture shifted by a single pixel counts as not
        // shown.
        for (int row = 0; row < 16; ++row)
            for (int column = 0; column < 16; ++column)
                if (GetPixel(image, x + column, y + row) != GetPixel(m_dc, column, row))
                    return false;
        return true;
    }
    bool operator==(const GroupFieldComboPicture& other) const { return shownIn(other.m_dc, 0, 0); }

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_previous = nullptr;
};

// An owner-drawn combo box asks its parent to measure and draw its entries, so the box needs a
// parent window with a CWnd behind it.
class GroupFieldComboParent : public CWnd {};

TEST_F(RVGroupFieldComboTest, AnOwnerDrawnBoxShowsEachEntrysPictureAtItsIndentation)
{
    GroupFieldComboItems list;
    fillFields(list);
    HeadlessRenderer renderer;
    // The renderer and the input source are process-wide and the new ones are local to this test,
    // so the previous ones are kept and put back at the end.
    WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
    InputDriver driver;
    EventSource* previousSource = SetEventSource(&driver);
    GroupFieldComboParent parent;
    parent.SubclassWindow(CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 50, 50, 300, 420, nullptr,
                                          nullptr, nullptr, nullptr));
    SetFocus(parent.m_hWnd);
    RVGroupFieldCombo combo;
    // The fixed owner-drawn style gives every row one height, which the row arithmetic below
    // relies on. The strings style lets the box keep the texts, which leaves the item data free
    // for the item pointers.
    ASSERT_TRUE(combo.SubclassWindow(CreateWindowExW(0, u"ComboBox", u"", WS_CHILD | WS_VISIBLE | WS_VSCROLL |
                                                     CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, 10, 10,
                                                     240, 400, parent.m_hWnd,
                                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(45)), nullptr,
                                                     nullptr)));
    combo.fill(RVGroupFieldCombo::AllFields, list, nullptr);
    ASSERT_NE(combo.getPictures(), nullptr) << "bitmap 22754";
    EXPECT_EQ(ImageList_GetImageCount(combo.getPictures()), 12);
    // The two pictures must differ, or the check of the rows could not tell a table's picture from
    // a field's.
    EXPECT_FALSE(GroupFieldComboPicture(combo.getPictures(), RVGroupFieldCombo::TablePicture)
                 == GroupFieldComboPicture(combo.getPictures(), RVGroupFieldCombo::DatabaseFieldPicture));
    combo.selectByFormulaName(u"@Amount");
    ASSERT_GE(combo.getSelection(), 0);

    // The field: the selected entry's picture, not indented.
    UpdateWindow(combo.m_hWnd);
    POINT field{0, 0};
    // The field is looked for in the parent's image, so the box's origin is converted from its own
    // coordinates to the parent's.
    MapWindowPoints(combo.m_hWnd, parent.m_hWnd, &field, 1);
    RECT client{};
    combo.GetClientRect(&client);
    const GroupFieldComboPicture formula(combo.getPictures(), RVGroupFieldCombo::FormulaPicture);
    // The field lies within a pixel or two of the combo box's edge.
    bool inField = false;
    const int margin = RVGroupFieldCombo::EntryMargin;
    // Three insets are tried, from the margin to two pixels more, to allow for the frame.
    // Vertically the picture is centred: in a client area 22 high it starts at 3.
    for (int inset = margin; inset < margin + 3 && !inField; ++inset)
        inField = formula.shownIn(renderer.imageOf(parent.m_hWnd), field.x + inset, field.y + (client.bottom - 16) / 2);
    EXPECT_TRUE(inField) << "the formula's picture at the field's left";

    // The click goes to the middle of the box; the 10 is the box's offset within its parent.
    driver.clickAt(POINT{10 + client.right / 2, 10 + client.bottom / 2});
    MSG msg;
    // The queue is emptied so that the click has taken effect and the list is open before its
    // window is asked for.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    COMBOBOXINFO info;
    ASSERT_TRUE(SendMessageW(combo.m_hWnd, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    ASSERT_TRUE(IsWindowVisible(info.hwndList));
    // An open list may be scrolled to the selected entry; with the top index at 0, row n on the
    // screen is entry n.
    SendMessageW(info.hwndList, LB_SETTOPINDEX, 0, 0);
    UpdateWindow(info.hwndList);
    HDC image = renderer.imageOf(info.hwndList);
    const int height = static_cast<int>(SendMessageW(info.hwndList, LB_GETITEMHEIGHT, 0, 0));
    RECT shown{};
    GetClientRect(info.hwndList, &shown);
    // Only whole rows inside the list's client area are counted, and no more than there are
    // entries: 100 pixels at 18 a row give 5.
    const int rows = std::min<int>(combo.getEntryCount(), shown.bottom / height);
    ASSERT_GT(rows, 4);
    bool table = false;
    bool field2 = false;
    // The first and last rows shown meet the list's frame.
    for (int row = 1; row + 1 < rows; ++row) {
        const RVGroupFieldCombo::Entry& entry = combo.getEntry(row);
        SCOPED_TRACE(entry.text.ToUtf8());
        const GroupFieldComboPicture picture(combo.getPictures(), entry.picture);
        // The left edge grows by one IndentWidth for each level, and the picture is centred in its
        // row: with rows 20 high, the picture of row 2 starts at 2 * 20 + 2 = 42.
        EXPECT_TRUE(picture.shownIn(image, RVGroupFieldCombo::EntryMargin
                                        + entry.indentation * RVGroupFieldCombo::IndentWidth,
                                    row * height + (height - 16) / 2));
        // The window's rows and the picker's entries must stay in step, so that an index from the
        // box leads to the right item.
        EXPECT_EQ(SendMessageW(combo.m_hWnd, CB_GETITEMDATA, static_cast<WPARAM>(row), 0),
                  reinterpret_cast<LRESULT>(entry.item));
        // The two flags record that both kinds were really met; without them the loop would pass
        // on rows that show neither.
        table = table || (entry.item->isTableItem() && entry.picture == RVGroupFieldCombo::TablePicture);
        field2 = field2 || (entry.item->isDatabaseFieldItem() && entry.indentation > 0
                            && entry.picture == RVGroupFieldCombo::DatabaseFieldPicture);
    }
    EXPECT_EQ(combo.getEntry(0).picture, RVGroupFieldCombo::OtherPicture);
    EXPECT_TRUE(table && field2) << "a table and a database field under it among the rows shown";

    SendMessageW(combo.m_hWnd, CB_SHOWDROPDOWN, FALSE, 0);
    // The windows go while the test's renderer and input driver are still installed, and only then
    // are the previous ones put back.
    DestroyWindow(parent.m_hWnd);
    SetEventSource(previousSource);
    SetWindowRenderer(previousRenderer);
}

} // namespace
