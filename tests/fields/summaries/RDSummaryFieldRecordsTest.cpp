/*
 * Checks how summary fields are written to an archive and read back as a record holding a nested
 * base record, in both archive kinds in most tests. Reading takes up to three steps:
 * createSummaryFromArchive rebuilds the summary, resolveFieldDefinitionReferences connects its
 * fields when they were deferred, and resolveLocation turns the stored group number into an area
 * pair. The bytes come either from the summary's own store or from a hand-made writer that can
 * stop early, and most are followed by a sentinel that shows whether the reader stopped in the
 * right place. Failed reads must leave no summary, no pending reference and, where counted, no
 * extra field use.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

#include <memory>
#include <string>

using namespace reporttest;

namespace {

// Opens records 127 and 126 as an older writer would and writes the base
// record, `operation` and a zero operation word and parameter; the caller
// writes the rest and closes both records.
uint32_t beginHandMadeSummary(CSRecordArchive& archive, RDFieldManager* fields, const char16_t* name,
    uint32_t operation)
{
    // A plain field definition supplies the base part, so this record does not depend on
    // RDSummaryFieldDefinition::store and can be cut short at points where store would go on
    // writing.
    RDFieldDefinition base(fields);
    base.setName(name);
    // Record 127 must be opened first because 126 is nested in it. Each later step runs only while
    // status is zero, so the first failure is the one returned, and the records opened by then
    // stay open.
    uint32_t status = archive.beginRecord(RDSummaryFieldDefinition::SummaryRecordTag, 0x700, 4);
    if (!status)
        status = archive.beginRecord(RDSummaryFieldDefinition::SummaryBaseRecordTag, 0x700, 4);
    if (!status)
        status = base.store(archive);
    if (!status)
        status = archive.writePackedWord(operation);
    if (!status)
        status = archive.writePackedWord(uint32_t(0));
    if (!status)
        status = archive.writeWord(0);
    return status;
}

using SummaryPtr = std::unique_ptr<RDSummaryFieldDefinition>;

// Where a written summary is taken.
enum class Place { report, firstGroup, secondGroup, none, deletedGroup };

// Each test gets a fresh report with a report pair, two groups and two number fields. The tests
// compare fields and pairs by pointer, which works because the summaries are written and read
// against this same report.
class SummaryRecordsTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // Group indexes start at 0, but the number stored in a summary is one higher because 0
        // stands for the report pair. Group index 1 is therefore stored as 2.
        for (uint16_t index : {uint16_t(0), uint16_t(1)}) {
            auto* group = new RDGroupAreaPair(index, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        }
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_weight = m_report.addDatabaseField(u"Orders", u"Weight", RDFieldDefinition::NumberType);
    }

    // Returns null for Place::none, so callers must check the result before using it.
    RDAreaPair* pairOf(Place place) const
    {
        switch (place) {
        case Place::report:
            return m_report.definition->getReportAreaPair();
        case Place::firstGroup:
            return m_report.definition->getGroupAreaPair(0);
        case Place::secondGroup:
        // A deleted group is only simulated: the pair stays in the report, and the test tells the
        // summary that it has gone. That is why it shares the second group's pair.
        case Place::deletedGroup:
            return m_report.definition->getGroupAreaPair(1);
        case Place::none:
            break;
        }
        return nullptr;
    }

    // Reads one summary record and the sentinel after it.
    uint32_t readBack(ArchiveKind kind, const Bytes& bytes, SummaryPtr& summary,
        RDFieldDefinitionReferenceList& pending, bool resolveByName, bool withSentinel = true)
    {
        // With resolveByName the fields are connected during the read and pending stays empty.
        // Without it the references go to pending, and the caller must resolve them before the
        // summary has its fields.
        auto reader = readerOf(kind, &m_report, bytes);
        RDSummaryFieldDefinition* made = nullptr;
        const uint32_t status =
            RDSummaryFieldDefinition::createSummaryFromArchive(*reader, m_report.fields, made, pending, resolveByName);
        // Ownership is taken before the status is looked at, so a summary left behind by a failed
        // read would show up in the caller's null check and still be freed. Any summary the caller
        // held before is destroyed here.
        summary.reset(made);
        // The sentinel is read only after success, since a failed read may stop anywhere. Finding
        // it proves that the reader consumed exactly the summary's records.
        if (status == 0 && withSentinel)
            expectSentinel(*reader);
        return status;
    }

    TestReport m_report;
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_weight = nullptr;
};

// A full round trip: whatever was set must come back, except the percentage group, which is
// written only when something needs it, and the area pair, which comes back as a number until it
// is resolved.
TEST_F(SummaryRecordsTest, RecordsKeepOperationFieldsOptionsAndLocation)
{
    struct Case {
        const char* what;
        int32_t operation;
        int32_t parameter;
        bool withSecond;
        int16_t percentageFlag;
        int32_t percentageGroup;
        uint32_t hierarchical;
        uint32_t direction;
        Place place;
        // The number expected after storing: 0 for the report pair, the group index plus one for a
        // group, and 65535 when there is no pair.
        uint16_t storedNumber;
    };
    const Case cases[] = {
        {"grand total sum", 0, 0, false, 0, 2, 0, 0, Place::report, 0},
        {"group percentage of maximum", 4, 0, false, 1, 1, 0, 0, Place::secondGroup, 2},
        {"weighted average in the first group", 12, 0, true, 0, 0, 1, 0, Place::firstGroup, 1},
        {"nth largest with a parameter above a byte", 15, 300, false, 0, 0, 0, 0, Place::firstGroup, 1},
        {"operation code above the packed byte", 200, 0, false, 0, 0, 0, 0, Place::report, 0},
        {"row percentage direction", 0, 0, false, 0, 1, 0, 1, Place::report, 0},
        {"column direction with the flag", 6, 0, false, 1, 2, 0, 2, Place::secondGroup, 2},
        {"without location", 1, 0, false, 0, 0, 0, 0, Place::none, 65535},
        {"its group deleted", 5, 0, false, 0, 0, 0, 0, Place::deletedGroup, 65535},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            RDAreaPair* pair = pairOf(c.place);
            RDSummaryFieldDefinition written(m_report.fields, u"Summary", m_amount, nullptr);
            // setKey takes the percentage group before the flag, the reverse of their order in
            // Case. Both are integers, so swapping them would still compile.
            written.setKey(c.operation, c.withSecond ? m_weight : nullptr, c.parameter, c.percentageGroup,
                c.percentageFlag);
            written.setHierarchicalSummaryType(c.hierarchical);
            written.setCrossTabPercentageDirection(c.direction);
            // 7 matches no case, so a stored number that was merely passed through, and not worked
            // out from the pair, would fail the check after the write.
            written.setStoredGroupNumber(7);
            written.setAreaPair(pair);
            // Reports the pair as gone after it was set. The summary must then store 65535,
            // although the pair itself still exists and would have given 2.
            if (c.place == Place::deletedGroup)
                written.update(pair, 2, nullptr);
            const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = written.store(archive);
                return status ? status : writeSentinel(archive);
            });
            // Checked on the written summary as well as on the read one, so an error in working
            // out the number can be told apart from an error in reading it.
            EXPECT_EQ(written.getStoredGroupNumber(), c.storedNumber);

            SummaryPtr read;
            RDFieldDefinitionReferenceList pending;
            ASSERT_EQ(readBack(kind, bytes, read, pending, true), Status::Ok);
            // Resolving by name leaves nothing for a later pass, so the fields can be compared
            // straight away.
            EXPECT_EQ(pending.getSize(), 0);
            EXPECT_EQ(read->getFieldManager(), m_report.fields);
            EXPECT_EQ(read->getSummarizedField(), m_amount);
            EXPECT_EQ(read->getSecondField(), c.withSecond ? m_weight : nullptr);
            EXPECT_EQ(read->getOperation(), c.operation);
            EXPECT_EQ(read->getOperationParameter(), c.parameter);
            EXPECT_EQ(read->getPercentageFlag(), c.percentageFlag);
            // The group is kept if either the flag or the direction is nonzero. "grand total sum"
            // sets group 2 with both at zero and reads back -1, while "row percentage direction"
            // has flag 0 but direction 1 and keeps its group 1.
            const bool groupWritten = c.percentageFlag != 0 || c.direction != 0;
            EXPECT_EQ(read->getPercentageGroupNumber(), groupWritten ? c.percentageGroup : -1);
            EXPECT_EQ(read->getHierarchicalSummaryType(), c.hierarchical);
            EXPECT_EQ(read->getCrossTabPercentageDirection(), c.direction);
            EXPECT_EQ(read->getLocationKind(), RDSummaryFieldDefinition::AreaPairLocation);
            EXPECT_EQ(read->getStoredGroupNumber(), c.storedNumber);
            EXPECT_EQ(read->getName(), CString(u"Summary"));
            // Reading restores only the stored number. The pair stays null until resolveLocation
            // looks it up, and 65535 resolves successfully to no pair.
            EXPECT_EQ(read->getAreaPair(), nullptr);
            ASSERT_EQ(read->resolveLocation(), Status::Ok);
            EXPECT_EQ(read->getAreaPair(), c.place == Place::deletedGroup ? nullptr : pair);
        }
    }
}

// Covers the deferred path, where the summary exists before its fields are connected, and checks
// that use and dependent counts balance once it is destroyed.
TEST_F(SummaryRecordsTest, DeferredReferencesWaitForTheirResolution)
{
    struct Case {
        const char* what;
        bool withSecond;
        bool secondIsSummarized;
    };
    const Case cases[] = {
        {"summarized field only", false, false},
        {"two different fields", true, false},
        {"the same field twice", true, true},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            RDFieldDefinition* second = c.withSecond ? (c.secondIsSummarized ? m_amount : m_weight) : nullptr;
            const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                // The written summary lives only inside this lambda, so its hold on the fields has
                // ended before the baseline counts are taken below.
                RDSummaryFieldDefinition written(m_report.fields, u"Summary", m_amount, pairOf(Place::report));
                written.setKey(10, second, 0, 0, 0);
                uint32_t status = written.store(archive);
                return status ? status : writeSentinel(archive);
            });
            const uint16_t amountUses = m_amount->getUseCount();
            const int32_t amountDependants = m_amount->getDependentCount();
            SummaryPtr read;
            RDFieldDefinitionReferenceList pending;
            ASSERT_EQ(readBack(kind, bytes, read, pending, false), Status::Ok);
            // Two references are queued even when there is no second field; the empty slot is
            // queued with NoIndex. The list therefore keeps a fixed order: summarized field first,
            // second field after it.
            ASSERT_EQ(pending.getSize(), 2);
            EXPECT_EQ(read->getSummarizedField(), nullptr);
            EXPECT_EQ(read->getSecondField(), nullptr);
            for (int32_t i = 0; i < pending.getSize(); ++i) {
                // Each reference points back to the summary it will fill in, so the summary has to
                // stay alive until the list has been resolved.
                EXPECT_EQ(pending.reference(i)->getOwner(), read.get());
                EXPECT_EQ(pending.reference(i)->getKind(), RDFieldDefinition::DatabaseKind);
            }
            EXPECT_EQ(pending.reference(0)->getIndex(), m_report.fields->getFieldIndex(m_amount));
            EXPECT_EQ(pending.reference(1)->getIndex(),
                second ? m_report.fields->getFieldIndex(second) : RDFieldManager::NoIndex);

            ASSERT_EQ(RDFieldManager::resolveFieldDefinitionReferences(pending), Status::Ok);
            EXPECT_EQ(read->getSummarizedField(), m_amount);
            EXPECT_EQ(read->getSecondField(), second);
            // Uses are counted per slot, dependents per summary. With the same field in both slots
            // the use count rises by 2 and the dependent count by 1.
            EXPECT_EQ(m_amount->getUseCount(), amountUses + (c.secondIsSummarized ? 2 : 1));
            // One registration even when the field fills both slots.
            EXPECT_EQ(m_amount->getDependentCount(), amountDependants + 1);
            // Destroying the summary must give back both uses and the single registration;
            // releasing only one slot would leave the use count one too high.
            read.reset();
            EXPECT_EQ(m_amount->getUseCount(), amountUses);
            EXPECT_EQ(m_amount->getDependentCount(), amountDependants);
        }
    }
}

// The end of record 126 decides which optional items are present. An absent item must read as its
// default: flag 0, group -1, hierarchical type 0 and direction 0.
TEST_F(SummaryRecordsTest, MissingTrailingItemsLeaveTheDefaults)
{
    // How much of the optional tail of record 126 an older writer wrote.
    enum class Tail { nothing, flagOnly, flagAndHierarchy };
    struct Case {
        const char* what;
        Tail tail;
        int16_t flag;
        int32_t group;
        uint32_t hierarchical;
    };
    const Case cases[] = {
        {"no optional item", Tail::nothing, 0, -1, 0},
        {"the percentage flag and its group", Tail::flagOnly, 1, 3, 0},
        {"a zero flag without group", Tail::flagOnly, 0, -1, 0},
        {"flag and hierarchical type", Tail::flagAndHierarchy, 0, -1, 1},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                // Operation 9 and the name "Old" differ from the values used in the other tests,
                // and both are checked after the read to show that the required part survives a
                // short tail.
                uint32_t status = beginHandMadeSummary(archive, m_report.fields, u"Old", 9);
                if (!status)
                    status = RDFieldManager::storeReference(m_amount, archive);
                if (!status)
                    status = RDFieldManager::storeReference(nullptr, archive);
                if (!status && c.tail != Tail::nothing) {
                    status = archive.writeShort(c.flag);
                    // The group follows only a nonzero flag. Flag 1 with group 3 writes two
                    // shorts, while flag 0 writes one and the group must read as -1. Writing a
                    // group after a zero flag would shift the items behind it.
                    if (!status && c.flag)
                        status = archive.writeShort(static_cast<int16_t>(c.group));
                }
                if (!status && c.tail == Tail::flagAndHierarchy)
                    status = archive.writePackedWord(c.hierarchical);
                // Closes record 126. The location kind and the group number that follow belong to
                // record 127, so they are found however short the tail of 126 was.
                if (!status)
                    status = archive.endRecord();
                if (!status)
                    status = archive.writeShort(1);
                if (!status)
                    status = archive.writeWord(2);
                if (!status)
                    status = archive.endRecord();
                return status ? status : writeSentinel(archive);
            });
            SummaryPtr read;
            RDFieldDefinitionReferenceList pending;
            ASSERT_EQ(readBack(kind, bytes, read, pending, true), Status::Ok);
            EXPECT_EQ(read->getName(), CString(u"Old"));
            EXPECT_EQ(read->getOperation(), 9);
            EXPECT_EQ(read->getSummarizedField(), m_amount);
            EXPECT_EQ(read->getSecondField(), nullptr);
            EXPECT_EQ(read->getPercentageFlag(), c.flag);
            EXPECT_EQ(read->getPercentageGroupNumber(), c.group);
            EXPECT_EQ(read->getHierarchicalSummaryType(), c.hierarchical);
            // No case writes a direction, so this is the default in each of them.
            EXPECT_EQ(read->getCrossTabPercentageDirection(), 0u);
            EXPECT_EQ(read->getStoredGroupNumber(), 2);
        }
    }
}

// The same bad reference is caught at different moments: during the read when resolving by name,
// and only in the later resolution when deferred.
TEST_F(SummaryRecordsTest, ReferencesToUnknownFieldsFail)
{
    // The field exists only in another report, so its number names nothing
    // here.
    TestReport other;
    // The loop keeps the last field, "Tax". The first two take the same names as this report's own
    // fields, so the third has neither a name nor a position that matches one here.
    RDFieldDefinition* third = nullptr;
    for (const char16_t* name : {u"Amount", u"Weight", u"Tax"})
        third = other.addDatabaseField(u"Orders", name, RDFieldDefinition::NumberType);
    struct Case {
        const char* what;
        bool foreignSummarized;
    };
    const Case cases[] = {
        {"the summarized field", true},
        {"the second field", false},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                RDSummaryFieldDefinition written(m_report.fields, u"Summary",
                    c.foreignSummarized ? third : m_amount, pairOf(Place::report));
                // The other slot always holds a valid field. When the second field is the foreign
                // one, the summarized field is good, so the failure comes after a reference that
                // could be connected.
                written.setKey(11, c.foreignSummarized ? m_weight : third, 0, 0, 0);
                uint32_t status = written.store(archive);
                return status ? status : writeSentinel(archive);
            });
            SummaryPtr read;
            RDFieldDefinitionReferenceList pending;
            // Clears an error left by an earlier step, so that the codes seen afterwards belong to
            // the calls made here.
            ClearCurrentError();
            EXPECT_EQ(readBack(kind, bytes, read, pending, true), Status::BadVersion);
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(pending.getSize(), 0);

            // The same bytes are accepted when deferred, because the references are only queued.
            // The unknown field comes to light in the resolution below.
            ASSERT_EQ(readBack(kind, bytes, read, pending, false), Status::Ok);
            ClearCurrentError();
            EXPECT_EQ(RDFieldManager::resolveFieldDefinitionReferences(pending), Status::BadVersion);
            EXPECT_EQ(currentErrorCode(), Status::BadVersion);
        }
    }
}

// Cuts the bytes of one summary at many points, including before the first byte, and expects each
// shortened read to fail and leave nothing behind.
TEST_F(SummaryRecordsTest, TruncatedRecordsFailWithoutLeavingAnything)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        const Bytes whole = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            RDSummaryFieldDefinition written(m_report.fields, u"Summary", m_amount, pairOf(Place::firstGroup));
            // A second field, percentage flag 1 with group 1, and below a nonzero direction bring
            // in the optional items, so that cuts can fall among them too.
            written.setKey(12, m_weight, 0, 1, 1);
            written.setCrossTabPercentageDirection(1);
            // No sentinel is written here. A cut inside a sentinel would leave the summary
            // complete, and the read would rightly succeed.
            return written.store(archive);
        });
        // Makes sure the loop has something to cut: with more than 8 bytes it tries at least the
        // lengths 0, 3 and 6.
        ASSERT_GT(whole.size(), 8u);
        for (bool resolveByName : {true, false}) {
            // The cut stays below the full size, so at least one byte is always missing. Steps of
            // 3 keep the number of reads down while still reaching different offsets within the
            // items.
            for (size_t cut = 0; cut < whole.size(); cut += 3) {
                SCOPED_TRACE(std::string(kindName(kind)) + (resolveByName ? " by name" : " deferred")
                    + ", cut at " + std::to_string(cut));
                const Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
                SummaryPtr read;
                RDFieldDefinitionReferenceList pending;
                EXPECT_NE(readBack(kind, bytes, read, pending, resolveByName, false), Status::Ok);
                EXPECT_EQ(read, nullptr);
                EXPECT_EQ(pending.getSize(), 0);
            }
        }
    }
}

// Unlike the truncated bytes, these records are closed properly, so the reader has to notice that
// a required item is missing when it reaches the end of a record.
TEST_F(SummaryRecordsTest, RecordsEndingEarlyFailWithoutLeavingAnything)
{
    // Well-formed records that end before an item that must be there.
    enum class End { afterFirstReference, afterNestedRecord, afterLocationKind };
    struct Case {
        const char* what;
        End end;
    };
    const Case cases[] = {
        {"record 126 after the summarized field", End::afterFirstReference},
        {"record 127 after record 126", End::afterNestedRecord},
        {"record 127 after the location kind", End::afterLocationKind},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            for (bool resolveByName : {true, false}) {
                SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what + (resolveByName ? " by name" : " deferred"));
                const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                    uint32_t status = beginHandMadeSummary(archive, m_report.fields, u"", 0);
                    if (!status)
                        status = RDFieldManager::storeReference(m_amount, archive);
                    // Leaving out the second reference differs from storing a null one. A null
                    // reference is valid and means no second field; a missing one has to fail.
                    if (!status && c.end != End::afterFirstReference)
                        status = RDFieldManager::storeReference(m_weight, archive);
                    if (!status)
                        status = archive.endRecord();
                    // Writes the location kind without the group number that must follow it. The
                    // other two cases leave out the kind as well.
                    if (!status && c.end == End::afterLocationKind)
                        status = archive.writeShort(1);
                    if (!status)
                        status = archive.endRecord();
                    // The sentinel still follows, so the archive has bytes left after the short
                    // record, and a reader that ran past the record's end would find data there.
                    return status ? status : writeSentinel(archive);
                });
                // When resolving by name, the summarized field can already be connected by the
                // time the read fails. Comparing the count afterwards shows that such a use was
                // released.
                const uint16_t uses = m_amount->getUseCount();
                SummaryPtr read;
                RDFieldDefinitionReferenceList pending;
                EXPECT_NE(readBack(kind, bytes, read, pending, resolveByName), Status::Ok);
                EXPECT_EQ(read, nullptr);
                EXPECT_EQ(pending.getSize(), 0);
                EXPECT_EQ(m_amount->getUseCount(), uses);
            }
        }
    }
}

// Tests resolveLocation without an archive, by setting the kind and number that a read would have
// restored.
TEST_F(SummaryRecordsTest, LocationIsFoundByTheStoredNumber)
{
    struct Case {
        const char* what;
        uint16_t kind;
        uint16_t number;
        uint32_t status;
        Place place;
    };
    // With two groups, numbers 1 and 2 select group indexes 0 and 1, and 3 is refused. The value
    // grid case uses 0, which would find the report pair under the area pair kind, so the kind has
    // to be taken into account as well as the number.
    const Case cases[] = {
        {"the report pair", RDSummaryFieldDefinition::AreaPairLocation, 0, Status::Ok, Place::report},
        {"the first group", RDSummaryFieldDefinition::AreaPairLocation, 1, Status::Ok, Place::firstGroup},
        {"the second group", RDSummaryFieldDefinition::AreaPairLocation, 2, Status::Ok, Place::secondGroup},
        {"none", RDSummaryFieldDefinition::AreaPairLocation, 65535, Status::Ok, Place::none},
        {"a group past the last", RDSummaryFieldDefinition::AreaPairLocation, 3, Status::NotSupported, Place::none},
        {"a cross-tab without grid", RDSummaryFieldDefinition::CrossTabLocation, 65535, Status::Ok, Place::none},
        {"a value grid", RDSummaryFieldDefinition::ValueGridLocation, 0, Status::NotSupported, Place::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDAreaPair* expected = pairOf(c.place);
        // The baseline is taken before the summary exists, so that both its registration and its
        // removal can be measured. Cases without a pair skip the counting.
        const int32_t dependants = expected ? expected->getDependentCount() : 0;
        {
            RDSummaryFieldDefinition summary(m_report.fields);
            summary.setLocationKind(c.kind);
            summary.setStoredGroupNumber(c.number);
            ClearCurrentError();
            EXPECT_EQ(summary.resolveLocation(), c.status);
            EXPECT_EQ(summary.getAreaPair(), expected);
            if (expected) {
                // Resolving must register the summary with the pair; otherwise it would not hear
                // of the pair going away and would keep a dangling pointer.
                EXPECT_EQ(expected->getDependentCount(), dependants + 1);
                // The pair going away leaves the summary without location.
                expected->notifyDependents(2, nullptr);
                EXPECT_EQ(summary.getAreaPair(), nullptr);
                EXPECT_EQ(expected->getDependentCount(), dependants);
                // The notification clears the pair but not the stored number, so the same summary
                // can be resolved again. It is then registered once more when the block ends.
                ASSERT_EQ(summary.resolveLocation(), Status::Ok);
                EXPECT_EQ(summary.getAreaPair(), expected);
            }
        }
        // The summary was destroyed at the end of the block above, and its destructor must have
        // removed the registration, or the pair would later notify a dead object.
        if (expected) {
            EXPECT_EQ(expected->getDependentCount(), dependants);
        }
    }
}

// The kind is checked when the summary is stored: an unknown one must make store fail and also set
// the current error.
TEST_F(SummaryRecordsTest, AnUnknownLocationKindIsNotWritten)
{
    RDSummaryFieldDefinition summary(m_report.fields, u"Summary", m_amount, nullptr);
    // 7 is not among the location kinds that the tests above resolve or store. The refusal is
    // expected from store, not from this setter.
    summary.setLocationKind(7);
    auto* file = new CSMemFile(1 << 12);
    auto archive = makeArchive(ArchiveKind::plain, file);
    archive->setDocument(&m_report.document->getArchiveState());
    // Without this, an error code left from the setup could satisfy the last check even if store
    // had set none.
    ClearCurrentError();
    EXPECT_EQ(summary.store(*archive), Status::NotSupported);
    EXPECT_EQ(currentErrorCode(), Status::NotSupported);
}

} // namespace
