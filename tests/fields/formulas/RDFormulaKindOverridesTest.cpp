/*
 * Checks the behaviour in which formula-like fields differ by kind: the fields they walk, the sets
 * they depend on, their stored description, their short names and their formula flags. The fixture
 * gives each test a report and a helper that links formulas to other fields. The walking and
 * dependency tests build small graphs from such links, one of them a cycle, while the record test
 * writes a description and reads it back value by value.
 */
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "report/definition/RDFieldDefinitionSet.h"
#include "fields/summaries/RDRunningTotalFieldDefinition.h"
#include "fields/formulas/RDSQLExpressionFieldDefinition.h"
#include "tests/fields/definitions/FieldReferenceCollector.h"
#include "tests/report/ReportTestSupport.h"

#include <initializer_list>
#include <vector>

using namespace reporttest;

namespace {

class FormulaKindOverridesTest : public ReportTest {
protected:
    // Links a formula to the given fields in list order, which is the order the walk follows. A
    // refused list fails the test but does not stop it.
    static void refer(RDFormulaFieldDefinition* formula, std::initializer_list<RDFieldDefinition*> referenced)
    {
        CSObjectArray fields;
        for (RDFieldDefinition* field : referenced)
            fields.add(field);
        EXPECT_TRUE(formula->setReferencedFields(fields));
        // The tests use the links after this local array has been emptied and destroyed, so the
        // formula must keep a list of its own.
        fields.setSize(0);
    }

    TestReport m_report;
};

TEST_F(FormulaKindOverridesTest, AFormulaIsWalkedBeforeWhatItRefersToDepthFirst)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    RDFormulaFieldDefinition* inner = m_report.addFormula(u"Inner");
    RDFormulaFieldDefinition* outer = m_report.addFormula(u"Outer");
    refer(inner, {amount});
    refer(outer, {inner, region});
    FieldReferenceCollector visitor;
    outer->visitFields(visitor, false, false, false);
    // Outer comes first, then Inner, whose own Amount is reached before the walk returns to Outer
    // for Region. A breadth-first walk would give Region before Amount.
    const std::vector<RDFieldDefinition*> expected = {outer, inner, amount, region};
    EXPECT_EQ(visitor.visited, expected);
}

TEST_F(FormulaKindOverridesTest, FormatFormulasAreWalkedOnlyWhenAskedFor)
{
    RDFormulaFieldDefinition* format = nullptr;
    ASSERT_EQ(m_report.fields->createFormulaField(u"Colour", format, RDFormulaFieldDefinition::FormatFormula),
        Status::Ok);
    FieldReferenceCollector skipped;
    // With the last argument false, even the format formula the walk starts from is left out, so
    // nothing at all is visited.
    format->visitFields(skipped, false, false, false);
    EXPECT_TRUE(skipped.visited.empty());
    FieldReferenceCollector included;
    format->visitFields(included, false, false, true);
    EXPECT_EQ(included.visited, std::vector<RDFieldDefinition*>{format});
}

TEST_F(FormulaKindOverridesTest, FormulasReferringToEachOtherAreWalkedOnce)
{
    RDFormulaFieldDefinition* first = m_report.addFormula(u"First");
    RDFormulaFieldDefinition* second = m_report.addFormula(u"Second");
    refer(first, {second});
    refer(second, {first});
    FieldReferenceCollector visitor;
    // First leads to Second and Second back to First, so a walk that did not remember its visited
    // formulas would never end.
    first->visitFields(visitor, false, false, false);
    const std::vector<RDFieldDefinition*> expected = {first, second};
    EXPECT_EQ(visitor.visited, expected);
    RDFieldDefinitionSet other;
    // Nothing can match an empty set, so no early hit cuts the search short: it has to get round
    // the cycle and still return.
    EXPECT_FALSE(first->referencesAnyOf(other));
}

TEST_F(FormulaKindOverridesTest, AFormulaReferencesWhatItsReferencedFieldsReference)
{
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    RDFieldDefinition* region = m_report.addDatabaseField(u"Orders", u"Region", RDFieldDefinition::StringType);
    RDFormulaFieldDefinition* inner = m_report.addFormula(u"Inner");
    RDFormulaFieldDefinition* outer = m_report.addFormula(u"Outer");
    refer(inner, {amount});
    refer(outer, {inner});
    struct Case {
        const char* what;
        RDFieldDefinition* member;
        bool found;
    };
    // Outer refers to Inner and Inner to Amount, so matches are needed at depth two, one and zero.
    // Region is in the same report, but no formula links to it.
    const Case cases[] = {
        {"a field two levels down", amount, true},
        {"the referenced formula", inner, true},
        {"the formula itself", outer, true},
        {"a field nobody refers to", region, false},
    };
    for (const Case& c : cases) {
        RDFieldDefinitionSet set;
        set.add(c.member);
        EXPECT_EQ(outer->referencesAnyOf(set), c.found) << c.what;
    }
}

