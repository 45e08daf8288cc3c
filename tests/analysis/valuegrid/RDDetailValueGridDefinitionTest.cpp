/*
 * Tests the detail value grid of an analysis object: the groups, summaries, sort lists and flags
 * it holds, and how they are written and read back. Most tests build a grid on the fixture's
 * report, change it through its setters and check the result by pointer against the report's own
 * fields. The storage tests go through the record archive or the legacy archive. Some store a
 * whole RDAnalysisObjectDefinition that holds the grid, while others write the grid's records by
 * hand to get input a grid would not produce itself. Groups and summaries have to be in place
 * before sort fields can refer to them.
 */
#include "analysis/object/RDAnalysisObjectDefinition.h"
#include "analysis/valuegrid/RDDetailValueGridDefinition.h"
#include "report/fields/RDFieldReferenceVisitor.h"
#include "tests/analysis/valuegrid/ValueGridTestSupport.h"

#include <gtest/gtest.h>

namespace {

using valuegridtest::GroupedReport;

// Fixture on top of GroupedReport, which supplies the report, its fields and the archive helpers.
// It adds shortcuts for making group options and for looking into a grid after a load.
class DetailValueGrid : public GroupedReport {
public:
    // The direction is the third argument of RDGroupOptions and comes back through
    // getSortDirection; the second stays 0 throughout these tests.
    RDGroupOptions optionsOn(RDFieldDefinition* field, int32_t direction = 0) const
    {
        return RDGroupOptions(field, 0, direction);
    }
    // The grid read back from the definition records of `stored`.
    std::unique_ptr<RDAnalysisObjectDefinition> roundTrip(RDAnalysisObjectDefinition& stored)
    {
        // A sentinel follows the stored records, so a load that reads too little or too much is
        // noticed even when each value looks right. A nonzero status from store skips the sentinel
        // and is passed on.
        const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
            const uint32_t status = stored.store(archive);
            return status ? status : reporttest::writeSentinel(archive);
        });
        // Built without a report. The tests still expect the loaded fields to be those of the
        // fixture's report, so the load has to get the report through the archive.
        auto read = std::make_unique<RDAnalysisObjectDefinition>(nullptr);
        auto archive = reader(bytes);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one. Callers therefore check the loaded parts
        // themselves.
        EXPECT_EQ(read->loadRecord(*archive), Status::Ok);
        reporttest::expectSentinel(*archive);
        return read;
    }
    static RDDetailValueGridDefinition* detailOf(const RDAnalysisObjectDefinition& definition)
    {
        // Gives null both when the definition has no grid and when its grid is of another kind, so
        // callers assert on the result before using it.
        return dynamic_cast<RDDetailValueGridDefinition*>(definition.getValueGridDefinition());
    }
    static const RDFieldDefinition* summarizedOf(const RDFieldDefinition* field)
    {
        // A field that is not a summary gives null here, which then fails the comparison in the
        // test and does not crash it.
        const auto* summary = dynamic_cast<const RDSummaryFieldDefinitionBase*>(field);
        return summary ? summary->getSummarizedField() : nullptr;
    }
};

TEST_F(DetailValueGrid, GroupsAreNumberedAfterTheDefinitionIdWhenEverTheyCome)
{
    RDDetailValueGridDefinition grid(report.definition);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[0])), Status::Ok);
    // The id arrives between the two groups on purpose. The first group has to be renumbered and
    // the second numbered on arrival: with id 5 they become 2 * 5 = 10 and 2 * 5 + 1 = 11.
    grid.setOwnerId(5);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[1])), Status::Ok);
    ASSERT_EQ(grid.getGroupCount(), 2);
    EXPECT_EQ(grid.getGroupNumber0(), 10);
    EXPECT_EQ(grid.getGroupNumber1(), 11);
    EXPECT_EQ(grid.getGroupOptions(0)->getIndex(), 10);
    EXPECT_EQ(grid.getGroupOptions(1)->getIndex(), 11);
    EXPECT_EQ(grid.getGroupOptions(0)->getGridKind(), RDGroupOptions::DetailValueGrid);
    EXPECT_EQ(grid.getGroupOptions(1)->getReportDefinition(), report.definition);
}

