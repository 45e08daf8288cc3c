/*
 * Checks analysis objects and the definitions they share: ids, records, lifetime, the level of the
 * value grid, and the calls made to the data layer. An object is built on a section and a
 * definition; the section decides the area pair and through it the grid's level, while the
 * definition counts its objects and goes with the last one. Definition records are written by
 * hand, so that a load can be given a missing id or a wrong grid tag. The last test installs a
 * recording manager through the data source manager's maker and compares the exact order of calls.
 */
#include "analysis/object/RDAnalysisObject.h"
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "analysis/valuegrid/RDGroupValueGridDefinition.h"
#include "report/datasources/DSDataSourceManager.h"
#include "report/datasources/DSObjectInstanceOperations.h"
#include "tests/analysis/valuegrid/ValueGridTestSupport.h"

#include <gtest/gtest.h>

namespace {

using valuegridtest::GroupedReport;

// A definition that tells when it is destroyed.
class WatchedDefinition : public RDAnalysisObjectDefinition {
public:
    // Keeps a reference to the caller's flag, so the flag has to outlive the definition.
    WatchedDefinition(RDReportDefinition* definition, bool& destroyed)
        : RDAnalysisObjectDefinition(definition), m_destroyed(destroyed)
    {
    }
    ~WatchedDefinition() override { m_destroyed = true; }

private:
    bool& m_destroyed;
};

class AnalysisObject : public GroupedReport {
public:
    // A definition with a value grid of `kind`.
    RDAnalysisObjectDefinition* definitionOf(uint32_t kind)
    {
        // The definition has no owner until an RDAnalysisObject is built on it; from then on the
        // last such object takes it along.
        auto* definition = new RDAnalysisObjectDefinition(report.definition);
        RDValueGridDefinitionBase* grid = nullptr;
        EXPECT_EQ(createValueGridDefinition(kind, report.definition, grid), Status::Ok);
        definition->setValueGridDefinition(grid);
        return definition;
    }
    // Writes the definition's record, one grid record and the end record. Without withId the id is
    // left out and the argument ignored. The group grid's own tag gets a complete grid; any other
    // tag gets an empty record, enough to see whether the loader accepts the tag.
    reporttest::Bytes definitionRecord(uint16_t id, bool withId, uint16_t gridTag)
    {
        return write([&](CSRecordArchive& archive) {
            uint32_t status = archive.beginRecord(RDAnalysisObjectDefinition::RecordTag, 0x700, 4);
            status = status ? status : archive.writeWord(0);
            status = status ? status : archive.writePackedWord(1u);
            if (withId)
                status = status ? status : archive.writeWord(id);
            status = status ? status : archive.endRecord();
            RDGroupValueGridDefinition grid(report.definition);
            if (gridTag == RDGroupValueGridDefinition::RecordTag) {
                status = status ? status : grid.store(archive);
            } else {
                status = status ? status : archive.beginRecord(gridTag, 0x700, 4);
                status = status ? status : archive.endRecord();
            }
            status = status ? status : archive.beginRecord(RDAnalysisObjectDefinition::EndTag, 0x700, 0);
            return status ? status : archive.endRecord();
        });
    }
};

TEST_F(AnalysisObject, IdsHandedOutAfterALoadNeverRepeatALoadedOne)
{
    // Lies well above the ids in use, so the load has to move the counter. If the next id were 10,
    // the stored one would be 50, and a definition made after the load would need at least 51.
    const uint16_t stored = static_cast<uint16_t>(RDAnalysisObjectDefinition::peekNextId() + 40);
    RDAnalysisObjectDefinition read(nullptr);
    auto archive = reader(definitionRecord(stored, true, RDGroupValueGridDefinition::RecordTag));
    ASSERT_EQ(read.loadRecord(*archive), Status::Ok);
    EXPECT_EQ(read.getId(), stored);
    RDAnalysisObjectDefinition next(report.definition);
    EXPECT_GE(next.getId(), stored + 1);

    // A lower stored id leaves the counter where it is.
    RDAnalysisObjectDefinition low(nullptr);
    // Taken after `low` is built, because building a definition uses up an id itself and would
    // otherwise look like an effect of the load.
    const uint16_t before = RDAnalysisObjectDefinition::peekNextId();
    auto lowArchive = reader(definitionRecord(1, true, RDGroupValueGridDefinition::RecordTag));
    ASSERT_EQ(low.loadRecord(*lowArchive), Status::Ok);
    EXPECT_EQ(RDAnalysisObjectDefinition::peekNextId(), before);
}

TEST_F(AnalysisObject, ARecordWithoutTheIdKeepsTheIdOfConstruction)
{
    RDAnalysisObjectDefinition read(nullptr);
    const uint16_t own = read.getId();
    // The 900 is never written, so the id must be the one given at construction. The grid after
    // the short record still has to be read.
    auto archive = reader(definitionRecord(900, false, RDGroupValueGridDefinition::RecordTag));
    ASSERT_EQ(read.loadRecord(*archive), Status::Ok);
    EXPECT_EQ(read.getId(), own);
    EXPECT_NE(read.getValueGridDefinition(), nullptr);
}

TEST_F(AnalysisObject, OnlyTheOpeningTagsOfValueGridsMayFollowTheDefinition)
{
    // None of these tags opens a value grid. The loader has to refuse them and leave the
    // definition without a grid.
    for (uint16_t tag : {uint16_t{288}, uint16_t{291}, uint16_t{293}, uint16_t{295}, uint16_t{300}}) {
        RDAnalysisObjectDefinition read(nullptr);
        auto archive = reader(definitionRecord(3, true, tag));
        EXPECT_EQ(read.loadRecord(*archive), Status::NotSupported) << tag;
        EXPECT_EQ(read.getValueGridDefinition(), nullptr) << tag;
    }
}

TEST_F(AnalysisObject, ASharedDefinitionGoesWithItsLastObject)
{
    bool destroyed = false;
    // Held by a plain pointer, since the two objects below own it together: each adds one
    // reference and gives it back when it is destroyed.
    auto* definition = new WatchedDefinition(report.definition, destroyed);
    RDValueGridDefinitionBase* grid = nullptr;
    ASSERT_EQ(createValueGridDefinition(0, report.definition, grid), Status::Ok);
    definition->setValueGridDefinition(grid);
    RDSection* header = sectionOf(reportPair(), true);
    auto first = std::make_unique<RDAnalysisObject>(header, definition);
    auto second = std::make_unique<RDAnalysisObject>(header, definition);
    EXPECT_EQ(definition->getReferenceCount(), 2u);
    first.reset();
    EXPECT_FALSE(destroyed);
    EXPECT_EQ(definition->getReferenceCount(), 1u);
    // Drops the count from 1 to 0 and destroys the definition; only the flag may be looked at
    // afterwards.
    second.reset();
    EXPECT_TRUE(destroyed);
}

TEST_F(AnalysisObject, AnObjectThatGoesLeavesTheSharedGridItsGroups)
{
    RDAnalysisObjectDefinition* definition = definitionOf(1);
    auto* grid = dynamic_cast<RDGroupValueGridDefinition*>(definition->getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    RDSection* header = sectionOf(reportPair(), true);
    auto first = std::make_unique<RDAnalysisObject>(header, definition);
    // This object keeps the definition, and with it the grid pointer, valid after the first one is
    // gone.
    RDAnalysisObject second(header, definition);
    ASSERT_EQ(grid->addGroup(group(0)->getGroupOptions()), Status::Ok);
    grid->addSummaryField(summary(group(0), amount));
    // An object that goes may give up its reference but must not empty the grid, which the other
    // object still shows.
    first.reset();
    EXPECT_EQ(grid->getGroupCount(), 1);
    EXPECT_EQ(grid->getSummaryCount(), 1);
    EXPECT_EQ(second.getValueGridDefinition(), grid);
}

TEST_F(AnalysisObject, TheValueGridTakesTheLevelOfTheLastReportOrGroupArea)
{
    RDAnalysisObject object(sectionOf(reportPair(), true), definitionOf(1));
    EXPECT_EQ(object.getAreaPair(), reportPair());
    // The report's pair is level 0 and groups count from 1, so group(1), the second group, gives
    // level 2 below.
    EXPECT_EQ(object.getValueGridDefinition()->getLevel(), 0);
    object.setSection(sectionOf(group(1), false));
    EXPECT_EQ(object.getAreaPairLevel(), 2);
    EXPECT_EQ(object.getValueGridDefinition()->getLevel(), 2);
    // A page area is neither a report nor a group area, so the move changes the section but leaves
    // the pair and the level from group(1) in place.
    object.setSection(sectionOf(report.definition->getPageAreaPair(), true));
    EXPECT_EQ(object.getAreaPair(), group(1));
    EXPECT_EQ(object.getValueGridDefinition()->getLevel(), 2);
}

TEST_F(AnalysisObject, APairThatGoesAwayIsForgottenWithoutTouchingTheGrid)
{
    RDAnalysisObject object(sectionOf(group(2), true), definitionOf(0));
    ASSERT_EQ(object.getValueGridDefinition()->getLevel(), 3);
    // What the pair's destructor does: the dependant hears hint 2 while the
    // pair still lists it.
    object.update(group(2), 2, nullptr);
    // The group itself lives on in this test, so the object is taken off its list by hand once it
    // has heard the hint.
    group(2)->removeDependent(&object);
    EXPECT_EQ(object.getAreaPair(), nullptr);
    // Without a pair the level is -1. The grid is not told and keeps the 3 it had from group(2).
    EXPECT_EQ(object.getAreaPairLevel(), -1);
    EXPECT_EQ(object.getValueGridDefinition()->getLevel(), 3);
}

TEST_F(AnalysisObject, ADetailChartIsReadyInItsFooterAndInItsHeaderAsItsGridSays)
{
    RDAnalysisObject object(sectionOf(group(0), true), definitionOf(0));
    auto* grid = dynamic_cast<RDDetailValueGridDefinition*>(object.getValueGridDefinition());
    ASSERT_NE(grid, nullptr);
    // A summary over the whole report does not hold the chart back in the group's header; the one
    // added below for group(0) does, until the object moves to the footer.
    grid->addSummaryField(summary(reportPair(), amount));
    EXPECT_TRUE(object.usesDetailRecords());
    EXPECT_TRUE(object.isDataReadyForSection());
    grid->addSummaryField(summary(group(0), amount, 0, 0, 1));
    EXPECT_FALSE(object.isDataReadyForSection());
    object.setSection(sectionOf(group(0), false));
    EXPECT_TRUE(object.isDataReadyForSection());

    // A group grid does not use the detail records, so its chart is ready in the header straight
    // away.
    RDAnalysisObject groupChart(sectionOf(group(0), true), definitionOf(1));
    EXPECT_FALSE(groupChart.usesDetailRecords());
    EXPECT_TRUE(groupChart.isDataReadyForSection());
}

TEST_F(AnalysisObject, TheObjectRecordHoldsTheGraphicObject)
{
    RDAnalysisObject stored(sectionOf(reportPair(), true), definitionOf(1));
    stored.setGraphicValue(77);
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        const uint32_t status = stored.storeRecord(archive);
        // The sentinel directly behind the object's records shows after the load whether exactly
        // those records were read, no more and no fewer.
        return status ? status : reporttest::writeSentinel(archive);
    });
    RDAnalysisObject read;
    // Starts above zero because the load is expected to raise the caller's running count.
    uint32_t counted = 5;
    auto archive = reader(bytes);
    ASSERT_EQ(read.loadRecord(*archive, counted), Status::Ok);
    reporttest::expectSentinel(*archive);
    EXPECT_GT(counted, 5u);
    EXPECT_EQ(read.getGraphicValue(), 77u);
    EXPECT_TRUE(read.isAnalysisObject());
}

