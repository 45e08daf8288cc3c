// Maps on a page: the instance only outside the details area, built and
// sized through the application's map bridge, hidden when the build fails;
// tooltips inside the hit area; the drill-down name rules and the group a
// click opens; record 79.
#include "formatting/pictures/PFFormattedMapObject.h"

#include "analysis/map/RDMapDefinition.h"
#include "analysis/map/RDMapObject.h"
#include "analysis/map/RDMapStyle.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "formatting/pages/PFEncapsulatedPageLists.h"
#include "formatting/pages/PFFormattedSection.h"
#include "formatting/pages/PFHyperlinks.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/module/PEApp.h"
#include "foundation/records/PFEncapsulatedPageArchive.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/mfc/app/CWinApp.h"
#include "report/datasources/DSMapInterfaceBase.h"
#include "tests/formatting/pictures/AnalysisPictureRecordCheck.h"
#include "tests/report/ReportTestSupport.h"
#include "totals/instances/DSMapInstance.h"
#include "totals/valuegrids/DSGridValueBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The map bridge the application makes in these tests: it records what it
// is asked, builds or fails as told and names one region.
class PageMapBridge : public DSMapInterfaceBase {
public:
    // Both arguments are logged before the status goes back, so a refused build still shows in the
    // log. Zero means success; a test that wants a failure has to set buildStatus before the map
    // is formatted.
    uint32_t drawMap(DSMapInstance* instance, int16_t layersOnly) override
    {
        built.push_back({instance, layersOnly});
        return buildStatus;
    }
    void drawMapAndLegend(CSPort&, const RECT& rect, DSMapInstance*) override { drawn.push_back(rect); }
    // The answer depends on the region alone and not on the point, so when a test gets no text for
    // a point outside the map, the map's own check must have refused it. An empty region answers
    // 0, any other 1.
    int16_t getTooltipText(int32_t x, int32_t y, const RECT& objectRect, CString& text) override
    {
        asked.push_back({POINT{x, y}, objectRect});
        text = region;
        return region.IsEmpty() ? 0 : 1;
    }
    void renderPictures(int32_t width, int32_t height) override { sizes.push_back(SIZE{width, height}); }
    // Logged apart from the tooltip questions, so that a test can tell which of the two the map
    // asked and with which coordinates.
    int16_t hitTestRegion(int32_t x, int32_t y, const RECT& objectRect, CString& text) override
    {
        hits.push_back({POINT{x, y}, objectRect});
        text = region;
        return region.IsEmpty() ? 0 : 1;
    }
    DSMapInstance* getCurrentInstance() const override { return nullptr; }
    void setDataContext(void*) override {}

    uint32_t buildStatus = 0;
    CString region = u"Ohio";
    std::vector<std::pair<DSMapInstance*, int16_t>> built;
    std::vector<RECT> drawn;
    std::vector<SIZE> sizes;
    std::vector<std::pair<POINT, RECT>> asked;
    std::vector<std::pair<POINT, RECT>> hits;
};

// Set by the create hook and cleared by the destroy hook, so it is null until the application has
// had a bridge made. The tests only look through it; the deleting is left to the destroy hook.
PageMapBridge* theBridge = nullptr;
// What the replaced finder answers. It points at a member of the running fixture, so TearDown
// clears it before that member goes.
DSMapInstance* foundInstance = nullptr;

// Looks at neither argument, so whichever map asks gets the same instance. It is a plain function
// reading a global because the finder is installed as a function pointer.
DSMapInstance* findInstance(RDMapObject&, DSDataContext*)
{
    return foundInstance;
}

