// Cross-tabs totalled by the report's own groups: a cross-tab at a group
// level gets a grid per group, equal to the sums of that group's records
// alone, and a data context standing on a record of the group is handed
// it; a spilled first pass keeps those grids in its image, the copy of a
// finished tree too, and both survive a store and a reload, read lazily;
// the document's grid store makes a pass's grids with the pass handed to
// it.
#include "totals/crosstab/DSCrossTabTotaller.h"
#include "totals/crosstab/DSReportGridStreamContext.h"
#include "totals/crosstab/DSSpilledCrossTabGridPart.h"
#include "totals/crosstab/DSSpilledValueGridManager.h"
#include "totals/crosstab/DSValueGridManager.h"

#include "data/records/DSDataContext.h"
#include "data/sources/source/DSDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/files/CSMemFile.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDGroupOptions.h"
#include "report/sections/RDSection.h"
#include "totals/instances/DSAnalysisManagersInstallation.h"
#include "totals/spilled/DSSpilledDataSourceTotaller.h"
#include "totals/spilled/DSSpilledFirstPass.h"
#include "totals/spilled/DSSpilledGridPart.h"
#include "totals/spilled/DSSpilledTotalsAccess.h"
#include "totals/spilled/DSSpilledTotaller.h"
#include "totals/spilled/DSSpilledTreeCopy.h"
#include "totals/summaries/DSSummary.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSDataSourceTotallerAdapter.h"
#include "totals/tree/DSLevelCrossTab.h"
#include "totals/tree/DSSecondPassTotallers.h"
#include "totals/tree/DSSubtotalInfo.h"
#include "totals/tree/DSTotallerAccess.h"
#include "totals/valuegrids/DSGridCell.h"
#include "totals/valuegrids/DSValueGrid.h"
#include "tests/totals/instances/InstanceTestHost.h"
#include "tests/totals/spilled/SpilledTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace spilledtest;

namespace {

// `count` rows in group order by region, city and shop (4, 40 and 572
// groups for 4000 rows), in plain texts; or, `spread`, the same rows
// shuffled.
std::vector<SalesRow> crossTabRows(uint32_t count, bool spread)
{
    // The key decides region, city, shop and amount alike, so both orders hold the same set of
    // rows. Key 705 gives r0, c007 and s0100. A shop can straddle two cities: s0014 covers keys 98
    // to 104, and city c001 starts at 100.
    std::vector<SalesRow> rows;
    for (uint32_t i = 0; i < count; ++i) {
        // The multiplier is a prime that divides none of the counts used here, so each key turns
        // up exactly once. The product is 32 bits wide and would wrap above some 542,000 rows,
        // which would spoil that.
        const uint32_t key = spread ? (i * 7919u) % count : i;
        char region[16], city[16], shop[16];
        std::snprintf(region, sizeof region, "r%u", key / 1000);
        // Leading zeros make text order agree with number order, up to key 99999 for cities and
        // 69999 for shops. The region has none and keeps its order up to key 9999.
        std::snprintf(city, sizeof city, "c%03u", key / 100);
        std::snprintf(shop, sizeof shop, "s%04u", key / 7);
        // Mixes zeros, halves and tenths: key 26 gives 0, key 4 gives 2 and key 3 gives 0.3. The
        // tenths have no exact binary form, which is why sums are compared after rounding.
        const double amount = key % 13 == 0 ? 0.0 : key % 2 == 0 ? key * 0.5 : key * 0.1;
        rows.push_back({std::u16string(CString::FromUtf8(region).view()), std::u16string(CString::FromUtf8(city).view()),
            std::u16string(CString::FromUtf8(shop).view()), amount});
    }
    return rows;
}

// A data source's side of the totals over one totaller tree, as formatting
// asks it for a group's cross-tab grid.
class TreeForwarder : public DSTotalsForwarder {
public:
    // Stores the pointer without owning it. Null is allowed and stands for a data source that has
    // no totals.
    explicit TreeForwarder(DSTotalsAccess* access) : m_access(access) {}
    DSTotalsAccess* getTotaller() override { return m_access; }
    const GroupPath* getBaseGroupPath() const override { return nullptr; }

private:
    DSTotalsAccess* m_access;
};

// The first line where two grid texts differ, "" when they are equal.
std::string firstDifference(const std::string& got, const std::string& expected)
{
    // One offset serves both texts, because the loop goes on only while the lines before it were
    // equal and so equally long. Both texts must end each line with a line break, as gridText and
    // expectedText do.
    size_t from = 0;
    // Runs while either text has something left, so extra lines at the end of one are reported
    // against an empty line of the other.
    while (from < got.size() || from < expected.size()) {
        const size_t a = got.find('\n', from);
        const size_t b = expected.find('\n', from);
        const std::string left = got.substr(from, a == std::string::npos ? std::string::npos : a - from);
        const std::string right = expected.substr(from, b == std::string::npos ? std::string::npos : b - from);
        if (left != right)
            return "got '" + left + "', expected '" + right + "'";
        if (a == std::string::npos)
            break;
        from = a + 1;
    }
    return "";
}

// Gives the tests a report grouped by region, city and shop, and puts a cross-tab of city by shop
// at a level of their choice. They feed the same rows to some form of totaller, ask it for a
// group's grid, and compare gridText, once sorted, with expectedText, which adds up the rows
// without any totaller. Levels count from 0 for the whole report to 3 for a shop.
class LevelCrossTabTest : public SalesReportTest {
protected:
    void SetUp() override
    {
        SalesReportTest::SetUp();
        // The two makers are shared by the whole process. Setting null hands back the one in
        // place, which must be kept before the installs below overwrite it, or TearDown could not
        // restore it for other tests.
        m_previousMaker = SetDSLevelCrossTabMaker(nullptr);
        m_previousPart = SetDSSpilledGridPartMaker(nullptr);
        InstallDSCrossTabTotaller();
        InstallDSSpilledCrossTabGridPart();
        m_sum = makeSummary(m_report, m_amount, DSSummaryOperation::Sum);
        m_byCity = std::make_unique<RDGroupOptions>(m_city, 0, 0);
        m_byShop = std::make_unique<RDGroupOptions>(m_shop, 0, 0);
    }
    void TearDown() override
    {
        // Restored before the base fixture is torn down, so no later test sees the makers
        // installed here.
        SetDSLevelCrossTabMaker(m_previousMaker);
        SetDSSpilledGridPartMaker(m_previousPart);
        SalesReportTest::TearDown();
    }

