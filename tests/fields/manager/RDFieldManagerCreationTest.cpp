/*
 * Tests how RDFieldManager makes, finds, shares, derives, moves and removes the fields of a
 * report. The fixture builds a report with one group and three database fields, and a small
 * request structure lets a test change one part of a summary request at a time. Two ideas run
 * through the tests: an equal request returns the existing field instead of a second one, and a
 * listed summary or group name field deletes itself when its last use and its last hold are gone.
 * Tests therefore compare pointers, list lengths and use counts before and after a call. The last
 * fixture reaches the same manager through RDReportFormulaInterface, which names places by level.
 */
#include "fields/manager/RDFieldManager.h"

#include "report/sections/RDAreaPair.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

// One summary request as the manager takes it.
struct Request {
    // Null is a meaningful value: it asks for a summary that has no place in the report.
    RDAreaPair* pair = nullptr;
    RDFieldDefinition* field = nullptr;
    int32_t operation = 0;
    RDFieldDefinition* second = nullptr;
    int32_t parameter = 0;
    uint32_t hierarchy = 0;
    // Makes a difference only when percentageFlag is set.
    int32_t percentageGroup = 0;
    int16_t percentageFlag = 0;
};

// Gives each test a fresh report, so list lengths and use counts do not carry over from one test
// to the next.
class FieldManagerCreationTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        ASSERT_EQ(m_report.definition->createDefaultAreaPairs(), Status::Ok);
        // The only group in the report. At the formula interface further down it is level 1.
        m_group = new RDGroupAreaPair(0, m_report.definition);
        ASSERT_TRUE(m_report.definition->insertGroupAreaPair(m_group));
        m_amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::CurrencyType);
        m_price = m_report.addDatabaseField(u"Orders", u"Price", RDFieldDefinition::NumberType);
        m_name = m_report.addDatabaseField(u"Orders", u"Name", RDFieldDefinition::StringType);
    }

    // The plain starting point: operation 0 on Amount for the group, with everything else at zero
    // or null. Tests change single members of it.
    Request baseRequest() const
    {
        Request request;
        request.pair = m_group;
        request.field = m_amount;
        return request;
    }

    // Returns the existing summary if an equal one is listed, so the result is not necessarily
    // new. On failure the result stays null and the test goes on, which is why callers that need
    // the summary check it.
    RDSummaryFieldDefinition* create(const Request& request)
    {
        RDSummaryFieldDefinition* summary = nullptr;
        EXPECT_EQ(fields().createSummaryField(request.pair, request.field, request.operation, request.second,
                      request.parameter, summary, request.hierarchy, request.percentageGroup, request.percentageFlag),
            Status::Ok);
        return summary;
    }

    RDFieldManager& fields() { return *m_report.fields; }
    int32_t count(int32_t kind) { return fields().getNFields(kind); }
    // Compares addresses only and never looks into the field, so tests can also ask about a field
    // that has just been deleted.
    bool lists(int32_t kind, const RDFieldDefinition* field)
    {
        for (int32_t i = 0; i < count(kind); ++i) {
            if (fields().getField(kind, i) == field)
                return true;
        }
        return false;
    }

    TestReport m_report;
    RDGroupAreaPair* m_group = nullptr;
    RDDatabaseFieldDefinition* m_amount = nullptr;
    RDDatabaseFieldDefinition* m_price = nullptr;
    RDDatabaseFieldDefinition* m_name = nullptr;
};

TEST_F(FieldManagerCreationTest, ANewSummaryIsPlacedKeyedTypedAndAppended)
{
    // Taken beforehand because only the difference matters; the field may already have uses from
    // being added to the report.
    const uint16_t usesBefore = m_amount->getUseCount();
    Request request = baseRequest();
    request.operation = 14;
    request.parameter = 90;
    request.hierarchy = 1;
    RDSummaryFieldDefinition* summary = create(request);
    ASSERT_NE(summary, nullptr);
    // The last index of the list shows that a new summary is appended and not put in by some
    // order.
    EXPECT_EQ(fields().getField(RDFieldDefinition::SummaryKind, count(RDFieldDefinition::SummaryKind) - 1), summary);
    EXPECT_EQ(summary->getFieldManager(), &fields());
    EXPECT_EQ(summary->getAreaPair(), m_group);
    EXPECT_EQ(summary->getSummarizedField(), m_amount);
    EXPECT_EQ(summary->getOperation(), 14);
    EXPECT_EQ(summary->getOperationParameter(), 90);
    EXPECT_EQ(summary->getHierarchicalSummaryType(), 1u);
    // A percentile of a currency field stays currency.
    EXPECT_EQ(summary->getValueType(), RDFieldDefinition::CurrencyType);
    // The summary takes exactly one use of the field it summarizes, which it must give back when
    // it is deleted.
    EXPECT_EQ(m_amount->getUseCount(), usesBefore + 1);
}

