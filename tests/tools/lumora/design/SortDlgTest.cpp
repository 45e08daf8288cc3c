// The record sort expert worked as a person would: fields clicked and
// added with ">" or a double click, dragged onto the sort list or out of
// it, sort fields moved with the arrows and given a direction, then OK or
// Cancel, and the record sort fields the caller's list then holds; the
// sort list's pictures tell groups from sort fields.
#include "designer/experts/SortDlg.h"

#include "commands/groups/RDInsertGroupAreaPairCommand.h"
#include "fields/lists/VFieldListItem.h"
#include "platform/controls/TreeView.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Cursors.h"
#include "platform/user/InputDriver.h"
#include "platform/user/Painting.h"
#include "platform/user/WindowRenderer.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"
#include "report/fields/RDSortField.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "tests/tools/lumora/design/GroupSheetTestSupport.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace groupsheettest;

// The list holds raw pointers made with new in add(), so the destructor empties it, also when a
// failed ASSERT leaves the test early. It must outlive the dialog that is given it.
struct SortDlgFields : RDSortFieldList {
    ~SortDlgFields() override { deleteAll(); }
};

// The expert whose steps are planned once it is laid out, where the
// trees' entries can be found: `plan` fills the driver then. What the
// sort list showed and which buttons were enabled when OK was clicked.
class SortDlgProbe : public SortDlg {
public:
    using SortDlg::SortDlg;
    // The base call comes first because it fills the trees: entryPoint() and fieldIndex() have
    // nothing to find before it. The plan therefore runs once, with all its points taken from the
    // first layout; an index in a plan means the entry's place before the planned steps run, not
    // after them.
    BOOL OnInitDialog() override
    {
        const BOOL focus = SortDlg::OnInitDialog();
        if (plan)
            plan(*this);
        return focus;
    }
    // Takes its snapshot with the dialog still open, since the windows cannot be asked once
    // DoModal has returned. After Cancel nothing has been recorded: `texts`, `enabled` and `icons`
    // are empty.
    void OnOK() override
    {
        texts.clear();
        // These lines come from the model and include the groups, so with two groups the first
        // sort field is texts[2].
        for (int32_t i = 0; i < model().getCount(); ++i)
            texts.push_back(model().getText(i).ToUtf8());
        // The selection is read from the tree control itself, not from the model, so comparing it
        // with an expected text also shows that the control was brought up to date after a move or
        // a change of direction.
        HWND tree = GetDlgItem(SortTree);
        const auto caret = static_cast<LPARAM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
        char16_t buffer[128] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = reinterpret_cast<HTREEITEM>(caret);
        item.pszText = buffer;
        item.cchTextMax = 128;
        // No caret item gives an empty string, as does a failed read; the item's text is cut at
        // the 128 characters of the buffer, its ending zero included.
        shownSelection = caret && ::SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))
            ? CString(buffer).ToUtf8()
            : std::string();
        for (int id : {AddButton, RemoveButton, UpButton, DownButton, AscendingRadio, DescendingRadio})
            enabled.emplace_back(id, ::IsWindowEnabled(GetDlgItem(id)) != FALSE);
        if (renderer)
            readIcons();
        // Last, because the base handler writes the sort fields and ends the dialog.
        SortDlg::OnOK();
    }
    // Each sort entry's picture as the dialog was painted: the 16 x 16
    // pixels left of its label.
    void readIcons()
    {
        // RDW_UPDATENOW paints the dialog and its children before the call returns, so the image
        // read next shows the state at OK and not that of an earlier paint.
        RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        HDC image = renderer->imageOf(m_hWnd);
        RECT window{};
        ::GetWindowRect(m_hWnd, &window);
        // Walks from the root item through its siblings only, which is enough because the sort
        // list is flat. `icons` thus has the same order as `texts`.
        HWND tree = GetDlgItem(SortTree);
        for (auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0)); item;
             item = reinterpret_cast<HTREEITEM>(
                 ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
            // TVM_GETITEMRECT takes the item's handle in the first bytes of the rectangle it will
            // fill; the TRUE asks for the label's text alone, not the whole row.
            RECT label{};
            *reinterpret_cast<HTREEITEM*>(&label) = item;
            ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&label));
            // 18 is the picture's 16 pixels and a gap of 2 before the label. The second term
            // centres it on the row: a label 20 high puts the top of the picture 2 pixels below
            // the label's top.
            POINT corner{label.left - 18, label.top + (label.bottom - label.top - 16) / 2};
            ::ClientToScreen(tree, &corner);
            std::vector<COLORREF> pixels;
            // The corner is in screen coordinates and the image starts at the window's outer
            // corner, hence the window rectangle is subtracted. Pixels are stored row by row, 256
            // for an entry, so two pictures can be compared as vectors.
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    pixels.push_back(GetPixel(image, corner.x - window.left + x, corner.y - window.top + y));
            icons.push_back(std::move(pixels));
        }
    }
    // An id that was not recorded also gives false, so an expected false means something only
    // after the run is known to have ended with IDOK.
    bool wasEnabled(int id) const
    {
        for (const auto& [control, on] : enabled)
            if (control == id)
                return on;
        return false;
    }
    // The middle of an entry of a tree, in the dialog's client coordinates.
    POINT entryPoint(int treeId, int32_t index) const
    {
        // Index 0 is the root item and each step goes to the next sibling. A negative index takes
        // no step and gives the first entry.
        HWND tree = GetDlgItem(treeId);
        auto item = reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (int32_t i = 0; item && i < index; ++i)
            item = reinterpret_cast<HTREEITEM>(
                ::SendMessageW(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        // The same convention as in readIcons(): handle in, label rectangle out, in the tree's
        // client coordinates. Those go through the screen to the dialog's, since the two windows
        // have different origins.
        RECT rect{};
        *reinterpret_cast<HTREEITEM*>(&rect) = item;
        ::SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&rect));
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        ::ClientToScreen(tree, &point);
        ::ScreenToClient(m_hWnd, &point);
        return point;
    }
    // The offered field's entry by its text.
    int32_t fieldIndex(const char* text) const
    {
        // The position in this list is used as the index of the entry in the field tree, so both
        // must keep the same order.
        const std::vector<VFieldListItem*>& items = fields().fieldItems();
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i]->getFieldText(true).ToUtf8() == text)
                return static_cast<int32_t>(i);
        // ADD_FAILURE marks the test failed but does not stop it: the plan goes on with -1, which
        // entryPoint() turns into the first entry.
        ADD_FAILURE() << "no field " << text;
        return -1;
    }

    InputDriver* driver = nullptr;
    std::function<void(SortDlgProbe&)> plan;
    std::vector<std::string> texts;
    // The sort list's selected entry as it shows it.
    std::string shownSelection;
    std::vector<std::pair<int, bool>> enabled;
    // When set, OK reads the sort entries' pictures into `icons`.
    HeadlessRenderer* renderer = nullptr;
    std::vector<std::vector<COLORREF>> icons;
};