    // The report's info with a cross-tab of the amount by city (rows) and
    // shop (columns) at `level`.
    DSTotallerInfo* makeInfo(uint16_t level)
    {
        // The info returned carries one use for the caller, who releases it once the totallers
        // that need it are made or done.
        DSReportDefinitionTotallerSource source(*m_report.definition, 0);
        DSTotallerInfo* info = nullptr;
        EXPECT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        DSCrossTabTotallerInfo::Description description;
        // The address of m_object is what a grid is later asked for by; another object finds none.
        description.object = &m_object;
        description.summaries = {m_sum.get()};
        description.rows = {m_byCity.get()};
        description.columns = {m_byShop.get()};
        std::unique_ptr<DSCrossTabTotallerInfo> crossTab;
        // The cross-tab's info is made against the report's info and then moved into it, so the
        // local pointer is empty after addCrossTab.
        EXPECT_EQ(DSCrossTabTotallerInfo::create(info, description, crossTab), Status::Ok);
        EXPECT_EQ(info->addCrossTab(level, std::move(crossTab)), Status::Ok);
        return info;
    }
    // The callback decides who takes the records, so one loop serves in-memory totallers, spilled
    // passes and data source totallers.
    void feed(const std::vector<SalesRow>& rows, const std::function<uint32_t(DSRecord&)>& take)
    {
        for (const SalesRow& row : rows) {
            TestRecord record;
            record.set(m_region, textBytes(row.region));
            record.set(m_city, textBytes(row.city));
            record.set(m_shop, textBytes(row.shop));
            record.set(m_amount, numberBytes(row.amount * 100.0));
            // This leaves feed alone, so callers look at HasFatalFailure before they go on with a
            // half-fed totaller.
            ASSERT_EQ(take(record), Status::Ok);
        }
    }

    // "row|column=sum" of every cell with records, in grid order.
    std::string gridText(const DSCrossTabGrid& grid) const
    {
        std::string text;
        for (int32_t r = 0; r < grid.getRowCount(); ++r) {
            DSGridRow* row = grid.getRows().rowAt(r);
            for (int32_t c = 0; c < grid.getColumnCount(); ++c) {
                DSGridCell* cell = row->findCell(c);
                // A crossing without records writes no line, just as expectedText has no entry for
                // it. The index check keeps a cell of another column from being taken for this
                // one.
                if (!cell || cell->getColumnIndex() != c)
                    continue;
                double value = 0.0;
                bool isNull = true;
                EXPECT_EQ(cell->getValueAsDouble(m_sum.get(), value, isNull), Status::Ok);
                text += heading(row) + "|" + heading(grid.getColumns().columnAt(c)) + "=" +
                        (isNull ? std::string("null") : cents(value)) + "\n";
            }
        }
        return text;
    }
    // A group without a readable value is a total. The text is read as UTF-16 without looking at
    // the type, which holds because both groupings here are by text fields.
    static std::string heading(const DSGridGroup* group)
    {
        DSDataValue* value = group->getValue(1);
        const void* bytes = nullptr;
        if (!value || value->getValuePointer(bytes) != Status::Ok || !bytes)
            return "Total";
        return CString(static_cast<const char16_t*>(bytes)).ToUtf8();
    }
    static std::string cents(double raw)
    {
        char text[32];
        // Rounds the hundredths to a whole number. Sums of tenths taken in a different order may
        // differ in their last bits, and printing more digits would make equal grids look
        // different.
        std::snprintf(text, sizeof text, "%.0f", raw);
        return text;
    }

    // The same text computed from the rows of `region` alone ("" for all).
    static std::string expectedText(const std::vector<SalesRow>& rows, const std::u16string& region)
    {
        // The maps keep their keys sorted, and "~" comes after letters and digits, so the "~Total"
        // entries end up last in each row and the total row last of all.
        std::map<std::string, std::map<std::string, double>> sums;
        for (const SalesRow& row : rows) {
            if (!region.empty() && row.region != region)
                continue;
            const std::string city = CString(row.city).ToUtf8();
            const std::string shop = CString(row.shop).ToUtf8();
            // Each row counts in four cells: its city and shop, the city's total, the shop's total
            // and the grand total. Key 7 with amount 0.7 adds 70 to c000|s0001, c000|Total,
            // Total|s0001 and Total|Total.
            for (const std::string& r : {city, std::string("~Total")})
                for (const std::string& c : {shop, std::string("~Total")})
                    sums[r][c] += row.amount * 100.0;
        }
        std::string text;
        // The mark that made the totals sort last is taken off again as the text is written.
        for (const auto& [row, columns] : sums)
            for (const auto& [column, sum] : columns)
                text += (row == "~Total" ? "Total" : row) + "|" + (column == "~Total" ? "Total" : column) + "=" +
                        cents(sum) + "\n";
        return text;
    }
    // The grid text with its lines sorted, totals after the groups.
    static std::string sorted(const std::string& text)
    {
        // Brings a grid's lines into the order of expectedText, so that sums can be compared apart
        // from the grid's own order. Text after the last line break would be dropped.
        std::vector<std::string> lines;
        size_t from = 0;
        for (size_t at = text.find('\n'); at != std::string::npos; from = at + 1, at = text.find('\n', from)) {
            std::string line = text.substr(from, at - from);
            // After the replacement the word starts one place further on. Searching from t + 2
            // steps past it; from t it would be found again without end.
            for (size_t t = line.find("Total"); t != std::string::npos; t = line.find("Total", t + 2))
                line.replace(t, 5, "~Total");
            lines.push_back(line);
        }
        std::sort(lines.begin(), lines.end());
        std::string out;
        for (std::string& line : lines) {
            // A line of the grand total holds the mark twice, so the search goes on after the
            // first is removed.
            for (size_t t = line.find("~Total"); t != std::string::npos; t = line.find("~Total", t))
                line.replace(t, 6, "Total");
            out += line + "\n";
        }
        return out;
    }

    // The first position of each region in rows given in group order.
    static std::map<std::u16string, uint32_t> regionStarts(const std::vector<SalesRow>& rows)
    {
        std::map<std::u16string, uint32_t> starts;
        // emplace leaves an entry that exists alone, so the first index of a region stays.
        // Shuffled rows would give no useful group start.
        for (uint32_t i = 0; i < rows.size(); ++i)
            starts.emplace(rows[i].region, i);
        return starts;
    }