// The map hooks and the instance finder outlive a single test, so SetUp keeps the previous ones
// and TearDown puts them back. Without that, later tests would run with this bridge and this
// finder.
class FormattedMapTest : public reporttest::ReportTest {
protected:
    void SetUp() override
    {
        reporttest::ReportTest::SetUp();
        MapInterfaceHooks hooks;
        // The value of the assignment is the new pointer, so one expression hands the bridge to
        // the application and leaves the tests a view of it.
        hooks.create = []() -> DSMapInterfaceBase* { return theBridge = new PageMapBridge(); };
        hooks.initialize = [](DSMapInterfaceBase*) -> uint32_t { return 0; };
        hooks.destroy = [](DSMapInterfaceBase* bridge) {
            delete bridge;
            theBridge = nullptr;
        };
        m_previousHooks = SetMapInterfaceHooks(hooks);
        // The cast gives null both when there is no application and when it is of another class,
        // and then the fixture makes its own. Being a member, that one lives until the fixture is
        // destroyed, after TearDown, which still needs an application.
        if (!dynamic_cast<PEApp*>(AfxGetApp())) {
            m_ownApp = std::make_unique<PEApp>();
            m_ownApp->attachThread(nullptr);
        }
        m_previousFinder = SetFormattedMapInstanceFinder(&findInstance);
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), 0u);
        m_instance.setValueGrid(&m_grid);
        foundInstance = &m_instance;
    }
    void TearDown() override
    {
        m_instance.setValueGrid(nullptr);
        foundInstance = nullptr;
        SetFormattedMapInstanceFinder(m_previousFinder);
        // The bridge has to go while this fixture's hooks are still set, so that the destroy hook
        // matching its create hook deletes it and clears theBridge. Putting the old hooks back
        // first would hand it to a foreign destroy hook.
        dynamic_cast<PEApp*>(AfxGetApp())->releaseMapInterface();
        SetMapInterfaceHooks(m_previousHooks);
        reporttest::ReportTest::TearDown();
    }
    // Kind 4 gives a map in the details area and kind 2 one outside it. Each call also appends a
    // formatted section for the map's section, and formatMap uses the newest of these, so a map is
    // normally formatted before the next one is made.
    RDMapObject* mapIn(uint32_t kind)
    {
        RDSection* section = m_report.definition->getSection(kind, 0, 0, true);
        EXPECT_NE(section, nullptr);
        auto* definition = new RDMapDefinition(m_report.definition,
            new RDGroupValueGridDefinition(m_report.definition), nullptr, new RDMapStyle());
        auto* map = new RDMapObject(section, definition);
        EXPECT_EQ(section->addObject(map), 1);
        // 4000 wide and 2000 high: the sizes, hit areas and edge points expected in the tests all
        // follow from these two numbers.
        map->setBounds(RECT{100, 200, 4100, 2200});
        m_sections.push_back(std::make_unique<PFFormattedSection>(section, 0));
        return map;
    }
    // Both limits are 1048576, far beyond the 4000 by 2000 of the map, so neither can cut it. The
    // format instance must be set before format runs.
    uint32_t formatMap(PFFormattedMapObject& formatted)
    {
        formatted.setObjectFormat(new RDReportObjectFormatInstance);
        formatted.formattedSection = m_sections.back().get();
        uint16_t discard = 0;
        return formatted.format(discard, 1 << 20, 1 << 20, nullptr, nullptr, nullptr, nullptr, 0, nullptr, 1, 0);
    }

    reporttest::TestReport m_report;
    std::vector<std::unique_ptr<PFFormattedSection>> m_sections;
    DSMapValueGrid m_grid{nullptr};
    DSMapInstance m_instance;
    MapInterfaceHooks m_previousHooks;
    // Stays empty when a fitting application already exists, which is then used and left alone.
    std::unique_ptr<PEApp> m_ownApp;
    PFMapInstanceFinder m_previousFinder = nullptr;
};