class SortDlgTest : public GroupSheetReportTest {
protected:
    // Runs the dialog modally with the driver as the source of input. The plan is called inside
    // DoModal, from OnInitDialog, so the driver and the plan it refers to are still alive. A plan
    // has to end with a click on OK or Cancel, which closes the dialog.
    INT_PTR run(SortDlgProbe& dialog, std::function<void(SortDlgProbe&, InputDriver&)> plan)
    {
        InputDriver driver;
        dialog.plan = [&](SortDlgProbe& probe) { plan(probe, driver); };
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = dialog.DoModal();
        // Put back before returning, because the driver is a local and must not stay the event
        // source after it is gone.
        SetEventSource(previous);
        return result;
    }
    // Clicks the offered field, or the sort list's entry.
    static void clickField(SortDlgProbe& probe, InputDriver& driver, const char* field)
    {
        driver.clickAt(probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex(field)));
    }
    // The index counts the groups too: with the sample's two groups, 0 and 1 are groups and 2 is
    // the first sort field.
    static void clickEntry(SortDlgProbe& probe, InputDriver& driver, int32_t index)
    {
        driver.clickAt(probe.entryPoint(SortDlg::SortTree, index));
    }
    // A press on `from`, a move far enough to start a drag, and the release on `to`.
    static void drag(InputDriver& driver, POINT from, POINT to)
    {
        driver.pressAt(from);
        driver.moveTo(POINT{from.x + 8, from.y + 8});
        // The drag has begun by now, so this move carries it over the target before the button is
        // released there.
        driver.moveTo(to);
        driver.releaseAt(to);
    }
    // The list takes over the new sort field. The ASSERT leaves only this helper, so after an
    // unknown name the test goes on with a shorter list.
    void add(SortDlgFields& fields, const char* name, int32_t direction)
    {
        RDFieldDefinition* field = databaseField(name);
        ASSERT_NE(field, nullptr) << name;
        fields.add(new RDSortField(field, direction));
    }
    // One line for each sort field in list order, "D " for a direction above zero and "A " for any
    // other; a descending order date reads "D orders.order_date". Groups are not in this list.
    static std::vector<std::string> written(const RDSortFieldList& fields)
    {
        std::vector<std::string> result;
        for (int32_t i = 0; i < fields.getSize(); ++i)
            result.push_back(std::string(fields.field(i)->getDirection() > 0 ? "D " : "A ") +
                fields.field(i)->getField()->getFormulaName().ToUtf8());
        return result;
    }
};