    std::unique_ptr<RDGroupOptions> m_byCity;
    std::unique_ptr<RDGroupOptions> m_byShop;
    std::unique_ptr<RDSummaryFieldDefinition> m_sum;
    // Stands for the cross-tab on the report. Most checks need just its address.
    RDReportObject m_object;
    // What SetUp found in place, for TearDown to put back.
    DSLevelCrossTabMaker m_previousMaker = nullptr;
    DSSpilledGridPartMaker m_previousPart = nullptr;
};

// What the cross-tab layer would say of the objects the test places: the
// one named `described` is a cross-tab of the amount by city.
struct Described {
    // The describer is installed as a plain function pointer and can carry no state, so what it
    // should recognise is kept in static members. They outlast a test, so a test sets them before
    // it installs the function.
    static inline const RDReportObject* object = nullptr;
    static inline DSCrossTabTotallerInfo::Description description;
    static bool describe(RDReportObject& candidate, DSCrossTabTotallerInfo::Description& out)
    {
        // Recognises one object by its address and turns down the rest, which is what lets the
        // tests place other objects beside it.
        if (&candidate != object)
            return false;
        out = description;
        out.object = &candidate;
        return true;
    }
};

TEST_F(LevelCrossTabTest, TheInfoListsTheCrossTabsOfEachLevelsSections)
{
    // A cross-tab in the footer of the city group, another object beside it
    // and one in the report header.
    const auto firstSection = [](RDAreaPair* pair, bool header) -> RDSection* {
        // Tolerates a missing pair or area and gives null, which the assertions below then report.
        RDArea* area = pair ? pair->getArea(header) : nullptr;
        return area ? area->getSection(0) : nullptr;
    };
    // Group pairs count from 0 and levels from 1, so pair 1, the city, is level 2 in the info.
    RDSection* cityFooter = firstSection(m_report.definition->getGroupAreaPair(1), false);
    RDSection* reportHeader = firstSection(m_report.definition->getReportAreaPair(), true);
    ASSERT_NE(cityFooter, nullptr);
    ASSERT_NE(reportHeader, nullptr);
    auto* crossTab = new RDReportObject;
    // The plain objects, one ahead of the cross-tab and one in the report header, show that an
    // object is listed for what the describer says of it and not for being in a section.
    cityFooter->addObject(new RDReportObject);
    cityFooter->addObject(crossTab);
    reportHeader->addObject(new RDReportObject);
    Described::object = crossTab;
    Described::description.summaries = {m_sum.get()};
    Described::description.rows = {m_byCity.get()};
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    for (const bool installed : {false, true}) {
        // The describer is needed just while the info is created: it is put back before the lists
        // are read, and they still hold what it found.
        const DSCrossTabDescriber previous = SetDSCrossTabDescriber(installed ? &Described::describe : nullptr);
        DSTotallerInfo* info = nullptr;
        ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        SetDSCrossTabDescriber(previous);
        EXPECT_EQ(info->getCrossTabCount(), installed ? 1u : 0u);
        for (uint16_t level = 0; level <= 3; ++level) {
            const auto& listed = info->getSubtotalInfo(level)->getCrossTabInfos();
            // Without a describer no object counts as a cross-tab, and with one it appears at
            // level 2 and at no other level.
            ASSERT_EQ(listed.size(), installed && level == 2 ? 1u : 0u) << "level " << level;
            if (!listed.empty()) {
                EXPECT_EQ(listed[0]->getCrossTabObject(), crossTab);
            }
        }
        info->release();
    }
}

TEST_F(LevelCrossTabTest, TheInfoDescribesTheCrossTabsNoLevelTotals)
{
    // A cross-tab of the report's list in the page header: no level's
    // sections hold it, so no level totals it, but the info keeps its
    // grand total's summary infos for the grids its printings compute.
    RDAreaPair* page = m_report.definition->getPageAreaPair();
    RDArea* pageHeader = page ? page->getArea(true) : nullptr;
    RDSection* section = pageHeader ? pageHeader->getSection(0) : nullptr;
    ASSERT_NE(section, nullptr);
    auto* crossTab = new RDReportObject;
    section->addObject(crossTab);
    // Besides standing in the section, the object is entered in the report's own list of
    // cross-tabs, which is where the info can find one that no level holds.
    m_report.definition->addCrossTabObject(crossTab);
    Described::object = crossTab;
    Described::description.summaries = {m_sum.get()};
    Described::description.rows = {m_byCity.get()};
    DSReportDefinitionTotallerSource source(*m_report.definition, 0);
    for (const bool installed : {false, true}) {
        const DSCrossTabDescriber previous = SetDSCrossTabDescriber(installed ? &Described::describe : nullptr);
        DSTotallerInfo* info = nullptr;
        ASSERT_EQ(DSTotallerInfo::create(info, source, false, false, 0), Status::Ok);
        SetDSCrossTabDescriber(previous);
        uint16_t level = 7;
        // Being listed in the report does not give the cross-tab a level, with or without the
        // describer.
        EXPECT_FALSE(info->findCrossTabLevel(crossTab, level)) << installed;
        EXPECT_EQ(info->getCrossTabCount(), 0u) << installed;
        const DSSummaryInfoList* summaries = info->getCrossTabSummaryInfos(crossTab);
        if (installed) {
            ASSERT_NE(summaries, nullptr);
            // The list belongs to the info, so it is examined before the info is released.
            ASSERT_EQ(summaries->getSize(), 1);
            EXPECT_EQ(summaries->getAt(0)->getSummaryFieldDefinition(), m_sum.get());
        } else {
            EXPECT_EQ(summaries, nullptr) << "a cross-tab that cannot be described";
        }
        info->release();
    }
    // Undoes the entry made above, so that the report's list ends as it began.
    m_report.definition->removeCrossTabObject(crossTab);
}

TEST_F(LevelCrossTabTest, EachGroupTotalsItsOwnCrossTabWhileTheRecordsAreRead)
{
    // Shuffled rows reach the groups in turns, so several grids grow side by side and a record put
    // in the wrong one would change two sums.
    const std::vector<SalesRow> rows = crossTabRows(4000, true);
    for (const uint16_t level : {0, 1}) {
        DSTotallerInfo* info = makeInfo(level);
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSTotaller> totaller;
        ASSERT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
        // The totaller keeps its own use of the info, so the test's can go as soon as it is made.
        info->release();
        feed(rows, [&](DSRecord& record) { return totaller->accumulateRecord(record); });
        ASSERT_FALSE(HasFatalFailure());
        // The groups' positions and counts are used below, so the pass is ended first.
        ASSERT_EQ(totaller->finishPass(), Status::Ok);
        DSTotallerAccess access(*totaller);
        TreeForwarder forwarder(&access);
        const DSSubgroupNode* regions = totaller->getRoot()->getSubgroupNode();
        // At level 0 the root is the one group; at level 1 they are the root's children. The check
        // after it makes sure there are several regions, since a single one would equal the whole
        // report.
        const uint32_t groups = level == 0 ? 1 : regions->getChildCount();
        ASSERT_GE(groups, level == 0 ? 1u : 3u);
        for (uint32_t g = 0; g < groups; ++g) {
            const DSSubtotaller& group = level == 0 ? *totaller->getRoot() : *regions->getChild(g);
            // Stays empty at level 0, which expectedText takes as all rows.
            std::u16string region;
            if (level == 1) {
                CString name;
                ASSERT_EQ(group.getGroupName(name, true), Status::Ok);
                region = spilledTotallerText(name);
            }
            DSCrossTabGrid* grid = nullptr;
            // Any position inside the group finds its grid.
            const uint32_t last = group.getFirstPosition() + group.getRecordCount() - 1;
            ASSERT_EQ(totaller->getGroupCrossTabGrid(level, last, &m_object, grid), Status::Ok);
            ASSERT_NE(grid, nullptr) << level << " " << g;
            EXPECT_EQ(firstDifference(sorted(gridText(*grid)), expectedText(rows, region)), "")
                << "level " << level << " group " << g;
            // The data source hands formatting the same grid.
            CSObject* handed = nullptr;
            ASSERT_EQ(forwarder.getCrossTabGrid(level, group.getFirstPosition(), &m_object, handed), Status::Ok);
            // The forwarder hands grids over as plain objects, so the cast also checks that a
            // cross-tab grid came back.
            auto* handedGrid = dynamic_cast<DSCrossTabGrid*>(handed);
            ASSERT_NE(handedGrid, nullptr) << level << " " << g;
            EXPECT_EQ(firstDifference(sorted(gridText(*handedGrid)), expectedText(rows, region)), "")
                << "forwarded, level " << level << " group " << g;
        }
        // Starts as a non-null pointer, so the null seen afterwards was written by the call and
        // not left from before.
        CSObject* handed = &m_object;
        // Positions count from 0, so the record count is the first one outside. That is an
        // ordinary answer of no grid, with status Ok.
        EXPECT_EQ(forwarder.getCrossTabGrid(level, totaller->getRecordCount(), &m_object, handed), Status::Ok);
        EXPECT_EQ(handed, nullptr) << "forwarded past the records";
        TreeForwarder without(nullptr);
        handed = &m_object;
        EXPECT_EQ(without.getCrossTabGrid(level, 0, &m_object, handed), Status::Ok);
        EXPECT_EQ(handed, nullptr) << "no totaller";
        DSCrossTabGrid* none = nullptr;
        EXPECT_EQ(totaller->getGroupCrossTabGrid(level, totaller->getRecordCount(), &m_object, none), Status::Ok);
        EXPECT_EQ(none, nullptr) << "past the records";
        RDReportObject other;
        EXPECT_EQ(totaller->getGroupCrossTabGrid(level, 0, &other, none), Status::Ok);
        EXPECT_EQ(none, nullptr) << "another object";
    }
}

TEST_F(LevelCrossTabTest, SpilledTotallersKeepTheGroupGridsThroughStoreAndReload)
{
    // The rows come in group order, because the spilled pass writes a region out when the next one
    // begins and the starts below are read off the same order.
    const std::vector<SalesRow> rows = crossTabRows(4000, false);
    const std::map<std::u16string, uint32_t> starts = regionStarts(rows);
    ASSERT_GT(starts.size(), 2u);
    DSTotallerInfo* info = makeInfo(1);
    ASSERT_NE(info, nullptr);

    // The first pass spilled as the regions close, and the copy of a
    // finished in-memory tree.
    std::unique_ptr<DSSpilledFirstPass> pass;
    ASSERT_EQ(DSSpilledFirstPass::create(info, pass), Status::Ok);
    feed(rows, [&](DSRecord& record) { return pass->accumulateRecord(record); });
    ASSERT_FALSE(HasFatalFailure());
    std::unique_ptr<DSSpilledTotaller> firstPass;
    ASSERT_EQ(pass->finishPass(firstPass), Status::Ok);
    std::unique_ptr<DSTotaller> tree;
    ASSERT_EQ(DSTotaller::create(info, true, tree), Status::Ok);
    feed(rows, [&](DSRecord& record) { return tree->accumulateRecord(record); });
    ASSERT_EQ(tree->finishPass(), Status::Ok);
    std::unique_ptr<DSSpilledTotaller> copy;
    ASSERT_EQ(DSSpilledTotaller::spill(*tree, copy), Status::Ok);

    // Two ways to the same image are compared: one written while reading, one copied from a
    // finished tree.
    for (DSSpilledTotaller* spilled : {firstPass.get(), copy.get()}) {
        const std::string what = spilled == copy.get() ? "copy" : "first pass";
        CSMemFile saved;
        uint32_t start = 0, length = 0;
        // The same cipher object serves store and load; start and length, filled by store, tell
        // load where the image lies in the file.
        const DSSpilledImageCipher cipher = DSSpilledImageCipher::fromSettings(true);
        ASSERT_EQ(spilled->store(saved, cipher, start, length), Status::Ok) << what;
        std::unique_ptr<DSSpilledTotaller> loaded;
        ASSERT_EQ(DSSpilledTotaller::load(saved, start, length, info, cipher, 64u << 20, loaded), Status::Ok) << what;
        // The totaller that was stored is asked too, so storing must not use up the grids it
        // holds.
        for (DSSpilledTotaller* answering : {spilled, loaded.get()}) {
            for (const auto& [region, first] : starts) {
                DSCrossTabGrid* grid = nullptr;
                // Asks with the second record of the region, so the lookup must work by range and
                // not by the exact first position.
                ASSERT_EQ(answering->getGroupCrossTabGrid(1, first + 1, &m_object, grid), Status::Ok) << what;
                ASSERT_NE(grid, nullptr) << what;
                EXPECT_EQ(firstDifference(sorted(gridText(*grid)), expectedText(rows, region)), "")
                    << what << (answering == loaded.get() ? ", reloaded" : "");
            }
            DSCrossTabGrid* none = nullptr;
            EXPECT_EQ(answering->getGroupCrossTabGrid(1, static_cast<uint32_t>(rows.size()) + 5, &m_object, none),
                Status::Ok);
            EXPECT_EQ(none, nullptr) << what << ": outside every group";
            // Position 0 is valid here, but the cross-tab was placed at level 1, so level 2 has no
            // grid to give.
            EXPECT_EQ(answering->getGroupCrossTabGrid(2, 0, &m_object, none), Status::Ok);
            EXPECT_EQ(none, nullptr) << what << ": a level without the cross-tab";
        }

        // An engine that keeps no grid part cannot read the grid entries.
        const DSSpilledGridPartMaker previous = SetDSSpilledGridPartMaker(nullptr);
        std::unique_ptr<DSSpilledTotaller> refused;
        // With no maker installed the load has to fail as a whole instead of giving a totaller
        // without its grids.
        EXPECT_NE(DSSpilledTotaller::load(saved, start, length, info, cipher, 64u << 20, refused), Status::Ok) << what;
        // Put back at once, since the next turn of the loop loads an image again.
        SetDSSpilledGridPartMaker(previous);
    }
    // Held until here because each load above is given the info.
    info->release();
}

TEST_F(LevelCrossTabTest, ARunningSpilledPassFindsGridsInTheImageAndInTheGroupsStillInMemory)
{
    // Cities of 100 records: after 1550 records the first region (0 to
    // 999) is spilled, cities 1000 to 1499 are closed in memory and the
    // city from 1500 on is still open.
    const std::vector<SalesRow> rows = crossTabRows(4000, false);
    DSTotallerInfo* info = makeInfo(2);
    ASSERT_NE(info, nullptr);
    std::unique_ptr<DSSpilledFirstPass> pass;
    ASSERT_EQ(DSSpilledFirstPass::create(info, pass), Status::Ok);
    info->release();
    // Stops in the middle of a city: 1550 records are fifteen full cities and half of the
    // sixteenth.
    const std::vector<SalesRow> taken(rows.begin(), rows.begin() + 1550);
    feed(taken, [&](DSRecord& record) { return pass->accumulateRecord(record); });
    ASSERT_FALSE(HasFatalFailure());
    // Just the closed region is written out. The second one starts at 1000 and is still growing.
    ASSERT_EQ(pass->getSpilledExtent(), 1000u);

    struct Case {
        uint32_t position;
        bool hasGrid;
        uint32_t cityStart;
        bool inMemory;
    };
    // The positions sit on both sides of each border: 999 and 1000 part the image from memory,
    // 1499 is the last record of a closed city, 1520 lies in the open one and 1550 is one past the
    // records.
    const Case cases[] = {{50, true, 0, false}, {999, true, 900, false}, {1000, true, 1000, true},
        {1250, true, 1200, true}, {1499, true, 1400, true}, {1520, false, 0, true}, {1550, false, 0, true}};
    for (const Case& c : cases) {
        DSCrossTabGrid* grid = nullptr;
        ASSERT_EQ(pass->getGroupCrossTabGrid(2, c.position, &m_object, grid), Status::Ok) << c.position;
        if (!c.hasGrid) {
            // An open group has no grid yet. The answer is null with status Ok, so callers must
            // test the grid and not the status.
            EXPECT_EQ(grid, nullptr) << c.position << ": an open group or past the records";
            continue;
        }
        ASSERT_NE(grid, nullptr) << c.position;
        // Compares with the 100 rows of that city alone. They are already cut out by position, so
        // no region is named.
        EXPECT_EQ(firstDifference(sorted(gridText(*grid)),
                      expectedText({rows.begin() + c.cityStart, rows.begin() + c.cityStart + 100}, u"")),
            "")
            << c.position;
        DSCrossTabGrid* held = nullptr;
        // The partner holds the part still in memory. For a position in the image it answers
        // NotSupported, while the pass itself answered from the image.
        EXPECT_EQ(pass->getPartner()->getGroupCrossTabGrid(2, c.position, &m_object, held),
            c.inMemory ? Status::Ok : Status::NotSupported)
            << c.position;
        if (c.inMemory) {
            // The same pointer proves that a grid in memory is passed on as it is.
            EXPECT_EQ(grid, held) << c.position << ": the group's own grid, not a copy";
        } else {
            // The refused call left an error behind, which must not reach the next case.
            ClearCurrentError();
        }
    }
    DSCrossTabGrid* none = nullptr;
    EXPECT_EQ(pass->getGroupCrossTabGrid(1, 50, &m_object, none), Status::Ok);
    EXPECT_EQ(none, nullptr) << "a level without the cross-tab";
}

TEST_F(LevelCrossTabTest, GridsOfManyGroupsAreReadOnlyWhenAskedFor)
{
    const std::vector<SalesRow> rows = crossTabRows(4000, false);
    DSTotallerInfo* info = makeInfo(3);
    ASSERT_NE(info, nullptr);
    std::unique_ptr<DSTotaller> tree;
    ASSERT_EQ(DSTotaller::create(info, true, tree), Status::Ok);
    info->release();
    feed(rows, [&](DSRecord& record) { return tree->accumulateRecord(record); });
    ASSERT_EQ(tree->finishPass(), Status::Ok);
    DSSpilledCrossTabGridPart part(*tree->getTotallerInfo());
    // Fills the part straight from the finished tree, without a spilled totaller around it, so
    // that its counters can be watched.
    ASSERT_EQ(DSSpilledTreeCopy::storeCrossTabGrids(*tree->getRoot(), part), Status::Ok);
    // One entry for each shop group, as the report has a single cross-tab.
    EXPECT_EQ(part.getEntryCount(), tree->getGroupCount(3));
    // 4000 / 7 is 571. Shop s0014 has records on both sides of record 100, where the city changes,
    // and so makes two groups with a grid each.
    EXPECT_GT(part.getEntryCount(), rows.size() / 7) << "a shop every 7 records, split where a city ends";
    CSMemFile stream;
    DSSpilledGridPlace place;
    ASSERT_EQ(part.writeGridPart(stream, place), Status::Ok);
    // The table of entries closes the stream, so the bytes from its position to the end are the
    // entries alone.
    EXPECT_EQ(stream.getLength() - place.tablePosition, part.getEntryCount() * 16u) << "16-byte entries";
    DSSpilledCrossTabGridPart read(*tree->getTotallerInfo());
    ASSERT_EQ(read.readGridPart(stream, place, 0x0B00, DSSpilledSummaryForm::Compact), Status::Ok);
    // Reading the part brings in the table and leaves the grids in the stream.
    EXPECT_EQ(read.getLoadedCount(), 0u);
    DSCrossTabGrid* grid = nullptr;
    // Record 700 begins both city c007 and shop s0100, since 700 / 7 is 100, so the group is
    // exactly records 700 to 706.
    ASSERT_EQ(read.findGroupGrid(3, 700, &m_object, grid), Status::Ok);
    ASSERT_NE(grid, nullptr);
    // Asking for one group loaded one grid and left the rest unread.
    EXPECT_EQ(read.getLoadedCount(), 1u);
    EXPECT_EQ(firstDifference(sorted(gridText(*grid)), expectedText({rows.begin() + 700, rows.begin() + 707}, u"")),
        "");
}

} // namespace

