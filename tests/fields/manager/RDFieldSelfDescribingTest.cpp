/*
 * Writes a reference to a field of one report with writeIdentity and reads it into a second report
 * with loadFieldDefinitionRef, checking whether the reader finds a matching field, makes a new one
 * or fails. The shared fixture owns both reports, adds groups and sections to them, and supplies
 * the write-then-read round trip that the tests build on. Anything the target should already hold
 * must be added before the read, because the reader resolves names and group numbers against the
 * target's contents at that moment. Parameterized suites cover group number limits, formula use
 * kinds and refused kinds. The closing tests feed the reader cut-off references and expect an
 * error and a null field.
 */
#include "report/sections/RDAreaPair.h"
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/olap/RDOlapDimensionFieldDefinition.h"
#include "fields/olap/RDOlapGenerationFieldDefinition.h"
#include "fields/olap/RDOlapGridSummaryFieldDefinition.h"
#include "report/definition/RDReportDefinition.h"
#include "report/olap/RDOLAPCubeManager.h"
#include "report/olap/RDOlapCubeInfo.h"
#include "fields/summaries/RDRTotalConditionRef.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "fields/definitions/RDSpecialVarFieldDefinition.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "fields/summaries/RDSummaryFieldDefinition.h"
#include "report/document/ReportStatus.h"
#include "tests/report/ReportTestSupport.h"

#include <array>
#include <string>

using namespace reporttest;

namespace {

// A field described by one report and read back into another.
class SelfDescribingTest : public ReportTest {
protected:
    // Gives both reports their default area pairs, so the tests start from the same layout on each
    // side and add only groups and sections.
    void SetUp() override
    {
        ReportTest::SetUp();
        for (TestReport* report : {&m_source, &m_target})
            ASSERT_EQ(report->definition->createDefaultAreaPairs(), Status::Ok);
    }

    // Appends a group: the new pair takes the current group count as its number, so the first call
    // makes group 0 and the second group 1. The checks here and in headerOf are EXPECT because the
    // ASSERT macros work only in functions that return void.
    static RDGroupAreaPair* addGroup(TestReport& report)
    {
        auto* pair = new RDGroupAreaPair(static_cast<uint16_t>(report.definition->getNGroups()), report.definition);
        EXPECT_TRUE(report.definition->insertGroupAreaPair(pair));
        return pair;
    }

    // A header section of `pair`, owned by its area.
    static RDSection* headerOf(RDAreaPair* pair)
    {
        // The same true selects the header side both here and in getArea below; the two must
        // agree, or the section would be added to the wrong area.
        RDSection* section = pair->createSection(true, 0);
        EXPECT_NE(section, nullptr);
        EXPECT_TRUE(pair->getArea(true)->addSection(section));
        return section;
    }

    // Reads what `write` wrote into the target; the whole of it must be
    // consumed when the read succeeds.
    uint32_t readBack(const std::function<uint32_t(CSArchive&)>& write, RDFieldDefinition*& field,
        RDSection* section = nullptr)
    {
        // The reference is first written to a buffer in full, so the reader depends on the bytes
        // alone and not on the source objects.
        LegacyBytes bytes(write);
        return bytes.read([&](CSArchive& archive) {
            // The section is the place the field is read for. It matters to summaries, which take
            // their area pair from it; the other tests leave it null.
            uint32_t status = m_target.fields->loadFieldDefinitionRef(archive, section, field);
            if (status == Status::Ok) {
                uint8_t extra = 0;
                // One more byte is requested and the request has to fail. This catches a reader
                // that returns Ok but stops short of the end, which would put whatever follows a
                // reference in a longer stream out of step. After a failed read the position means
                // nothing, so it is not checked.
                EXPECT_NE(archive.readByteSafe(extra), Status::Ok) << "bytes left after the reference";
            }
            return status;
        });
    }

    // Round trip for an existing field: its own writeIdentity produces the bytes that readBack
    // then loads into the target. The returned status is the reader's, so callers can also use it
    // to expect a failure.
    uint32_t readIdentity(const RDFieldDefinition* source, RDFieldDefinition*& field, RDSection* section = nullptr)
    {
        return readBack([&](CSArchive& archive) { return source->writeIdentity(archive); }, field, section);
    }

