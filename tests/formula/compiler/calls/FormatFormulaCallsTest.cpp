// The format-formula functions: only in the formulas that format, typed
// by the attribute or by the field being formatted.
#include "fields/definitions/RDGroupNameFieldDefinition.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "tests/formula/compiler/CompilerTestSupport.h"

namespace compilertest {
namespace {

// Compiles format formulas in the fixture's report and compares the outcomes with expected
// statuses, types and flags. Each compileFormat call makes a new formula field, gives it its text,
// value type and formatted field, and only then runs the compile, because the compiler reads all
// three from the formula. The value type decides what DefaultAttribute is, and the field decides
// what CurrentFieldValue is. Where a test calls compile instead, it shows the same name refused
// outside a format formula.
class FormatFormulaCallsTest : public CompilerTest {
protected:
    // A format formula of the report of `valueType` formatting `field`
    // (none for a section's formula).
    Outcome compileFormat(const char16_t* text, int32_t valueType, RDFieldDefinition* field)
    {
        RDFormulaFieldDefinition* formula = nullptr;
        // The counter gives Format0, Format1 and so on, so the formulas one test adds to the same
        // report never share a name.
        const CString name = CString(u"Format") + CString::FromUtf8(std::to_string(m_made++));
        EXPECT_EQ(m_report.fields->createFormulaField(name, formula, RDFieldDefinitionInterface::FormatFormula), 0u);
        formula->setFormulaText(text, 0);
        formula->setValueType(valueType);
        // Null is a real case here: a formula that uses CurrentFieldValue without a field is
        // refused with 29258.
        formula->setCurrentField(field);
        return run(FLCompileRequest::of(*formula));
    }