// Tries to remove and turn the second group and double-clicks the first, and expects all three
// entries unchanged.
TEST_F(SortDlgTest, TheGroupsComeFirstAndCannotBeMovedRemovedOrTurned)
{
    SortDlgFields fields;
    add(fields, "orders.order_date", RDSortField::Descending);
    SortDlgProbe dialog(nullptr, definition(), fields);
    ASSERT_EQ(run(dialog, [](SortDlgProbe& probe, InputDriver& driver) {
        clickEntry(probe, driver, 1);
        driver.click(SortDlg::RemoveButton);
        driver.click(SortDlg::AscendingRadio);
        driver.doubleClickAt(probe.entryPoint(SortDlg::SortTree, 0));
        // The group is selected last so that the button states taken at OK are those for a group
        // entry.
        clickEntry(probe, driver, 0);
        driver.click(IDOK);
    }), IDOK);
    EXPECT_EQ(dialog.texts, (std::vector<std::string>{"Group #1: customers.country - A",
                                "Group #2: customers.company - A", "D - orders.order_date"}));
    for (int id : {SortDlg::RemoveButton, SortDlg::UpButton, SortDlg::DownButton, SortDlg::AscendingRadio,
             SortDlg::DescendingRadio})
        EXPECT_FALSE(dialog.wasEnabled(id)) << id;
    EXPECT_EQ(written(fields), (std::vector<std::string>{"D orders.order_date"}));
}

// The order date is added first, then the quantity, which becomes the selected entry. Descending
// and Up therefore act on the quantity: the list goes from date, quantity to quantity, date.
TEST_F(SortDlgTest, FieldsAddedTurnedAndMovedAreWrittenInOrder)
{
    SortDlgFields fields;
    SortDlgProbe dialog(nullptr, definition(), fields);
    ASSERT_EQ(run(dialog, [](SortDlgProbe& probe, InputDriver& driver) {
        clickField(probe, driver, "orders.order_date");
        driver.click(SortDlg::AddButton);
        driver.doubleClickAt(probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("order_lines.quantity")));
        driver.click(SortDlg::DescendingRadio);
        driver.click(SortDlg::UpButton);
        driver.click(IDOK);
    }), IDOK);
    EXPECT_EQ(written(fields), (std::vector<std::string>{"D order_lines.quantity", "A orders.order_date"}));
    EXPECT_EQ(dialog.texts.back(), "A - orders.order_date");
    EXPECT_EQ(dialog.shownSelection, "D - order_lines.quantity");
    // The moved field stays selected: it can go down again, not further up.
    EXPECT_TRUE(dialog.wasEnabled(SortDlg::DownButton));
    // The entry above the moved field is now the second group, which a sort field may not pass.
    EXPECT_FALSE(dialog.wasEnabled(SortDlg::UpButton));
}