TEST_F(DetailValueGrid, TakesNoThirdGroup)
{
    RDDetailValueGridDefinition grid(report.definition);
    // groupFields has more entries than the grid has places. The surplus addGroup still answers
    // Ok, so a caller can tell that a group was dropped from the count but not from the status.
    for (RDFieldDefinition* field : groupFields)
        ASSERT_EQ(grid.addGroup(optionsOn(field)), Status::Ok);
    ASSERT_EQ(grid.getGroupCount(), 2);
    EXPECT_EQ(grid.getGroupConditionField(1), groupFields[1]);
    // Index 2 lies one past the last group. Replacing there is accepted with Ok and must not
    // append a group.
    ASSERT_EQ(grid.replaceGroup(2, optionsOn(amount)), Status::Ok);
    EXPECT_EQ(grid.getGroupCount(), 2);
}

TEST_F(DetailValueGrid, RemovingTheSecondGroupEmptiesItsSortListOnly)
{
    RDDetailValueGridDefinition grid(report.definition);
    RDSummaryFieldDefinition* total = summary(reportPair(), amount);
    grid.addSummaryField(total);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[0])), Status::Ok);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[1])), Status::Ok);
    // Both lists sort on the same summary, so the two removals below can be told apart: one clears
    // a list by its group, the other clears entries by their field.
    ASSERT_TRUE(grid.addSortField0(new RDSortField(total, 1)));
    ASSERT_TRUE(grid.addSortField1(new RDSortField(total, 0)));
    // Index 1 is the second group. The list of the first group must keep its entry, since that
    // group stays where it is.
    grid.removeGroup(1);
    EXPECT_EQ(grid.getSortFields(0).getSize(), 1);
    EXPECT_EQ(grid.getSortFields(1).getSize(), 0);
    // Removing the summary takes the sort fields on it along.
    grid.removeSummaryField(0);
    EXPECT_EQ(grid.getSortFields(0).getSize(), 0);
}

TEST_F(DetailValueGrid, EveryPartSurvivesTheRecords)
{
    RDAnalysisObjectDefinition stored(report.definition);
    auto* grid = new RDDetailValueGridDefinition(report.definition);
    // The grid is handed over before it is filled, and the raw pointer is used on afterwards, so
    // the definition must keep this very object.
    stored.setValueGridDefinition(grid);
    grid->addSummaryField(summary(reportPair(), amount));
    grid->addSummaryField(summary(reportPair(), quantity, 4));
    // Set on the second summary alone, so a load that mixes up the positions of the flags would
    // show.
    grid->setSummarizeFlag(1, 1);
    grid->setForAllRecords(1);
    grid->setRecordField(groupFields[2]);
    ASSERT_EQ(grid->addGroup(optionsOn(groupFields[0], 1)), Status::Ok);
    ASSERT_EQ(grid->addGroup(optionsOn(groupFields[1])), Status::Ok);
    // The lists are crossed: the first group sorts on the second summary and the second group on
    // the first. A load that matched sort fields to summaries by group position would fail.
    ASSERT_TRUE(grid->addSortField0(new RDSortField(grid->getSummaryField(1), 1)));
    ASSERT_TRUE(grid->addSortField1(new RDSortField(grid->getSummaryField(0), 0)));

    std::unique_ptr<RDAnalysisObjectDefinition> read = roundTrip(stored);
    RDDetailValueGridDefinition* loaded = detailOf(*read);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->getSummaryCount(), 2);
    EXPECT_EQ(summarizedOf(loaded->getSummaryField(0)), amount);
    EXPECT_EQ(summarizedOf(loaded->getSummaryField(1)), quantity);
    EXPECT_EQ(dynamic_cast<RDSummaryFieldDefinitionBase*>(loaded->getSummaryField(1))->getOperation(), 4);
    EXPECT_EQ(loaded->getSummarizeFlag(0), 0);
    EXPECT_EQ(loaded->getSummarizeFlag(1), 1);
    EXPECT_EQ(loaded->getForAllRecords(), 1);
    // The flag was stored explicitly, so it must not count as unset. The test of the record
    // without a tail covers the opposite case.
    EXPECT_EQ(loaded->isForAllRecordsUnset(), 0);
    EXPECT_EQ(loaded->getRecordField(), groupFields[2]);
    ASSERT_EQ(loaded->getGroupCount(), 2);
    EXPECT_EQ(loaded->getGroupConditionField(0), groupFields[0]);
    EXPECT_EQ(loaded->getGroupOptions(0)->getSortDirection(), 1);
    EXPECT_EQ(loaded->getGroupConditionField(1), groupFields[1]);
    // The groups take the numbers of the definition read.
    EXPECT_EQ(loaded->getGroupOptions(1)->getIndex(), 2 * read->getId() + 1);
    ASSERT_EQ(loaded->getSortFields(0).getSize(), 1);
    // Compared by pointer: the sort field must refer to the summary held by the loaded grid, not
    // to an equal one elsewhere.
    EXPECT_EQ(loaded->getSortFields(0).field(0)->getField(), loaded->getSummaryField(1));
    EXPECT_EQ(loaded->getSortFields(0).field(0)->getDirection(), 1);
    ASSERT_EQ(loaded->getSortFields(1).getSize(), 1);
    EXPECT_EQ(loaded->getSortFields(1).field(0)->getField(), loaded->getSummaryField(0));
}