TEST_F(FormulaKindOverridesTest, TheFormulaDescriptionRecordCarriesItsUseAndTiming)
{
    struct Case {
        const char* what;
        uint16_t recordData;
        uint16_t printTimeData;
        bool used;
        uint8_t flags;
    };
    // The flag byte combines use and timing. Recurring and used gives 0x03, two bits at once,
    // while the unused rows show a single bit, 0x08 or 0x04. The printed row reads record data as
    // well yet has 0x04 alone, so print time wins over recurring.
    const Case cases[] = {
        {"constant, unused", 0, 0, false, 0x08},
        {"recurring, used", 1, 0, true, 0x03},
        {"printed", 1, 1, false, 0x04},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* formula = m_report.addFormula(u"Shown", u"1");
        formula->setFormatValueClass(3);
        formula->usesRecordData = c.recordData;
        formula->usesPrintTimeData = c.printTimeData;
        if (c.used)
            formula->addUse();
        Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
            uint32_t status = formula->storeDescription(archive);
            return status ? status : writeSentinel(archive);
        });
        auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
        uint16_t version = 0x550;
        uint32_t length = 0;
        ASSERT_EQ(reader->findRecord(RDFormulaFieldDefinition::DescriptionRecordTag, version, 0xFFFE, length),
            Status::Ok);
        StoredDescription base;
        // The start values differ from the value class and flags expected below, so a read that
        // leaves its output untouched is noticed.
        uint16_t useKind = 99, valueClass = 99;
        uint8_t flags = 0xFF;
        ASSERT_EQ(readDescriptionFields(*reader, base), Status::Ok);
        ASSERT_EQ(reader->readPackedWord(useKind), Status::Ok);
        ASSERT_EQ(reader->readPackedWord(valueClass), Status::Ok);
        ASSERT_EQ(reader->readByte(flags), Status::Ok);
        // The flags must be the last value: anything added to the record has to be read here too,
        // or this check fails.
        EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
        EXPECT_EQ(reader->endRecordRead(), Status::Ok);
        expectSentinel(*reader);
        EXPECT_EQ(base.formulaName, CString(u"@Shown"));
        EXPECT_EQ(base.shortName, CString(u"@Shown"));
        EXPECT_EQ(useKind, RDFormulaFieldDefinition::ReportFormula);
        EXPECT_EQ(valueClass, 3);
        EXPECT_EQ(flags, c.flags);
        if (c.used)
            formula->releaseUse();
    }
}

TEST_F(FormulaKindOverridesTest, KindsNamedByPrefixAreListedByTheirFormulaNames)
{
    RDCustomFunctionFieldDefinition* function = nullptr;
    ASSERT_EQ(m_report.fields->createCustomFunctionField(u"Twice", function), Status::Ok);
    RDSQLExpressionFieldDefinition margin(m_report.fields, u"Margin");
    RDRunningTotalFieldDefinition balance(m_report.fields);
    balance.setName(u"Balance");
    RDFormulaFieldDefinition* formula = m_report.addFormula(u"Total");
    EXPECT_EQ(formula->getShortName(), CString(u"@Total"));
    EXPECT_EQ(function->getShortName(), CString(u"Twice"));
    EXPECT_EQ(margin.getShortName(), CString(u"%Margin"));
    EXPECT_EQ(balance.getShortName(), CString(u"#Balance"));
    EXPECT_TRUE(formula->isFormulaBasedField());
    EXPECT_TRUE(function->isFormulaBasedField());
    EXPECT_FALSE(margin.isFormulaBasedField());
    Bytes bytes = writeRecords(ArchiveKind::plain, nullptr, [&](CSRecordArchive& archive) {
        // The refusal must also leave the archive untouched, since the sentinel has to be the
        // first thing read back below.
        EXPECT_EQ(function->storeDescription(archive), Status::NotSupported);
        return writeSentinel(archive);
    });
    auto reader = readerOf(ArchiveKind::plain, nullptr, bytes);
    expectSentinel(*reader);
}

// A formula has formula flags when it reads summaries, running totals or
// print-time data; reading the record alone is not one of them. A group
// name always has them; other kinds never.
TEST_F(FormulaKindOverridesTest, FormulaFlagsAreTheEvaluationTimeFlags)
{
    struct Case {
        const char* what;
        const char16_t* name;
        // Points to the member the row sets to 1; null leaves the formula as it was created.
        uint16_t RDFormulaFieldDefinitionBase::*flag;
        uint16_t expected;
    };
    const Case cases[] = {
        {"none", u"None", nullptr, 0},
        {"record data", u"RecordData", &RDFormulaFieldDefinitionBase::usesRecordData, 0},
        {"summaries", u"Summaries", &RDFormulaFieldDefinitionBase::usesSummaries, 1},
        {"running totals", u"RunningTotals", &RDFormulaFieldDefinitionBase::usesRunningTotals, 1},
        {"print-time data", u"PrintTime", &RDFormulaFieldDefinitionBase::usesPrintTimeData, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* formula = m_report.addFormula(c.name);
        if (c.flag)
            formula->*c.flag = 1;
        EXPECT_EQ(formula->hasFormulaFlags(), c.expected);
    }
    RDGroupNameFieldDefinition groupName;
    EXPECT_EQ(groupName.hasFormulaFlags(), 1);
    RDFieldDefinition* amount = m_report.addDatabaseField(u"Orders", u"Amount", RDFieldDefinition::NumberType);
    EXPECT_EQ(amount->hasFormulaFlags(), 0);
}

} // namespace
