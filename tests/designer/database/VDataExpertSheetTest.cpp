// The database expert used as a person uses it, on the customer-orders
// sample (customers, and orders unlinked when a test asks for two tables)
// with the sample database offered to its explorer: the Links page is
// there from two top-level tables; OK after the tables changed shows it
// first, the added tables linked by name; Cancel takes added tables out
// again; the Links page's Clear Links and Link change the report's links.
#include "designer/database/VDataExpertSheet.h"

#include "automation/shared/DBManagerOptions.h"
#include "database/connections/DBDatabaseConnection.h"
#include "database/fields/DBDatabaseField.h"
#include "database/links/DBDatabaseLink.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/tables/DBDatabaseTable.h"
#include "data/parameters/DSPromptingVarValue.h"
#include "database/parameters/DBPromptingVarInfo.h"
#include "database/tables/DBTableProperties.h"
#include "designer/database/ConnectionNodeProperties.h"
#include "designer/database/ExplorerItemCache.h"
#include "designer/database/LinkListText.h"
#include "designer/database/OfferedDatabaseFile.h"
#include "designer/database/SQLCommandDialog.h"
#include "designer/database/chooseQueryDialog.h"
#include "database/queryfiles/QueryFileDialogs.h"
#include "database/queryfiles/QueryFileLocations.h"
#include "designer/database/VDataLinkPage.h"
#include "designer/database/VDataTablesPage.h"
#include "designer/database/VLHostDialog.h"
#include "engines/linkingcontrol/VLELinkOptionsDlg.h"
#include "foundation/dialogs/DialogFontSettings.h"
#include "engines/linkingcontrol/VLEOrderLinksDlg.h"
#include "designer/format/FieldValueBrowseRequest.h"
#include "fields/definitions/RDFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "database/explorer/DbItem.h"
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/QueryEngineResults.h"
#include "platform/controls/ControlMessages.h"
#include "platform/controls/ImageLists.h"
#include "platform/controls/TreeView.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/user/Painting.h"
#include "platform/user/SystemColors.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/Activation.h"
#include "platform/user/Cursors.h"
#include "platform/user/MessageBox.h"
#include "platform/user/MouseCapture.h"
#include "platform/user/WindowGeometry.h"
#include "report/sections/RDConnection.h"
#include "report/sections/RDGuideline.h"
#include "report/sections/RDRulerDefinition.h"
#include "database/interface/DBHostTables.h"
#include "tests/designer/database/ReportObjectPlaces.h"
#include "tests/designer/database/ReportTablesSteps.h"
#include "tests/designer/experts/ReportWizardTestSupport.h"
#include "tests/support/TemporaryFolder.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace reportwizardtest;
using namespace reporttablestest;

constexpr int OkButton = 1;

class VDataExpertSheetTest : public ReportWizardTest {
protected:
    void SetUp() override
    {
        ReportWizardTest::SetUp();
        releaseExplorerItemCache();
        m_offered = std::make_unique<OfferedDatabaseFileScope>(LUMORA_SAMPLE_DATABASE);
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        m_offered.reset();
        releaseExplorerItemCache();
        ReportWizardTest::TearDown();
    }
    // Runs `sheet`, set up on the report, on the steps; the button it closed with.
    INT_PTR runSheet(VDataExpertSheet& sheet, const std::string& steps)
    {
        EXPECT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
        return driven(steps, [&] { return sheet.DoModal(); });
    }
    // The expert as the designer runs it, which takes added tables out on Cancel.
    INT_PTR runExpert(const std::string& steps, int32_t setupFlag = 0, int32_t mode = 0)
    {
        return driven(steps, [&] { return static_cast<INT_PTR>(RunDataExpertSheet(nullptr, *main, mode, setupFlag)); });
    }
    // The expert run on `steps` with `watch` told of every page left while it runs.
    INT_PTR runExpertWatching(VWizardSheet::PageLeaveObserver watch, const std::string& steps, int32_t setupFlag = 0)
    {
        auto previous = VWizardSheet::setPageLeaveObserver(std::move(watch));
        const INT_PTR result = runExpert(steps, setupFlag);
        (void)VWizardSheet::setPageLeaveObserver(std::move(previous));
        return result;
    }
    std::vector<std::string> aliases() const { return TableAliases(data()); }
    std::vector<std::string> links() const
    {
        std::vector<std::string> lines;
        for (int32_t index = 0; index < data().getLinks().getSize(); ++index) {
            CString line;
            EXPECT_TRUE(LinkListText(*data().getLinks().getLink(index), line));
            lines.push_back(line.ToUtf8());
        }
        return lines;
    }
    static std::string explorerTable(int place) { return ExplorerTableSteps(place); }
    // Where the linking control showed its diagram, in the sheet's client
    // coordinates, as the driver's points are.
    struct LinksGeometry {
        POINT origin{0, 0};
        VLEDiagram diagram;
        POINT onField(const char16_t* table, const char16_t* field) const
        {
            const int32_t box = diagram.findTable(table);
            const RECT row = diagram.fieldRect(box, diagram.findField(box, field));
            return POINT{origin.x + (row.left + row.right) / 2, origin.y + (row.top + row.bottom) / 2};
        }
        POINT onTitle(const char16_t* table) const
        {
            const RECT box = diagram.boxRect(diagram.findTable(table));
            return POINT{origin.x + (box.left + box.right) / 2, origin.y + box.top + VLEDiagram::TitleHeight / 2};
        }
        POINT onLink(const char16_t* fromTable, const char16_t* fromField, const char16_t* toTable,
            const char16_t* toField) const
        {
            VLELink link;
            link.fromTable = diagram.findTable(fromTable);
            link.fromField = diagram.findField(link.fromTable, fromField);
            link.toTable = diagram.findTable(toTable);
            link.toField = diagram.findField(link.toTable, toField);
            POINT from;
            POINT to;
            diagram.linkEnds(link, from, to);
            return POINT{origin.x + (from.x + to.x) / 2, origin.y + (from.y + to.y) / 2};
        }
    };
    // Opens the expert on its Links page, runs the steps and cancels it;
    // `look` sees the page and the sheet as Cancel is pressed.
    template <typename Look>
    void cancelOnLinksPage(const std::string& steps, Look look)
    {
        EXPECT_EQ(runExpertWatching([&look](VWizardSheet& sheet, VWizardPage& page) {
            if (auto* links = dynamic_cast<VDataLinkPage*>(&page); links && links->getHost())
                look(sheet, *links);
        }, steps + click(2), 1), IDCANCEL);
    }
    // Where the control sat and what it showed on the Links page opened anew.
    LinksGeometry linksGeometry()
    {
        LinksGeometry geometry;
        cancelOnLinksPage("", [&geometry](VWizardSheet& sheet, VDataLinkPage& page) {
            const VLEControl& control = page.getHost()->control();
            ::MapWindowPoints(control.m_hWnd, sheet.m_hWnd, &geometry.origin, 1);
            geometry.diagram = control.diagram();
        });
        EXPECT_FALSE(geometry.diagram.tables().empty());
        return geometry;
    }
    // The first `tables` of the sample, linked afresh by the Link button: inner and equal.
    void linkAfresh(int tables)
    {
        setTables(tables);
        EXPECT_EQ(runExpert(click(VLHostDialog::ClearLinksButton) + click(VLHostDialog::LinkButton) + click(OkButton), 1),
            IDOK);
    }
    static std::string pointText(POINT point) { return std::to_string(point.x) + "," + std::to_string(point.y); }
    static std::string drag(POINT from, POINT to)
    {
        const POINT middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        return "press " + pointText(from) + "\nmove " + pointText(middle) + "\nrelease " + pointText(to) + "\n";
    }
    // A database file in `folder` made by the statements, and its `tables` added to the report.
    void addTablesOf(const TemporaryFolder& folder, const char* statements,
        std::initializer_list<const char16_t*> tables)
    {
        const std::string path = (folder.path() / "made.sqlite").string();
        sqlite3* database = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &database), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(database, statements, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(database);
        for (const char16_t* table : tables) {
            DBHostTableRequest request;
            MakeFileTableRequest(CString::FromUtf8(path), table, request);
            ASSERT_EQ(AddHostTable(data(), request), 0u);
        }
    }

    // customers, and the command "Recent" (kind 7) on its connection.
    void addRecentCommand()
    {
        setTables(1);
        addCommand(u"Recent");
    }
    // The command `alias` (kind 7) on the report's first connection.
    void addCommand(const char16_t* alias)
    {
        DBDatabaseConnection connection(&data());
        ASSERT_EQ(data().getConnectionAt(0, connection), 0u);
        uint16_t prompted = 0;
        ASSERT_EQ(connection.logOn(false, &data(), 0, false, prompted, false), 0u);
        DBTableProperties command;
        command.kind = 7;
        command.alias = alias;
        command.commandText = u"SELECT order_id FROM orders WHERE order_id > 10";
        ComPtr<IQETable> made;
        ASSERT_EQ(data().addCommandTable(connection, command, made), 0u);
    }