namespace {

// A data source whose totals are one finished totaller tree.
class TreeDataSource : public DSDataSource {
public:
    // Passes no document or parent objects to the base class; the totals it is given are enough
    // for grid requests. It does not own them.
    explicit TreeDataSource(DSTotalsAccess* access)
        : DSDataSource(DSDataSourceBase::KindDataSource, nullptr, nullptr), m_access(access)
    {
    }
    DSTotalsAccess* getTotaller() override { return m_access; }

private:
    DSTotalsAccess* m_access;
};

} // namespace

TEST_F(LevelCrossTabTest, ADataContextHandsTheGridOfItsRecordsGroup)
{
    // 1200 rows make two regions, 1000 records in r0 and 200 in r1.
    const std::vector<SalesRow> rows = crossTabRows(1200, true);
    for (const uint16_t level : {0, 1}) {
        DSTotallerInfo* info = makeInfo(level);
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSTotaller> totaller;
        ASSERT_EQ(DSTotaller::create(info, false, totaller), Status::Ok);
        info->release();
        feed(rows, [&](DSRecord& record) { return totaller->accumulateRecord(record); });
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(totaller->finishPass(), Status::Ok);
        // The totals in memory and spilled to their image hand the same
        // grids.
        std::unique_ptr<DSSpilledTotaller> spilled;
        // Spilled from the finished tree, so both accesses describe the same groups at the same
        // positions.
        ASSERT_EQ(DSSpilledTotaller::spill(*totaller, spilled), Status::Ok);
        DSTotallerAccess inMemory(*totaller);
        DSSpilledTotalsAccess fromImage(*spilled);
        DSTotalsAccess* const accesses[] = {&inMemory, &fromImage};
        for (DSTotalsAccess* access : accesses) {
            SCOPED_TRACE(access == &inMemory ? "in memory" : "spilled");
            TreeDataSource source(access);
            // Names and positions of the groups are taken from the tree in memory for both
            // accesses, so the image is checked against an independent account.
            const DSSubgroupNode* regions = totaller->getRoot()->getSubgroupNode();
            const uint32_t groups = level == 0 ? 1 : regions->getChildCount();
            for (uint32_t g = 0; g < groups; ++g) {
                const DSSubtotaller& group = level == 0 ? *totaller->getRoot() : *regions->getChild(g);
                std::u16string region;
                if (level == 1) {
                    CString name;
                    ASSERT_EQ(group.getGroupName(name, true), Status::Ok);
                    region = spilledTotallerText(name);
                }
                const uint32_t first = group.getFirstPosition();
                const uint32_t last = first + group.getRecordCount() - 1;
                // First, middle and last record: a context may stand on any record of the group
                // and must get the same grid.
                for (const uint32_t position : {first, first + group.getRecordCount() / 2, last}) {
                    auto record = std::make_shared<DSContextRecord>(&source);
                    record->setIndex(position);
                    DSDataContext context(record, &source, nullptr, nullptr);
                    CSObject* handed = nullptr;
                    ASSERT_EQ(context.getCrossTabGrid(&m_object, handed), Status::Ok) << level << " " << position;
                    auto* grid = dynamic_cast<DSCrossTabGrid*>(handed);
                    ASSERT_NE(grid, nullptr) << level << " " << position;
                    EXPECT_EQ(firstDifference(sorted(gridText(*grid)), expectedText(rows, region)), "")
                        << "level " << level << " position " << position;
                }
            }
            // Where no grid can come from: no record, a record past the end or
            // past the records, a cross-tab no level totals, an object that is
            // no report object, no data source.
            RDReportObject other;
            // An object of the same root class that is no report object, to show that the context
            // looks at what it is given.
            DSCrossTabGrid notAnObject(nullptr);
            struct Case {
                const char* what;
                bool hasSource;
                uint32_t index;
                bool pastEnd;
                CSObject* object;
                uint32_t status;
            };
            // Two kinds of answer are told apart. Where the question is fair but nothing is there,
            // the status is Ok; where the object or the data source makes it impossible to ask, it
            // is NotSupported. In the second case index 0 is valid, so the past-the-end mark alone
            // decides.
            const Case cases[] = {
                {"no record", true, DSContextRecord::NoIndex, false, &m_object, Status::Ok},
                {"past the end", true, 0, true, &m_object, Status::Ok},
                {"past the records", true, totaller->getRecordCount(), false, &m_object, Status::Ok},
                {"another cross-tab", true, 0, false, &other, Status::Ok},
                {"no report object", true, 0, false, &notAnObject, Status::NotSupported},
                {"no data source", false, 0, false, &m_object, Status::NotSupported},
            };
            for (const Case& c : cases) {
                auto record = std::make_shared<DSContextRecord>(&source);
                record->setIndex(c.index);
                record->setPastEnd(c.pastEnd);
                DSDataContext context(record, c.hasSource ? &source : nullptr, nullptr, nullptr);
                // Preset to a real object, since the pointer must be cleared in the failing cases
                // as well as in the others.
                CSObject* handed = &m_object;
                EXPECT_EQ(context.getCrossTabGrid(c.object, handed), c.status) << c.what;
                EXPECT_EQ(handed, nullptr) << c.what;
                (void)ClearCurrentError();
            }
        }
    }
}