// The data layer's managers as far as an analysis object calls them.
class RecordingInstances : public DSGridRecordsManager, public DSObjectInstanceOperations, public DSObjectGridOperations {
public:
    uint32_t store(CSRecordArchive&) override { return 0; }
    uint32_t load(CSRecordArchive&) override { return 0; }
    uint32_t passToInstances(const CSObject* object, int32_t value) override
    {
        calls.push_back({"pass", object, value});
        return 0;
    }
    uint32_t discardInstances(const CSObject* object, int32_t value) override
    {
        calls.push_back({"discard", object, value});
        return 0;
    }
    // The flag is noted as 1 or 0, so that all the calls fit one record type and can be compared
    // as a list.
    uint32_t resetInstances(const CSObject* object, bool keepValid) override
    {
        calls.push_back({"reset", object, keepValid ? 1 : 0});
        return 0;
    }
    uint32_t storeInstances(const CSObject*, CSArchive&) override { return 0; }
    uint32_t restoreInstances(const CSObject*, CSArchive&) override { return 0; }
    uint32_t takeOlapGridValues(const CString&, const CSObject* object, void*, bool forChart) override
    {
        calls.push_back({"take", object, forChart ? 1 : 0});
        return 0;
    }
    uint32_t discardGrids(const CSObject* object) override
    {
        calls.push_back({"grids", object, 0});
        return 0;
    }
    void* findOlapGridValues(const CString&, const CSObject*) override { return nullptr; }