TEST_F(FormattedMapTest, AMapOutsideTheDetailsAreaIsBuiltAndSizedThroughTheBridge)
{
    PFFormattedMapObject details(mapIn(4), nullptr);
    ASSERT_EQ(formatMap(details), 0u);
    // The details map formats without error but gets no instance, although the finder would have
    // offered one.
    EXPECT_EQ(details.getMapInstance(), nullptr);
    PFFormattedMapObject report(mapIn(2), nullptr);
    ASSERT_EQ(formatMap(report), 0u);
    EXPECT_EQ(report.getMapInstance(), &m_instance);
    ASSERT_NE(theBridge, nullptr);
    // One build after two formatted maps: the details map asked for none, and the entry belongs to
    // the map outside the details area.
    ASSERT_EQ(theBridge->built.size(), 1u);
    EXPECT_EQ(theBridge->built[0].first, &m_instance);
    EXPECT_EQ(theBridge->built[0].second, 0);
    ASSERT_EQ(theBridge->sizes.size(), 1u);
    EXPECT_EQ(theBridge->sizes[0].cx, report.width);
    EXPECT_EQ(theBridge->sizes[0].cy, report.height);
    EXPECT_TRUE(report.isVisible());
}

TEST_F(FormattedMapTest, AValueGridMarkedForRefreshHasBothPicturesRenderedAnew)
{
    // The unmarked pass runs first, so a mark left on the shared grid cannot reach it.
    for (const bool marked : {false, true}) {
        PFFormattedMapObject map(mapIn(2), nullptr);
        if (marked)
            m_grid.markForRefresh();
        // Cleared after the grid is marked and just before formatting, so a 1 found afterwards was
        // set by the format call itself.
        m_instance.flags = {0, 0};
        ASSERT_EQ(formatMap(map), 0u);
        EXPECT_EQ(m_instance.flags[0], marked ? 1 : 0) << marked;
        EXPECT_EQ(m_instance.flags[1], marked ? 1 : 0) << marked;
    }
}

TEST_F(FormattedMapTest, AMapTheBridgeCannotBuildIsHiddenAndDrawsNothing)
{
    PFFormattedMapObject map(mapIn(2), nullptr);
    // Asking for the interface here has the bridge made early. Otherwise there would be no object
    // yet on which to set the failing status before the map is formatted.
    static_cast<void>(dynamic_cast<PEApp*>(AfxGetApp())->getMapInterface());
    ASSERT_NE(theBridge, nullptr);
    theBridge->buildStatus = 14596;
    // The failed build is not passed on: format still answers 0, and the failure shows in the map
    // being unavailable and hidden. Drawing it then also succeeds, without reaching the bridge.
    ASSERT_EQ(formatMap(map), 0u);
    EXPECT_FALSE(map.isMapAvailable());
    EXPECT_FALSE(map.isVisible());
    CSPort port;
    EXPECT_EQ(map.draw(port, nullptr, 0, 0, 0, 0), 0u);
    EXPECT_TRUE(theBridge->drawn.empty());
}

