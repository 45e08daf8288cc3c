/*
 * Exercises running totals: their record in both archive kinds, the two conditions that say when
 * to evaluate and when to reset, and their use counts, names, change hints and value types. The
 * fixture supplies a report with two groups, two fields and a formula, and builds conditions that
 * watch one of them. Reading has a fixed order: create the running total from the archive, resolve
 * the pending field references, then activate the conditions. Until then its fields and group
 * pairs are null. Because the watched objects are shared, use counts are compared with a number
 * taken earlier in the same test.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDFieldDefinitionReference.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <algorithm>
#include <memory>
#include <string>

using namespace reporttest;

namespace {

using RunningTotalPtr = std::unique_ptr<RDRunningTotalFieldDefinition>;
using Condition = RDRTotalConditionRef;

// What one condition of a written running total watches.
enum class Watch { nothing, none, region, firstGroup, secondGroup, formula };

// The helpers describe a condition by a Watch value both when making and when checking it, so a
// test states once what it expects to survive the round trip.
class RunningTotalTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // The index counts from 0, while the group number a condition reports counts from 1: the
        // pair with index 1 is group 2.
        for (uint16_t index : {uint16_t(0), uint16_t(1)}) {
            auto* group = new RDGroupAreaPair(index, m_report.definition);
            ASSERT_TRUE(m_report.definition->insertGroupAreaPair(group));
        }
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
        m_region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
        m_bigOrder = m_report.addFormula(u"BigOrder", u"{Orders.Amount} > 100");
    }

    RDGroupAreaPair* group(int32_t index) const { return m_report.definition->getGroupAreaPair(index); }

    // A condition as the designer makes it (activated), or none.
    Condition* makeCondition(Watch watch) const
    {
        Condition* made = nullptr;
        switch (watch) {
        case Watch::nothing:
            // No object at all, unlike the kind-0 object below. The running total accepts both,
            // and both are written the same way.
            return nullptr;
        case Watch::none:
            made = new Condition(Condition::NoCondition, nullptr, nullptr, nullptr);
            break;
        case Watch::region:
            made = new Condition(Condition::OnChangeOfField, m_region, nullptr, nullptr);
            break;
        case Watch::firstGroup:
        case Watch::secondGroup:
            made = new Condition(Condition::OnChangeOfGroup, nullptr, group(watch == Watch::firstGroup ? 0 : 1),
                nullptr);
            break;
        case Watch::formula:
            made = new Condition(Condition::OnFormula, nullptr, nullptr, m_bigOrder);
            break;
        }
        // A condition read from a record is not active yet; there activateConditions does this
        // step, after the references are resolved.
        made->activate();
        return made;
    }

    // Starts with operation 0 on m_amount and no second field. The result is not added to the
    // report's list of fields, so the unique_ptr is what deletes it; tests that need a listed
    // running total add one themselves.
    RunningTotalPtr makeRunningTotal(Watch evaluate, Watch reset, int16_t percentageFlag = 0,
        const char16_t* name = u"Balance") const
    {
        return std::make_unique<RDRunningTotalFieldDefinition>(m_report.fields, m_amount, 0, nullptr, 0, name,
            makeCondition(evaluate), makeCondition(reset), percentageFlag);
    }

    // Checks what a condition read back and activated watches.
    void expectWatching(const Condition* condition, Watch watch) const
    {
        ASSERT_NE(condition, nullptr);
        // Once written, a missing condition and one of kind 0 cannot be told apart. Both come back
        // as an object of kind 0, so a missing one is never expected back as null.
        const Watch expected = watch == Watch::nothing ? Watch::none : watch;
        switch (expected) {
        case Watch::nothing:
        case Watch::none:
            EXPECT_EQ(condition->getConditionKind(), Condition::NoCondition);
            break;
        case Watch::region:
            EXPECT_EQ(condition->getConditionKind(), Condition::OnChangeOfField);
            break;
        case Watch::firstGroup:
        case Watch::secondGroup:
            EXPECT_EQ(condition->getConditionKind(), Condition::OnChangeOfGroup);
            break;
        case Watch::formula:
            EXPECT_EQ(condition->getConditionKind(), Condition::OnFormula);
            break;
        }
        // The members that do not belong to the kind must be null too. A condition on group 2, for
        // example, has the pair with index 1 and the group number 2, but neither field nor
        // formula.
        EXPECT_EQ(condition->getField(), expected == Watch::region ? m_region : nullptr);
        EXPECT_EQ(condition->getFormula(), expected == Watch::formula ? m_bigOrder : nullptr);
        RDGroupAreaPair* pair = expected == Watch::firstGroup ? group(0)
            : expected == Watch::secondGroup                  ? group(1)
                                                              : nullptr;
        EXPECT_EQ(condition->getAreaPair(), pair);
        EXPECT_EQ(condition->getGroupNumber(), pair ? pair->getLevel() : 0);
    }

    // The sentinel follows directly after the record, so a reader that takes too much or too
    // little of the record is noticed when the sentinel is read. An error from store is passed on
    // and nothing more is written.
    Bytes writeWithSentinel(ArchiveKind kind, RDRunningTotalFieldDefinition& written)
    {
        return writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            uint32_t status = written.store(archive);
            return status ? status : writeSentinel(archive);
        });
    }

    // Leaves the read object in a state the tests can inspect halfway: references to fields are
    // only collected in pending, and resolving and activating are up to the caller.
    uint32_t readBack(ArchiveKind kind, const Bytes& bytes, RunningTotalPtr& read,
        RDFieldDefinitionReferenceList& pending, bool withSentinel = true)
    {
        auto reader = readerOf(kind, &m_report, bytes);
        RDRunningTotalFieldDefinition* made = nullptr;
        const uint32_t status =
            RDRunningTotalFieldDefinition::createRunningTotalFromArchive(*reader, m_report.fields, made, pending);
        // Taken over before the status is looked at, so an object handed out despite a failure is
        // still deleted and shows up in the tests that expect null.
        read.reset(made);
        if (status == 0 && withSentinel)
            expectSentinel(*reader);
        return status;
    }

    TestReport m_report;
    // Set in SetUp and only borrowed from the report; the tests do not delete these three.
    RDFieldDefinition* m_amount = nullptr;
    RDFieldDefinition* m_region = nullptr;
    RDFormulaFieldDefinition* m_bigOrder = nullptr;
};

// Checks the running total in two stages, first as the archive leaves it and then after its
// references are resolved and its conditions activated.
TEST_F(RunningTotalTest, RecordKeepsFieldsConditionsAndFlag)
{
    struct Case {
        const char* what;
        Watch evaluate;
        Watch reset;
        int16_t flag;
        // References left for resolveReferences besides the two fields.
        int32_t conditionReferences;
    };
    const Case cases[] = {
        {"no condition objects", Watch::nothing, Watch::nothing, 0, 0},
        {"two kind-0 conditions", Watch::none, Watch::none, 0, 0},
        {"formula evaluate, reset on group 2", Watch::formula, Watch::secondGroup, 0, 0},
        {"field evaluate, reset on group 1", Watch::region, Watch::firstGroup, 1, 1},
        {"evaluate on group 1, reset on the field", Watch::firstGroup, Watch::region, 0, 1},
        {"the field in both conditions", Watch::region, Watch::region, 1, 2},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            RunningTotalPtr written = makeRunningTotal(c.evaluate, c.reset, c.flag);
            // Both numbers differ from the 0 that makeRunningTotal starts with, so a value lost on
            // the way would show.
            written->setSummaryOperation(15, false);
            written->setOperationParameter(3);
            const Bytes bytes = writeWithSentinel(kind, *written);

            // Taken while the written running total still holds its own uses, so a later
            // difference comes from the one that was read.
            const uint16_t regionUses = m_region->getUseCount();
            RunningTotalPtr read;
            RDFieldDefinitionReferenceList pending;
            ASSERT_EQ(readBack(kind, bytes, read, pending), Status::Ok);
            // The summarized field and the second field leave a reference each, even though no
            // second field is set here. With the region field in both conditions that makes 2 + 2
            // = 4. Conditions on a group or a formula add none.
            ASSERT_EQ(pending.getSize(), 2 + c.conditionReferences);
            ASSERT_NE(read->getEvaluateCondition(), nullptr);
            ASSERT_NE(read->getResetCondition(), nullptr);
            // A formula is found at once, everything else waits.
            EXPECT_EQ(read->getEvaluateCondition()->getFormula(), c.evaluate == Watch::formula ? m_bigOrder : nullptr);
            EXPECT_EQ(read->getSummarizedField(), nullptr);
            EXPECT_EQ(read->getResetCondition()->getAreaPair(), nullptr);

            // The order matters: resolving puts the fields into the conditions, and activation
            // then starts the watching and finds the group pair by its number, which no pending
            // reference covers.
            ASSERT_EQ(RDFieldManager::resolveFieldDefinitionReferences(pending), Status::Ok);
            read->activateConditions();
            expectWatching(read->getEvaluateCondition(), c.evaluate);
            expectWatching(read->getResetCondition(), c.reset);
            EXPECT_EQ(read->getName(), CString(u"Balance"));
            EXPECT_EQ(read->getFieldKind(), RDFieldDefinition::RunningTotalKind);
            EXPECT_EQ(read->getSummarizedField(), m_amount);
            EXPECT_EQ(read->getOperation(), 15);
            EXPECT_EQ(read->getOperationParameter(), 3);
            EXPECT_EQ(read->getPercentageFlag(), c.flag);
            // Each condition that watches the field takes a use of its own, so the case with the
            // field in both raises the count by 2, and deleting the running total has to give both
            // back.
            const int32_t regionConditions = (c.evaluate == Watch::region) + (c.reset == Watch::region);
            EXPECT_EQ(m_region->getUseCount(), regionUses + regionConditions);
            read.reset();
            EXPECT_EQ(m_region->getUseCount(), regionUses);
        }
    }
}

TEST_F(RunningTotalTest, ConditionsWithoutDataTakeOneByteEach)
{
    // Record 126 carries 0 for the flag; record 128 ends with two packed
    // kinds and the real flag.
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (Watch watch : {Watch::nothing, Watch::none}) {
            SCOPED_TRACE(std::string(kindName(kind)) + (watch == Watch::none ? ": kind-0 objects" : ": none"));
            RunningTotalPtr written = makeRunningTotal(watch, watch, 1);
            const Bytes bytes = writeWithSentinel(kind, *written);
            auto reader = readerOf(kind, &m_report, bytes);
            uint16_t version = 0x700;
            uint32_t length = 0;
            ASSERT_EQ(reader->findRecord(RDRunningTotalFieldDefinition::RecordTag, version, 101, length), Status::Ok);
            // Loads just the summary part by hand, which leaves the position at the part that
            // belongs to the running total, so its bytes can be read one at a time.
            RDRunningTotalFieldDefinition scratch(m_report.fields);
            RDFieldDefinitionReferenceList pending;
            uint32_t counter = 0;
            ASSERT_EQ(scratch.loadSummaryRecord(*reader, counter, pending, false), Status::Ok);
            EXPECT_EQ(scratch.getPercentageFlag(), 0);
            // Two condition kinds of one byte each plus a two-byte flag. A condition of kind 0 has
            // nothing after its kind.
            EXPECT_EQ(reader->bytesLeftInRecord(), 4u);
            for (int i = 0; i < 2; ++i) {
                // Preset to a nonzero number, so that a read which stored nothing would not look
                // like kind 0.
                uint8_t conditionKind = 0xFF;
                ASSERT_EQ(reader->readByte(conditionKind), Status::Ok);
                EXPECT_EQ(conditionKind, 0);
            }
            int16_t flag = 0;
            ASSERT_EQ(reader->readShort(flag), Status::Ok);
            EXPECT_EQ(flag, 1);
            EXPECT_EQ(reader->endRecordRead(), Status::Ok);
            expectSentinel(*reader);
        }
    }
}

// Builds the record by hand in the order the reader expects: summary part, evaluate kind, reset
// kind with its group number, then the flag, which may be absent.
TEST_F(RunningTotalTest, RecordWithoutTrailingFlagReadsFlagZero)
{
    struct Case {
        const char* what;
        bool withFlag;
        int16_t expected;
    };
    const Case cases[] = {
        {"flag written", true, 1},
        {"flag left out by an older writer", false, 0},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            RunningTotalPtr source = makeRunningTotal(Watch::none, Watch::secondGroup, 1);
            const Bytes bytes = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
                uint32_t status = archive.beginRecord(RDRunningTotalFieldDefinition::RecordTag, 0x700, 4);
                if (!status)
                    status = source->storeSummaryRecord(archive);
                if (!status)
                    status = archive.writePackedWord(uint32_t(0));
                if (!status)
                    status = archive.writePackedWord(uint32_t(Condition::OnChangeOfGroup));
                // The group number follows its kind directly. The evaluate kind before it is 0 and
                // so has no data of its own.
                if (!status)
                    status = archive.writeShort(2);
                // Without this short the record ends after the group number, and the reader has to
                // notice that nothing is left instead of failing.
                if (!status && c.withFlag)
                    status = archive.writeShort(1);
                if (!status)
                    status = archive.endRecord();
                return status ? status : writeSentinel(archive);
            });
            RunningTotalPtr read;
            RDFieldDefinitionReferenceList pending;
            ASSERT_EQ(readBack(kind, bytes, read, pending), Status::Ok);
            // The source has the flag set to 1 in both cases. Reading 0 without the trailing short
            // shows that the flag is taken from there and not from the summary part.
            EXPECT_EQ(read->getPercentageFlag(), c.expected);
            // The number is known before activation; only the pair itself is looked up later.
            EXPECT_EQ(read->getResetCondition()->getGroupNumber(), 2);
        }
    }
}

TEST_F(RunningTotalTest, UnknownReferencesFail)
{
    // Fields of another report: their numbers name nothing here.
    TestReport other;
    // The loop keeps the last of four fields, and the one below the last of three formulas. This
    // report has two fields and one formula, so the numbers written for them lie beyond what it
    // can find.
    RDFieldDefinition* foreignField = nullptr;
    for (const char16_t* name : {u"Amount", u"Region", u"Tax", u"Date"})
        foreignField = other.addDatabaseField(u"Orders", name, RDFieldDefinition::NumberType);
    RDFormulaFieldDefinition* foreignFormula = nullptr;
    for (const char16_t* name : {u"One", u"Two", u"Three"})
        foreignFormula = other.addFormula(name);
    struct Case {
        const char* what;
        bool formula;
        // A formula is resolved while reading, a field afterwards.
        uint32_t readStatus;
        // Compared only when reading succeeded; the formula case leaves the loop body earlier.
        uint32_t resolveStatus;
    };
    const Case cases[] = {
        {"a field of a field condition", false, Status::Ok, Status::BadVersion},
        {"the formula of a formula condition", true, Status::BadVersion, Status::Ok},
    };
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            auto* condition = c.formula ? new Condition(Condition::OnFormula, nullptr, nullptr, foreignFormula)
                                        : new Condition(Condition::OnChangeOfField, foreignField, nullptr, nullptr);
            condition->activate();
            RDRunningTotalFieldDefinition written(m_report.fields, m_amount, 0, nullptr, 0, u"Balance", condition,
                makeCondition(Watch::none), 0);
            const Bytes bytes = writeWithSentinel(kind, written);
            RunningTotalPtr read;
            RDFieldDefinitionReferenceList pending;
            // Cleared so that the code checked below can only come from this read; the same is
            // done again before resolving.
            ClearCurrentError();
            ASSERT_EQ(readBack(kind, bytes, read, pending), c.readStatus);
            if (c.readStatus) {
                EXPECT_EQ(read, nullptr);
                // A failed read must take back the references it has already collected, since the
                // running total they were meant for no longer exists.
                EXPECT_EQ(pending.getSize(), 0);
                EXPECT_EQ(currentErrorCode(), c.readStatus);
                continue;
            }
            ClearCurrentError();
            EXPECT_EQ(RDFieldManager::resolveFieldDefinitionReferences(pending), c.resolveStatus);
            EXPECT_EQ(currentErrorCode(), c.resolveStatus);
        }
    }
}

// The field and the formula conditions fail at different depths: the field leaves a pending
// reference, while the formula is found during the read. Both traces have to be gone, wherever the
// record breaks off.
TEST_F(RunningTotalTest, TruncatedRecordsFailWithoutLeavingAnything)
{
    for (ArchiveKind kind : {ArchiveKind::reportFile, ArchiveKind::plain}) {
        RunningTotalPtr written = makeRunningTotal(Watch::region, Watch::formula, 1);
        const Bytes whole = writeRecords(kind, &m_report, [&](CSRecordArchive& archive) {
            return written->store(archive);
        });
        // Makes sure the loop has something to cut: at 9 bytes or more it tries at least the
        // lengths 0, 2, 4, 6 and 8. The full length is not tried, as that would read successfully.
        ASSERT_GT(whole.size(), 8u);
        const uint16_t formulaUses = m_bigOrder->getUseCount();
        for (size_t cut = 0; cut < whole.size(); cut += 2) {
            SCOPED_TRACE(std::string(kindName(kind)) + ", cut at " + std::to_string(cut));
            const Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            RunningTotalPtr read;
            RDFieldDefinitionReferenceList pending;
            // No sentinel was written here, so none is asked for.
            EXPECT_NE(readBack(kind, bytes, read, pending, false), Status::Ok);
            EXPECT_EQ(read, nullptr);
            EXPECT_EQ(pending.getSize(), 0);
            // A use taken on the formula before the failure must have been given back.
            EXPECT_EQ(m_bigOrder->getUseCount(), formulaUses);
        }
    }
}

// A condition must let go of what it watches as soon as that object disappears, and from then on
// behave like one that was made with kind 0.
TEST_F(RunningTotalTest, WatchedObjectGoingAwayLeavesKindZero)
{
    enum class Gone { field, formula, group };
    struct Case {
        const char* what;
        Gone gone;
    };
    const Case cases[] = {
        {"the field", Gone::field},
        {"the formula", Gone::formula},
        {"the group", Gone::group},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Objects of their own, so that deleting them leaves the report whole.
        auto* field = new RDDatabaseFieldDefinition(m_report.fields, u"Orders", u"Customer",
            RDFieldDefinition::StringType);
        auto* formula = new RDFormulaFieldDefinition(m_report.fields, u"Loose", RDFormulaFieldDefinition::ReportFormula);
        // Never inserted into the report definition, so the report's own two groups stay as they
        // are. Index 5 gives the group number 6 checked below.
        auto* pair = new RDGroupAreaPair(5, m_report.definition);
        Condition* condition = nullptr;
        switch (c.gone) {
        case Gone::field:
            condition = new Condition(Condition::OnChangeOfField, field, nullptr, nullptr);
            break;
        case Gone::formula:
            condition = new Condition(Condition::OnFormula, nullptr, nullptr, formula);
            break;
        case Gone::group:
            condition = new Condition(Condition::OnChangeOfGroup, nullptr, pair, nullptr);
            break;
        }
        condition->activate();
        // Holds the condition for the rest of the loop body, so it can still be examined after the
        // watched object is gone.
        RDRunningTotalFieldDefinition total(m_report.fields, m_amount, 0, nullptr, 0, u"Balance",
            makeCondition(Watch::none), condition, 0);
        EXPECT_EQ(condition->getGroupNumber(), c.gone == Gone::group ? 6 : 0);
        // For the field and the formula, deleting the object is enough to reach the condition; the
        // pair is announced as going before it is deleted.
        switch (c.gone) {
        case Gone::field:
            delete field;
            // Set to null because all three pointers are deleted at the end of the body, and
            // deleting null does nothing.
            field = nullptr;
            break;
        case Gone::formula:
            delete formula;
            formula = nullptr;
            break;
        case Gone::group:
            // What the report definition tells a group pair's dependants
            // before it deletes the pair.
            pair->notifyDependents(2, nullptr);
            delete pair;
            pair = nullptr;
            break;
        }
        EXPECT_EQ(condition->getConditionKind(), Condition::NoCondition);
        EXPECT_EQ(condition->getField(), nullptr);
        EXPECT_EQ(condition->getFormula(), nullptr);
        EXPECT_EQ(condition->getAreaPair(), nullptr);
        EXPECT_EQ(condition->getGroupNumber(), 0);
        delete field;
        delete formula;
        delete pair;
    }
}

// A condition of a running total in use counts as a use of the watched object. When the running
// total is no longer used, that use is exchanged for a hold, and back again when the condition is
// attached anew.
TEST_F(RunningTotalTest, UnusedRunningTotalKeepsOnlyHoldsOnWhatItWatches)
{
    RDRunningTotalFieldDefinition* total =
        new RDRunningTotalFieldDefinition(m_report.fields, m_amount, 0, nullptr, 0, u"Balance",
            makeCondition(Watch::region), makeCondition(Watch::formula), 0);
    // Puts the running total under the field manager, which deletes it when it is removed at the
    // end, so the test does not.
    ASSERT_TRUE(m_report.fields->addField(total));
    const uint16_t regionUses = m_region->getUseCount();
    const uint16_t regionHolds = m_region->getHoldCount();
    const uint16_t formulaUses = m_bigOrder->getUseCount();
    const uint16_t formulaHolds = m_bigOrder->getHoldCount();
    // The starting counts include one use by the condition. An argument of 1 expects that state; 0
    // expects the use turned into a hold, so uses 1 and holds 0 at the start would become uses 0
    // and holds 1.
    auto expectCounts = [&](int32_t regionUsed, int32_t formulaUsed) {
        EXPECT_EQ(m_region->getUseCount(), regionUses - 1 + regionUsed);
        EXPECT_EQ(m_region->getHoldCount(), regionHolds + 1 - regionUsed);
        EXPECT_EQ(m_bigOrder->getUseCount(), formulaUses - 1 + formulaUsed);
        EXPECT_EQ(m_bigOrder->getHoldCount(), formulaHolds + 1 - formulaUsed);
    };

    total->addUse();
    total->addUse();
    total->releaseUse();
    {
        SCOPED_TRACE("still used once");
        expectCounts(1, 1);
    }
    // The second of two uses goes, which changes both conditions at once.
    total->releaseUse();
    {
        SCOPED_TRACE("last use released");
        expectCounts(0, 0);
    }
    // With no use left, another release must not exchange the counts a second time.
    total->releaseUse();
    {
        SCOPED_TRACE("released again");
        expectCounts(0, 0);
    }
    // Passing in the condition it already has must not delete it on the way. Only this condition
    // goes back to a use; the formula in the other one stays on hold.
    total->setEvaluateCondition(total->getEvaluateCondition());
    {
        SCOPED_TRACE("evaluate condition attached again");
        expectCounts(1, 0);
        // Still a single reference: the setter must neither keep an extra one nor drop the last.
        EXPECT_EQ(total->getEvaluateCondition()->getReferenceCount(), 1);
    }
    total->setResetCondition(total->getResetCondition());
    {
        SCOPED_TRACE("reset condition attached again");
        expectCounts(1, 1);
    }
    // Both conditions are back to uses here, so removal takes one use from each watched object and
    // leaves the holds as they were at the start.
    EXPECT_TRUE(m_report.fields->removeRunningTotalField(total));
    EXPECT_EQ(m_region->getUseCount(), regionUses - 1);
    EXPECT_EQ(m_region->getHoldCount(), regionHolds);
    EXPECT_EQ(m_bigOrder->getUseCount(), formulaUses - 1);
}

// The running total depends on its summarized and its second field alike. Losing either one
// removes it from the report when nothing uses it, but a used one stays with the field set to
// null.
TEST_F(RunningTotalTest, SummarizedFieldGoingAwayRemovesAnUnusedRunningTotal)
{
    struct Case {
        const char* what;
        bool used;
        bool asSecondField;
    };
    const Case cases[] = {
        {"unused, summarized field", false, false},
        {"unused, second field", false, true},
        {"used", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case because the case deletes it.
        auto* field = new RDDatabaseFieldDefinition(m_report.fields, u"Orders", u"Discount",
            RDFieldDefinition::NumberType);
        auto* total = new RDRunningTotalFieldDefinition(m_report.fields, c.asSecondField ? m_amount : field, 12,
            c.asSecondField ? field : nullptr, 0, u"Weighted", makeCondition(Watch::region),
            makeCondition(Watch::none), 0);
        ASSERT_TRUE(m_report.fields->addField(total));
        if (c.used)
            total->addUse();
        // Includes the use by the evaluate condition, which is how the test sees whether the
        // conditions were released.
        const uint16_t regionUses = m_region->getUseCount();
        delete field;
        if (c.used) {
            ASSERT_EQ(m_report.fields->getNFields(RDFieldDefinition::RunningTotalKind), 1);
            EXPECT_EQ(total->getSummarizedField(), nullptr);
            EXPECT_EQ(m_region->getUseCount(), regionUses);
            // Removed by hand, since the next count of running totals has to start from an empty
            // list.
            EXPECT_TRUE(m_report.fields->removeRunningTotalField(total));
        } else {
            // The running total is already deleted at this point, so only the report and the
            // region field are asked, not the pointer.
            EXPECT_EQ(m_report.fields->getNFields(RDFieldDefinition::RunningTotalKind), 0);
            // The conditions went with it.
            EXPECT_EQ(m_region->getUseCount(), regionUses - 1);
        }
    }
}

// The sign belongs to the formula name and not to the name itself: Balance becomes #Balance, and
// {#Balance} inside a formula. A display text that merely repeats #Balance is not kept, so the
// plain name is shown instead.
TEST_F(RunningTotalTest, NamesCarryTheHashSign)
{
    struct Case {
        const char* what;
        const char16_t* ownText;
        const char16_t* shown;
        const char16_t* kept;
    };
    const Case cases[] = {
        {"no display text", u"", u"Balance", u""},
        {"a display text equal to the formula name", u"#Balance", u"Balance", u""},
        {"a display text of its own", u"Running balance", u"Running balance", u"Running balance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunningTotalPtr total = makeRunningTotal(Watch::none, Watch::none);
        total->setDisplayText(c.ownText);
        EXPECT_EQ(total->getFormulaName(), CString(u"#Balance"));
        EXPECT_EQ(total->getFormulaForm(), CString(u"{#Balance}"));
        EXPECT_EQ(total->getDisplayText(), CString(c.shown));
        EXPECT_EQ(total->getOwnDisplayText(), CString(c.kept));
    }
}

// A setter announces a change only if the value differs from the present one. The unchanged cases
// therefore repeat what makeRunningTotal sets: the name Balance, operation 0 and the amount field.
TEST_F(RunningTotalTest, ChangesAreAnnounced)
{
    auto* date = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType);
    struct Case {
        const char* what;
        std::function<void(RDRunningTotalFieldDefinition&)> change;
        bool announced;
    };
    const Case cases[] = {
        {"a new name", [](RDRunningTotalFieldDefinition& t) { t.setName(u"Total"); }, true},
        {"the same name", [](RDRunningTotalFieldDefinition& t) { t.setName(u"Balance"); }, false},
        {"a new operation", [](RDRunningTotalFieldDefinition& t) { t.setSummaryOperation(4, false); }, true},
        {"the same operation", [](RDRunningTotalFieldDefinition& t) { t.setSummaryOperation(0, false); }, false},
        {"a new field", [&](RDRunningTotalFieldDefinition& t) { t.setSummarizedField(date); }, true},
        {"the same field", [&](RDRunningTotalFieldDefinition& t) { t.setSummarizedField(m_amount); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own running total, because a change made by one would turn the
        // repeated values of the next into new ones.
        RunningTotalPtr total = makeRunningTotal(Watch::none, Watch::none);
        HintListener listener;
        listener.watched = total.get();
        total->addDependent(&listener);
        c.change(*total);
        // Only the presence of this hint counts; how often it comes, and which other hints come
        // with it, is left open.
        const bool heard = std::count(listener.hints.begin(), listener.hints.end(),
                               RDFieldDefinition::DescriptionChangedHint)
            > 0;
        EXPECT_EQ(heard, c.announced);
        // The listener is destroyed before the running total, which was declared first, so it has
        // to be taken off the list while it still exists.
        total->removeDependent(&listener);
    }
}

TEST_F(RunningTotalTest, ValueTypeFollowsTheOperationAndTheField)
{
    auto* money = m_report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::CurrencyType);
    auto* date = m_report.addDatabaseField(u"Orders", u"Shipped", RDFieldDefinition::DateType);
    struct Case {
        const char* what;
        int32_t operation;
        RDFieldDefinition* field;
        int16_t flag;
        int32_t type;
        uint32_t length;
    };
    // A count is a 4-byte integer whatever the field holds, a maximum and a sum keep the field's
    // type, and a variance is a number. The percentage flag turns even a currency sum into a
    // number, and without a field the type falls back to string.
    const Case cases[] = {
        {"count of a string", 6, m_region, 0, RDSummaryFieldDefinitionBase::Int32sType, 4},
        {"maximum of a date", 4, date, 0, RDFieldDefinition::DateType, date->getValueLength()},
        {"sum of a currency", 0, money, 0, RDFieldDefinition::CurrencyType, 8},
        {"variance of a currency", 2, money, 0, RDFieldDefinition::NumberType, 8},
        {"percentage of a currency sum", 0, money, 1, RDFieldDefinition::NumberType, 8},
        {"no field", 0, nullptr, 0, RDFieldDefinition::StringType, RDFieldDefinition::DefaultValueLength},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDRunningTotalFieldDefinition total(m_report.fields, c.field, c.operation, nullptr, 0, u"T",
            makeCondition(Watch::none), makeCondition(Watch::none), c.flag);
        total.refreshValueType();
        EXPECT_EQ(total.getValueType(), c.type);
        EXPECT_EQ(total.getValueLength(), c.length);
    }
}

} // namespace

// Follows a chain of three: the summary depends on the running total, which depends on the
// database field. Deleting the field must reach the summary through the running total.
TEST_F(RunningTotalTest, SummaryOfRunningTotalLetsGoWhenTheTotalsFieldGoes)
{
    auto* field = new RDDatabaseFieldDefinition(m_report.fields, u"Orders", u"Discount", RDFieldDefinition::NumberType);
    RDRunningTotalFieldDefinition* running = nullptr;
    // Null conditions are accepted here, and the manager lists the new running total itself.
    ASSERT_EQ(m_report.fields->createRunningTotalField(field, 0, nullptr, 0, u"Balance", nullptr, nullptr, 0, running),
        Status::Ok);
    auto* ofRunning = new RDSummaryFieldDefinition(m_report.fields, u"r", running, group(0));
    ASSERT_TRUE(m_report.fields->addField(ofRunning));
    ofRunning->addUse();
    // The running total only announces that it is gone and lives on.
    delete field;
    // The summary lets go although its running total still exists and, with a used summary on top
    // of it, stays in the report.
    EXPECT_EQ(ofRunning->getSummarizedField(), nullptr);
    ASSERT_EQ(m_report.fields->getNFields(RDFieldDefinition::RunningTotalKind), 1);
    ASSERT_TRUE(m_report.fields->removeSummaryField(ofRunning));
    // Removing a summary only takes it off the list, so it is deleted here, unlike the running
    // total below.
    delete ofRunning;
    // Removing deletes it, which tells its dependants: the deleted summary
    // must be none of them.
    EXPECT_TRUE(m_report.fields->removeRunningTotalField(running));
}