    // Google Test builds a new fixture object for each test, so both reports start fresh and no
    // field or group carries over from another test.
    TestReport m_source;
    TestReport m_target;
};

// Checks the match by pointer: the reader must return the very field the target already holds. The
// first half differs only in letter case, the second only in blanks around the alias.
TEST_F(SelfDescribingTest, DatabaseFieldIsFoundIgnoringCaseAndSurroundingBlanksOfTheAlias)
{
    RDDatabaseFieldDefinition* existing = m_target.addDatabaseField(u"Orders", u"Amount", 7);
    RDDatabaseFieldDefinition* source = m_source.addDatabaseField(u"ORDERS", u"amount", 7);
    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    EXPECT_EQ(field, existing);

    field = nullptr;
    // This reference is written by hand to put blanks into the alias. It also shows the layout of
    // a database field reference: the kind as a short, then the table alias, then the field name.
    ASSERT_EQ(readBack(
                  [](CSArchive& archive) {
                      // Ok is zero, so a nonzero status is a failure and ends the writing at once.
                      // The writer lambdas further down use the same pattern.
                      if (uint32_t status = archive.writeShortSafe(RDFieldDefinition::DatabaseKind))
                          return status;
                      if (uint32_t status = archive.writeStringSafe(u"  Orders "))
                          return status;
                      return archive.writeStringSafe(u"Amount");
                  },
                  field),
        Status::Ok);
    EXPECT_EQ(field, existing);
}

// A database field is not made on demand, unlike a formula or a summary: the read fails, and the
// error detail carries alias and name joined by a dot, here Orders.Quantity.
TEST_F(SelfDescribingTest, DatabaseFieldTheReportLacksIsMissingWithItsName)
{
    m_target.addDatabaseField(u"Orders", u"Amount", 7);
    RDDatabaseFieldDefinition* source = m_source.addDatabaseField(u"Orders", u"Quantity", 7);
    // Starts out non-null on purpose, so the null check below proves that the reader clears the
    // output on failure and does not just leave it alone.
    RDFieldDefinition* field = source;
    EXPECT_EQ(readIdentity(source, field), ReportStatus::DatabaseFieldMissing);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(currentErrorCode(), ReportStatus::DatabaseFieldMissing);
    // Guards the dereference on the next line, which would crash the test run if no error had been
    // recorded.
    ASSERT_NE(GetCurrentError().get(), nullptr);
    EXPECT_EQ(GetCurrentError().get()->getDetail(), CString(u"Orders.Quantity"));
    // Only Orders.Amount remains, so the failed lookup added nothing to the target.
    EXPECT_EQ(m_target.fields->getNDatabaseFields(), 1);
}

// One formula use kind, and whether reading such a reference makes a new formula even when the
// target has one of the same name.
struct FormulaCase {
    uint32_t useKind;
    bool alwaysNew;
};

class FormulaUseKindTest : public SelfDescribingTest, public ::testing::WithParamInterface<FormulaCase> {};

// The target gets a formula with the source's name but another text, so the text of the result
// tells which of the two came back. A shared formula keeps its own text "0" and ignores the stored
// one; a new formula takes the stored text and settings.
TEST_P(FormulaUseKindTest, SharesAFormulaOfTheSameNameUnlessItsUseKindAlwaysMakesOne)
{
    const FormulaCase& c = GetParam();
    RDFormulaFieldDefinition* source = nullptr;
    ASSERT_EQ(m_source.fields->createFormulaField(u"Total", source, c.useKind), Status::Ok);
    // Some use kinds fix their own name; the report's formula has that name.
    RDFormulaFieldDefinition* existing = m_target.addFormula(source->getName(), u"0");
    source->setFormulaText(u"{Orders.Amount} * 2", RDFormulaFieldDefinition::BasicSyntax);
    // These settings are given recognisable values so that the checks at the end can tell stored
    // values from those of a formula made without them.
    source->setFormatValueClass(3);
    source->compilerFlagJ = 1;
    source->sharedVariableAssigned = 1;
    source->setSpareValue(0x1234);
    // Counted after the target's own formula was added, so sharing must leave the number as it is
    // and making a new formula must raise it by exactly one.
    const int32_t before = m_target.fields->getNFormulaFields(false);

    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    if (!c.alwaysNew) {
        EXPECT_EQ(field, existing);
        EXPECT_EQ(existing->getFormulaText(), CString(u"0"));
        EXPECT_EQ(m_target.fields->getNFormulaFields(false), before);
        return;
    }
    ASSERT_NE(field, existing);
    ASSERT_TRUE(field->isFormulaField());
    auto* formula = static_cast<RDFormulaFieldDefinition*>(field);
    EXPECT_EQ(m_target.fields->getNFormulaFields(false), before + 1);
    EXPECT_EQ(formula->getUseKind(), c.useKind);
    EXPECT_EQ(formula->getFormulaText(), CString(u"{Orders.Amount} * 2"));
    EXPECT_EQ(formula->getSyntax(), RDFormulaFieldDefinition::BasicSyntax);
    EXPECT_EQ(formula->getFormatValueClass(), 3u);
    EXPECT_EQ(formula->compilerFlagJ, 1);
    EXPECT_EQ(formula->sharedVariableAssigned, 1);
    EXPECT_EQ(formula->getSpareValue(), 0x1234u);
}

// Report formulas and record selections are shared by name; the other six kinds listed get a
// formula of their own at each read. The lambda names each case after its use kind number, and
// Google Test requires those names to be unique, so a use kind can be listed only once.
INSTANTIATE_TEST_SUITE_P(UseKinds, FormulaUseKindTest,
    ::testing::Values(FormulaCase{RDFormulaFieldDefinition::ReportFormula, false},
        FormulaCase{RDFormulaFieldDefinition::RecordSelection, false},
        FormulaCase{RDFormulaFieldDefinition::GroupOrder, true},
        FormulaCase{RDFormulaFieldDefinition::FormatFormula, true},
        FormulaCase{RDFormulaFieldDefinition::RunningTotalCondition, true},
        FormulaCase{RDFormulaFieldDefinition::GroupNameFormula, true},
        FormulaCase{RDFormulaFieldDefinition::AlertCondition, true},
        FormulaCase{RDFormulaFieldDefinition::AlertMessage, true}),
    [](const auto& info) { return "UseKind" + std::to_string(info.param.useKind); });

// The counterpart to sharing: a report formula is made when the target has none of that name.
// Finding it by name afterwards shows that the new formula was also entered in the target's list.
TEST_F(SelfDescribingTest, FormulaNotFoundByNameIsMadeWithTheStoredValues)
{
    RDFormulaFieldDefinition* source = m_source.addFormula(u"Margin", u"1 + 2");
    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    EXPECT_EQ(field, m_target.fields->findFormulaFieldByName(u"Margin"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(static_cast<RDFormulaFieldDefinition*>(field)->getFormulaText(), CString(u"1 + 2"));
}

// A percentage group number as stored, the number of groups in the target, and the group number
// the summary should have after reading.
struct PercentageCase {
    uint16_t storedGroup;
    int32_t sectionGroups; // the section is in the last of these groups
    int32_t expectedGroup;
};

class SummaryPercentageTest : public SelfDescribingTest, public ::testing::WithParamInterface<PercentageCase> {};

TEST_P(SummaryPercentageTest, PercentageGroupIsLimitedToTheGroupsAboveTheSection)
{
    const PercentageCase& c = GetParam();
    RDDatabaseFieldDefinition* amount = m_target.addDatabaseField(u"Orders", u"Amount", 7);
    RDGroupAreaPair* pair = nullptr;
    // Each call appends, so after the loop pair is the last and innermost group, numbered
    // sectionGroups - 1. The section made from it sets the limit under test.
    for (int32_t i = 0; i < c.sectionGroups; ++i)
        pair = addGroup(m_target);
    ASSERT_NE(pair, nullptr);
    RDSection* section = headerOf(pair);

    RDDatabaseFieldDefinition* sourceAmount = m_source.addDatabaseField(u"Orders", u"Amount", 7);
    RDSummaryFieldDefinition* source = nullptr;
    // The arguments after the output are the hierarchical type, the percentage group and the
    // percentage flag. The area pair passed first is null, so the pair found on the result can
    // only come from the section given to the reader.
    ASSERT_EQ(m_source.fields->createSummaryField(nullptr, sourceAmount, 0, nullptr, 0, source, 0, c.storedGroup, 1),
        Status::Ok);

    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field, section), Status::Ok);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isSummaryField());
    auto* summary = static_cast<RDSummaryFieldDefinition*>(field);
    EXPECT_EQ(summary->getAreaPair(), pair);
    EXPECT_EQ(summary->getSummarizedField(), amount);
    EXPECT_EQ(summary->getPercentageFlag(), 1);
    EXPECT_EQ(summary->getPercentageGroupNumber(), c.expectedGroup);
}