// A group on a string field already puts its values in order, so sorting on that field is refused;
// a date group can span several dates, and sorting within it still matters.
TEST_F(SortDlgTest, AStringGroupFieldCannotBeAddedButADateGroupFieldCan)
{
    RDGroupOptions byDate(databaseField("orders.order_date"), 1, RDGroupOptions::Ascending);
    // Adds a third group, on the order date, before the dialog is made, so that the model is
    // filled with it.
    ASSERT_EQ(m_document->executeCommand(new RDInsertGroupAreaPairCommand(m_document.get(), byDate, 0, 0, 1)), 0u);
    SortDlgFields fields;
    SortDlgProbe dialog(nullptr, definition(), fields);
    ASSERT_EQ(run(dialog, [](SortDlgProbe& probe, InputDriver& driver) {
        clickField(probe, driver, "customers.company");
        driver.click(SortDlg::AddButton);
        driver.doubleClickAt(probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("customers.country")));
        clickField(probe, driver, "orders.order_date");
        driver.click(SortDlg::AddButton);
        // Selects a string group field again just before OK, because the Add button's state is
        // recorded for whatever is selected then.
        clickField(probe, driver, "customers.company");
        driver.click(IDOK);
    }), IDOK);
    EXPECT_EQ(written(fields), (std::vector<std::string>{"A orders.order_date"}));
    EXPECT_FALSE(dialog.wasEnabled(SortDlg::AddButton));
    // The added order date is a sort field beside its group and does not raise the number of
    // groups.
    EXPECT_EQ(dialog.model().getGroupCount(), 3);
}

// Each case starts from the same four entries: the country group at 0, the company group at 1, the
// order date descending at 2 and the discount ascending at 3. The expected results list the sort
// fields only.
TEST_F(SortDlgTest, DragsLandWhereTheyAreDroppedAndOutOfTheListRemove)
{
    struct Case {
        const char* what;
        std::function<void(SortDlgProbe&, InputDriver&)> steps;
        std::vector<std::string> result;
    };
    const std::vector<Case> cases = {
        {"a field dropped on a group entry becomes the first sort field",
            [](SortDlgProbe& probe, InputDriver& driver) {
                drag(driver, probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("order_lines.quantity")),
                    probe.entryPoint(SortDlg::SortTree, 0));
            },
            {"A order_lines.quantity", "D orders.order_date", "A order_lines.discount"}},
        {"a field dropped on the second sort field takes its place",
            [](SortDlgProbe& probe, InputDriver& driver) {
                // Entry 3 is the discount. The quantity is put in at 3 and the discount moves down
                // to 4.
                drag(driver, probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("order_lines.quantity")),
                    probe.entryPoint(SortDlg::SortTree, 3));
            },
            {"D orders.order_date", "A order_lines.quantity", "A order_lines.discount"}},
        {"a field dropped below the last entry goes last",
            [](SortDlgProbe& probe, InputDriver& driver) {
                POINT below = probe.entryPoint(SortDlg::SortTree, 3);
                // 60 pixels under the middle of the last entry is past its row but still meant to
                // be inside the list, where no entry is hit and the field is appended. Were the
                // list too short for this, the drop would land outside it.
                below.y += 60;
                drag(driver, probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("order_lines.quantity")), below);
            },
            {"D orders.order_date", "A order_lines.discount", "A order_lines.quantity"}},
        {"a sort field dragged onto the one before it moves there",
            [](SortDlgProbe& probe, InputDriver& driver) {
                drag(driver, probe.entryPoint(SortDlg::SortTree, 3), probe.entryPoint(SortDlg::SortTree, 2));
            },
            {"A order_lines.discount", "D orders.order_date"}},
        {"a sort field dragged out of the list is removed",
            [](SortDlgProbe& probe, InputDriver& driver) {
                // The field tree serves as a place outside the sort list; which of its entries is
                // hit makes no difference to the removal.
                drag(driver, probe.entryPoint(SortDlg::SortTree, 2),
                    probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("order_lines.quantity")));
            },
            {"A order_lines.discount"}},
        {"a group entry cannot be dragged",
            [](SortDlgProbe& probe, InputDriver& driver) {
                drag(driver, probe.entryPoint(SortDlg::SortTree, 0), probe.entryPoint(SortDlg::SortTree, 3));
            },
            {"D orders.order_date", "A order_lines.discount"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // A new list and dialog for each case, so that no case depends on the one before.
        SortDlgFields fields;
        add(fields, "orders.order_date", RDSortField::Descending);
        add(fields, "order_lines.discount", RDSortField::Ascending);
        SortDlgProbe dialog(nullptr, definition(), fields);
        ASSERT_EQ(run(dialog, [&](SortDlgProbe& probe, InputDriver& driver) {
            test.steps(probe, driver);
            driver.click(IDOK);
        }), IDOK);
        EXPECT_EQ(written(fields), test.result);
    }
}