    // The expert as the designer runs it, on the steps `fill` gives the driver.
    template <typename Fill>
    INT_PTR runExpertWith(Fill fill)
    {
        InputDriver driver;
        fill(driver);
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = static_cast<INT_PTR>(RunDataExpertSheet(nullptr, *main, 0, 0));
        SetEventSource(previous);
        return result;
    }
    static void addSteps(InputDriver& driver, const std::string& steps)
    {
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
    }

    // A row of the right tree as the Data page showed it: its state image,
    // and which pixels of the six columns before its picture are not the
    // tree's background (the row's middle left out: a child's tree line
    // runs there), row by row.
    struct RightTreeRow {
        std::string text;
        int state = 0;
        std::vector<bool> ink;
        int inked() const { return static_cast<int>(std::count(ink.begin(), ink.end(), true)); }
    };
    struct RightTreeLook {
        std::vector<RightTreeRow> rows;
        int width = 0;
        int height = 0;
        int count = 0;
    };
    // The right tree's rows, connections and their tables in tree order, and
    // its state image list, rendered as the Data page is left.
    RightTreeLook lookAtRightTree()
    {
        RightTreeLook seen;
        HeadlessRenderer renderer;
        WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
        EXPECT_EQ(runExpertWatching([&](VWizardSheet& sheet, VWizardPage& page) {
            auto* tables = dynamic_cast<VDataTablesPage*>(&page);
            if (!tables)
                return;
            CSTreeCtrl& right = tables->getSelectedTables();
            ::RedrawWindow(sheet.m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            HDC image = renderer.imageOf(sheet.m_hWnd);
            const auto look = [&](HTREEITEM item) {
                RightTreeRow row;
                row.text = right.GetItemText(item).ToUtf8();
                row.state = static_cast<int>(right.GetItemState(item, TVIS_STATEIMAGEMASK) >> 12);
                RECT label{};
                if (image && right.getItemRect(item, &label, TRUE)) {
                    ::MapWindowPoints(right.m_hWnd, sheet.m_hWnd, reinterpret_cast<POINT*>(&label), 2);
                    for (LONG y = label.top; y < label.bottom; ++y)
                        for (LONG x = label.left - 22; x < label.left - 16; ++x)
                            row.ink.push_back(y != (label.top + label.bottom) / 2
                                && (GetPixel(image, x, y) & 0xFFFFFF) != (GetSysColor(COLOR_WINDOW) & 0xFFFFFF));
                }
                seen.rows.push_back(std::move(row));
            };
            for (HTREEITEM node = right.GetRootItem(); node; node = right.GetNextSiblingItem(node)) {
                look(node);
                for (HTREEITEM child = right.GetChildItem(node); child; child = right.GetNextSiblingItem(child))
                    look(child);
            }
            HIMAGELIST list = right.GetImageList(TVSIL_STATE);
            seen.count = list ? ImageList_GetImageCount(list) : 0;
            if (list)
                (void)ImageList_GetIconSize(list, &seen.width, &seen.height);
        }, click(2)), IDCANCEL);
        SetWindowRenderer(previousRenderer);
        return seen;
    }

    // Where the Data page put the explorer's selected item, the right
    // tree's table of the alias and a point near the bottom of each tree,
    // in the sheet's client coordinates, as the page is left.
    struct TreePlaces {
        POINT explorerSelected{0, 0};
        POINT rightTable{0, 0};
        POINT rightConnection{0, 0};
        POINT explorerMiddle{0, 0};
        POINT rightMiddle{0, 0};
    };
    // A point just inside the label of a tree's item, in the sheet's client
    // coordinates; `at` is left alone when the item shows no label.
    static void labelPoint(CSTreeCtrl& tree, HTREEITEM item, HWND sheet, POINT& at)
    {
        RECT label{};
        if (item && tree.getItemRect(item, &label, TRUE)) {
            at = POINT{label.left + 4, (label.top + label.bottom) / 2};
            ::MapWindowPoints(tree.m_hWnd, sheet, &at, 1);
        }
    }
    static VWizardSheet::PageLeaveObserver readTreePlaces(TreePlaces& places, CString alias = u"orders")
    {
        return [&places, alias](VWizardSheet& sheet, VWizardPage& page) {
            auto* tables = dynamic_cast<VDataTablesPage*>(&page);
            if (!tables)
                return;
            const auto middle = [&](CSTreeCtrl& tree, POINT& at) {
                RECT client{};
                ::GetClientRect(tree.m_hWnd, &client);
                at = POINT{client.right / 2, client.bottom - 10};
                ::MapWindowPoints(tree.m_hWnd, sheet.m_hWnd, &at, 1);
            };
            CSTreeCtrl& explorer = tables->getExplorer();
            labelPoint(explorer, explorer.GetSelectedItem(), sheet.m_hWnd, places.explorerSelected);
            CSTreeCtrl& right = tables->getSelectedTables();
            labelPoint(right, right.GetRootItem(), sheet.m_hWnd, places.rightConnection);
            for (HTREEITEM node = right.GetRootItem(); node; node = right.GetNextSiblingItem(node))
                for (HTREEITEM child = right.GetChildItem(node); child; child = right.GetNextSiblingItem(child))
                    if (right.GetItemText(child) == alias)
                        labelPoint(right, child, sheet.m_hWnd, places.rightTable);
            middle(tables->getExplorer(), places.explorerMiddle);
            middle(right, places.rightMiddle);
        };
    }
    // The places with orders selected in the explorer. The first run leaves
    // the file in the explorer's history, which the runs after it show: the
    // places are read on the second.
    TreePlaces explorerOrdersPlaces()
    {
        TreePlaces places;
        EXPECT_EQ(runExpert(explorerTable(4) + click(2)), IDCANCEL);
        releaseExplorerItemCache();
        EXPECT_EQ(runExpertWatching(readTreePlaces(places), explorerTable(4) + click(2)), IDCANCEL);
        releaseExplorerItemCache();
        EXPECT_NE(places.explorerSelected.x, 0);
        return places;
    }

    // What the Data page showed in the middle of a drag: the cursor, whether
    // the page was dragging, and the rows of the right tree painted in the
    // text colour near its right edge (where no label reaches), beside the
    // bottom of the last connection's row, in the sheet's client coordinates.
    struct MidDrag {
        HCURSOR cursor = nullptr;
        bool dragging = false;
        std::vector<LONG> markedRows;
        LONG lastConnectionBottom = -1;
    };
    static std::function<void()> lookMidDrag(HeadlessRenderer& renderer, MidDrag& seen)
    {
        return [&renderer, &seen] {
            auto* sheet = dynamic_cast<VWizardSheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            auto* tables = sheet ? dynamic_cast<VDataTablesPage*>(sheet->GetActivePage()) : nullptr;
            if (!tables)
                return;
            seen.cursor = GetCursor();
            seen.dragging = tables->isDragging();
            CSTreeCtrl& right = tables->getSelectedTables();
            ::RedrawWindow(sheet->m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
            HDC image = renderer.imageOf(sheet->m_hWnd);
            RECT client{};
            ::GetClientRect(right.m_hWnd, &client);
            ::MapWindowPoints(right.m_hWnd, sheet->m_hWnd, reinterpret_cast<POINT*>(&client), 2);
            for (LONG y = client.top; image && y < client.bottom; ++y)
                if ((GetPixel(image, client.right - 6, y) & 0xFFFFFF) == (GetSysColor(COLOR_WINDOWTEXT) & 0xFFFFFF))
                    seen.markedRows.push_back(y);
            HTREEITEM last = nullptr;
            for (HTREEITEM node = right.GetRootItem(); node; node = right.GetNextSiblingItem(node))
                last = node;
            RECT row{};
            if (last && right.getItemRect(last, &row, FALSE)) {
                ::MapWindowPoints(right.m_hWnd, sheet->m_hWnd, reinterpret_cast<POINT*>(&row), 2);
                seen.lastConnectionBottom = row.bottom;
            }
        };
    }
    // The expert run on the steps `before`, a drag from `from` held at `to`
    // and looked at there (`alsoMidDrag` called after the look), then the
    // steps `after`; what the look saw, and in `closed` the button the
    // expert closed with.
    MidDrag heldDrag(const std::string& before, POINT from, POINT to, const std::string& after, INT_PTR& closed,
        const std::function<void()>& alsoMidDrag = {})
    {
        HeadlessRenderer renderer;
        WindowRenderer* previousRenderer = SetWindowRenderer(&renderer);
        MidDrag seen;
        seen.dragging = true;
        const std::function<void()> look = lookMidDrag(renderer, seen);
        closed = runExpertWith([&](InputDriver& driver) {
            addSteps(driver, before);
            driver.dragAndLook(from, to, 4, [&look, &alsoMidDrag] {
                look();
                if (alsoMidDrag)
                    alsoMidDrag();
            });
            addSteps(driver, after);
        });
        SetWindowRenderer(previousRenderer);
        return seen;
    }
    // A second connection: a made database of shelves and bins.
    void addShelvesAndBins(const TemporaryFolder& folder)
    {
        addTablesOf(folder, "CREATE TABLE shelves(id INTEGER PRIMARY KEY, place TEXT);"
                            "CREATE TABLE bins(id INTEGER PRIMARY KEY, shelf INTEGER);",
            {u"shelves", u"bins"});
    }

    // The command `alias` on the report's connection, with `answer` kept for
    // its parameter `name` as the command's group, as a saved report keeps it.
    void addRememberedCommand(const char16_t* alias, const char16_t* name, const char16_t* answer)
    {
        addCommand(alias);
        auto* manager = dynamic_cast<RDFieldManager*>(main->getReportDefinition()->getFieldManager());
        ASSERT_NE(manager, nullptr);
        auto* parameter = new RDPromptingVarFieldDefinition(manager, name, 1, RDFieldDefinition::StringType);
        ASSERT_TRUE(manager->addField(parameter));
        auto* value = new DSPromptingVarValue(parameter);
        DBPromptingVarValueItem::Value given;
        given.isNull = false;
        given.text = answer;
        EXPECT_EQ(value->setValue(&given), 0u);
        auto* values = new DSPromptingVarInfo;
        ASSERT_TRUE(values->add(value));
        data().addPromptingVarGroup(alias, values);
    }
    // Runs the expert on `steps`, then Cancel; what `look` saw of the report
    // as the sheet closed.
    std::vector<std::string> seenAtCancel(const std::string& steps,
        const std::function<std::vector<std::string>(const RDReportDefinition&)>& look)
    {
        std::vector<std::string> seen;
        EXPECT_EQ(runExpertWatching([&](VWizardSheet& sheet, VWizardPage&) {
            seen = look(*sheet.getDocument()->getReportDefinition());
        }, steps + click(2)), IDCANCEL);
        return seen;
    }
    // Each parameter group: its name, then each value's parameter and values.
    std::vector<std::string> parameterGroups() const
    {
        std::vector<std::string> lines;
        const DBPromptingVarInfoList& groups = data().getPromptingVarGroups();
        for (int32_t index = 0; index < groups.getSize(); ++index) {
            const auto* group = static_cast<const DBPromptingVarInfo*>(groups.getAt(index));
            std::string line = group->getName().ToUtf8() + ":";
            for (int32_t each = 0; each < group->getValues().getSize(); ++each) {
                const auto* item = static_cast<const DBPromptingVarValueItem*>(group->getValues().getAt(each));
                line += " " + item->getParameterFieldName().ToUtf8() + "=";
                for (int32_t number = 0; number < item->getNumberOfValues(); ++number) {
                    const DBPromptingVarValueItem::Value* value = item->getNthDiscreteValue(number);
                    line += value ? (value->text.ToUtf8() + "/" + std::to_string(value->integer) + ";") : "-;";
                }
            }
            lines.push_back(line);
        }
        return lines;
    }

private:
    template <typename Run>
    static INT_PTR driven(const std::string& steps, Run run)
    {
        InputDriver driver;
        addSteps(driver, steps);
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = run();
        SetEventSource(previous);
        return result;
    }

    std::unique_ptr<OfferedDatabaseFileScope> m_offered;
};

TEST_F(VDataExpertSheetTest, TheLinksPageIsThereFromTwoTopLevelTables)
{
    struct Case {
        int32_t tables;
        int pages;
    };
    for (const Case& each : {Case{1, 1}, Case{2, 2}, Case{3, 2}}) {
        SCOPED_TRACE(each.tables);
        setTables(each.tables);
        VDataExpertSheet sheet(0, nullptr);
        ASSERT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
        EXPECT_EQ(sheet.getWizardPageCount(), each.pages);
        EXPECT_EQ(sheet.isLinkPagePresent(), each.pages == 2);
        EXPECT_EQ(dynamic_cast<VDataLinkPage*>(sheet.getLinkPage()) != nullptr, each.pages == 2);
        EXPECT_NE(dynamic_cast<VDataTablesPage*>(sheet.getWizardPage(0)), nullptr);
    }
}

TEST_F(VDataExpertSheetTest, ATablePartOfAnotherIsNotCounted)
{
    TemporaryFolder folder;
    setTables(0);
    addTablesOf(folder, "CREATE TABLE region (id INTEGER); CREATE TABLE \"region/zone\" (id INTEGER);",
        {u"region", u"region/zone"});
    ASSERT_EQ(data().getNumberOfTables(), 2);
    VDataExpertSheet sheet(0, nullptr);
    ASSERT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
    EXPECT_EQ(sheet.countTopLevelTables(), 1);
    EXPECT_FALSE(sheet.isLinkPagePresent());
    EXPECT_EQ(sheet.getWizardPageCount(), 1);
}

TEST_F(VDataExpertSheetTest, TheLinksPageGoesAtOneTableAndComesBackAtTwo)
{
    setTables(2);
    VDataExpertSheet sheet(0, nullptr);
    ASSERT_EQ(sheet.setup(main.get(), 0, nullptr), 0u);
    ASSERT_EQ(data().removeTableByAlias(u"orders"), 0u);
    sheet.onTablesChanged(true);
    EXPECT_FALSE(sheet.isLinkPagePresent());
    EXPECT_EQ(sheet.getWizardPageCount(), 1);
    EXPECT_TRUE(sheet.haveTablesChanged());
    setTables(2);
    sheet.onTablesChanged(false);
    ASSERT_TRUE(sheet.isLinkPagePresent());
    EXPECT_EQ(sheet.getWizardPageCount(), 2);
    // Tables were added: the new Links page links them when it is shown.
    EXPECT_TRUE(dynamic_cast<VDataLinkPage*>(sheet.getLinkPage())->isAutoLinkPending());
}

TEST_F(VDataExpertSheetTest, OneTableClosesOnTheFirstOk)
{
    setTables(1);
    VDataExpertSheet sheet(0, nullptr);
    EXPECT_EQ(runSheet(sheet, click(OkButton)), IDOK);
    EXPECT_FALSE(sheet.isLinkPagePresent());
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VDataExpertSheetTest, AfterTheTablesChangedTheFirstOkShowsTheLinksPageAndTheSecondCloses)
{
    setTables(1);
    {
        // One OK after adding orders only brings the Links page to front.
        VDataExpertSheet sheet(0, nullptr);
        EXPECT_EQ(runSheet(sheet, explorerTable(4) + click(VDataTablesPage::AddButton) + click(OkButton)), IDCANCEL);
        EXPECT_TRUE(sheet.haveLinksBeenSeen());
        EXPECT_FALSE(sheet.haveTablesChanged());
    }
    // The sheet changes the report at once; taking added tables out on Cancel is its runner's.
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    setTables(1);
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(explorerTable(4) + click(VDataTablesPage::AddButton) + click(OkButton) + click(OkButton)),
        IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id"}));
}

TEST_F(VDataExpertSheetTest, CancelTakesTheAddedTablesOutAgain)
{
    setTables(1);
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(explorerTable(2) + click(VDataTablesPage::AddButton) + click(2)), IDCANCEL);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
    EXPECT_TRUE(links().empty());
}

TEST_F(VDataExpertSheetTest, TheLinksPageClearsAndLinksByName)
{
    setTables(2);
    // Opened on the Links page: Link joins customers and orders on customer_id.
    EXPECT_EQ(runExpert(click(VLHostDialog::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id"}));
    // A second Link makes no second link of the same fields.
    EXPECT_EQ(runExpert(click(VLHostDialog::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links().size(), 1u);
    EXPECT_EQ(runExpert(click(VLHostDialog::ClearLinksButton) + click(OkButton), 1), IDOK);
    EXPECT_TRUE(links().empty());
    // Unlinked, OK warns of the two starting points.
    ASSERT_EQ(GetHeadlessMessageSink().shown().size(), 1u);
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].caption, u"Visual Linking");
}

TEST_F(VDataExpertSheetTest, DeleteLinkTakesOutTheSelectedLink)
{
    setTables(3);
    // Linked by key (the default): orders' two foreign keys, as the file lists them.
    EXPECT_EQ(runExpert(click(VLHostDialog::LinkButton) + click(OkButton), 1), IDOK);
    ASSERT_EQ(links(), (std::vector<std::string>{"orders.employee_id = employees.employee_id",
                           "orders.customer_id = customers.customer_id"}));
    // Nothing selected: Delete Link is disabled and changes nothing.
    EXPECT_EQ(runExpert(click(VLHostDialog::DeleteLinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links().size(), 2u);
    // A click on the line between employees and orders selects that link.
    const LinksGeometry shown = linksGeometry();
    const std::string select = "click " + pointText(shown.onLink(u"orders", u"employee_id", u"employees", u"employee_id")) + "\n";
    EXPECT_EQ(runExpert(select + click(VLHostDialog::DeleteLinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id"}));
}

TEST_F(VDataExpertSheetTest, LinkOptionsChangesTheSelectedLinksJoinAndComparison)
{
    struct Case {
        const char* name;
        bool select;
        std::string inDialog;
        LONG linkType;
        LONG comparison;
    } cases[] = {
        {"left outer and greater", true,
            click(VLELinkOptionsDlg::FirstJoinRadio + 1) + click(VLELinkOptionsDlg::FirstComparisonRadio + 4)
                + click(OkButton),
            QELinkLeftOuter, QELinkGreaterThan},
        {"full outer, then Cancel", true, click(VLELinkOptionsDlg::FirstJoinRadio + 3) + click(2), QELinkInner,
            QELinkEqual},
        // No line clicked: the button is disabled and no dialog opens.
        {"nothing selected", false, "", QELinkInner, QELinkEqual},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        linkAfresh(2);
        ASSERT_EQ(data().getLinks().getSize(), 1);
        const LinksGeometry shown = linksGeometry();
        const std::string select = example.select
            ? "click " + pointText(shown.onLink(u"orders", u"customer_id", u"customers", u"customer_id")) + "\n"
            : std::string();
        EXPECT_EQ(runExpert(select + click(VLHostDialog::LinkOptionsButton) + example.inDialog + click(OkButton), 1),
            IDOK);
        ASSERT_EQ(data().getLinks().getSize(), 1);
        EXPECT_EQ(data().getLinks().getLink(0)->getLinkType(), example.linkType);
        EXPECT_EQ(data().getLinks().getLink(0)->getOperator(), example.comparison);
    }
}

TEST_F(VDataExpertSheetTest, OrderLinksKeepsTheOrderChosenOnOk)
{
    // Linked by key (the default): orders' two foreign keys, as the file lists them.
    const std::vector<std::string> linked{"orders.employee_id = employees.employee_id",
        "orders.customer_id = customers.customer_id"};
    const std::string pickSecond
        = "pick " + std::to_string(VLEOrderLinksDlg::LinkList) + " orders.customer_id --> customers.customer_id\n";
    struct Case {
        const char* name;
        std::string inDialog;
        std::vector<std::string> links;
    } cases[] = {
        {"second moved up", pickSecond + click(VLEOrderLinksDlg::MoveUpButton) + click(OkButton),
            {linked[1], linked[0]}},
        // Move Down is disabled on the last link, so nothing moves.
        {"last moved down", pickSecond + click(VLEOrderLinksDlg::MoveDownButton) + click(OkButton), linked},
        {"moved up, then Cancel", pickSecond + click(VLEOrderLinksDlg::MoveUpButton) + click(2), linked},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        linkAfresh(3);
        ASSERT_EQ(links(), linked);
        EXPECT_EQ(runExpert(click(VLHostDialog::OrderLinksButton) + example.inDialog + click(OkButton), 1), IDOK);
        EXPECT_EQ(links(), example.links);
    }
}

TEST_F(VDataExpertSheetTest, LinkNeverJoinsBlobFields)
{
    // Two tables whose only shared names are an id and a picture.
    TemporaryFolder folder;
    setTables(1);
    addTablesOf(folder,
        "CREATE TABLE shots (id INTEGER, picture BLOB); CREATE TABLE frames (id INTEGER, picture BLOB);",
        {u"shots", u"frames"});
    EXPECT_EQ(runExpert(click(VLHostDialog::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"frames.id = shots.id"}));
}

TEST_F(VDataExpertSheetTest, RemoveTakesTheSelectedTableOutAndTheLinksPageWithIt)
{
    setTables(2);
    VDataExpertSheet sheet(0, nullptr);
    // From the explorer past ">>" and "<<" to the right tree, where the last
    // item is orders (under its own connection), which no field of the report uses.
    EXPECT_EQ(runSheet(sheet, "tab\ntab\ntab\nkey End\n" + click(VDataTablesPage::RemoveButton)
                           + click(OkButton)),
        IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
    EXPECT_FALSE(sheet.isLinkPagePresent());
}

TEST_F(VDataExpertSheetTest, F2OnATableRenamesItAndNothingElse)
{
    struct Case {
        const char* what;
        std::string steps;
        std::vector<std::string> tables;
    };
    // The expert opened to rename tables has the first table selected: from
    // the explorer past ">>", "<" and "<<" to the right tree, F2 edits it.
    const std::string first = "tab\ntab\ntab\ntab\n";
    const Case cases[] = {
        {"a new alias", first + "key F2\ntype buyers\nkey Enter\n", {"buyers", "orders"}},
        {"the alias of the other table", first + "key F2\ntype orders\nkey Enter\n", {"customers", "orders"}},
        {"an empty alias", first + "key F2\nkey Back\nkey Enter\n", {"customers", "orders"}},
        {"a connection node", first + "key Home\nkey F2\ntype buyers\nkey Enter\n", {"customers", "orders"}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        setTables(2);
        if (data().findTableByAlias(u"buyers")) {
            ASSERT_EQ(data().renameTable(u"buyers", u"customers"), 0u);
        }
        VDataExpertSheet sheet(1, nullptr);
        EXPECT_EQ(runSheet(sheet, each.steps + click(OkButton)), IDOK);
        EXPECT_EQ(aliases(), each.tables);
    }
}

TEST_F(VDataExpertSheetTest, CancelKeepsATableRenamedMeanwhile)
{
    setTables(2);
    EXPECT_EQ(runExpert("tab\ntab\ntab\ntab\nkey F2\ntype buyers\nkey Enter\n" + click(2), 0, 1), IDCANCEL);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"buyers", "orders"}));
}

TEST_F(VDataExpertSheetTest, DraggingAFieldOntoAnotherTablesFieldLinksThem)
{
    setTables(3);
    ASSERT_TRUE(links().empty());
    const LinksGeometry shown = linksGeometry();
    // Two links dragged; a field dropped on its own table's field or on no
    // field links nothing.
    const std::string steps = drag(shown.onField(u"orders", u"customer_id"), shown.onField(u"customers", u"customer_id"))
        + drag(shown.onField(u"orders", u"employee_id"), shown.onField(u"employees", u"employee_id"))
        + drag(shown.onField(u"orders", u"order_id"), shown.onField(u"orders", u"freight"))
        + drag(shown.onField(u"customers", u"city"), POINT{shown.origin.x + 2, shown.origin.y + 2});
    EXPECT_EQ(runExpert(steps + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.customer_id = customers.customer_id",
                           "orders.employee_id = employees.employee_id"}));
    // The Delete key takes out the link whose line was clicked.
    const std::string select
        = "click " + pointText(shown.onLink(u"orders", u"customer_id", u"customers", u"customer_id")) + "\n";
    EXPECT_EQ(runExpert(select + "key Delete\n" + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"orders.employee_id = employees.employee_id"}));
}

TEST_F(VDataExpertSheetTest, ABoxMovedByItsTitleKeepsItsPlaceAndABadLayoutIsArrangedAgain)
{
    setTables(2);
    const LinksGeometry shown = linksGeometry();
    const POINT title = shown.onTitle(u"orders");
    const POINT placed = shown.diagram.tables()[static_cast<size_t>(shown.diagram.findTable(u"orders"))].place;
    EXPECT_EQ(runExpert(drag(title, POINT{title.x + 20, title.y + 30}) + click(OkButton), 1), IDOK);
    const LinksGeometry moved = linksGeometry();
    const POINT now = moved.diagram.tables()[static_cast<size_t>(moved.diagram.findTable(u"orders"))].place;
    EXPECT_EQ(now.x, placed.x + 20);
    EXPECT_EQ(now.y, placed.y + 30);
    EXPECT_NE(data().getVisualLinkingLayout().Find(u"orders\t"), -1);
    // A layout naming no table of the report is refused; the boxes are arranged as at first.
    data().setVisualLinkingLayout(CString(u"nowhere\t5\t5\n"));
    const LinksGeometry arranged = linksGeometry();
    for (size_t index = 0; index < shown.diagram.tables().size(); ++index) {
        EXPECT_EQ(arranged.diagram.tables()[index].place.x, shown.diagram.tables()[index].place.x);
        EXPECT_EQ(arranged.diagram.tables()[index].place.y, shown.diagram.tables()[index].place.y);
    }
}

TEST_F(VDataExpertSheetTest, TheLinkMethodFollowsTheOptionAndByKeyFallsBackToByName)
{
    struct Case {
        int16_t option;
        int32_t shown;
        int32_t afterLink;
        size_t links;
        bool withoutKeys;
    };
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    const int16_t kept = options->linkMethod;
    // customers and orders: by name; by key alone and by key then name link
    // orders' foreign key, so nothing falls back. heap and pile share "id"
    // and no key: by key alone links nothing and says why; by key then name
    // falls back to by name.
    for (const Case& each : {Case{0, VLHostDialog::ByName, VLHostDialog::ByName, 1, false},
             Case{1, VLHostDialog::ByKey, VLHostDialog::ByKey, 1, false},
             Case{2, VLHostDialog::ByKey, VLHostDialog::ByKey, 1, false},
             Case{1, VLHostDialog::ByKey, VLHostDialog::ByKey, 0, true},
             Case{2, VLHostDialog::ByKey, VLHostDialog::ByName, 1, true}}) {
        SCOPED_TRACE(std::to_string(each.option) + (each.withoutKeys ? " without keys" : ""));
        options->linkMethod = each.option;
        setTables(each.withoutKeys ? 0 : 2);
        const TemporaryFolder folder;
        if (each.withoutKeys)
            addTablesOf(folder, "CREATE TABLE heap (id INTEGER, a TEXT); CREATE TABLE pile (id INTEGER, b TEXT);",
                {u"heap", u"pile"});
        GetHeadlessMessageSink().clear();
        int32_t opened = -1;
        cancelOnLinksPage("", [&opened](VWizardSheet&, VDataLinkPage& page) { opened = page.getLinkMethod(); });
        EXPECT_EQ(opened, each.shown);
        int32_t after = -1;
        bool byNameChecked = false;
        size_t linked = 0;
        cancelOnLinksPage(click(VLHostDialog::LinkButton), [&](VWizardSheet&, VDataLinkPage& page) {
            after = page.getHost()->getLinkMethod();
            byNameChecked = ::SendMessageW(page.getHost()->GetDlgItem(VLHostDialog::ByNameRadio), BM_GETCHECK, 0, 0)
                == BST_CHECKED;
            linked = page.getHost()->control().diagram().links().size();
        });
        EXPECT_EQ(after, each.afterLink);
        EXPECT_EQ(byNameChecked, each.afterLink == VLHostDialog::ByName);
        EXPECT_EQ(linked, each.links);
        // By key alone says why nothing was linked.
        EXPECT_EQ(GetHeadlessMessageSink().shown().size(), each.links == 0 ? 1u : 0u);
    }
    options->linkMethod = kept;
}

TEST_F(VDataExpertSheetTest, ByKeyLinksForeignKeysWhoseNamesDifferAndIndexedFieldsAreMarked)
{
    TemporaryFolder folder;
    setTables(0);
    // sales.buyer points at buyers.id; the two "name" fields only share a name.
    addTablesOf(folder,
        "CREATE TABLE buyers (id INTEGER PRIMARY KEY, code TEXT UNIQUE, name TEXT);"
        "CREATE INDEX buyers_by_name ON buyers (name);"
        "CREATE TABLE sales (sale INTEGER PRIMARY KEY, buyer INTEGER REFERENCES buyers (id), name TEXT);",
        {u"buyers", u"sales"});
    const LinksGeometry shown = linksGeometry();
    const auto mark = [&shown](const char16_t* table, const char16_t* field) {
        const int32_t box = shown.diagram.findTable(table);
        return shown.diagram.tables()[static_cast<size_t>(box)]
            .fields[static_cast<size_t>(shown.diagram.findField(box, field))]
            .keyMark;
    };
    EXPECT_EQ(mark(u"buyers", u"id"), VLEPrimaryKey);
    EXPECT_EQ(mark(u"buyers", u"code"), VLEUniqueKey);
    EXPECT_EQ(mark(u"buyers", u"name"), VLEIndexedKey);
    EXPECT_EQ(mark(u"sales", u"sale"), VLEPrimaryKey);
    EXPECT_EQ(mark(u"sales", u"buyer"), VLENoKey);
    DBManagerOptions* options = DBManagerOptions::getInstance();
    ASSERT_NE(options, nullptr);
    const int16_t kept = options->linkMethod;
    struct Case {
        int16_t option;
        std::vector<std::string> links;
    };
    for (const Case& each : {Case{2, {"sales.buyer = buyers.id"}}, Case{1, {"sales.buyer = buyers.id"}},
             Case{0, {"sales.name = buyers.name"}}}) {
        SCOPED_TRACE(each.option);
        options->linkMethod = each.option;
        EXPECT_EQ(
            runExpert(click(VLHostDialog::ClearLinksButton) + click(VLHostDialog::LinkButton) + click(OkButton), 1),
            IDOK);
        EXPECT_EQ(links(), each.links);
    }
    options->linkMethod = kept;
    // The Index Legend takes the first OK; Clear Links then still reaches the
    // expert, which the second OK closes.
    EXPECT_EQ(runExpert(click(VLHostDialog::IndexLegendButton) + click(OkButton)
                  + click(VLHostDialog::ClearLinksButton) + click(OkButton),
                  1),
        IDOK);
    EXPECT_TRUE(links().empty());
}

TEST_F(VDataExpertSheetTest, TheDiagramDrawsInTheHostsDialogFontAndInTheParentsWithoutOne)
{
    setTables(2);
    std::u16string face = u"unset";
    const auto look = [&face](VWizardSheet&, VDataLinkPage& page) { face = page.getHost()->control().fontFace(); };
    cancelOnLinksPage("", look);
    EXPECT_EQ(face, u"");
    DialogFontSettings* settings = DialogFontSettings::getInstance();
    ASSERT_NE(settings, nullptr);
    settings->setFont(u"Liberation Serif", 10);
    cancelOnLinksPage("", look);
    settings->clear();
    EXPECT_EQ(face, u"Liberation Serif");
}

TEST_F(VDataExpertSheetTest, ALinkOfMemoFieldsIsNotShownAndStaysInTheReport)
{
    TemporaryFolder folder;
    setTables(1);
    addTablesOf(folder, "CREATE TABLE shots (id INTEGER, picture BLOB); CREATE TABLE frames (id INTEGER, picture BLOB);",
        {u"shots", u"frames"});
    DBDatabaseField from;
    DBDatabaseField to;
    ASSERT_EQ(data().findTableByAlias(u"frames")->getField(u"picture", from), 0u);
    ASSERT_EQ(data().findTableByAlias(u"shots")->getField(u"picture", to), 0u);
    ASSERT_EQ(data().addLinkBetweenFields(from, to, QELinkEqual, QELinkInner), 0u);
    size_t shown = 99;
    cancelOnLinksPage("", [&shown](VWizardSheet&, VDataLinkPage& page) {
        shown = page.getHost()->control().diagram().links().size();
    });
    EXPECT_EQ(shown, 0u);
    ASSERT_FALSE(GetHeadlessMessageSink().shown().empty());
    EXPECT_EQ(GetHeadlessMessageSink().shown()[0].text,
        u"Link between \"picture\" and \"picture\" was removed because at least one of them was a memo or blob field.");
    // Linked anew by name on the Links page: the id link comes in, the memo link stays.
    EXPECT_EQ(runExpert(click(VLHostDialog::LinkButton) + click(OkButton), 1), IDOK);
    EXPECT_EQ(links(), (std::vector<std::string>{"frames.picture = shots.picture", "frames.id = shots.id"}));
}

TEST_F(VDataExpertSheetTest, CancelPutsBackTheTablesAndLinksTakenOut)
{
    setTables(3);
    ASSERT_EQ(runExpert(click(VLHostDialog::LinkButton) + click(OkButton), 1), IDOK);
    const std::vector<std::string> tables = aliases();
    const std::vector<std::string> linked = links();
    ASSERT_EQ(linked.size(), 2u);
    struct Case {
        const char* what;
        std::string steps;
        int32_t setupFlag;
        int32_t tablesAtCancel;
        int32_t linksAtCancel;
    };
    // The last table of the Data page, orders, taken out (both links go with it);
    // the links cleared on the Links page and written back by going to the
    // Data page's tab.
    const Case cases[] = {
        {"a table removed", "tab\ntab\ntab\nkey End\n" + click(VDataTablesPage::RemoveButton), 0, 2, 0},
        {"links cleared", click(VLHostDialog::ClearLinksButton) + "click 30,21\n", 1, 3, 0},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        int32_t tablesAtCancel = -1;
        int32_t linksAtCancel = -1;
        EXPECT_EQ(runExpertWatching([&](VWizardSheet&, VWizardPage&) {
            tablesAtCancel = data().getNumberOfTables();
            linksAtCancel = data().getLinks().getSize();
        }, each.steps + click(2), each.setupFlag), IDCANCEL);
        // The change was made while the expert ran, and undone by Cancel.
        EXPECT_EQ(tablesAtCancel, each.tablesAtCancel);
        EXPECT_EQ(linksAtCancel, each.linksAtCancel);
        EXPECT_EQ(aliases(), tables);
        EXPECT_EQ(links(), linked);
    }
}

TEST_F(VDataExpertSheetTest, SecretConnectionPropertiesAreNeverShown)
{
    struct Case {
        const char16_t* name;
        int32_t attributes;
        bool shown;
    };
    for (const Case& each : {Case{u"Database Name", 0, true}, Case{u"Server", 0, true},
             Case{u"Password", 0, false}, Case{u"PWD", 0, false}, Case{u"Pwd", 0, false},
             Case{u"Client Secret", 0, false}, Case{u"Access TOKEN", 0, false}, Case{u"API Key", 0, false},
             Case{u"QEConnectionString", 0, false}, Case{u"Database Name", QEPropertySecret, false},
             Case{u"Database Name", QEPropertyHidden, false}}) {
        SCOPED_TRACE(CString(each.name).ToUtf8());
        EXPECT_EQ(IsShownConnectionProperty(CString(each.name), each.attributes), each.shown);
    }
}

TEST_F(VDataExpertSheetTest, TheRightTreesMenuRenamesATableAndTheConnectionShowsItsTypeAndProperties)
{
    setTables(2);
    // Where the right tree's orders item and its connection node sit in the sheet.
    POINT orders{0, 0};
    std::vector<std::pair<CString, CString>> properties;
    EXPECT_EQ(runExpertWatching([&](VWizardSheet& sheet, VWizardPage& page) {
        auto* tables = dynamic_cast<VDataTablesPage*>(&page);
        if (!tables)
            return;
        CSTreeCtrl& tree = tables->getSelectedTables();
        for (HTREEITEM node = tree.GetRootItem(); node; node = tree.GetNextSiblingItem(node)) {
            if (const DbItem* item = tables->connectionItemOf(node); item && properties.empty())
                properties = item->getProperties();
            for (HTREEITEM child = tree.GetChildItem(node); child; child = tree.GetNextSiblingItem(child)) {
                if (tree.GetItemText(child) == u"orders")
                    labelPoint(tree, child, sheet.m_hWnd, orders);
            }
        }
    }, click(2)), IDCANCEL);
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties[0].first, u"Database Type");
    for (const auto& [name, value] : properties)
        EXPECT_TRUE(IsShownConnectionProperty(name, 0)) << name.ToUtf8();
    ASSERT_NE(orders.x, 0) << pointText(orders);
    // The menu's Rename (its "R") edits the label; the new alias goes to the report.
    EXPECT_EQ(runExpert("right-click " + pointText(orders) + "\ntype r\ntype sales\nkey Enter\n" + click(OkButton)),
        IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "sales"}));
}

TEST_F(VDataExpertSheetTest, ATableDraggedOntoTheRightTreeIsAddedAndOneDraggedOffItTakenOut)
{
    setTables(1);
    const TreePlaces places = explorerOrdersPlaces();
    TreePlaces after;
    auto previous = VWizardSheet::setPageLeaveObserver(readTreePlaces(after));
    // Dragged over and let go on the right tree: added, and the Links page
    // the first OK shows closes with the second.
    EXPECT_EQ(runExpert(explorerTable(4) + drag(places.explorerSelected, places.rightMiddle) + click(OkButton)
                  + click(OkButton)),
        IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "orders"}));
    // Dragged from the right tree and let go over the explorer: taken out.
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(click(2)), IDCANCEL);
    ASSERT_NE(after.rightTable.x, 0);
    (void)VWizardSheet::setPageLeaveObserver(std::move(previous));
    EXPECT_EQ(runExpert(drag(after.rightTable, places.explorerMiddle) + click(OkButton)), IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VDataExpertSheetTest, AConnectionOutsideTheRepositoryShowsStateImageThreeOfTheSixPixelStates)
{
    setTables(1);
    const RightTreeLook seen = lookAtRightTree();
    // The sample's connection, its ring drawn, and its table, which carries no state.
    ASSERT_EQ(seen.rows.size(), 2u);
    EXPECT_EQ(seen.rows[0].state, 3);
    EXPECT_EQ(seen.rows[1].state, 0);
    EXPECT_GT(seen.rows[0].inked(), 4);
    EXPECT_EQ(seen.rows[1].inked(), 0);
    EXPECT_EQ(seen.width, 6);
    EXPECT_EQ(seen.height, 16);
    EXPECT_EQ(seen.count, 4);
}

TEST_F(VDataExpertSheetTest, AConnectionInTheRepositoryShowsStateImageOneAndItsTablesNone)
{
    setTables(1);
    TemporaryFolder folder;
    addShelvesAndBins(folder);
    DBDatabaseConnection stored(&data());
    ASSERT_NE(data().findTableByAlias(u"shelves"), nullptr);
    ASSERT_EQ(data().findTableByAlias(u"shelves")->getConnection(stored), Status::Ok);
    ASSERT_EQ(stored.setStringProperty(u"Repository URI", u"repository://stores/shelves", 0), Status::Ok);
    const RightTreeLook seen = lookAtRightTree();
    struct Expected {
        const char* text;
        int state;
    };
    // Tables are listed by alias: bins brings the made database's connection first.
    ASSERT_EQ(seen.rows.size(), 5u);
    const Expected expected[] = {{nullptr, 1}, {"bins", 0}, {"shelves", 0}, {nullptr, 3}, {"customers", 0}};
    for (size_t row = 0; row < seen.rows.size(); ++row) {
        SCOPED_TRACE(seen.rows[row].text);
        if (expected[row].text) {
            EXPECT_EQ(seen.rows[row].text, expected[row].text);
        }
        EXPECT_EQ(seen.rows[row].state, expected[row].state);
        // A table's row shows no state; a connection's its image, a repository's another than a local one's.
        if (expected[row].state == 0) {
            EXPECT_EQ(seen.rows[row].inked(), 0);
        } else {
            EXPECT_GT(seen.rows[row].inked(), 4);
        }
    }
    EXPECT_NE(seen.rows[0].ink, seen.rows[3].ink);
    // Taken out of the repository, the same connection shows the local state and its ring.
    ASSERT_EQ(stored.setStringProperty(u"Repository URI", u"", 0), Status::Ok);
    const RightTreeLook local = lookAtRightTree();
    ASSERT_EQ(local.rows.size(), 5u);
    EXPECT_EQ(local.rows[0].state, 3);
    EXPECT_EQ(local.rows[0].ink, seen.rows[3].ink);
}

TEST_F(VDataExpertSheetTest, ADragShowsTheDropCursorOverTheRightTreeAndTheRemoveCursorOffIt)
{
    struct Case {
        bool fromExplorer;
        bool overRightTree;
        const char16_t* cursor;
    };
    for (const Case& each : {Case{true, true, u"DragDropCursor"}, Case{false, false, u"DragRemoveCursor"},
             Case{true, false, u"MoveCursor"}, Case{false, true, u"MoveCursor"}}) {
        SCOPED_TRACE(CString(each.cursor).ToUtf8());
        const HCURSOR expected = LoadCursorW(AfxGetResourceHandle(), each.cursor);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(VWizardPage::dragCursor(each.fromExplorer, each.overRightTree), expected);
    }
}

TEST_F(VDataExpertSheetTest, ATableHeldOverTheRightTreeShowsTheInsertMarkAfterTheLastConnectionAndTheDropCursor)
{
    setTables(1);
    TemporaryFolder folder;
    addShelvesAndBins(folder);
    const TreePlaces places = explorerOrdersPlaces();
    INT_PTR closed = 0;
    const MidDrag seen = heldDrag(explorerTable(4), places.explorerSelected, places.rightMiddle,
        "release " + pointText(places.rightMiddle) + "\n" + click(OkButton) + click(OkButton), closed);
    EXPECT_EQ(closed, IDOK);
    EXPECT_TRUE(seen.dragging);
    EXPECT_EQ(seen.cursor, LoadCursorW(AfxGetResourceHandle(), u"DragDropCursor"));
    // The two-pixel line at the bottom of the made database's row, the second and last connection.
    ASSERT_GT(seen.lastConnectionBottom, 0);
    EXPECT_EQ(seen.markedRows, (std::vector<LONG>{seen.lastConnectionBottom - 2, seen.lastConnectionBottom - 1}));
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers", "shelves", "bins", "orders"}));
}

TEST_F(VDataExpertSheetTest, ATableHeldWhereNoDropIsAllowedShowsTheMoveCursorAndNoMarkAndIsNotAdded)
{
    setTables(1);
    const TreePlaces places = explorerOrdersPlaces();
    INT_PTR closed = 0;
    // Held over the explorer it came from and let go there: one OK closes, nothing having changed.
    const MidDrag seen = heldDrag(explorerTable(4), places.explorerSelected, places.explorerMiddle,
        "release " + pointText(places.explorerMiddle) + "\n" + click(OkButton), closed);
    EXPECT_EQ(closed, IDOK);
    EXPECT_TRUE(seen.dragging);
    EXPECT_EQ(seen.cursor, LoadCursorW(AfxGetResourceHandle(), u"MoveCursor"));
    EXPECT_EQ(seen.markedRows, std::vector<LONG>{});
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VDataExpertSheetTest, AConnectionOfTheRightTreeIsNotDraggedOff)
{
    setTables(1);
    TreePlaces places;
    EXPECT_EQ(runExpertWatching(readTreePlaces(places), click(2)), IDCANCEL);
    ASSERT_NE(places.rightConnection.x, 0);
    INT_PTR closed = 0;
    // Held over the explorer: no drag, so no remove cursor; let go there, the table stays and one OK closes.
    const MidDrag seen = heldDrag("", places.rightConnection, places.explorerMiddle,
        "release " + pointText(places.explorerMiddle) + "\n" + click(OkButton), closed);
    EXPECT_EQ(closed, IDOK);
    EXPECT_FALSE(seen.dragging);
    EXPECT_NE(seen.cursor, LoadCursorW(AfxGetResourceHandle(), u"DragRemoveCursor"));
    EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
}

TEST_F(VDataExpertSheetTest, EscapeOrACancelledMouseModeInTheMiddleOfADragEndsTheDragAndNotTheExpert)
{
    setTables(1);
    const TreePlaces places = explorerOrdersPlaces();
    for (const bool escape : {true, false}) {
        SCOPED_TRACE(escape ? "Escape" : "cancelled mouse mode");
        bool stillDragging = true;
        // A window coming up takes the mouse mode from whoever holds the capture.
        const auto cancelMode = [&stillDragging] {
            auto* sheet = dynamic_cast<VWizardSheet*>(CWnd::FromHandlePermanent(GetActiveWindow()));
            auto* tables = sheet ? dynamic_cast<VDataTablesPage*>(sheet->GetActivePage()) : nullptr;
            if (!GetCapture())
                return;
            (void)SendMessageW(GetCapture(), WM_CANCELMODE, 0, 0);
            stillDragging = (tables && tables->isDragging()) || GetCapture();
        };
        INT_PTR closed = 0;
        // Over the right tree: the release that follows adds nothing, and OK still closes the expert.
        const MidDrag seen = heldDrag(explorerTable(4), places.explorerSelected, places.rightMiddle,
            std::string(escape ? "key Escape\n" : "") + "release " + pointText(places.rightMiddle) + "\n"
                + click(OkButton),
            closed, escape ? std::function<void()>() : cancelMode);
        EXPECT_EQ(closed, IDOK);
        EXPECT_TRUE(seen.dragging);
        EXPECT_EQ(seen.cursor, LoadCursorW(AfxGetResourceHandle(), u"DragDropCursor"));
        EXPECT_EQ(seen.markedRows.size(), 2u);
        if (!escape) {
            EXPECT_FALSE(stillDragging);
        }
        EXPECT_EQ(aliases(), (std::vector<std::string>{"customers"}));
        releaseExplorerItemCache();
    }
}

TEST_F(VDataExpertSheetTest, ATableOfKindSevenIsACommandAndAPlainTableIsNot)
{
    addRecentCommand();
    ASSERT_NE(data().findTableByAlias(u"Recent"), nullptr);
    EXPECT_TRUE(VDataTablesPage::isCommand(*data().findTableByAlias(u"Recent")));
    EXPECT_FALSE(VDataTablesPage::isCommand(*data().findTableByAlias(u"customers")));
}

TEST_F(VDataExpertSheetTest, TheRightTreesMenuViewsACommandReadOnlyAndEditsIt)
{
    addRecentCommand();
    const auto commandText = [this] {
        CString text;
        EXPECT_EQ(data().getProcedureDefinition(data().findTableByAlias(u"Recent"), text), 0u);
        return text.ToUtf8();
    };
    // Where the right tree shows the command, in the sheet, and the pictures
    // of its connection nodes and tables.
    POINT recent{0, 0};
    std::vector<int> nodeImages;
    std::vector<int> tableImages;
    EXPECT_EQ(runExpertWatching([&](VWizardSheet& sheet, VWizardPage& page) {
        auto* tables = dynamic_cast<VDataTablesPage*>(&page);
        if (!tables)
            return;
        CSTreeCtrl& tree = tables->getSelectedTables();
        for (HTREEITEM node = tree.GetRootItem(); node; node = tree.GetNextSiblingItem(node)) {
            nodeImages.push_back(tree.getCheck(node));
            for (HTREEITEM child = tree.GetChildItem(node); child; child = tree.GetNextSiblingItem(child)) {
                tableImages.push_back(tree.getCheck(child));
                if (tree.GetItemText(child) == u"Recent")
                    labelPoint(tree, child, sheet.m_hWnd, recent);
            }
        }
    }, click(2)), IDCANCEL);
    ASSERT_NE(recent.x, 0);
    EXPECT_EQ(nodeImages, std::vector<int>(nodeImages.size(), VDataTablesPage::ConnectionImage));
    EXPECT_EQ(tableImages, (std::vector<int>{VDataTablesPage::TableImage, VDataTablesPage::TableImage}));
    InstallChooseQueryDialog();
    const std::string menu = "right-click " + pointText(recent) + "\n";
    const std::string typed = click(SQLCommandDialog::CommandEdit) + "key Control+End\ntype  AND order_id < 20\n";
    // View Command (its "V"): typing reaches no text and OK changes nothing;
    // the expert's OK is the next click the steps give.
    EXPECT_EQ(runExpert(menu + "type v\n" + typed + click(OkButton) + click(OkButton)), IDOK);
    EXPECT_EQ(commandText(), "SELECT order_id FROM orders WHERE order_id > 10");
    // Edit Command (its "E") takes the typed text into the report; the
    // table set changed, so the expert's first OK shows the Links page.
    EXPECT_EQ(runExpert(menu + "type e\n" + typed + click(OkButton) + click(OkButton) + click(OkButton)), IDOK);
    InstallQueryFileDialogs(nullptr);
    EXPECT_EQ(commandText(), "SELECT order_id FROM orders WHERE order_id > 10 AND order_id < 20");
}

TEST_F(VDataExpertSheetTest, DisconnectFromRepositoryOnTheRightTreesMenuKeepsTheCommandOnALocalConnection)
{
    setTables(1);
    TemporaryFolder folder;
    // The query file and the sample database it names lie in the report's data folders.
    struct DataFolders {
        explicit DataFolders(const std::vector<CString>& folders) { QueryFileLocations::setExtraDataFolders(folders); }
        ~DataFolders() { QueryFileLocations::setExtraDataFolders({}); }
    } dataFolders({CString::FromUtf8(folder.path().string()),
        CString::FromUtf8(std::filesystem::path(LUMORA_SAMPLE_DATABASE).parent_path().string())});
    const std::string path = (folder.path() / "late.qry").string();
    std::ofstream(path, std::ios::binary) << "#lumora-query 1\nName: Late\nProperty: Database="
                                          << LUMORA_SAMPLE_DATABASE
                                          << "\nSQL:\nSELECT order_id FROM orders WHERE order_id > 10\n";
    DBDatabaseConnection stored(&data());
    ASSERT_EQ(data().addQueryFile(CString::FromUtf8(path), false, &stored), Status::Ok);
    ASSERT_EQ(stored.setStringProperty(u"Repository URI", u"repository://queries/late", 0), Status::Ok);
    ASSERT_EQ(data().getNumberOfTables(), 2);
    const CString alias = data().getTableAlias(1) == u"customers" ? data().getTableAlias(0) : data().getTableAlias(1);
    const auto commandText = [this, &alias] {
        CString text;
        EXPECT_EQ(data().getProcedureDefinition(data().findTableByAlias(alias), text), 0u);
        return text.ToUtf8();
    };
    const auto uri = [this, &alias] {
        DBDatabaseConnection connection(&data());
        CString text;
        EXPECT_EQ(data().findTableByAlias(alias)->getConnection(connection), Status::Ok);
        (void)connection.getStringProperty(u"Repository URI", text);
        return text.ToUtf8();
    };
    ASSERT_TRUE(VDataTablesPage::isCommand(*data().findTableByAlias(alias)));
    TreePlaces places;
    EXPECT_EQ(runExpertWatching(readTreePlaces(places, alias), click(2)), IDCANCEL);
    ASSERT_NE(places.rightTable.x, 0);
    // Cancel after it puts the command back in the repository.
    EXPECT_EQ(runExpert("right-click " + pointText(places.rightTable) + "\ntype d\n" + click(2)), IDCANCEL);
    ASSERT_NE(data().findTableByAlias(alias), nullptr);
    EXPECT_EQ(uri(), "repository://queries/late");
    // The menu's Disconnect (its "D"); the command's connection changed, so
    // the first OK shows the Links page and the second closes.
    EXPECT_EQ(runExpert("right-click " + pointText(places.rightTable) + "\ntype d\n" + click(OkButton) + click(OkButton)),
        IDOK);
    ASSERT_NE(data().findTableByAlias(alias), nullptr);
    EXPECT_EQ(uri(), "");
    EXPECT_TRUE(VDataTablesPage::isCommand(*data().findTableByAlias(alias)));
    EXPECT_EQ(commandText(), "SELECT order_id FROM orders WHERE order_id > 10");
    EXPECT_EQ(aliases().size(), 2u);
    const RightTreeLook seen = lookAtRightTree();
    std::vector<int> states;
    for (const RightTreeRow& row : seen.rows)
        states.push_back(row.state);
    EXPECT_EQ(states, (std::vector<int>{3, 0, 3, 0}));
}

// The fields the field value browser was asked to show, by their long names.
std::vector<std::string> browsedFields;

int recordBrowsedField(FieldValueBrowseRequest& request)
{
    browsedFields.push_back(request.field ? request.field->getLongName().ToUtf8() : std::string());
    return 0;
}

TEST_F(VDataExpertSheetTest, ADoubleClickOnAFieldOfTheDiagramBrowsesItsValues)
{
    setTables(2);
    const LinksGeometry shown = linksGeometry();
    browsedFields.clear();
    const FieldValueBrowser previous = SetFieldValueBrowser(recordBrowsedField);
    EXPECT_EQ(runExpert("double-click " + pointText(shown.onField(u"orders", u"order_date")) + "\n"
                  + "double-click " + pointText(POINT{shown.origin.x + 2, shown.origin.y + 2}) + "\n" + click(2),
                  1),
        IDCANCEL);
    (void)SetFieldValueBrowser(previous);
    // The click on no field browses nothing.
    EXPECT_EQ(browsedFields, (std::vector<std::string>{"orders.order_date"}));
}

TEST_F(VDataExpertSheetTest, CancelPutsBackTheObjectsATableRemovedTookWithIt)
{
    main->OnCloseDocument();
    main = openCopy("orders-by-country.rpt");
    ASSERT_NE(main, nullptr);
    const std::vector<std::string> tables = aliases();
    const std::vector<std::string> linked = links();
    const std::vector<std::string> places = ObjectPlaces(*main->getReportDefinition());
    const std::vector<std::string> fields = DatabaseFields(*main->getReportDefinition());
    ASSERT_EQ(tables.back(), "products");
    ASSERT_NE(std::find(fields.begin(), fields.end() - 1, "products.product_name"), fields.end() - 1);
    // products, the last table of the Data page, shows only in the detail's productname1.
    const std::string removeProducts = "tab\ntab\ntab\nkey End\n" + click(VDataTablesPage::RemoveButton);
    const std::vector<std::string> placesAtCancel = seenAtCancel(removeProducts, ObjectPlaces);
    // The object went while the expert ran; Cancel put it and the table back as they were.
    EXPECT_EQ(placesAtCancel.size() + 1, places.size());
    EXPECT_EQ(std::count_if(placesAtCancel.begin(), placesAtCancel.end(),
                  [](const std::string& place) { return place.find("productname1") != std::string::npos; }),
        0);
    EXPECT_EQ(aliases(), tables);
    EXPECT_EQ(links(), linked);
    EXPECT_EQ(ObjectPlaces(*main->getReportDefinition()), places);
    // The field keeps its place among the report's fields.
    EXPECT_EQ(DatabaseFields(*main->getReportDefinition()), fields);
    // OK keeps the removal (the first OK shows the Links page): the table and
    // the object put back are gone, as from the report never cancelled.
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(removeProducts + click(OkButton) + click(OkButton)), IDOK);
    EXPECT_EQ(aliases(), (std::vector<std::string>{tables.begin(), tables.end() - 1}));
    EXPECT_EQ(ObjectPlaces(*main->getReportDefinition()), placesAtCancel);
    std::vector<std::string> kept = fields;
    kept.erase(std::find(kept.begin(), kept.end(), "products.product_name"));
    EXPECT_EQ(DatabaseFields(*main->getReportDefinition()), kept);
}