// The result is the smaller of the stored group and the section's own group. With three groups the
// section is in group 2, so 1 stays 1 while 3 and 9 become 2. With one group the section is in
// group 0, so 1 becomes 0.
INSTANTIATE_TEST_SUITE_P(Groups, SummaryPercentageTest,
    ::testing::Values(PercentageCase{0, 3, 0}, PercentageCase{1, 3, 1}, PercentageCase{2, 3, 2},
        PercentageCase{3, 3, 2}, PercentageCase{9, 3, 2}, PercentageCase{1, 1, 0}, PercentageCase{0, 1, 0}));

// Each part of the key gets a different value, so a mix-up between them would show: operation 9,
// operation parameter 4, hierarchical type 2, and two different fields.
TEST_F(SelfDescribingTest, SummaryKeepsItsKeyAndTakesTheSectionsAreaPair)
{
    RDDatabaseFieldDefinition* amount = m_target.addDatabaseField(u"Orders", u"Amount", 7);
    RDDatabaseFieldDefinition* quantity = m_target.addDatabaseField(u"Orders", u"Quantity", 7);
    RDGroupAreaPair* pair = addGroup(m_target);
    RDSection* section = headerOf(pair);

    RDSummaryFieldDefinition* source = nullptr;
    ASSERT_EQ(m_source.fields->createSummaryField(nullptr, m_source.addDatabaseField(u"Orders", u"Amount", 7), 9,
                  m_source.addDatabaseField(u"Orders", u"Quantity", 7), 4, source, 2, 0, 0),
        Status::Ok);

    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field, section), Status::Ok);
    ASSERT_NE(field, nullptr);
    auto* summary = static_cast<RDSummaryFieldDefinition*>(field);
    EXPECT_EQ(summary->getAreaPair(), pair);
    EXPECT_EQ(summary->getSummarizedField(), amount);
    EXPECT_EQ(summary->getSecondField(), quantity);
    EXPECT_EQ(summary->getOperation(), 9);
    EXPECT_EQ(summary->getOperationParameter(), 4);
    EXPECT_EQ(summary->getHierarchicalSummaryType(), 2u);

    // The same reference again finds the summary just made.
    RDFieldDefinition* again = nullptr;
    // The section must be the same as in the first read, because the area pair taken from it was
    // part of what the first summary was made with.
    ASSERT_EQ(readIdentity(source, again, section), Status::Ok);
    EXPECT_EQ(again, field);
}