TEST_F(LevelCrossTabTest, TheGridStoreMakesTheGridsOfAPassWithThePassHandedToIt)
{
    const std::vector<SalesRow> rows = crossTabRows(1500, true);
    DSTotallerInfo* info = makeInfo(0);
    ASSERT_NE(info, nullptr);
    std::unique_ptr<DSTotaller> tree;
    ASSERT_EQ(DSTotaller::create(info, true, tree), Status::Ok);
    feed(rows, [&](DSRecord& record) { return tree->accumulateRecord(record); });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(tree->finishPass(), Status::Ok);
    std::unique_ptr<DSSpilledTotaller> spilled;
    ASSERT_EQ(DSSpilledTotaller::spill(*tree, spilled), Status::Ok);

    // The report's own naming: the cross-tab is the first of its list, and
    // the context knows no summary infos of its own.
    m_report.definition->addCrossTabObject(&m_object);
    // The manager is built on the context, so the context is declared first and outlives it.
    DSReportGridStreamContext context(*m_report.document);
    DSCrossTabGridManager manager(*m_report.document, context);
    // The pass hands itself over as the cross-tab layer installed it.
    ASSERT_EQ(HandOverSecondPassTotaller(&manager, info, spilled.get()), Status::Ok);
    // The store exists because the hand-over made it.
    auto* store = dynamic_cast<DSSpilledCrossTabManager*>(manager.getGridStore(false));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getTotallerInfo(), info);
    EXPECT_EQ(store->getSummaryForm(), DSSpilledSummaryForm::Compact);

    // The instance's grid is computed by the data source from its totals
    // at the context's record, kept by the store and saved.
    DSTotallerAccess access(*tree);
    TreeDataSource source(&access);
    auto record = std::make_shared<DSContextRecord>(&source);
    // The cross-tab is at level 0, so any record inside the report leads to the grid of all 1500
    // rows.
    record->setIndex(700);
    DSDataContext at(record, &source, nullptr, nullptr);
    DSCrossTabGrid* kept = nullptr;
    // Computes the grid when the manager asks for one. It takes a reference for the receiver
    // before handing the pointer on, and none if there was no grid.
    const auto make = [&](DSCrossTabGrid*& made) -> uint32_t {
        CSObject* built = nullptr;
        const uint32_t status = source.buildCrossTabGrid(&m_object, built, at);
        made = dynamic_cast<DSCrossTabGrid*>(built);
        if (made)
            made->addRef();
        return status;
    };
    // The grid is filed under the cross-tab's number in the report's list, 0, and the instance's
    // path. The same pair has to be used to read it back below.
    ASSERT_EQ(manager.getCrossTabGrid(0, u"all;", make, kept), Status::Ok);
    ASSERT_NE(kept, nullptr);
    const std::string expected = expectedText(rows, u"");
    EXPECT_EQ(firstDifference(sorted(gridText(*kept)), expected), "");
    CSMemFile saved;
    ASSERT_EQ(store->saveGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);

    // Read back: without a pass's totallers the store has no summary infos
    // to make the grid with; with them it is the grid computed directly.
    for (const bool attached : {false, true}) {
        DSSpilledSecondPassCrossTabManager reloaded(context);
        if (attached)
            reloaded.attachTotallers(info, spilled.get());
        ASSERT_EQ(reloaded.loadGrids(saved, 0, DSSpilledImageCipher{}), Status::Ok);
        DSValueGrid* read = nullptr;
        // Loading works in both turns; it is asking for the grid that fails without the totallers,
        // so a good load does not yet mean the grids can be used.
        const uint32_t status = reloaded.getInstanceGrid(0, u"all;", read);
        (void)ClearCurrentError();
        if (!attached) {
            EXPECT_EQ(status, DSSpilledValueGridManager::FindGridFailed);
            EXPECT_EQ(read, nullptr);
            continue;
        }
        ASSERT_EQ(status, Status::Ok);
        auto* grid = dynamic_cast<DSCrossTabGrid*>(read);
        ASSERT_NE(grid, nullptr);
        // The first comparison is about the sums, whatever their order; the one after it takes the
        // texts unsorted and so checks the order as well.
        EXPECT_EQ(firstDifference(sorted(gridText(*grid)), expected), "");
        EXPECT_EQ(gridText(*grid), gridText(*kept)) << "the rows and columns in their order";
    }

    // A later pass replaces the one before.
    DSTotallerInfo* later = makeInfo(0);
    ASSERT_NE(later, nullptr);
    // Attached without a spilled totaller this time. The store is not made anew: the pointer
    // obtained earlier now shows the later info.
    ASSERT_EQ(manager.attachSecondPassTotaller(later, nullptr), Status::Ok);
    EXPECT_EQ(store->getTotallerInfo(), later);
    later->release();
    info->release();
    // The object belongs to the fixture and not to the report, so it is taken off the report's
    // list again.
    m_report.definition->removeCrossTabObject(&m_object);
}