TEST_F(VDataExpertSheetTest, CancelPutsARemovedObjectBackOnItsGuidelines)
{
    main->OnCloseDocument();
    main = openCopy("orders-by-country.rpt");
    ASSERT_NE(main, nullptr);
    RDReportDefinition& definition = *main->getReportDefinition();
    RDReportObject* product = nullptr;
    (void)definition.forEveryObject([&](RDReportObject& object) {
        if (CString(object.getName()) == u"productname1")
            product = &object;
        return product == nullptr;
    });
    ASSERT_NE(product, nullptr);
    RDSection* section = product->getSection();
    RDReportObject* neighbour = section->getObject(section->getReportObjectIndex(product) == 0 ? 1 : 0);
    ASSERT_NE(neighbour, nullptr);
    // productname1 first on a vertical guideline the neighbour shares, and
    // on a horizontal one of its section with stored values.
    RDGuideline* left = definition.addVerticalGuideline(product->getBounds().left);
    RDGuideline* top = nullptr;
    ASSERT_NE(left, nullptr);
    ASSERT_NE(section->ensureVerticalRuler(), nullptr);
    ASSERT_EQ(section->getVerticalRuler()->createGuideline(top), 0u);
    top->setPosition(product->getBounds().top);
    (void)new RDGuidelineConnection(product, 0, 2, left, 0, 0);
    (void)new RDGuidelineConnection(neighbour, 1, 2, left, 0, 0);
    (void)new RDGuidelineConnection(product, 2, 0, top, 7, 9);
    const std::vector<std::string> attached = GuidelineConnections(definition);
    ASSERT_EQ(product->getConnections().getSize(), 2);
    const std::string removeProducts = "tab\ntab\ntab\nkey End\n" + click(VDataTablesPage::RemoveButton);
    const std::vector<std::string> attachedAtCancel = seenAtCancel(removeProducts, GuidelineConnections);
    // While the expert ran the object was off both guidelines; Cancel put it
    // back first on the shared one, with its sides and values.
    EXPECT_EQ(std::count_if(attachedAtCancel.begin(), attachedAtCancel.end(),
                  [](const std::string& line) { return line.find("productname1") != std::string::npos; }),
        0);
    EXPECT_EQ(GuidelineConnections(definition), attached);
}