// The reference carries the special kind number, and the field read back must report the same one.
TEST_F(SelfDescribingTest, SpecialVariableOfTheStoredKind)
{
    RDSpecialVarFieldDefinition* source = nullptr;
    ASSERT_EQ(m_source.fields->createSpecialVarField(7, source), Status::Ok);
    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->getFieldKind(), RDFieldDefinition::SpecialVarKind);
    EXPECT_EQ(static_cast<RDSpecialVarFieldDefinition*>(field)->getSpecialKind(), 7u);
}

// The number of groups in the target, the group number stored in the reference, and the number
// expected after reading.
struct GroupNameCase {
    int32_t groups;
    uint16_t storedNumber;
    uint16_t expectedNumber;
};

class GroupNameRefTest : public SelfDescribingTest, public ::testing::WithParamInterface<GroupNameCase> {};

TEST_P(GroupNameRefTest, GroupNumberIsLimitedToTheLastGroup)
{
    const GroupNameCase& c = GetParam();
    for (int32_t i = 0; i < c.groups; ++i)
        addGroup(m_target);
    RDGroupNameFieldDefinition* source = nullptr;
    // No groups are added to the source, yet it accepts numbers such as 40. The limit is therefore
    // applied on reading, against the groups of the target.
    ASSERT_EQ(m_source.fields->getGroupNameField(0, c.storedNumber, source), Status::Ok);
    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    ASSERT_NE(field, nullptr);
    ASSERT_EQ(field->getFieldKind(), RDFieldDefinition::GroupNameKind);
    auto* groupName = static_cast<RDGroupNameFieldDefinition*>(field);
    EXPECT_EQ(groupName->getGroupKind(), 0);
    EXPECT_EQ(groupName->getGroupNumber(), c.expectedNumber);
}

// With three groups the last one is number 2, so 0 and 2 are kept while 3 and 40 become 2. Without
// groups there is no last number, and the result is 65535, which is -1 in 16 bits, whatever was
// stored.
INSTANTIATE_TEST_SUITE_P(Numbers, GroupNameRefTest,
    ::testing::Values(GroupNameCase{3, 0, 0}, GroupNameCase{3, 2, 2}, GroupNameCase{3, 3, 2},
        GroupNameCase{3, 40, 2}, GroupNameCase{0, 0, 65535}, GroupNameCase{0, 5, 65535}));