TEST_F(LevelCrossTabTest, TheReportsGridContextNamesFieldsAndCrossTabsByTheirPlaces)
{
    m_report.definition->addCrossTabObject(&m_object);
    RDReportObject second;
    // Entered second, so its number is 1, while m_object has 0. The order of the two calls decides
    // this.
    m_report.definition->addCrossTabObject(&second);
    const DSReportGridStreamContext context(*m_report.document);
    // Every field of the report comes back from its reference; one the
    // field manager does not hold has none.
    for (RDFieldDefinition* field : {static_cast<RDFieldDefinition*>(m_city), static_cast<RDFieldDefinition*>(m_shop),
             static_cast<RDFieldDefinition*>(m_amount), static_cast<RDFieldDefinition*>(m_region)}) {
        // Both start at a value no field here has, so a reference that was not filled in would
        // show up in the checks below.
        uint16_t kind = 0xFFFF;
        uint16_t index = 0xFFFF;
        ASSERT_TRUE(context.referenceOf(field, kind, index)) << field->getName().ToUtf8();
        EXPECT_EQ(kind, field->getFieldKind());
        // Kind and index together must lead back to the very same field object, not to one that
        // merely looks alike.
        EXPECT_EQ(context.fieldOf(kind, index), field) << field->getName().ToUtf8();
    }
    uint16_t kind = 0;
    uint16_t index = 0;
    EXPECT_FALSE(context.referenceOf(nullptr, kind, index));
    // The kind is a real one, so it is the index beyond the fields of that kind that gives null.
    EXPECT_EQ(context.fieldOf(uint16_t(m_city->getFieldKind()), 0xFFFE), nullptr);
    struct Case {
        uint16_t number;
        const RDReportObject* object;
    };
    // The numbers 2 and 0xFFFF lie past the two entries and give null instead of reading outside
    // the list.
    for (const Case& c : {Case{0, &m_object}, Case{1, &second}, Case{2, nullptr}, Case{0xFFFF, nullptr}}) {
        EXPECT_EQ(context.crossTabOf(c.number), c.object) << c.number;
        // This context was given no totaller, so it knows no summary infos, even for the two
        // cross-tabs it can name.
        EXPECT_EQ(context.summaryInfosOf(c.number), nullptr) << c.number;
    }
    // The second object is a local of this test, so it has to leave the report's list before the
    // test returns.
    m_report.definition->removeCrossTabObject(&second);
    m_report.definition->removeCrossTabObject(&m_object);
}