TEST_F(VDataExpertSheetTest, CancelPutsBackTheParameterGroupOfARemovedCommand)
{
    setTables(1);
    addRememberedCommand(u"Recent", u"Since", u"2024");
    addRememberedCommand(u"Older", u"Until", u"2019");
    const std::vector<std::string> tables = aliases();
    const std::vector<std::string> groups = parameterGroups();
    ASSERT_EQ(tables, (std::vector<std::string>{"customers", "Recent", "Older"}));
    ASSERT_EQ(groups, (std::vector<std::string>{"Recent: Since=2024/0;", "Older: Until=2019/0;"}));
    // The tree shows the connection's tables by name: Recent is the last.
    const std::string removeRecent = "tab\ntab\ntab\nkey End\n" + click(VDataTablesPage::RemoveButton);
    std::vector<std::string> tablesAtCancel;
    std::vector<std::string> groupsAtCancel;
    EXPECT_EQ(runExpertWatching([&](VWizardSheet&, VWizardPage&) {
        tablesAtCancel = aliases();
        groupsAtCancel = parameterGroups();
    }, removeRecent + click(2)), IDCANCEL);
    EXPECT_EQ(tablesAtCancel, (std::vector<std::string>{"customers", "Older"}));
    EXPECT_EQ(groupsAtCancel, (std::vector<std::string>{groups[1]}));
    // The group is back before the other, with its value.
    EXPECT_EQ(aliases(), tables);
    EXPECT_EQ(parameterGroups(), groups);
    // OK keeps the removal (the first OK shows the Links page) and the
    // group goes with the command.
    releaseExplorerItemCache();
    EXPECT_EQ(runExpert(removeRecent + click(OkButton) + click(OkButton)), IDOK);
    EXPECT_EQ(aliases(), tablesAtCancel);
    EXPECT_EQ(parameterGroups(), groupsAtCancel);
}

} // namespace