    struct Call {
        std::string what;
        const CSObject* object;
        int32_t value;
        // Comparing member by member is what lets the whole vector of calls be checked in one go.
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
};

// The maker is handed nothing but the document, so the managers find the recorder through this
// pointer. It does not own the recorder and must be set before a manager is asked for it.
RecordingInstances* g_instances = nullptr;

class ManagerWithInstances : public DSDataSourceManager {
public:
    explicit ManagerWithInstances(RDReportDocument* document) : DSDataSourceManager(document) {}
    // The same recorder answers for instances and for grids, so calls to both end up in one list
    // and their order can be checked.
    DSGridRecordsManager* getObjectInstanceManager() override { return g_instances; }
    DSGridRecordsManager* getGridManager() override { return g_instances; }
};

TEST_F(AnalysisObject, InstanceOperationsReachTheManagersOrSayNotSupported)
{
    RDAnalysisObject object(sectionOf(reportPair(), true), definitionOf(0));
    // The plain manager keeps no instances.
    EXPECT_EQ(object.passToInstances(1), Status::NotSupported);
    // With no instances kept there is nothing to discard, which counts as success, whereas passing
    // a value on needs a manager that can take it.
    EXPECT_EQ(object.discardInstances(0), Status::Ok);

    RecordingInstances instances;
    g_instances = &instances;
    // The earlier maker is kept so that it can be put back for the tests that follow.
    const DSDataSourceManager::Maker previous = DSDataSourceManager::setMaker(
        [](RDReportDocument* document) -> std::unique_ptr<DSDataSourceManager> {
            return std::make_unique<ManagerWithInstances>(document);
        });
    {
        // Built while the new maker is set, and closed inside this block, so that the report is
        // gone before the maker and the pointer are put back.
        reporttest::TestReport withData;
        ASSERT_EQ(withData.definition->createDefaultAreaPairs(), Status::Ok);
        RDAreaPair* pair = withData.definition->getReportAreaPair();
        auto* definition = new RDAnalysisObjectDefinition(withData.definition);
        RDValueGridDefinitionBase* grid = nullptr;
        ASSERT_EQ(createValueGridDefinition(0, withData.definition, grid), Status::Ok);
        definition->setValueGridDefinition(grid);
        auto chart = std::make_unique<RDAnalysisObject>(sectionOf(pair, true), definition);
        // Used only as an address to compare with; by the time of the final check the chart no
        // longer exists.
        const CSObject* self = chart.get();
        EXPECT_EQ(chart->passToInstances(4), Status::Ok);
        EXPECT_EQ(chart->resetInstances(true), Status::Ok);
        EXPECT_EQ(chart->resetInstancesOnly(false), Status::Ok);
        bool done = false;
        // Succeeds and reports itself done without a "take" call, so it adds nothing to the
        // expected list.
        EXPECT_EQ(chart->attachGridData(withData.document, u"key", done), Status::Ok);
        EXPECT_TRUE(done);
        // Destroying the chart must itself discard its instances and then its grids, which are the
        // last two calls expected.
        chart.reset();
        using Call = RecordingInstances::Call;
        // The full reset gives two entries, "reset" with 1 and then "grids", while
        // resetInstancesOnly gives just "reset" with 0 and leaves the grids alone.
        EXPECT_EQ(instances.calls, (std::vector<Call>{{"pass", self, 4}, {"reset", self, 1}, {"grids", self, 0},
                                       {"reset", self, 0}, {"discard", self, 0}, {"grids", self, 0}}));
    }
    DSDataSourceManager::setMaker(previous);
    g_instances = nullptr;
}

} // namespace