TEST_F(FormattedMapTest, TooltipsAnswerOnlyInsideTheNarrowedHitArea)
{
    PFFormattedMapObject map(mapIn(2), nullptr);
    ASSERT_EQ(formatMap(map), 0u);
    // The panel takes a quarter: the hit area is the left 3000 of 4000.
    m_instance.secondValue = 0.25;
    // With true the area leaves out the panel's share, 4000 less a quarter; with false, as other
    // tests use it, the call gives the whole object.
    const RECT area = map.hitArea(true);
    EXPECT_EQ(area.right - area.left, 3000);
    CSPort port;
    CString text = u"kept";
    // Both outputs start with values the call would not leave there, so the checks below prove
    // that it wrote them.
    uint16_t changed = 7;
    // 3500 is still inside the object, which is 4000 wide, but right of the narrowed 3000, so the
    // point lies on the panel.
    const POINT outside{area.left + 3500, area.top + 10};
    ASSERT_EQ(map.getTooltipAt(port, outside, text, changed), 0u);
    EXPECT_EQ(changed, 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_TRUE(map.getLastTooltip().IsEmpty());
    const POINT inside{area.left + 100, area.top + 50};
    ASSERT_EQ(map.getTooltipAt(port, inside, text, changed), 0u);
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(text, CString(u"Ohio"));
    ASSERT_FALSE(theBridge->asked.empty());
    // The bridge works in coordinates that start at the hit area's corner: area.left + 100 reaches
    // it as 100, and the rectangle it gets ends at 3000.
    EXPECT_EQ(theBridge->asked.back().first.x, 100);
    EXPECT_EQ(theBridge->asked.back().second.right, 3000);
    // Asking again at the same point gives the text already remembered as the last tooltip, so
    // nothing counts as changed.
    ASSERT_EQ(map.getTooltipAt(port, inside, text, changed), 0u);
    EXPECT_EQ(changed, 0);
    ASSERT_EQ(map.getTooltipAt(port, outside, text, changed), 0u);
    // Leaving the area does not reset the remembered tooltip; it still holds the last region
    // shown.
    EXPECT_EQ(map.getLastTooltip(), CString(u"Ohio"));
}

TEST_F(FormattedMapTest, TheRegionUnderAPointIsAskedOfTheBridgeInsideTheMapsPart)
{
    PFFormattedMapObject map(mapIn(2), nullptr);
    ASSERT_EQ(formatMap(map), 0u);
    m_instance.secondValue = 0.25;
    const RECT whole = map.hitArea(false);
    // The cases sit on the edges: the left and top edges belong to the map, the right and bottom
    // ones do not. So 2999 is inside and 3000 outside with the panel, 3500 is inside without it,
    // and 1999 is the last row of 2000. A null region stands for no answer.
    struct Case {
        bool panelShown;
        POINT offset;
        const char16_t* region;
        bool asked;
    };
    // The object is 4000 wide; a shown panel takes its right quarter.
    const Case cases[] = {
        {true, {100, 50}, u"Ohio", true},
        {true, {2999, 1999}, u"Ohio", true},
        {true, {3000, 50}, nullptr, false},
        {false, {3500, 50}, u"Ohio", true},
        {false, {4000, 50}, nullptr, false},
        {false, {-1, 50}, nullptr, false},
        {false, {100, 2000}, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.offset.x) + " " + std::to_string(c.offset.y) + (c.panelShown ? " panel" : ""));
        // The quarter held in secondValue counts only while the style shows the panel, so the same
        // instance gives a part 3000 or 4000 wide.
        map.getMapObject()->getStyle()->panelShown = c.panelShown ? 1 : 0;
        theBridge->hits.clear();
        CString region = u"kept";
        const bool found = map.regionAt(POINT{whole.left + c.offset.x, whole.top + c.offset.y}, region);
        EXPECT_EQ(found, c.region != nullptr);
        EXPECT_EQ(region, CString(c.region ? c.region : u""));
        // A point outside the part is refused before the bridge is asked, and the caller's old
        // text is emptied as well.
        ASSERT_EQ(theBridge->hits.size(), c.asked ? 1u : 0u);
        if (!c.asked)
            continue;
        EXPECT_EQ(theBridge->hits[0].first.x, c.offset.x);
        EXPECT_EQ(theBridge->hits[0].first.y, c.offset.y);
        EXPECT_EQ(theBridge->hits[0].second.right, c.panelShown ? 3000 : 4000);
        EXPECT_EQ(theBridge->hits[0].second.bottom, 2000);
    }
    // A point on no region of the map.
    map.getMapObject()->getStyle()->panelShown = 0;
    // Now the point is inside and the bridge is reached, but it answers 0 with an empty text,
    // which must give the same result as a point outside.
    theBridge->region.Empty();
    CString region = u"kept";
    EXPECT_FALSE(map.regionAt(POINT{whole.left + 10, whole.top + 10}, region));
    EXPECT_TRUE(region.IsEmpty());
}