// The conditions refer to objects of the source report, so the reader has to map them to the
// target: the field by its name and the group by its position.
TEST_F(SelfDescribingTest, RunningTotalWithItsConditions)
{
    RDDatabaseFieldDefinition* amount = m_target.addDatabaseField(u"Orders", u"Amount", 7);
    RDDatabaseFieldDefinition* region = m_target.addDatabaseField(u"Customer", u"Region", 11);
    addGroup(m_target);
    // The second group is used, not the first, so a reader that fell back to group 0 would fail
    // the area pair check below.
    RDGroupAreaPair* second = addGroup(m_target);

    RDDatabaseFieldDefinition* sourceAmount = m_source.addDatabaseField(u"Orders", u"Amount", 7);
    RDDatabaseFieldDefinition* sourceRegion = m_source.addDatabaseField(u"Customer", u"Region", 11);
    addGroup(m_source);
    RDGroupAreaPair* sourceSecond = addGroup(m_source);
    // After the kind, the constructor takes a field, an area pair and a formula. Each condition
    // fills only the one its kind needs and leaves the others null.
    auto* evaluate = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfField, sourceRegion, nullptr, nullptr);
    auto* reset = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr, sourceSecond, nullptr);
    evaluate->activate();
    reset->activate();
    RDRunningTotalFieldDefinition* source = nullptr;
    ASSERT_EQ(m_source.fields->createRunningTotalField(sourceAmount, 0, nullptr, 0, u"RunningAmount", evaluate, reset,
                  0, source),
        Status::Ok);

    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->isRunningTotalField());
    auto* total = static_cast<RDRunningTotalFieldDefinition*>(field);
    EXPECT_EQ(total->getName(), CString(u"RunningAmount"));
    EXPECT_EQ(total->getSummarizedField(), amount);
    ASSERT_NE(total->getEvaluateCondition(), nullptr);
    EXPECT_EQ(total->getEvaluateCondition()->getConditionKind(), RDRTotalConditionRef::OnChangeOfField);
    EXPECT_EQ(total->getEvaluateCondition()->getField(), region);
    ASSERT_NE(total->getResetCondition(), nullptr);
    EXPECT_EQ(total->getResetCondition()->getConditionKind(), RDRTotalConditionRef::OnChangeOfGroup);
    EXPECT_EQ(total->getResetCondition()->getAreaPair(), second);

    // Found by name the second time; the conditions read again go away.
    RDFieldDefinition* again = nullptr;
    ASSERT_EQ(readIdentity(source, again), Status::Ok);
    EXPECT_EQ(again, field);
    EXPECT_EQ(m_target.fields->getNRunningTotalFields(), 1);
}

// A missing evaluate condition does not read back as null: the new running total has a condition
// object whose kind is NoCondition, so code that uses it should test the kind and not only the
// pointer.
TEST_F(SelfDescribingTest, RunningTotalWithoutConditionsReadsBack)
{
    RDDatabaseFieldDefinition* amount = m_target.addDatabaseField(u"Orders", u"Amount", 7);
    RDRunningTotalFieldDefinition* source = nullptr;
    ASSERT_EQ(m_source.fields->createRunningTotalField(m_source.addDatabaseField(u"Orders", u"Amount", 7), 0, nullptr,
                  0, u"Plain", nullptr, nullptr, 0, source),
        Status::Ok);
    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    ASSERT_NE(field, nullptr);
    auto* total = static_cast<RDRunningTotalFieldDefinition*>(field);
    EXPECT_EQ(total->getSummarizedField(), amount);
    ASSERT_NE(total->getEvaluateCondition(), nullptr);
    EXPECT_EQ(total->getEvaluateCondition()->getConditionKind(), RDRTotalConditionRef::NoCondition);
}