TEST_F(DetailValueGrid, ARecordWithoutTheOptionalTailTakesTheDefaults)
{
    RDSummaryFieldDefinition* total = summary(reportPair(), amount);
    // The grid's record is written by hand and ends right after its two counts, here one summary
    // and no groups. The summary follows as a record of its own, and the end record closes the
    // grid. Each step runs only while the status is still zero.
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDDetailValueGridDefinition::RecordTag, 0x700, 4);
        status = status ? status : archive.writeDword(1);
        status = status ? status : archive.writeDword(0);
        status = status ? status : archive.endRecord();
        status = status ? status : total->store(archive);
        status = status ? status : archive.beginRecord(RDDetailValueGridDefinition::EndTag, 0x700, 4);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
    RDDetailValueGridDefinition read(report.definition);
    auto archive = reader(bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    // The grid's loadRecord takes the length of a record whose header is already read, so the test
    // reads that header first. RDAnalysisObjectDefinition::loadRecord, used in roundTrip, needs no
    // such step.
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    ASSERT_EQ(read.loadRecord(*archive, length), Status::Ok);
    reporttest::expectSentinel(*archive);
    EXPECT_EQ(read.getForEachRecord(), 0);
    ASSERT_EQ(read.getSummaryCount(), 1);
    EXPECT_EQ(summarizedOf(read.getSummaryField(0)), amount);
    EXPECT_EQ(read.getSummarizeFlag(0), 0);
    EXPECT_EQ(read.getForAllRecords(), 0);
    // A missing value reads as 0 but stays marked as unset, so it can be told from a 0 that was
    // stored.
    EXPECT_EQ(read.isForAllRecordsUnset(), 1);
    EXPECT_EQ(read.getRecordField(), nullptr);
    EXPECT_EQ(read.getSortFields(0).getSize(), 0);
    EXPECT_EQ(read.getSortFields(1).getSize(), 0);
}

TEST_F(DetailValueGrid, AStoredThirdGroupIsLeftOutWithAWarningThatNamesIt)
{
    const reporttest::Bytes bytes = write([&](CSRecordArchive& archive) {
        uint32_t status = archive.beginRecord(RDDetailValueGridDefinition::RecordTag, 0x700, 4);
        status = status ? status : archive.writeDword(0);
        // The count promises three groups, one more than addGroup would ever let a grid hold,
        // which is why the records are not made by storing a grid.
        status = status ? status : archive.writeDword(3);
        status = status ? status : archive.endRecord();
        for (RDFieldDefinition* field : groupFields) {
            RDGroupOptions options(field, 0, 0);
            status = status ? status : options.store(archive);
        }
        status = status ? status : archive.beginRecord(RDDetailValueGridDefinition::EndTag, 0x700, 4);
        status = status ? status : archive.endRecord();
        return status ? status : reporttest::writeSentinel(archive);
    });
    RDDetailValueGridDefinition read(report.definition);
    auto archive = reader(bytes);
    uint16_t tag = 0;
    uint16_t version = 0;
    uint32_t length = 0;
    ASSERT_EQ(archive->readRecordHeader(tag, version, length), Status::Ok);
    ASSERT_EQ(read.loadRecord(*archive, length), Status::Ok);
    // The third group is dropped, yet its record must still be read, or the end record and the
    // sentinel would not be found where they are expected.
    reporttest::expectSentinel(*archive);
    ASSERT_EQ(read.getGroupCount(), 2);
    EXPECT_EQ(read.getGroupConditionField(0), groupFields[0]);
    EXPECT_EQ(read.getGroupConditionField(1), groupFields[1]);
    const std::vector<std::u16string> shown = warnings();
    ASSERT_EQ(shown.size(), 1u);
    // The search is for the formula name inside the text, so the wording around it may change
    // without breaking the test.
    EXPECT_NE(shown[0].find(groupFields[2]->getFormulaName().str()), std::u16string::npos);
}