// The two lists run in parallel: the group at an index belongs to the region at that index. For
// the region Ohio with regions Ohio, Ohio and groups Ohio, Midwest, a group label skips its own
// name and takes Midwest, while three such entries leave no single other group and the region
// itself is used.
TEST(FormattedMapDrillDown, TheNameFollowsTheRegionAndGroupLists)
{
    struct Case {
        const char16_t* region;
        bool isGroupLabel;
        std::vector<CString> regions;
        std::vector<CString> groups;
        bool drills;
        const char16_t* name;
    };
    const Case cases[] = {
        // No mapping entry: the region itself.
        {u"Ohio", true, {}, {}, true, u"Ohio"},
        {u"Ohio", false, {u"Utah"}, {u"West"}, true, u"Ohio"},
        // Not a group label, one entry: its group name; two: none.
        {u"Ohio", false, {u"Ohio"}, {u"Midwest"}, true, u"Midwest"},
        {u"Ohio", false, {u"Ohio", u"Ohio"}, {u"Midwest", u"East"}, false, u""},
        {u"Ohio", false, {u"Ohio"}, {u"Ohio"}, true, u""},
        // A group label: without its own name the region; with it and
        // another group, the other group; its own name alone: none.
        {u"Ohio", true, {u"Ohio"}, {u"Midwest"}, true, u"Ohio"},
        {u"Ohio", true, {u"Ohio", u"Ohio"}, {u"Ohio", u"Midwest"}, true, u"Midwest"},
        {u"Ohio", true, {u"Ohio"}, {u"Ohio"}, false, u""},
        {u"Ohio", true, {u"Ohio", u"Ohio", u"Ohio"}, {u"Ohio", u"A", u"B"}, true, u"Ohio"},
    };
    for (const Case& c : cases) {
        CString name = u"unset";
        const bool drills = PFFormattedMapObject::chooseDrillDownName(c.region, c.isGroupLabel, c.regions, c.groups, name);
        EXPECT_EQ(drills, c.drills) << c.regions.size() << c.isGroupLabel;
        // The name is compared only when there is a drill-down; after a false answer the table's
        // empty name is not checked.
        if (c.drills) {
            EXPECT_EQ(name, CString(c.name)) << c.regions.size() << c.isGroupLabel;
        }
    }
}

// The groups a data source lists below a record's group, as told.
class ListedGroups : public PFDataContextSource {
public:
    // Answers a failure and leaves no context, so nothing in these tests can rest on data read
    // through one.
    uint32_t createDataContext(std::unique_ptr<PFFormattingDataContext>& made) override
    {
        made.reset();
        return 14596;
    }
    uint16_t getPendingGroupLevel() const override { return 2; }
    FLFormulaState* getInitialSharedState() override { return nullptr; }
    // The list is filled whatever the status, so a test can pair a failing status with usable
    // groups and see which of the two decides.
    uint32_t getGroupValueList(uint16_t level, uint32_t recordNumber, std::vector<PFGroupValueEntry>& list) override
    {
        asked.push_back({level, recordNumber});
        list = groups;
        return status;
    }

    std::vector<PFGroupValueEntry> groups;
    uint32_t status = 0;
    std::vector<std::pair<uint16_t, uint32_t>> asked;
};

TEST(FormattedMapGroupValues, AnEntryIsFoundByItsExactTextWithTrailingBlanksTrimmedWhenAsked)
{
    // Trimming touches the entries and not the text looked for: trimmed, the first entry becomes
    // Ohio and wins over the third, while a search text with blanks then matches nothing.
    // Untrimmed, Ohio passes over the first entry and finds the third. Case counts throughout.
    const std::vector<PFGroupValueEntry> list{{u"Ohio  ", 1, u"/a"}, {u"ohio", 1, u"/b"}, {u"Ohio", 1, u"/c"}};
    struct Case {
        const char16_t* text;
        bool trimmed;
        const char16_t* path;
    };
    const Case cases[] = {
        {u"Ohio", true, u"/a"},
        {u"Ohio", false, u"/c"},
        {u"ohio", true, u"/b"},
        {u"Ohio  ", false, u"/a"},
        {u"Ohio  ", true, nullptr},
        {u"OHIO", true, nullptr},
        {u"", true, nullptr},
    };
    for (const Case& c : cases) {
        const PFGroupValueEntry* found = FindGroupValueEntry(list, c.text, c.trimmed);
        if (!c.path) {
            EXPECT_EQ(found, nullptr) << CString(c.text).ToUtf8() << c.trimmed;
            continue;
        }
        ASSERT_NE(found, nullptr) << CString(c.text).ToUtf8() << c.trimmed;
        EXPECT_EQ(found->groupPath, CString(c.path)) << CString(c.text).ToUtf8() << c.trimmed;
    }
}