namespace {

// Gives each document a test host of its own and does not look at the document.
std::shared_ptr<DSAnalysisInstanceHost> makeInstanceHost(RDReportDocument*)
{
    return std::make_shared<instancetest::TestHost>();
}

} // namespace

TEST_F(LevelCrossTabTest, ASpilledPassHandsItselfToItsDocumentsGridStore)
{
    // Replaces the maker used by the whole process; the one before is put back in the last line.
    const DSAnalysisHostMaker previous = InstallDSAnalysisManagers(&makeInstanceHost);
    const std::vector<SalesRow> rows = crossTabRows(600, false);
    DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    // The document is the way from the pass to the store: the totaller knows its data source, and
    // the document's manager holds the grid store.
    source.setDocument(m_report.document);
    DSTotallerInfo* first = nullptr;
    // The second pass runs over the same document, so it meets the store of the first and must
    // replace the info in it.
    for (int pass = 0; pass < 2; ++pass) {
        DSTotallerInfo* info = makeInfo(0);
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSDataSourceTotaller> made;
        ASSERT_EQ(DSSpilledDataSourceTotaller::create(info, &source, made), Status::Ok);
        feed(rows, [&](DSRecord& record) { return made->accumulateRecord(record); });
        ASSERT_FALSE(HasFatalFailure());
        // Ending the pass is what hands it over; the store is looked up after this.
        ASSERT_EQ(made->finishPass(nullptr), Status::Ok);
        auto* manager =
            dynamic_cast<DSCrossTabGridManager*>(m_report.document->getDataSourceManager()->getCrossTabGridManager());
        ASSERT_NE(manager, nullptr);
        auto* store = dynamic_cast<DSSpilledCrossTabManager*>(manager->getGridStore(false));
        ASSERT_NE(store, nullptr) << "the pass made the store";
        // The latest pass's info is the store's; the totaller may go first.
        EXPECT_EQ(store->getTotallerInfo(), info) << pass;
        // The new info was made while the store still held the one before, so the two cannot share
        // an address and the comparison means something.
        EXPECT_NE(store->getTotallerInfo(), first) << pass;
        made.reset();
        EXPECT_EQ(store->getTotallerInfo(), info) << pass;
        first = info;
        // The test gives up its use as well. From here on the store keeps the info alive until the
        // next pass takes its place.
        info->release();
    }
    InstallDSAnalysisManagers(previous);
}