TEST_F(DetailValueGrid, ASortFieldOnAnotherFieldCannotBeWritten)
{
    RDAnalysisObjectDefinition stored(report.definition);
    auto* grid = new RDDetailValueGridDefinition(report.definition);
    stored.setValueGridDefinition(grid);
    grid->addSummaryField(summary(reportPair(), amount));
    ASSERT_EQ(grid->addGroup(optionsOn(groupFields[0])), Status::Ok);
    // The grid sums amount, but this entry sorts on the plain field quantity. Adding it succeeds;
    // the mismatch comes out only when the grid is stored.
    ASSERT_TRUE(grid->addSortField0(new RDSortField(quantity, 0)));
    reporttest::writeRecords(reporttest::ArchiveKind::plain, &report, [&](CSRecordArchive& archive) {
        // The refusal is checked inside the lambda, which then returns Ok to writeRecords in place
        // of that status.
        EXPECT_EQ(stored.store(archive), Status::NotSupported);
        return Status::Ok;
    });
}

TEST_F(DetailValueGrid, TheLegacyFormKeepsTheGridsValues)
{
    RDDetailValueGridDefinition stored(report.definition);
    stored.addSummaryField(summary(reportPair(), amount));
    stored.addSummaryField(summary(reportPair(), quantity));
    // Here the first of two summaries carries the flag, the reverse of the record test, and the
    // second must come back as 0.
    stored.setSummarizeFlag(0, 1);
    stored.setForAllRecords(1);
    stored.setRecordField(groupFields[1]);
    ASSERT_EQ(stored.addGroup(optionsOn(groupFields[0])), Status::Ok);
    ASSERT_TRUE(stored.addSortField0(new RDSortField(stored.getSummaryField(1), 1)));
    // The grid is stored and loaded directly, with no RDAnalysisObjectDefinition around it, so
    // nothing in the data names its kind.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return stored.storeLegacy(archive); });
    RDDetailValueGridDefinition read(report.definition);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacy(archive); }), Status::Ok);
    ASSERT_EQ(read.getSummaryCount(), 2);
    EXPECT_EQ(summarizedOf(read.getSummaryField(0)), amount);
    EXPECT_EQ(summarizedOf(read.getSummaryField(1)), quantity);
    EXPECT_EQ(read.getSummarizeFlag(0), 1);
    EXPECT_EQ(read.getSummarizeFlag(1), 0);
    EXPECT_EQ(read.getForAllRecords(), 1);
    EXPECT_EQ(read.getRecordField(), groupFields[1]);
    ASSERT_EQ(read.getGroupCount(), 1);
    EXPECT_EQ(read.getGroupConditionField(0), groupFields[0]);
    ASSERT_EQ(read.getSortFields(0).getSize(), 1);
    EXPECT_EQ(read.getSortFields(0).field(0)->getField(), read.getSummaryField(1));
}