// Reads two conditions from one stream, one after the other. The second comes out right only if
// the first read consumed exactly its own bytes, including the formula nested in it.
TEST_F(SelfDescribingTest, ConditionOnFormulaAndOnUnknownKind)
{
    RDFormulaFieldDefinition* source = nullptr;
    ASSERT_EQ(m_source.fields->createFormulaField(u"", source, RDFormulaFieldDefinition::RunningTotalCondition),
        Status::Ok);
    source->setFormulaText(u"{Orders.Amount} > 5", 0);
    LegacyBytes bytes([&](CSArchive& archive) {
        RDRTotalConditionRef condition(RDRTotalConditionRef::OnFormula, nullptr, nullptr, source);
        if (uint32_t status = condition.writeIdentity(archive))
            return status;
        // An unknown kind is followed by nothing.
        return archive.writeShortSafe(7);
    });
    RDRTotalConditionRef* onFormula = nullptr;
    RDRTotalConditionRef* unknown = nullptr;
    ASSERT_EQ(bytes.read([&](CSArchive& archive) {
        if (uint32_t status = m_target.fields->loadRunningTotalConditionRef(archive, onFormula))
            return status;
        return m_target.fields->loadRunningTotalConditionRef(archive, unknown);
    }),
        Status::Ok);
    ASSERT_NE(onFormula, nullptr);
    ASSERT_NE(onFormula->getFormula(), nullptr);
    EXPECT_EQ(onFormula->getFormula()->getFormulaText(), CString(u"{Orders.Amount} > 5"));
    // The count of 1 shows that the loaded condition registered itself as a user of the formula,
    // and did so once.
    EXPECT_EQ(onFormula->getFormula()->getUseCount(), 1u);
    ASSERT_NE(unknown, nullptr);
    // An unknown kind is kept as it is, not refused, and the read still succeeds with an empty
    // condition.
    EXPECT_EQ(unknown->getConditionKind(), 7u);
    EXPECT_EQ(unknown->getField(), nullptr);
    // loadRunningTotalConditionRef hands the conditions to its caller. No running total took them
    // over here, so the test has to delete them.
    delete onFormula;
    delete unknown;
}

TEST_F(SelfDescribingTest, SQLExpressionIsFoundByNameOrMadeWithItsText)
{
    RDSQLExpressionFieldDefinition* existing = nullptr;
    ASSERT_EQ(m_target.fields->createSQLExpressionField(u"Upper", existing), Status::Ok);
    existing->setText(u"UPPER(\"Name\")");
    // The first name matches the existing expression except for case, so that one is returned with
    // its text unchanged. The second name is unknown to the target, so a new expression is made
    // with the stored text.
    for (const char16_t* name : {u"upper", u"Lower"}) {
        // Both names are five characters long, which the end pointer relies on; a name of another
        // length needs this line changed too.
        SCOPED_TRACE(std::string(name, name + 5));
        RDSQLExpressionFieldDefinition* source = nullptr;
        ASSERT_EQ(m_source.fields->createSQLExpressionField(name, source), Status::Ok);
        source->setText(u"LOWER(\"Name\")");
        RDFieldDefinition* field = nullptr;
        ASSERT_EQ(readIdentity(source, field), Status::Ok);
        ASSERT_NE(field, nullptr);
        auto* expression = static_cast<RDSQLExpressionFieldDefinition*>(field);
        // Wrapped in CString to compare the characters; comparing the bare pointers would only
        // compare addresses.
        if (CString(name) == CString(u"upper")) {
            EXPECT_EQ(expression, existing);
            EXPECT_EQ(expression->getText(), CString(u"UPPER(\"Name\")"));
        } else {
            EXPECT_EQ(expression, m_target.fields->findSQLExpressionField(u"Lower"));
            EXPECT_EQ(expression->getText(), CString(u"LOWER(\"Name\")"));
        }
    }
}

// A kind number the reader refuses, and the status it must return for it.
struct RefusedKindCase {
    int16_t kind;
    uint32_t status;
};

class RefusedKindTest : public SelfDescribingTest, public ::testing::WithParamInterface<RefusedKindCase> {};

TEST_P(RefusedKindTest, KindsThatCannotBeReadFailWithoutAField)
{
    RDFieldDefinition* field = nullptr;
    // Only the kind is written. The expected status must therefore come from the kind itself,
    // before the reader asks for any further data.
    LegacyBytes bytes([&](CSArchive& archive) { return archive.writeShortSafe(GetParam().kind); });
    EXPECT_EQ(bytes.read([&](CSArchive& archive) {
        return m_target.fields->loadFieldDefinitionRef(archive, nullptr, field);
    }),
        GetParam().status);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(currentErrorCode(), GetParam().status);
}

// Custom functions are a named kind that gets NotSupported, while the numbers listed without a
// name get NotImplemented. The negative value and the largest 16-bit one check that the range is
// covered at both ends.
INSTANTIATE_TEST_SUITE_P(Kinds, RefusedKindTest,
    ::testing::Values(RefusedKindCase{RDFieldDefinition::CustomFunctionKind, Status::NotSupported},
        RefusedKindCase{12, Status::NotImplemented}, RefusedKindCase{-1, Status::NotImplemented},
        RefusedKindCase{0x7FFF, Status::NotImplemented}));

