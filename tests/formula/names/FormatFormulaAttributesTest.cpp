/*
 * Checks how format attributes and formula kinds are turned into names, titles and groups.
 * Attribute ids and names must map to each other in both directions, with 0 for an unknown name
 * and an empty string for an unknown id. Formula titles are tried on real fields made in the
 * fixture's report, since the kind and, for format formulas, the name decide them.
 */
#include "formula/names/FormatFormulaAttributes.h"

#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

namespace {

class FormatFormulaAttributesTest : public reporttest::ReportTest {
protected:
    RDFormulaFieldDefinition* formulaOfKind(const char16_t* name, uint32_t kind)
    {
        // The pointer starts null, so a failed creation reaches the caller as null and its
        // assertion stops the test before the field is used.
        RDFormulaFieldDefinition* formula = nullptr;
        EXPECT_EQ(m_report.fields->createFormulaField(name, formula, kind), 0u);
        return formula;
    }

    reporttest::TestReport m_report;
};

TEST_F(FormatFormulaAttributesTest, EveryAttributeIsFoundByItsExactName)
{
    // Going from id to name and back would fail if two attributes shared a name.
    for (uint32_t id = 1; id <= LastFormatAttribute; ++id) {
        const CString name = GetFormatFormulaName(id);
        ASSERT_FALSE(name.IsEmpty()) << id;
        EXPECT_EQ(FindFormatFormulaIndex(name), id) << name.ToUtf8();
    }
    EXPECT_EQ(FindFormatFormulaIndex(u"Suppress_If_Zero"), 2u);
    // Case matters here, unlike in the formula language's own name tables.
    EXPECT_EQ(FindFormatFormulaIndex(u"suppress_if_zero"), 0u);
    EXPECT_EQ(FindFormatFormulaIndex(u""), 0u);
}

TEST_F(FormatFormulaAttributesTest, RowsOutsideTheIdsAreEmpty)
{
    EXPECT_EQ(GetFormatFormulaName(90), CString(u"Text_ReadingOrder"));
    EXPECT_EQ(GetFormatFormulaTitle(90), CString(u"Reading Order"));
    for (uint32_t index : {0u, 91u, 92u, 93u, 1000u}) {
        EXPECT_TRUE(GetFormatFormulaName(index).IsEmpty()) << index;
        EXPECT_TRUE(GetFormatFormulaTitle(index).IsEmpty()) << index;
    }
    EXPECT_EQ(GetFormatFormulaTitle(57), CString(u"Can Grow"));
    // An attribute can have no title although its id lies within the range.
    EXPECT_TRUE(GetFormatFormulaTitle(46).IsEmpty());
}

TEST_F(FormatFormulaAttributesTest, AFormulaIsTitledByItsKind)
{
    // A format formula is titled by the attribute its name stands for; for the other kinds the
    // name has no say.
    const struct {
        const char16_t* name;
        uint32_t kind;
        const char16_t* title;
    } rows[] = {
        {u"Expand", RDFieldDefinitionInterface::FormatFormula, u"Can Grow"},
        {u"Ver_Alignment", RDFieldDefinitionInterface::FormatFormula, u""},
        {u"A", RDFieldDefinitionInterface::RecordSelection, u"Record Selection"},
        {u"B", RDFieldDefinitionInterface::RunningTotalCondition, u"Running Total Condition Formula"},
        {u"C", RDFieldDefinitionInterface::ViewTimeSelection, u"View Time Record Selection"},
        {u"D", RDFieldDefinitionInterface::AlertMessage, u"Message"},
        {u"E", RDFieldDefinitionInterface::ReportFormula, u""},
    };
    for (const auto& row : rows) {
        const RDFormulaFieldDefinition* formula = formulaOfKind(row.name, row.kind);
        ASSERT_NE(formula, nullptr);
        EXPECT_EQ(GetFormulaTitle(*formula), CString(row.title)) << CString(row.name).ToUtf8();
    }
}

TEST_F(FormatFormulaAttributesTest, KindNamesAndAttributeGroups)
{
    EXPECT_EQ(GetFormulaKindName(2), CString(u"Group Selection"));
    EXPECT_EQ(GetFormulaKindName(8), CString(u"Running Total Condition Formula"));
    EXPECT_TRUE(GetFormulaKindName(10).IsEmpty());
    EXPECT_TRUE(GetFormulaKindName(0).IsEmpty());
    // Ids 0 and 91, which have no name, give group 23 just as 11 and 58 do, so 23 does not prove
    // that an attribute exists.
    const struct {
        uint32_t attribute;
        uint32_t group;
    } groups[] = {{48, 1}, {69, 1}, {68, 2}, {42, 5}, {44, 5}, {3, 18}, {1, 22}, {63, 22}, {79, 22}, {6, 24},
        {7, 24}, {90, 36}, {11, 23}, {58, 23}, {0, 23}, {91, 23}};
    for (const auto& row : groups)
        EXPECT_EQ(GetFormatAttributeGroup(row.attribute), row.group) << row.attribute;
}

} // namespace
