// The rules of the parameter definition dialog's model: the password mask,
// a non-report parameter's locked value type, the type OK needs, and the
// command arguments its flags become.
#include "designer/database/RVCreateNewPromptingVarModel.h"

#include "commands/parameters/RDNewPromptVarCommand.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/editing/EditingTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PromptingVarModelTest : public ::testing::Test {
protected:
    // Creates the parameter through the command and returns the report's own definition, which a
    // test may change further. The name must still be free, since the looked up result is
    // dereferenced unchecked. EXPECT is used because ASSERT cannot appear in a function that
    // returns a value.
    RDPromptingVarFieldDefinition& made(const RDPromptVarProperties& properties)
    {
        EXPECT_EQ(m_report.report.document->executeCommand(
                      new RDNewPromptVarCommand(m_report.report.document, properties)),
            0u);
        return *m_report.report.fields->findPromptingVarFieldByName(properties.name);
    }

    reporttest::EditedReport m_report;
};

TEST_F(PromptingVarModelTest, APasswordMaskForcesOneDiscreteValueAndKeepsItsValuesOut)
{
    // The word counts in any case, and a lone asterisk means the same.
    for (const char16_t* mask : {u"Password", u"PASSWORD", u"password", u"*"}) {
        RVCreateNewPromptingVarModel model;
        model.setupCreate(m_report.report.fields, 0, nullptr);
        model.m_name = u"Secret";
        // Has to come before the next call, because choice 2 is only taken while multiple values
        // are on. The ASSERT after them makes sure that the rule really has something to reset.
        model.setMultipleValues(true);
        model.setDiscreteOrRange(2);
        ASSERT_EQ(model.m_discreteOrRange, 2);
        model.m_editMask = mask;
        ASSERT_TRUE(model.m_pickList.addValueCopy(CPromptValueData(CString(u"hunter2"), CString(), 11)));
        model.applyPasswordRule();
        EXPECT_EQ(model.m_multipleValues, 0) << CString(mask).ToUtf8();
        EXPECT_EQ(model.m_discreteOrRange, 0);
        EXPECT_FALSE(model.multipleEnabled());
        EXPECT_FALSE(model.rangeEnabled());
        EXPECT_TRUE(model.discreteEnabled());
        // The pick list was given a value above, yet the properties that feed the command leave it
        // out.
        EXPECT_TRUE(model.properties().defaultValues.empty()) << "a hidden value is not saved";
    }
    RVCreateNewPromptingVarModel plain;
    plain.setupCreate(m_report.report.fields, 0, nullptr);
    // The beginning of the word is not enough: with this mask the multiple values box stays
    // enabled.
    plain.m_editMask = u"Pass";
    plain.applyPasswordRule();
    EXPECT_TRUE(plain.multipleEnabled());
}

TEST_F(PromptingVarModelTest, ANonReportParameterKeepsItsValueType)
{
    RDPromptVarProperties query;
    query.name = u"Limit";
    query.valueType = RDFieldDefinitionInterface::CurrencyType;
    RDPromptingVarFieldDefinition& parameter = made(query);
    // The kind is set on the finished definition, before the model reads it in `setupEdit`.
    parameter.setParameterType(RDPromptingVarFieldDefinition::QueryParameter);
    RVCreateNewPromptingVarModel model;
    model.setupEdit(m_report.report.fields, 0, parameter, nullptr);
    EXPECT_FALSE(model.valueTypeEnabled());
    EXPECT_FALSE(model.multipleEnabled());
    EXPECT_FALSE(model.discreteEnabled());
    // The empty name does not stop OK when a parameter is being edited, and the currency type of
    // the definition comes through unchanged.
    ASSERT_EQ(model.checkOk(CString(), RVCreateNewPromptingVarModel::entryOfValueType(6), CString(), false).message,
        0u);
    EXPECT_EQ(model.properties().valueType, RDFieldDefinitionInterface::CurrencyType);
}

TEST_F(PromptingVarModelTest, OkNeedsAValueTypeAndAFreeName)
{
    RVCreateNewPromptingVarModel model;
    model.setupCreate(m_report.report.fields, 0, nullptr);
    // An entry of -1 means that nothing is picked. The name is still free at this point, so the
    // type is the only thing left to refuse.
    EXPECT_EQ(model.checkOk(CString(u"A"), -1, CString(), false).message, RVCreateNewPromptingVarModel::NoValueTypeMessage);
    made(RDPromptVarProperties{.name = u"A"});
    // The blanks are removed before the name is looked up, otherwise "  A " would not collide with
    // "A".
    const RVCreateNewPromptingVarModel::OkCheck taken = model.checkOk(CString(u"  A "), 5, CString(), false);
    EXPECT_EQ(taken.message, RVCreateNewPromptingVarModel::NameTakenMessage);
    EXPECT_EQ(taken.focus, RVCreateNewPromptingVarModel::Focus::Name);
    EXPECT_EQ(model.checkOk(CString(u"  B "), 5, CString(), false).message, 0u);
    EXPECT_EQ(model.m_name, CString(u"B")) << "trimmed";
}

TEST_F(PromptingVarModelTest, TheDiscreteOrRangeChoiceBecomesTheCommandsThreeFlags)
{
    struct Case {
        int32_t mode;
        int16_t discrete, range, both;
    };
    // The choice is 0 for discrete, 1 for range and 2 for both. Choice 2 sets the range and the
    // combined flag but leaves discrete at 0, so code reading the discrete flag alone would miss
    // that single values are allowed.
    for (const Case& c : {Case{0, 1, 0, 0}, Case{1, 0, 1, 0}, Case{2, 0, 1, 1}}) {
        RVCreateNewPromptingVarModel model;
        model.setupCreate(m_report.report.fields, 0, nullptr);
        model.setMultipleValues(true);
        model.setDiscreteOrRange(c.mode);
        const RDPromptVarProperties properties = model.properties();
        EXPECT_EQ(properties.discrete, c.discrete) << c.mode;
        EXPECT_EQ(properties.range, c.range) << c.mode;
        EXPECT_EQ(properties.discreteAndRange, c.both) << c.mode;
    }
    RVCreateNewPromptingVarModel single;
    single.setupCreate(m_report.report.fields, 0, nullptr);
    // Multiple values were never turned on for this model, so the request falls back to discrete
    // without an error.
    single.setDiscreteOrRange(2);
    EXPECT_EQ(single.m_discreteOrRange, 0) << "both kinds need multiple values";
}

} // namespace