// A parameter of the stored name is the one the reference names; without
// one, a parameter with the stored id, options and default values is made.
TEST_F(SelfDescribingTest, ParameterIsFoundByNameOrMadeWithItsOptions)
{
    auto* source = new RDPromptingVarFieldDefinition(m_source.fields, u"Region", 4242,
        RDFieldDefinition::StringType);
    ASSERT_TRUE(m_source.fields->addField(source));
    source->setPromptText(u"Which region?");
    RDPromptingVarFieldDefinition::Value north;
    north.isNull = false;
    north.text = u"North";
    ASSERT_EQ(source->addDefaultValue(north, u"The north"), Status::Ok);

    // The target has no parameter yet, so this read takes the path that makes one. The second read
    // at the end takes the other path and must return the same object.
    RDFieldDefinition* field = nullptr;
    ASSERT_EQ(readIdentity(source, field), Status::Ok);
    auto* made = dynamic_cast<RDPromptingVarFieldDefinition*>(field);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made, m_target.fields->findPromptingVarFieldByName(u"Region"));
    EXPECT_EQ(made->getNumber(), 4242);
    EXPECT_EQ(made->getValueType(), RDFieldDefinition::StringType);
    EXPECT_EQ(made->getPromptText(), CString(u"Which region?"));
    ASSERT_EQ(made->getDefaultValues().size(), 1u);
    EXPECT_EQ(made->getDefaultValues()[0], north);
    EXPECT_EQ(made->getValueDescriptions(), std::vector<CString>{CString(u"The north")});

    RDFieldDefinition* again = nullptr;
    ASSERT_EQ(readIdentity(source, again), Status::Ok);
    EXPECT_EQ(again, made);
}

// OLAP fields name their cube by its copy form: the reader finds the
// target report's equal cube, or lists a new one, and finds or makes the
// field on it.
TEST_F(SelfDescribingTest, OlapReferencesFindOrMakeTheirFieldsOnTheReportsCube)
{
    // The braces set all entries to null, so only the three texts filled in below describe the
    // cube. Both reports get the same texts, which is what makes their cubes equal.
    std::array<const OLECHAR*, RDOlapCubeInfo::TextCount> texts{};
    texts[RDOlapCubeInfo::ServerType] = u"LMOLAP";
    texts[RDOlapCubeInfo::ServerName] = u"sales.xml";
    texts[RDOlapCubeInfo::DatabaseName] = u"Sales";
    RDOlapCubeInfo* sourceCube = nullptr;
    RDOlapCubeInfo* targetCube = nullptr;
    ASSERT_TRUE(m_source.definition->getOlapCubeManager()->findOrCreate(nullptr, nullptr, texts, sourceCube));
    ASSERT_TRUE(m_target.definition->getOlapCubeManager()->findOrCreate(nullptr, nullptr, texts, targetCube));
    const CString matching(u"[Time]");
    RDOlapDimensionFieldDefinition* sourceTime = nullptr;
    ASSERT_EQ(m_source.fields->findOrCreateDimensionField(sourceCube, u"Time", &matching, sourceTime), Status::Ok);
    RDOlapGenerationFieldDefinition* sourceLevel = nullptr;
    ASSERT_EQ(m_source.fields->findOrCreateGenerationField(sourceTime, 2, sourceLevel), Status::Ok);
    RDOlapGridSummaryFieldDefinition* sourceSummary = nullptr;
    ASSERT_EQ(m_source.fields->getOlapGridSummaryField(sourceSummary), Status::Ok);

    // The target has the dimension already: it is found, not made again.
    RDOlapDimensionFieldDefinition* targetTime = nullptr;
    ASSERT_EQ(m_target.fields->findOrCreateDimensionField(targetCube, u"Time", &matching, targetTime), Status::Ok);
    RDFieldDefinition* read = nullptr;
    ASSERT_EQ(readIdentity(sourceTime, read), Status::Ok);
    EXPECT_EQ(read, targetTime);
    // Only the dimension was prepared in the target, so the level has to be made. It must hang on
    // the target's existing dimension, not on a second copy of it.
    ASSERT_EQ(readIdentity(sourceLevel, read), Status::Ok);
    auto* level = dynamic_cast<RDOlapGenerationFieldDefinition*>(read);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getGeneration(), 2);
    EXPECT_EQ(level->getDimension(), targetTime);
    ASSERT_EQ(readIdentity(sourceSummary, read), Status::Ok);
    RDOlapGridSummaryFieldDefinition* targetSummary = nullptr;
    // Fetched after the read on purpose: getting the same object back shows that the reader used
    // the report's own grid summary field.
    ASSERT_EQ(m_target.fields->getOlapGridSummaryField(targetSummary), Status::Ok);
    EXPECT_EQ(read, targetSummary);
    EXPECT_EQ(m_target.definition->getOlapCubeManager()->getCubes().getSize(), 1) << "the equal cube is taken";

    // Cut anywhere, the generation's reference fails without a field.
    LegacyBytes whole([&](CSArchive& archive) { return sourceLevel->writeIdentity(archive); });
    const BYTE* data = whole.file().data();
    const uint32_t length = whole.file().getLength();
    // Stops one byte before the full length, since the complete reference is valid. Cut 0 is an
    // empty stream.
    for (uint32_t cut = 0; cut < length; ++cut) {
        SCOPED_TRACE(testing::Message() << "cut at " << cut);
        RDFieldDefinition* partial = nullptr;
        EXPECT_NE(readBack([&](CSArchive& archive) {
            for (uint32_t i = 0; i < cut; ++i) {
                if (uint32_t status = archive.writeByteSafe(data[i]))
                    return status;
            }
            // The cast keeps the return type the same as that of the status above; a lambda
            // without a declared return type needs all its returns to agree.
            return uint32_t(Status::Ok);
        }, partial),
            Status::Ok);
        EXPECT_EQ(partial, nullptr);
    }
}