// Follows the whole way of a click: the bridge names the region, the region and group lists turn
// it into a group name, and the record's group list turns that name into a path.
TEST_F(FormattedMapTest, AClickOpensTheGroupItsRegionNamesInTheRecordsGroupList)
{
    PFFormattedMapObject map(mapIn(2), nullptr);
    ASSERT_EQ(formatMap(map), 0u);
    // These row labels make Utah and Ohio group labels; Erie and Texas are not, which decides the
    // branch of the name rules a case takes.
    m_grid.setRowLabel(0, u"Utah");
    m_grid.setRowLabel(1, u"Ohio");
    ListedGroups source;
    // The texts end in blanks while the names looked for do not, so a group is found here only
    // through the trimmed comparison.
    source.groups = {{u"Utah   ", 1, u"/state[Utah]"}, {u"Ohio   ", 1, u"/state[Ohio]"}};
    PFSectionDataBinding binding;
    binding.records = &source;
    binding.currentRecord = 42;
    m_sections.back()->setDataBinding(&binding);
    const RECT area = map.hitArea(false);
    const POINT inside{area.left + 10, area.top + 10};

    struct Case {
        const char16_t* region;
        std::vector<CString> regions;
        std::vector<CString> groups;
        const char16_t* path;
    };
    const Case cases[] = {
        // The region is a group label with no mapping: its own group.
        {u"Ohio", {}, {}, u"/state[Ohio]"},
        // A region standing for another group opens that group.
        {u"Erie", {u"Erie"}, {u"Utah"}, u"/state[Utah]"},
        // A name the list does not hold opens nothing.
        {u"Texas", {}, {}, nullptr},
        // A group label mapped to itself alone gives no drill-down.
        {u"Ohio", {u"Ohio"}, {u"Ohio"}, nullptr},
    };
    for (const Case& c : cases) {
        theBridge->region = c.region;
        // The first list holds the regions and the second the groups they stand for, entry by
        // entry.
        m_instance.lists[0] = c.regions;
        m_instance.lists[1] = c.groups;
        PFHyperlinkInfo info;
        info.text = u"stale";
        const uint32_t status = map.getHyperlinkText(1, static_cast<uint32_t>(inside.x),
            static_cast<uint32_t>(inside.y), info);
        uint32_t level = 9;
        CString path = u"stale";
        // When nothing opens, the two calls differ: this one still succeeds and says so with level
        // 0 and an empty path, while the hyperlink call answers 14597.
        ASSERT_EQ(map.getDrillDownInfo(static_cast<uint32_t>(inside.x), static_cast<uint32_t>(inside.y), level, path,
                      0),
            0u);
        EXPECT_EQ(path, CString(c.path ? c.path : u"")) << CString(c.region).ToUtf8();
        EXPECT_EQ(level, c.path ? 1u : 0u) << CString(c.region).ToUtf8();
        if (!c.path) {
            EXPECT_EQ(status, 14597u) << CString(c.region).ToUtf8();
            EXPECT_TRUE(info.thirdText.IsEmpty());
            continue;
        }
        ASSERT_EQ(status, 0u) << CString(c.region).ToUtf8();
        EXPECT_TRUE(info.text.IsEmpty());
        EXPECT_EQ(info.kind, PFHyperlinkKind::Drilldown);
        EXPECT_EQ(info.flag, 1u);
        EXPECT_EQ(info.thirdText, CString(c.path)) << CString(c.region).ToUtf8();
        EXPECT_EQ(info.centreX, PFHyperlinkInfo::NotSet);
    }
    // The list asked for is the value grid's level at the section's record.
    ASSERT_FALSE(source.asked.empty());
    EXPECT_EQ(source.asked.back().first, 0);
    EXPECT_EQ(source.asked.back().second, 42u);
    // Outside the map nothing is asked; the source's failure is the answer.
    const size_t asked = source.asked.size();
    PFHyperlinkInfo info;
    EXPECT_EQ(map.getHyperlinkText(1, static_cast<uint32_t>(area.right + 10), static_cast<uint32_t>(inside.y), info),
        14597u);
    EXPECT_EQ(source.asked.size(), asked);
    theBridge->region = u"Ohio";
    // The last case left Ohio mapped to itself, which gives no drill-down. With both lists empty
    // Ohio names its own group again, so the source is reached and its status comes back
    // unchanged.
    m_instance.lists[0].clear();
    m_instance.lists[1].clear();
    source.status = 14594;
    EXPECT_EQ(map.getHyperlinkText(1, static_cast<uint32_t>(inside.x), static_cast<uint32_t>(inside.y), info),
        14594u);
    // The binding and the source are locals, while the section lives on in the fixture, so the
    // link must be cut before the test returns.
    m_sections.back()->setDataBinding(nullptr);
}