TEST_F(FieldManagerCreationTest, ASummaryOfAValueKnownOnlyWhilePrintingIsRefusedNamingIt)
{
    auto* running = new RDRunningTotalFieldDefinition(&fields(), m_amount, 0, nullptr, 0, u"Balance", nullptr, nullptr, 0);
    ASSERT_TRUE(fields().addField(running));
    RDFormulaFieldDefinition* printTime = nullptr;
    ASSERT_EQ(fields().createFormulaField(u"PageShare", printTime, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    // This mark is what makes the formula unfit for a summary. The second formula is made the same
    // way without it and is accepted.
    printTime->setUsesPrintTimeData(1);
    RDFormulaFieldDefinition* readTime = nullptr;
    ASSERT_EQ(fields().createFormulaField(u"Margin", readTime, RDFormulaFieldDefinition::ReportFormula), Status::Ok);

    const struct {
        const char* name;
        RDFieldDefinition* field;
        RDFieldDefinition* second;
        uint32_t expected;
    } cases[] = {
        {"a running total", running, nullptr, ReportStatus::SummaryOfPrintTimeValue},
        {"a print-time formula", printTime, nullptr, ReportStatus::SummaryOfPrintTimeValue},
        {"a print-time second field", m_amount, printTime, ReportStatus::SummaryOfPrintTimeValue},
        {"a formula read with the records", readTime, nullptr, Status::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t before = count(RDFieldDefinition::SummaryKind);
        const uint16_t usesBefore = c.field->getUseCount();
        RDSummaryFieldDefinition* summary = nullptr;
        // The operation is 10 when a second field is given and 0 otherwise. The second field has
        // to be examined as well: Amount alone would be accepted, but not together with a
        // print-time formula.
        EXPECT_EQ(fields().createSummaryField(m_group, c.field, c.second ? 10 : 0, c.second, 0, summary, 0, 0, 0),
            c.expected);
        if (c.expected == Status::Ok) {
            EXPECT_NE(summary, nullptr);
            continue;
        }
        // A refusal must leave no trace: no summary handed out, none listed, and no use left on
        // the field.
        EXPECT_EQ(summary, nullptr);
        EXPECT_EQ(count(RDFieldDefinition::SummaryKind), before);
        EXPECT_EQ(c.field->getUseCount(), usesBefore);
        CString text;
        // The returned code and the text come from the current error, so both are read before it
        // is cleared.
        EXPECT_EQ(GetErrorMessage(GetCurrentError(), text), c.expected);
        EXPECT_NE(std::u16string(text.GetString()).find(std::u16string(c.field->getLongName().GetString())),
            std::u16string::npos);
        // Otherwise the error would still be current when the next case runs.
        ClearCurrentError();
    }
}

TEST_F(FieldManagerCreationTest, AnEqualRequestReusesAndEveryKeyMemberTellsSummariesApart)
{
    struct Case {
        const char* what;
        std::function<void(Request&)> change;
    };
    // Each case changes one member of the base request. The percentage group is not among them,
    // since it matters only together with the flag and has a test of its own.
    const Case cases[] = {
        {"area pair", [&](Request& r) { r.pair = m_report.definition->getReportAreaPair(); }},
        {"no area pair", [](Request& r) { r.pair = nullptr; }},
        {"summarized field", [&](Request& r) { r.field = m_price; }},
        {"operation", [](Request& r) { r.operation = 1; }},
        {"second field", [&](Request& r) { r.second = m_price; }},
        {"parameter", [](Request& r) { r.parameter = 3; }},
        {"hierarchical type", [](Request& r) { r.hierarchy = 1; }},
        {"percentage flag", [](Request& r) { r.percentageFlag = 1; }},
    };
    RDSummaryFieldDefinition* base = create(baseRequest());
    ASSERT_NE(base, nullptr);
    // The same request again gives the same object, not an equal copy.
    EXPECT_EQ(create(baseRequest()), base);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Request request = baseRequest();
        c.change(request);
        const int32_t before = count(RDFieldDefinition::SummaryKind);
        RDSummaryFieldDefinition* other = create(request);
        EXPECT_NE(other, base);
        // The first request adds one summary and its repetition adds none. A key member left out
        // of the comparison would show here, because the changed request would find an existing
        // summary and the count would not rise.
        EXPECT_EQ(count(RDFieldDefinition::SummaryKind), before + 1);
        EXPECT_EQ(create(request), other);
        EXPECT_EQ(count(RDFieldDefinition::SummaryKind), before + 1);
    }
}

TEST_F(FieldManagerCreationTest, ThePercentageGroupCountsOnlyForPercentages)
{
    struct Case {
        int16_t flag;
        bool separate;
    };
    for (const Case c : {Case{0, false}, Case{1, true}}) {
        SCOPED_TRACE(c.flag);
        Request request = baseRequest();
        request.operation = 6;
        // With flag 0, groups 0 and 1 lead to one shared summary. With flag 1 the same two groups
        // give two different summaries.
        request.percentageFlag = c.flag;
        request.percentageGroup = 0;
        RDSummaryFieldDefinition* first = create(request);
        request.percentageGroup = 1;
        RDSummaryFieldDefinition* second = create(request);
        EXPECT_EQ(first != second, c.separate);
    }
}

TEST_F(FieldManagerCreationTest, ASummaryDeletesItselfWhenItsLastUseAndHoldEnd)
{
    const uint16_t usesBefore = m_amount->getUseCount();
    // Creation itself leaves the summary without a use; it stays listed all the same, because
    // deletion is triggered by a release and not by a count of zero.
    RDSummaryFieldDefinition* summary = create(baseRequest());
    summary->addUse();
    summary->addHold();
    // Uses fall to 0 while one hold remains, so the summary stays.
    summary->releaseUse();
    ASSERT_TRUE(lists(RDFieldDefinition::SummaryKind, summary));
    summary->addUse();
    // Now the hold ends while one use remains, and it stays again. Only the next release brings
    // both counts to 0 and deletes it.
    summary->releaseHold();
    ASSERT_TRUE(lists(RDFieldDefinition::SummaryKind, summary));
    summary->releaseUse();
    // The pointer is no longer valid here and serves only as an address to look for.
    EXPECT_FALSE(lists(RDFieldDefinition::SummaryKind, summary));
    // The deleted summary gave its use of the field back.
    EXPECT_EQ(m_amount->getUseCount(), usesBefore);
}

TEST_F(FieldManagerCreationTest, ASummaryTheManagerDoesNotListStaysWithItsOwner)
{
    // The summary knows the manager but was never added to its list, so the unique_ptr is its
    // owner.
    auto summary = std::make_unique<RDSummaryFieldDefinition>(&fields(), u"Loose", m_amount, m_group);
    summary->addUse();
    summary->releaseUse();
    // Reading the summary after its last release shows that it did not delete itself. If it had,
    // the unique_ptr would delete it a second time.
    EXPECT_EQ(summary->getSummarizedField(), m_amount);
    EXPECT_FALSE(lists(RDFieldDefinition::SummaryKind, summary.get()));
}

TEST_F(FieldManagerCreationTest, AGroupNameFieldGoesWhenItsLastUseEnds)
{
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(fields().getGroupNameField(0, 0, groupName), Status::Ok);
    groupName->addHold();
    groupName->addUse();
    groupName->releaseUse();
    ASSERT_TRUE(lists(RDFieldDefinition::GroupNameKind, groupName));
    // Here the hold is the last to end, the reverse of the summary test above. The use went first
    // and left the field listed, so ending either one must check the other.
    groupName->releaseHold();
    EXPECT_FALSE(lists(RDFieldDefinition::GroupNameKind, groupName));
}

TEST_F(FieldManagerCreationTest, DerivingKeepsThePlaceAndTakesTheNewOptions)
{
    Request request = baseRequest();
    request.hierarchy = 1;
    RDSummaryFieldDefinition* sum = create(request);
    RDSummaryFieldDefinition* derived = nullptr;
    // A null summarized field means keeping the one of the source. Operation and second field come
    // from the call, while area pair and hierarchical type are carried over from the source.
    ASSERT_EQ(fields().deriveSummaryField(sum, nullptr, 12, m_price, 0, 0, 0, derived), Status::Ok);
    ASSERT_NE(derived, sum);
    EXPECT_EQ(derived->getAreaPair(), m_group);
    EXPECT_EQ(derived->getSummarizedField(), m_amount);
    EXPECT_EQ(derived->getOperation(), 12);
    EXPECT_EQ(derived->getSecondField(), m_price);
    EXPECT_EQ(derived->getHierarchicalSummaryType(), 1u);

    RDSummaryFieldDefinition* other = nullptr;
    // A field that is given replaces the source's, so this summary is of Price.
    ASSERT_EQ(fields().deriveSummaryField(sum, m_price, 0, nullptr, 0, 0, 0, other), Status::Ok);
    EXPECT_EQ(other->getSummarizedField(), m_price);
    // Deriving the summary's own options finds it again.
    ASSERT_EQ(fields().deriveSummaryField(derived, nullptr, 0, nullptr, 0, 0, 0, other), Status::Ok);
    // The derived summary still has the group, Amount and hierarchical type 1. Asking for
    // operation 0 without a second field gives the key of the first summary, and the search
    // returns that one.
    EXPECT_EQ(other, sum);
}

TEST_F(FieldManagerCreationTest, MovingAsksForTheSameSummaryElsewhere)
{
    Request request = baseRequest();
    request.operation = 15;
    request.parameter = 5;
    request.percentageGroup = 1;
    request.percentageFlag = 1;
    // The request sets operation, parameter, percentage group and flag, so a move that dropped one
    // of them would be noticed.
    RDSummaryFieldDefinition* summary = create(request);
    RDAreaPair* report = m_report.definition->getReportAreaPair();
    RDSummaryFieldDefinition* moved = nullptr;
    ASSERT_EQ(fields().moveSummaryField(summary, report, moved), Status::Ok);
    ASSERT_NE(moved, summary);
    // Only the place is changed in the request. Finding the moved summary with it shows that the
    // other members were carried over unchanged.
    request.pair = report;
    EXPECT_EQ(create(request), moved);
    RDSummaryFieldDefinition* back = nullptr;
    // Moving does not take the original away, so the way back finds it instead of making a third
    // summary.
    ASSERT_EQ(fields().moveSummaryField(moved, m_group, back), Status::Ok);
    EXPECT_EQ(back, summary);
}

TEST_F(FieldManagerCreationTest, SummariesWithoutPlaceAreNeitherDerivedNorMoved)
{
    Request request = baseRequest();
    request.pair = nullptr;
    RDSummaryFieldDefinition* unplaced = create(request);
    // Starts out non-null, so the later check shows that a refused call clears the result and does
    // not merely leave it alone.
    RDSummaryFieldDefinition* result = unplaced;
    EXPECT_EQ(fields().deriveSummaryField(unplaced, nullptr, 1, nullptr, 0, 0, 0, result), Status::NotSupported);
    EXPECT_EQ(result, nullptr);
    result = unplaced;
    EXPECT_EQ(fields().moveSummaryField(unplaced, m_group, result), Status::NotSupported);
    EXPECT_EQ(result, nullptr);
    // A null summary gets the same answer as one without a place.
    EXPECT_EQ(fields().moveSummaryField(nullptr, m_group, result), Status::NotSupported);
}

TEST_F(FieldManagerCreationTest, DeletingOrphansTakesOnlyUnusedSummariesWithoutPlaceOrField)
{
    struct Case {
        const char* what;
        bool placed;
        bool withField;
        bool used;
        bool deleted;
    };
    // A summary is an orphan when it lacks its place or its field, and it is deleted only if
    // nothing uses it. One use protects the unplaced summary, and a complete summary stays even
    // when unused.
    const Case cases[] = {
        {"unplaced, unused", false, true, false, true},
        {"no field, unused", true, false, false, true},
        {"unplaced, used", false, true, true, false},
        {"placed with field, unused", true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Request request = baseRequest();
        request.pair = c.placed ? m_group : nullptr;
        request.field = c.withField ? m_amount : nullptr;
        RDSummaryFieldDefinition* summary = create(request);
        if (c.used)
            summary->addUse();
        // The summary may be deleted by this call, so afterwards it is touched only in the cases
        // that expect it to survive.
        fields().deleteOrphanedFields();
        EXPECT_EQ(!lists(RDFieldDefinition::SummaryKind, summary), c.deleted);
        if (c.used) {
            // The use was all that kept it; with no hold on it, the release makes the summary
            // delete itself.
            summary->releaseUse();
        } else if (!c.deleted) {
            // Removal only takes the summary off the list, so it must be deleted here. Without
            // this cleanup a later request with the same key could find a summary left over from
            // an earlier case.
            EXPECT_TRUE(fields().removeSummaryField(summary));
            delete summary;
        }
    }
}

TEST_F(FieldManagerCreationTest, DeletingOrphansDropsFormatFormulasOnlyOutsideAStructureChange)
{
    RDFormulaFieldDefinition* format = nullptr;
    // Made with use kind 6, without a name and without a use.
    ASSERT_EQ(fields().createFormulaField(u"", format, 6), Status::Ok);
    RDFormulaFieldDefinition* report = m_report.addFormula(u"Kept");
    RDFormulaFieldDefinition* usedFormat = nullptr;
    ASSERT_EQ(fields().createFormulaField(u"", usedFormat, 6), Status::Ok);
    usedFormat->addUse();

    // While the structure is changing, an unused format formula must survive the cleanup.
    m_report.definition->setChangingStructure(true);
    fields().deleteOrphanedFields();
    EXPECT_TRUE(lists(RDFieldDefinition::FormulaKind, format));

    m_report.definition->setChangingStructure(false);
    // The same call now drops it. The report formula stays although nothing here uses it, and the
    // second format formula stays because of its use.
    fields().deleteOrphanedFields();
    EXPECT_FALSE(lists(RDFieldDefinition::FormulaKind, format));
    EXPECT_TRUE(lists(RDFieldDefinition::FormulaKind, report));
    EXPECT_TRUE(lists(RDFieldDefinition::FormulaKind, usedFormat));
}

TEST_F(FieldManagerCreationTest, UnusedSQLExpressionsGiveTheirFieldsBack)
{
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(fields().createSQLExpressionField(u"Total", expression), Status::Ok);
    CSObjectArray referenced;
    ASSERT_TRUE(referenced.add(m_price));
    // The expression takes a use of Price here.
    ASSERT_TRUE(expression->setReferencedFields(referenced, true));
    referenced.setSize(0);
    // Read after the expression has taken its use, so the expected value after the cleanup is one
    // less.
    const uint16_t uses = m_price->getUseCount();
    fields().deleteOrphanedFields();
    EXPECT_EQ(expression->getNReferencedFields(), 0);
    EXPECT_EQ(m_price->getUseCount(), uses - 1);
    // Unlike an orphaned summary, the expression stays listed; it only lets go of the fields it
    // refers to.
    EXPECT_TRUE(lists(RDFieldDefinition::SQLExpressionKind, expression));
}

TEST_F(FieldManagerCreationTest, RemovingUnusedFieldsTakesWhatNothingUses)
{
    struct Case {
        const char* what;
        std::function<RDFieldDefinition*()> make;
        int32_t kind;
        bool used;
        bool removed;
    };
    auto summary = [&]() -> RDFieldDefinition* { return create(baseRequest()); };
    auto groupName = [&]() -> RDFieldDefinition* {
        RDGroupNameFieldDefinition* made = nullptr;
        EXPECT_EQ(fields().getGroupNameField(0, 3, made), Status::Ok);
        return made;
    };
    // Returns a maker that runs later, inside the loop. The name is captured by value because the
    // string passed in is a temporary that no longer exists by then.
    auto formula = [&](const CString& name) {
        return [&, name]() -> RDFieldDefinition* { return m_report.addFormula(name); };
    };
    // Among the formulas only an unused one named exactly Record_Selection goes. The name with
    // different case and any other unused formula stay.
    const Case cases[] = {
        {"summary", summary, RDFieldDefinition::SummaryKind, false, true},
        {"used summary", summary, RDFieldDefinition::SummaryKind, true, false},
        {"group name", groupName, RDFieldDefinition::GroupNameKind, false, true},
        {"used group name", groupName, RDFieldDefinition::GroupNameKind, true, false},
        {"record selection", formula(u"Record_Selection"), RDFieldDefinition::FormulaKind, false, true},
        {"used record selection", formula(u"Record_Selection"), RDFieldDefinition::FormulaKind, true, false},
        {"other case", formula(u"record_selection"), RDFieldDefinition::FormulaKind, false, false},
        {"other formula", formula(u"Total"), RDFieldDefinition::FormulaKind, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldDefinition* field = c.make();
        if (c.used)
            field->addUse();
        // Starts at 0 each turn, so a value of 1 belongs to this case alone and 0 shows that
        // nothing else in the report was touched either.
        int16_t changed = 0;
        fields().removeUnusedFields(changed);
        EXPECT_EQ(!lists(c.kind, field), c.removed);
        EXPECT_EQ(changed, c.removed ? 1 : 0);
        // A summary or group name field deletes itself at this release, while a formula remains
        // listed without a use.
        if (c.used)
            field->releaseUse();
        // Needed for the cases that follow: a Record_Selection left here without a use would be
        // removed in the next turn, where no change is expected.
        if (lists(c.kind, field) && c.kind == RDFieldDefinition::FormulaKind) {
            EXPECT_TRUE(fields().removeFormulaField(field));
        }
    }
}

TEST_F(FieldManagerCreationTest, RemovingUnusedFieldsTouchesUnusedDatabaseFields)
{
    RDFieldDefinition* unused = nullptr;
    ASSERT_EQ(fields().findOrCreateDatabaseField(u"Orders", u"Date", RDFieldDefinition::DateType, unused), Status::Ok);
    int16_t changed = 0;
    fields().removeUnusedFields(changed);
    // The unused field is reported as a change even though it stays in the list, so changed does
    // not mean that a list became shorter.
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(lists(RDFieldDefinition::DatabaseKind, unused));
    EXPECT_EQ(unused->getUseCount(), 0);
}

TEST_F(FieldManagerCreationTest, EachRemovalTakesOnlyWhatItsListHolds)
{
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"F");
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(fields().createCustomFunctionField(u"fn", function), Status::Ok);
    auto* parameter = new RDPromptingVarFieldDefinition(&fields(), u"P", 1, RDFieldDefinition::StringType);
    ASSERT_TRUE(fields().addField(parameter));
    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(fields().createSQLExpressionField(u"E", expression), Status::Ok);
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(fields().getGroupNameField(0, 0, groupName), Status::Ok);
    RDSpecialVarFieldDefinition* stranger = nullptr;
    // A special variable belongs to none of the lists that the removals below work on, so each of
    // them must turn it down.
    ASSERT_EQ(fields().createSpecialVarField(0, stranger), Status::Ok);

    struct Case {
        const char* what;
        // A pointer to a member function lets one loop run all six removals, which share this
        // signature.
        bool (RDFieldManager::*remove)(RDFieldDefinition*);
        RDFieldDefinition* field;
        int32_t kind;
    };
    const Case cases[] = {
        {"formula", &RDFieldManager::removeFormulaField, formula, RDFieldDefinition::FormulaKind},
        {"custom function", &RDFieldManager::removeCustomFunctionField, function,
            RDFieldDefinition::CustomFunctionKind},
        {"parameter", &RDFieldManager::removePromptingVarField, parameter, RDFieldDefinition::ParameterKind},
        {"SQL expression", &RDFieldManager::removeSQLExpressionField, expression,
            RDFieldDefinition::SQLExpressionKind},
        {"group name", &RDFieldManager::removeGroupNameField, groupName, RDFieldDefinition::GroupNameKind},
        {"database", &RDFieldManager::removeDatabaseField, m_name, RDFieldDefinition::DatabaseKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Another list's field is left alone.
        EXPECT_FALSE((fields().*c.remove)(stranger));
        // Counted after the refused call, so the difference of one comes from the removal of the
        // case's own field.
        const int32_t before = count(c.kind);
        EXPECT_TRUE((fields().*c.remove)(c.field));
        EXPECT_EQ(count(c.kind), before - 1);
        EXPECT_FALSE(lists(c.kind, c.field));
        // A second removal finds nothing. Only the list changed, and the pointer can still be
        // passed in.
        EXPECT_FALSE((fields().*c.remove)(c.field));
    }
    EXPECT_TRUE(lists(RDFieldDefinition::SpecialVarKind, stranger));
}

TEST_F(FieldManagerCreationTest, RemovingASummaryLeavesItToItsOwner)
{
    RDSummaryFieldDefinition* summary = create(baseRequest());
    // A database field is not in the summary list, so the call answers false and leaves it alone.
    EXPECT_FALSE(fields().removeSummaryField(m_amount));
    ASSERT_TRUE(fields().removeSummaryField(summary));
    EXPECT_FALSE(fields().removeSummaryField(summary));
    // Still readable after removal: the list let go of the summary without deleting it, and from
    // then on the caller must do so.
    EXPECT_EQ(summary->getSummarizedField(), m_amount);
    delete summary;
}

TEST_F(FieldManagerCreationTest, ReportFormulasAreSharedByNameAndConditionFormulasNot)
{
    RDFormulaFieldDefinition* first = nullptr;
    RDFormulaFieldDefinition* again = nullptr;
    ASSERT_EQ(fields().createFormulaField(u"Margin", first, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    ASSERT_EQ(fields().createFormulaField(u"Margin", again, RDFormulaFieldDefinition::ReportFormula), Status::Ok);
    EXPECT_EQ(first, again);
    RDFormulaFieldDefinition* condition = nullptr;
    RDFormulaFieldDefinition* other = nullptr;
    // With use kind 6 the name is not searched for. This request and the next give new formulas
    // although Margin already exists, and they also differ from each other.
    ASSERT_EQ(fields().createFormulaField(u"Margin", condition, 6), Status::Ok);
    ASSERT_EQ(fields().createFormulaField(u"Margin", other, 6), Status::Ok);
    EXPECT_NE(condition, first);
    EXPECT_NE(condition, other);
}

TEST_F(FieldManagerCreationTest, FindOrCreateByNameAndKind)
{
    auto* parameter = new RDPromptingVarFieldDefinition(&fields(), u"Region", 1, RDFieldDefinition::StringType);
    ASSERT_TRUE(fields().addField(parameter));
    RDRunningTotalFieldDefinition* runningTotal = nullptr;
    ASSERT_EQ(fields().createRunningTotalField(m_amount, 0, nullptr, 0, u"Balance", nullptr, nullptr, 0, runningTotal),
        Status::Ok);

    struct Case {
        const char16_t* name;
        int32_t kind;
        bool found;
        bool created;
    };
    // Formulas, custom functions and SQL expressions are made when the name is missing. Parameters
    // and running totals are only looked up: REGION finds Region, but balance does not find
    // Balance.
    const Case cases[] = {
        {u"Margin", RDFieldDefinition::FormulaKind, true, true},
        {u"myFunction", RDFieldDefinition::CustomFunctionKind, true, true},
        {u"Tax", RDFieldDefinition::SQLExpressionKind, true, true},
        {u"Region", RDFieldDefinition::ParameterKind, true, false},
        {u"REGION", RDFieldDefinition::ParameterKind, true, false},
        {u"Missing", RDFieldDefinition::ParameterKind, false, false},
        {u"Balance", RDFieldDefinition::RunningTotalKind, true, false},
        {u"balance", RDFieldDefinition::RunningTotalKind, false, false},
        {u"Orders.Price", RDFieldDefinition::DatabaseKind, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CString(c.name).ToUtf8());
        const int32_t before = count(c.kind);
        RDFieldDefinition* first = nullptr;
        // A missing parameter or running total is not an error. The status is Ok and only the null
        // field tells that nothing was found.
        ASSERT_EQ(fields().findOrCreateField(c.name, c.kind, first), Status::Ok);
        EXPECT_EQ(first != nullptr, c.found);
        EXPECT_EQ(count(c.kind), before + (c.created ? 1 : 0));
        if (!first)
            continue;
        EXPECT_EQ(first->getFieldKind(), c.kind);
        // Asking again finds what the first request found or made.
        RDFieldDefinition* second = nullptr;
        ASSERT_EQ(fields().findOrCreateField(c.name, c.kind, second), Status::Ok);
        // For the kinds that are made on demand, this shows that the new field was listed under
        // the name asked for.
        EXPECT_EQ(second, first);
        EXPECT_EQ(count(c.kind), before + (c.created ? 1 : 0));
    }
    RDFieldDefinition* field = nullptr;
    // Database fields are different: a name that does not lead to a field gives an error, both for
    // a missing column and for a name without a table part.
    EXPECT_EQ(fields().findOrCreateField(u"Orders.Missing", RDFieldDefinition::DatabaseKind, field),
        ReportStatus::DatabaseFieldMissing);
    EXPECT_EQ(fields().findOrCreateField(u"NoTable", RDFieldDefinition::DatabaseKind, field),
        ReportStatus::DatabaseFieldMissing);
    // Summaries have no place in a search by name, so their kind is refused outright.
    EXPECT_EQ(fields().findOrCreateField(u"X", RDFieldDefinition::SummaryKind, field), Status::NotSupported);
    EXPECT_EQ(field, nullptr);
}

TEST_F(FieldManagerCreationTest, NameLookupsFollowTheirKindsCaseRules)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(fields().createCustomFunctionField(u"Clean", function), Status::Ok);
    RDCustomFunctionFieldDefinition* sameFunction = nullptr;
    ASSERT_EQ(fields().createCustomFunctionField(u"CLEAN", sameFunction), Status::Ok);
    // Custom functions are matched without regard to case, so CLEAN returns the function made as
    // Clean.
    EXPECT_EQ(sameFunction, function);

    RDSQLExpressionFieldDefinition* expression = nullptr;
    ASSERT_EQ(fields().createSQLExpressionField(u"Tax", expression), Status::Ok);
    EXPECT_EQ(fields().findSQLExpressionField(u"tAX"), expression);
    // The percent sign is not part of the name, and the lookup does not strip it.
    EXPECT_EQ(fields().findSQLExpressionField(u"%Tax"), nullptr);

    RDRunningTotalFieldDefinition* runningTotal = nullptr;
    ASSERT_EQ(fields().createRunningTotalField(m_amount, 6, nullptr, 0, u"Count", nullptr, nullptr, 0, runningTotal),
        Status::Ok);
    // The value type follows the operation here, not the summarized field, which is a currency
    // field.
    EXPECT_EQ(runningTotal->getValueType(), RDSummaryFieldDefinitionBase::Int32sType);
    RDRunningTotalFieldDefinition* other = nullptr;
    ASSERT_EQ(fields().createRunningTotalField(m_price, 0, nullptr, 0, u"count", nullptr, nullptr, 0, other),
        Status::Ok);
    // Running totals are matched with regard to case, so count is a new one beside Count.
    EXPECT_NE(other, runningTotal);
    RDRunningTotalFieldDefinition* same = nullptr;
    ASSERT_EQ(fields().createRunningTotalField(m_price, 0, nullptr, 0, u"Count", nullptr, nullptr, 0, same),
        Status::Ok);
    // The name alone decides. The request asks for Price and operation 0, but the existing running
    // total over Amount is returned unchanged.
    EXPECT_EQ(same, runningTotal);
    EXPECT_EQ(same->getSummarizedField(), m_amount);

    EXPECT_EQ(fields().findPromptingVarFieldByName(u""), nullptr);
}

TEST_F(FieldManagerCreationTest, AParameterIsFoundByNameOrMadeWithItsTypeAndPrompt)
{
    RDPromptingVarFieldDefinition* region = nullptr;
    ASSERT_EQ(fields().findOrCreatePromptingVarField(u"Region", region, RDFieldDefinition::StringType, u"Where?"),
        Status::Ok);
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->getName(), CString(u"Region"));
    // The name used in formulas carries a leading question mark that the plain name does not have.
    EXPECT_EQ(region->getFormulaName(), CString(u"?Region"));
    EXPECT_EQ(region->getCreationName(), CString(u"Region"));
    EXPECT_EQ(region->getPromptText(), CString(u"Where?"));
    EXPECT_EQ(region->getParameterType(), RDPromptingVarFieldDefinition::ReportParameter);
    EXPECT_TRUE(region->getDefaultValues().empty());
    EXPECT_EQ(fields().getPromptingVarField(fields().getNPromptingVarFields(false, false) - 1, false, false), region)
        << "at the end of the parameters";

    RDPromptingVarFieldDefinition* year = nullptr;
    ASSERT_EQ(fields().findOrCreatePromptingVarField(u"Year", year, RDFieldDefinition::NumberType, u""), Status::Ok);
    // Number tells parameters apart, so two of them must not share one.
    EXPECT_NE(year->getNumber(), region->getNumber()) << "each parameter its own id";
    EXPECT_EQ(year->getValueLength(), 8u);

    RDPromptingVarFieldDefinition* again = nullptr;
    ASSERT_EQ(fields().findOrCreatePromptingVarField(u"REGION", again, RDFieldDefinition::NumberType, u""),
        Status::Ok);
    // The request asks for a number type, but an existing parameter is returned as it is and not
    // converted.
    EXPECT_EQ(again, region) << "found without regard to case, its type kept";
    EXPECT_EQ(region->getValueType(), RDFieldDefinition::StringType);

    const int32_t before = fields().getNPromptingVarFields(false, false);
    RDPromptingVarFieldDefinition* memo = nullptr;
    // 13 is a value type a parameter may not have. The refusal comes before anything is listed, so
    // the result is null and the number of parameters is unchanged.
    EXPECT_EQ(fields().findOrCreatePromptingVarField(u"Notes", memo, 13, u""),
        RDPromptingVarFieldDefinition::ValueTypeRefused);
    // The refusal was expected, so its error must not stay behind as the current one.
    ClearCurrentError();
    EXPECT_EQ(memo, nullptr);
    EXPECT_EQ(fields().getNPromptingVarFields(false, false), before) << "nothing made";
}

TEST_F(FieldManagerCreationTest, SpecialFieldsAreFoundByKindOrMade)
{
    RDSpecialVarFieldDefinition* first = nullptr;
    ASSERT_EQ(fields().createSpecialVarField(7, first), Status::Ok);
    RDSpecialVarFieldDefinition* again = nullptr;
    ASSERT_EQ(fields().createSpecialVarField(7, again), Status::Ok);
    // The number alone identifies a special field, so a second request for 7 returns the first
    // object.
    EXPECT_EQ(again, first);
    EXPECT_EQ(first->getSpecialKind(), 7u);
}

// Adds a formula interface over the same report definition, so its results can be checked against
// the manager directly.
class SummaryThroughFormulaInterfaceTest : public FieldManagerCreationTest {
protected:
    void SetUp() override
    {
        // Must come first, because the interface is created from the definition that the base
        // fixture sets up.
        FieldManagerCreationTest::SetUp();
        ASSERT_EQ(RDReportFormulaInterface::create(m_report.definition, m_interface), Status::Ok);
    }

    // Declared in the derived fixture, it is destroyed before the report held by the base.
    std::unique_ptr<RDReportFormulaInterface> m_interface;
};

TEST_F(SummaryThroughFormulaInterfaceTest, ALevelNamesTheAreaPairAndAPercentageItsGroup)
{
    struct Case {
        const char* what;
        int32_t level;
        const RDAreaPair* percentageOf;
        int32_t flag;
        RDAreaPair* pair;
        int32_t percentageGroup;
    };
    RDAreaPair* report = m_report.definition->getReportAreaPair();
    // Level 0 stands for the whole report and level 1 for the group. The area pair a percentage is
    // taken of becomes a number in the same way: the group gives 1 and the report gives 0.
    const Case cases[] = {
        {"grand total", 0, nullptr, 0, report, 0},
        {"group", 1, nullptr, 0, m_group, 0},
        {"percentage of the group", 1, m_group, 1, m_group, 1},
        {"percentage of the report", 1, report, 1, m_group, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFieldDefinition* summary = nullptr;
        ASSERT_EQ(m_interface->createSummaryField(c.level, m_amount, 0, nullptr, 0, summary, c.percentageOf, c.flag),
            Status::Ok);
        ASSERT_NE(summary, nullptr);
        // Asks the manager with the translated values. Getting the same summary shows that the
        // level and the percentage pair were turned into the expected area pair and group number.
        EXPECT_EQ(fields().findSummaryField(c.pair, m_amount, 0, nullptr, 0, 0, 0, c.percentageGroup,
                      static_cast<int16_t>(c.flag)),
            summary);
        RDFieldDefinition* again = nullptr;
        ASSERT_EQ(m_interface->createSummaryField(c.level, m_amount, 0, nullptr, 0, again, c.percentageOf, c.flag),
            Status::Ok);
        // Repeating the request through the interface also reuses the summary, as it does when the
        // manager is asked directly.
        EXPECT_EQ(again, summary);
    }
}

TEST_F(SummaryThroughFormulaInterfaceTest, ALevelWithoutGroupIsRefused)
{
    // With one group, 0 and 1 are the valid levels, so these values lie just outside on either
    // side.
    for (int32_t level : {-1, 2}) {
        SCOPED_TRACE(level);
        // Set to a real field first, so the null afterwards shows that the refusal clears the
        // result.
        RDFieldDefinition* summary = m_amount;
        EXPECT_EQ(m_interface->createSummaryField(level, m_amount, 0, nullptr, 0, summary, nullptr, 0),
            Status::NotSupported);
        EXPECT_EQ(summary, nullptr);
    }
    // An interface that belongs to no report refuses even level 0, which is valid for any attached
    // one in these tests.
    RDReportFormulaInterface unattached;
    RDFieldDefinition* summary = nullptr;
    EXPECT_EQ(unattached.createSummaryField(0, m_amount, 0, nullptr, 0, summary, nullptr, 0), Status::NotSupported);
}

} // namespace