// Takes one field of each of six kinds, writes its reference and feeds every shorter prefix to the
// reader. Each prefix must give an error and no field, so a reader that ignores the status of a
// single read is caught at the cut that hits it.
TEST_F(SelfDescribingTest, TruncatedReferencesFailAtEveryLength)
{
    // The target is given the database field and a group like those the references name, so that
    // the cuts are tried against a report that has them.
    m_target.addDatabaseField(u"Orders", u"Amount", 7);
    addGroup(m_target);
    RDDatabaseFieldDefinition* amount = m_source.addDatabaseField(u"Orders", u"Amount", 7);
    RDGroupAreaPair* group = addGroup(m_source);
    RDSummaryFieldDefinition* summary = nullptr;
    // A second field and a percentage group are set so that the summary's reference has these
    // parts filled in when it is cut.
    ASSERT_EQ(m_source.fields->createSummaryField(nullptr, amount, 0, amount, 0, summary, 0, 1, 1), Status::Ok);
    auto* reset = new RDRTotalConditionRef(RDRTotalConditionRef::OnChangeOfGroup, nullptr, group, nullptr);
    reset->activate();
    RDRunningTotalFieldDefinition* total = nullptr;
    ASSERT_EQ(m_source.fields->createRunningTotalField(amount, 0, nullptr, 0, u"T", nullptr, reset, 0, total),
        Status::Ok);
    RDFormulaFieldDefinition* formula = m_source.addFormula(u"F", u"1");
    RDGroupNameFieldDefinition* groupName = nullptr;
    ASSERT_EQ(m_source.fields->getGroupNameField(0, 0, groupName), Status::Ok);
    auto* parameter = new RDPromptingVarFieldDefinition(m_source.fields, u"P", 4243, RDFieldDefinition::NumberType);
    ASSERT_TRUE(m_source.fields->addField(parameter));

    // The list type is spelled out because the pointers have different classes, and a plain braced
    // list could not settle on one element type.
    for (const RDFieldDefinition* source : std::initializer_list<const RDFieldDefinition*>{amount, summary, total,
             formula, groupName, parameter}) {
        LegacyBytes whole([&](CSArchive& archive) { return source->writeIdentity(archive); });
        // This points into the buffer held by whole, which therefore has to stay alive until the
        // inner loop is done.
        const BYTE* data = whole.file().data();
        const uint32_t length = whole.file().getLength();
        for (uint32_t cut = 0; cut < length; ++cut) {
            // Adds the kind and the cut position to a failure message; without them, a failure in
            // this double loop could not be traced to its case.
            SCOPED_TRACE(testing::Message() << "kind " << source->getFieldKind() << " cut at " << cut);
            LegacyBytes part([&](CSArchive& archive) {
                for (uint32_t i = 0; i < cut; ++i) {
                    if (uint32_t status = archive.writeByteSafe(data[i]))
                        return status;
                }
                return uint32_t(Status::Ok);
            });
            RDFieldDefinition* field = nullptr;
            EXPECT_NE(part.read([&](CSArchive& archive) {
                return m_target.fields->loadFieldDefinitionRef(archive, nullptr, field);
            }),
                Status::Ok);
            EXPECT_EQ(field, nullptr);
        }
    }
}

} // namespace