// The cursor shown when a drag's button is released, and after the drop.
class SortDlgCursorProbe : public SortDlgProbe {
public:
    using SortDlgProbe::SortDlgProbe;
    // The base handler ends the drag and changes the cursor, so the cursor has to be read on both
    // sides of that call. A WM_LBUTTONUP that goes to a child window, such as the release on
    // Cancel, does not come through here and leaves both values alone.
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == WM_LBUTTONUP)
            atRelease = GetCursor();
        const BOOL handled = SortDlgProbe::OnWndMsg(message, wParam, lParam, result);
        if (message == WM_LBUTTONUP)
            afterDrop = GetCursor();
        return handled;
    }
    HCURSOR atRelease = nullptr;
    HCURSOR afterDrop = nullptr;
};

// The cursor depends on where the drag started and where the pointer is: the same sort list gives
// the adding cursor to an offered field and the moving cursor to one of its own fields.
TEST_F(SortDlgTest, TheDragCursorTellsWhetherTheDropMovesAddsOrRemoves)
{
    struct Case {
        const char* what;
        bool fromSortList;
        bool ontoSortList;
        const char16_t* cursor;
    };
    const Case cases[] = {
        {"a field offered over the sort list", false, true, u"DragDropCursor"},
        {"a field offered over its own tree", false, false, u"MoveCursor"},
        {"a sort field over the sort list", true, true, u"MoveCursor"},
        {"a sort field out of the sort list", true, false, u"DragRemoveCursor"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SortDlgFields fields;
        add(fields, "orders.order_date", RDSortField::Descending);
        SortDlgCursorProbe dialog(nullptr, definition(), fields);
        ASSERT_EQ(run(dialog, [&](SortDlgProbe& probe, InputDriver& driver) {
            const POINT field = probe.entryPoint(SortDlg::FieldTree, probe.fieldIndex("order_lines.quantity"));
            const POINT sorted = probe.entryPoint(SortDlg::SortTree, 2);
            // When source and target are the same entry, the drag still starts, as drag() first
            // moves 8 pixels away and then comes back.
            drag(driver, c.fromSortList ? sorted : field, c.ontoSortList ? sorted : field);
            driver.click(IDCANCEL);
        }), IDCANCEL);
        EXPECT_EQ(dialog.atRelease, LoadCursorW(nullptr, c.cursor));
        // Without this, a cursor name that fails to load would pass the comparison above as null
        // against null.
        EXPECT_NE(dialog.atRelease, nullptr);
        EXPECT_EQ(dialog.afterDrop, LoadCursorW(nullptr, IDC_ARROW));
    }
}

// With Cancel the second sort field, entry 3, is removed in the dialog first. The caller's list
// must still hold both, which shows that the dialog edits its own model and writes back only on
// OK.
TEST_F(SortDlgTest, OkUnchangedWritesTheSameFieldsAndCancelLeavesTheList)
{
    for (const INT_PTR button : {IDOK, IDCANCEL}) {
        SortDlgFields fields;
        add(fields, "order_lines.discount", RDSortField::Descending);
        add(fields, "orders.order_date", RDSortField::Ascending);
        const RDSortField* first = fields.field(0);
        SortDlgProbe dialog(nullptr, definition(), fields);
        ASSERT_EQ(run(dialog, [&](SortDlgProbe& probe, InputDriver& driver) {
            if (button == IDCANCEL) {
                clickEntry(probe, driver, 3);
                driver.click(SortDlg::RemoveButton);
            }
            driver.click(static_cast<int>(button));
        }), button);
        EXPECT_EQ(written(fields), (std::vector<std::string>{"D order_lines.discount", "A orders.order_date"}));
        // OK writes new sort fields, which may reuse a freed address, so
        // only Cancel can be told by the objects themselves.
        if (button == IDCANCEL) {
            EXPECT_EQ(fields.field(0), first);
        }
    }
}

// The list ends with four entries: two groups, the sort field it was given and the one added in
// the dialog. This lets an equal pair be compared within each kind, and the kinds with each other.
TEST_F(SortDlgTest, GroupsAndSortFieldsShowTheirOwnPictures)
{
    SortDlgFields fields;
    add(fields, "orders.order_date", RDSortField::Descending);
    SortDlgProbe dialog(nullptr, definition(), fields);
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    dialog.renderer = &renderer;
    const INT_PTR result = run(dialog, [](SortDlgProbe& probe, InputDriver& driver) {
        clickField(probe, driver, "order_lines.quantity");
        driver.click(SortDlg::AddButton);
        driver.click(IDOK);
    });
    // The renderer is a local, so the previous one is put back before the first ASSERT, which
    // could leave the test. This is why the result is kept in a variable and checked afterwards.
    SetWindowRenderer(previous);
    ASSERT_EQ(result, IDOK);
    ASSERT_EQ(dialog.texts.size(), 4u);
    ASSERT_EQ(dialog.icons.size(), 4u);
    // Counts the pixels that are not grey, those whose red, green and blue differ: white (255,
    // 255, 255) does not count, (0, 0, 128) does. An empty place on a white or grey ground gives 0
    // of 256, well under the 20 asked for; without this check, blank pictures would pass as equal.
    for (const std::vector<COLORREF>& icon : dialog.icons)
        EXPECT_GT(std::count_if(icon.begin(), icon.end(),
                      [](COLORREF pixel) {
                          return GetRValue(pixel) != GetGValue(pixel) || GetGValue(pixel) != GetBValue(pixel);
                      }),
            20)
            << "a sort entry without its picture";
    EXPECT_EQ(dialog.icons[0], dialog.icons[1]) << "the two groups";
    EXPECT_EQ(dialog.icons[2], dialog.icons[3]) << "the kept and the added sort field";
    EXPECT_NE(dialog.icons[0], dialog.icons[2]);
}

// Works on the model without a dialog. Positions count the groups, so with two groups and one sort
// field the only sort position is 2.
TEST_F(SortDlgTest, TheModelKeepsSortFieldsOutOfTheGroups)
{
    SortDlgFields fields;
    add(fields, "orders.order_date", RDSortField::Ascending);
    SortDlgModel model;
    model.fill(definition(), fields);
    ASSERT_EQ(model.getCount(), 3);
    EXPECT_EQ(model.removeSortField(0), -1);
    // A move into the groups stops at the first place after them, which is where the field already
    // was.
    EXPECT_EQ(model.moveSortField(2, 0), 2);
    // A drop on a group means the first sort position; a drop on no entry, -1, stays -1, which
    // addField() takes as the end of the list.
    EXPECT_EQ(model.dropPosition(1), 2);
    EXPECT_EQ(model.dropPosition(-1), -1);
    // A field that is already a sort field is refused with -1, and the list stays as it was.
    EXPECT_EQ(model.addField(databaseField("orders.order_date"), -1), -1);
    // Position 0 is a group, so the quantity goes in at 2 and the order date moves to 3, the
    // position turned next.
    EXPECT_EQ(model.addField(databaseField("order_lines.quantity"), 0), 2);
    EXPECT_EQ(model.getText(2), CString(u"A - order_lines.quantity"));
    model.setDirection(3, RDSortField::Descending);
    EXPECT_EQ(model.getText(3), CString(u"D - orders.order_date"));
    // Returns the new position of the moved entry: the quantity goes from 2 to 3 and the order
    // date comes up to 2, keeping its descending direction.
    EXPECT_EQ(model.moveDown(2), 3);
    EXPECT_EQ(model.getText(2), CString(u"D - orders.order_date"));
}

} // namespace