    int m_made = 0;
};

// The type of DefaultAttribute is tested through its surroundings: an operator or branch that
// accepts one type compiles only if the attribute has that type.
TEST_F(FormatFormulaCallsTest, DefaultAttributeTakesTheTypeOfTheAttribute)
{
    // The else branch has to agree with the number 1, so status 0 shows that DefaultAttribute was
    // typed as a number from setValueType.
    const Outcome number = compileFormat(u"if true then 1 else DefaultAttribute", RDFieldDefinitionInterface::NumberType,
        nullptr);
    EXPECT_EQ(number.status, 0u);
    EXPECT_EQ(number.fieldType, RDFieldDefinitionInterface::NumberType);
    EXPECT_EQ(number.flags.usesDefaultAttribute, 1);
    EXPECT_EQ(compileFormat(u"not DefaultAttribute", RDFieldDefinitionInterface::BooleanType, nullptr).status, 0u);
    EXPECT_EQ(compileFormat(u"DefaultAttribute(1)", RDFieldDefinitionInterface::NumberType, nullptr).status,
        29216u);
    EXPECT_EQ(compileFormat(u"DefaultAttribute", RDFieldDefinitionInterface::DateType, nullptr).status, 29242u);
    // An ordinary formula and a record selection formula get the same status, so the refusal
    // depends on not being a format formula and not on which other kind it is.
    EXPECT_EQ(compile(u"DefaultAttribute = 1").status, 29257u);
    EXPECT_EQ(compile(u"DefaultAttribute", RDFieldDefinitionInterface::RecordSelection).status, 29257u);
}

// The same text is compiled against different fields, so a change of status can come only from the
// field being formatted.
TEST_F(FormatFormulaCallsTest, CurrentFieldValueIsTheFormattedFieldsValue)
{
    auto* photo = FindFieldByFormulaName(m_report.fields, u"Orders.Photo");
    auto* region = FindFieldByFormulaName(m_report.fields, u"Orders.Region");
    ASSERT_TRUE(photo && region);
    // This local hides the fixture's amount from its own declaration on, so the field has to be
    // passed as this->amount; a plain amount would name the Outcome being initialized.
    const Outcome amount
        = compileFormat(u"CurrentFieldValue > 2", RDFieldDefinitionInterface::BooleanType, this->amount);
    EXPECT_EQ(amount.status, 0u);
    EXPECT_EQ(amount.flags.usesCurrentFieldValue, 1);
    EXPECT_EQ(compileFormat(u"CurrentFieldValue & 'x'", RDFieldDefinitionInterface::StringType,
                  region->asFieldDefinition())
                  .status,
        0u);
    // This text compiled for the amount field above; for the string field the comparison with 2 no
    // longer fits.
    EXPECT_EQ(compileFormat(u"CurrentFieldValue > 2", RDFieldDefinitionInterface::BooleanType,
                  region->asFieldDefinition())
                  .status,
        29189u);
    // IsNull accepts {Orders.Photo} when the field is named directly, as RecordCallRulesTest
    // shows, so the refusal comes from reading the photo through CurrentFieldValue.
    EXPECT_EQ(compileFormat(u"IsNull(CurrentFieldValue)", RDFieldDefinitionInterface::BooleanType,
                  photo->asFieldDefinition())
                  .status,
        29228u);
    // A format formula with no field and a formula that formats nothing end in the same status,
    // 29258.
    EXPECT_EQ(compileFormat(u"CurrentFieldValue > 2", RDFieldDefinitionInterface::BooleanType, nullptr).status,
        29258u);
    EXPECT_EQ(compile(u"CurrentFieldValue").status, 29258u);
}

TEST_F(FormatFormulaCallsTest, CurrentFieldValueOfAGridGroupNameReadsTheFieldTheGroupIsOn)
{
    RDFieldDefinitionInterface* region = FindFieldByFormulaName(m_report.fields, u"Orders.Region");
    addGroupOn(region);
    std::vector<RDFieldDefinition*> names;
    // The order matters: the rows below take names[0] as the report group's name, names[1] as the
    // column group's and names[2] as the row group's.
    for (int32_t kind : {RDGroupNameFieldDefinition::ReportGroup, RDGroupNameFieldDefinition::ColumnGroup,
             RDGroupNameFieldDefinition::RowGroup}) {
        RDFieldDefinition* name = nullptr;
        ASSERT_EQ(environment->createGroupNameField(kind, 0, name), Status::Ok);
        ASSERT_NE(name, nullptr);
        // This hold keeps the field alive across the compiles and is paired with the releaseHold
        // at the end of the test.
        name->addHold();
        names.push_back(name);
    }
    // The last row formats the region field itself, as a plain case beside the three group names.
    // A length of 0 in a refused row is only a filler.
    const struct {
        RDFieldDefinition* formatted;
        uint32_t status;
        uint32_t length;
    } rows[] = {
        // A report group's name is a field of its own, a string.
        {names[0], 0, names[0]->getValueLength()},
        // No grid keeps group definitions yet: a grid's group names have
        // no field to read.
        {names[1], 29265, 0},
        {names[2], 29265, 0},
        {region->asFieldDefinition(), 0, region->getValueLength()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.formatted->getFormulaName().ToUtf8());
        const Outcome outcome = compileFormat(u"CurrentFieldValue", RDFieldDefinitionInterface::StringType,
            row.formatted);
        EXPECT_EQ(outcome.status, row.status);
        // The length is compared only after a successful compile; it shows that the result took
        // its length from the formatted field.
        if (row.status == 0) {
            EXPECT_EQ(outcome.length, row.length);
        }
    }
    for (RDFieldDefinition* name : names)
        name->releaseHold();
}

// The group is looked up by name from the formatted field, so the tests vary the name, the type of
// the argument and the field in turn.
TEST_F(FormatFormulaCallsTest, GridValuesNeedAGridGroupOfTheFormattedField)
{
    // Comparing with 1 compiles only if the value of the 'Quarter' group is typed as a number.
    const Outcome quarter
        = compileFormat(u"GridRowColumnValue('Quarter') = 1", RDFieldDefinitionInterface::BooleanType, amount);
    EXPECT_EQ(quarter.status, 0u);
    EXPECT_EQ(quarter.flags.printsRecords, 1);
    EXPECT_EQ(compileFormat(u"GridRowColumnValue('Region') = 'a'", RDFieldDefinitionInterface::BooleanType, amount)
                  .status,
        29265u);
    EXPECT_EQ(compileFormat(u"GridRowColumnValue(1) = 'a'", RDFieldDefinitionInterface::BooleanType, amount).status,
        29189u);
    // 'Region' with the amount field gives 29265, but without a field it gives 29258: the missing
    // field is reported before the missing group.
    EXPECT_EQ(compileFormat(u"GridRowColumnValue('Region') = 'a'", RDFieldDefinitionInterface::BooleanType, nullptr)
                  .status,
        29258u);
}

} // namespace
} // namespace compilertest