TEST_F(DetailValueGrid, ValuesAreReadyWhileReadingOnlyWhenNothingReordersOrWaitsForTotals)
{
    RDDetailValueGridDefinition grid(report.definition);
    grid.addSummaryField(summary(reportPair(), amount));
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[0])), Status::Ok);
    EXPECT_TRUE(grid.canAccumulateWhileReading());
    EXPECT_TRUE(grid.isDataReadyInHeader());

    RDDetailValueGridDefinition percentage(report.definition);
    // The last argument makes this a percentage summary. A share needs a total that is known only
    // after reading on, so the values cannot be accumulated while reading.
    percentage.addSummaryField(summary(group(0), amount, 0, 0, 1));
    EXPECT_TRUE(percentage.hasPercentageSummary());
    EXPECT_FALSE(percentage.canAccumulateWhileReading());

    // Nothing is called on the grid here. Its two answers change because the report now sorts its
    // records, so they must not be kept from an earlier query.
    ASSERT_GE(report.definition->insertRecordSortField(0, new RDSortField(amount, 0)), 0);
    EXPECT_FALSE(grid.canAccumulateWhileReading());
    EXPECT_FALSE(grid.isDataReadyInHeader());
}

TEST_F(DetailValueGrid, AForEachRecordGridHasOneSeriesPerSummaryAndNoGroups)
{
    RDDetailValueGridDefinition grid(report.definition);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[0])), Status::Ok);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[1])), Status::Ok);
    grid.addSummaryField(summary(reportPair(), amount));
    EXPECT_FALSE(grid.hasSingleSeries());
    EXPECT_EQ(grid.getDimensionCount(), 2);
    // Switching to one value per record drops both groups, and without them a single summary makes
    // a single series.
    grid.setForEachRecord(1);
    EXPECT_EQ(grid.getGroupCount(), 0);
    EXPECT_TRUE(grid.hasSingleSeries());
}


// Every field a visit reaches.
class VisitedFields : public RDFieldReferenceVisitor {
public:
    // Keeps the pointers in the order of the visit, with repeats, so the comparisons below also
    // catch a field visited twice.
    void visitField(RDFieldDefinitionInterface* field) override { fields.push_back(field); }
    std::vector<RDFieldDefinitionInterface*> fields;
};

TEST_F(DetailValueGrid, GroupFieldsAreVisitedByTheirOrdering)
{
    RDDetailValueGridDefinition grid(report.definition);
    // One group of each ordering, so each of the two visits must find exactly one field and leave
    // the other out.
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[0], RDGroupOptions::SpecifiedOrder)), Status::Ok);
    ASSERT_EQ(grid.addGroup(optionsOn(groupFields[1], RDGroupOptions::Ascending)), Status::Ok);
    VisitedFields specified;
    grid.visitGroupFields(specified, true);
    EXPECT_EQ(specified.fields, (std::vector<RDFieldDefinitionInterface*>{groupFields[0]}));
    VisitedFields plain;
    grid.visitGroupFields(plain, false);
    EXPECT_EQ(plain.fields, (std::vector<RDFieldDefinitionInterface*>{groupFields[1]}));
}

TEST_F(DetailValueGrid, TheDefinitionsLegacyFormNamesTheKindOfItsGrid)
{
    RDAnalysisObjectDefinition stored(report.definition);
    auto* grid = new RDDetailValueGridDefinition(report.definition);
    stored.setValueGridDefinition(grid);
    grid->addSummaryField(summary(reportPair(), amount));
    grid->setForEachRecord(1);
    // Stored through the owning definition, which also records the kind of grid. The reader starts
    // with no grid and has to create the right one from that.
    reporttest::LegacyBytes bytes([&](CSArchive& archive) { return stored.storeLegacyValueGrid(archive); });
    RDAnalysisObjectDefinition read(report.definition);
    ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.loadLegacyValueGrid(archive); }), Status::Ok);
    RDDetailValueGridDefinition* loaded = detailOf(read);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getForEachRecord(), 1);
    ASSERT_EQ(loaded->getSummaryCount(), 1);
    EXPECT_EQ(summarizedOf(loaded->getSummaryField(0)), amount);

    // A lone word stands in the place of the kind, with no grid data behind it. The load must
    // refuse it before creating anything, so the definition is left without a grid.
    reporttest::LegacyBytes unknown([&](CSArchive& archive) { return archive.writeWordSafe(uint16_t{4}); });
    RDAnalysisObjectDefinition refused(report.definition);
    EXPECT_EQ(unknown.read([&](CSArchive& archive) { return refused.loadLegacyValueGrid(archive); }),
        Status::NotSupported);
    EXPECT_EQ(refused.getValueGridDefinition(), nullptr);
}

} // namespace