TEST_F(LevelCrossTabTest, AnInMemoryPassHandsItsInfoToItsDocumentsGridStore)
{
    const DSAnalysisHostMaker previous = InstallDSAnalysisManagers(&makeInstanceHost);
    const std::vector<SalesRow> rows = crossTabRows(300, false);
    DSDataSource source(DSDataSourceBase::KindDataSource, nullptr, nullptr);
    source.setDocument(m_report.document);
    // The manager is fetched once and asked again in each turn, as the passes share one document.
    auto* manager =
        dynamic_cast<DSCrossTabGridManager*>(m_report.document->getDataSourceManager()->getCrossTabGridManager());
    ASSERT_NE(manager, nullptr);
    struct Case {
        bool sequential;
        bool withDataSource;
    };
    // The info the store should hold at the moment, null until the first pass has ended.
    DSTotallerInfo* handed = nullptr;
    // The first two cases differ in how the totaller is created and must both hand over. The third
    // has no data source and comes last, so that there is an earlier info for it to leave in
    // place.
    for (const Case& c : {Case{true, true}, Case{false, true}, Case{true, false}}) {
        DSTotallerInfo* info = makeInfo(0);
        ASSERT_NE(info, nullptr);
        std::unique_ptr<DSDataSourceTotaller> made;
        ASSERT_EQ(DSDataSourceTotallerAdapter::create(info, c.sequential, made), Status::Ok);
        if (c.withDataSource)
            static_cast<DSDataSourceTotallerAdapter&>(*made).setDataSource(&source);
        feed(rows, [&](DSRecord& record) { return made->accumulateRecord(record); });
        ASSERT_FALSE(HasFatalFailure());
        auto* store = dynamic_cast<DSSpilledCrossTabManager*>(manager->getGridStore(false));
        // In the first turn there may be no store yet, which counts as holding no info.
        const DSTotallerInfo* before = store ? store->getTotallerInfo() : nullptr;
        EXPECT_EQ(before, handed) << "nothing is handed before the pass ends";
        ASSERT_EQ(made->finishPass(nullptr), Status::Ok);
        // Looked up again, because the pass that just ended may have made the store.
        store = dynamic_cast<DSSpilledCrossTabManager*>(manager->getGridStore(false));
        if (c.withDataSource) {
            ASSERT_NE(store, nullptr) << "the pass made the store";
            EXPECT_EQ(store->getTotallerInfo(), info);
            handed = info;
        } else {
            // A totaller of no data source leaves the store as it was.
            ASSERT_NE(store, nullptr);
            EXPECT_EQ(store->getTotallerInfo(), handed);
        }
        // The store keeps its own use of the info.
        made.reset();
        info->release();
        // Totaller and test have both let go of the info by now. In the third turn the store still
        // holds the one from the second.
        EXPECT_EQ(store->getTotallerInfo(), handed);
    }
    InstallDSAnalysisManagers(previous);
}