TEST_F(FormattedMapTest, ThePageKeepsAnImageOfAMapOnlyWhileTheBridgeExists)
{
    for (const bool withBridge : {true, false}) {
        // The bridge at hand must go before the hooks change; while the application holds one, the
        // new create hook would not be used.
        dynamic_cast<PEApp*>(AfxGetApp())->releaseMapInterface();
        MapInterfaceHooks hooks;
        hooks.create = withBridge ? []() -> DSMapInterfaceBase* { return theBridge = new PageMapBridge(); }
                                  : []() -> DSMapInterfaceBase* { return nullptr; };
        hooks.initialize = [](DSMapInterfaceBase*) -> uint32_t { return 0; };
        hooks.destroy = [](DSMapInterfaceBase* bridge) {
            delete bridge;
            theBridge = nullptr;
        };
        // The hooks returned are dropped because SetUp already kept the ones that TearDown has to
        // restore.
        static_cast<void>(SetMapInterfaceHooks(hooks));
        RDMapObject* report = mapIn(2);
        // Made on the heap because it is added to the section below, unlike the stack maps of the
        // other tests here, which this code never adds.
        auto* map = new PFFormattedMapObject(report, nullptr);
        ASSERT_EQ(formatMap(*map), 0u);
        PFFormattedSection& section = *m_sections.back();
        ASSERT_EQ(section.addObject(map), 0u);
        PFEncapsulatedPageLists lists;
        section.registerSharedInstances(lists, PFSectionWriteSettings{}, 1, report->getReportDefinition());
        EXPECT_EQ(lists.getImageObjectCount(report->getReportDefinition()), withBridge ? 1 : 0) << withBridge;
        // The first image gets index 0. Without a bridge the map is not registered and keeps the
        // marker value.
        EXPECT_EQ(map->getImageIndex(), withBridge ? 0u : uint32_t{PFFormattedGraphicObject::UnregisteredImage})
            << withBridge;
        auto* file = new CSMemFile(1 << 12);
        PFEncapsulatedPageArchive archive(file);
        ASSERT_EQ(map->writeToArchive(archive, 0, 0), 0u);
        ASSERT_EQ(archive.flush(), 0u);
        // Writing a map without an image is no error: the call answers 0 but leaves the file
        // empty. The flush above comes first so that the length counts what the archive has taken
        // in.
        EXPECT_EQ(file->getLength() > 0, withBridge) << withBridge;
    }
}

TEST_F(FormattedMapTest, RecordSeventyNineDecodesForARegisteredMap)
{
    PFFormattedMapObject registered(mapIn(2), nullptr);
    PFFormattedMapObject unregistered(mapIn(2), nullptr);
    // Both maps were made before either is formatted, so both are formatted in the second map's
    // section.
    ASSERT_EQ(formatMap(registered), 0u);
    ASSERT_EQ(formatMap(unregistered), 0u);
    picturetest::CheckAnalysisPictureRecord(registered, unregistered, PFFormattedMapObject::MapRecord, 3);
}

} // namespace
