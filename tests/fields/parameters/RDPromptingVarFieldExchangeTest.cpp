// A parameter field handed to the engine's parameter description and taken
// back into another field.
#include "fields/parameters/RDPromptingVarFieldDefinition.h"

#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/common/QEParameterObjects.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ComPtr.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Value = RDPromptingVarFieldDefinition::Value;

// A Value made by default counts as having none, so isNull has to be cleared along with setting
// the number.
Value number(double n)
{
    Value value;
    value.isNull = false;
    value.number = n;
    return value;
}

Value text(const char16_t* t)
{
    Value value;
    value.isNull = false;
    value.text = t;
    return value;
}

// The day goes into integer and the seconds into timePart; 45000 with 3600 is one hour into day
// 45000, and a plain date passes 0 seconds.
Value moment(int32_t day, int32_t seconds)
{
    Value value;
    value.isNull = false;
    value.integer = day;
    value.timePart = seconds;
    return value;
}

// The parameter classes are registered globally, not per test, so the fixture registers them
// before each test and takes them away afterwards. A test may therefore unregister one itself
// without affecting the next.
class ParameterExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterQEParameterClasses(); }
    void TearDown() override
    {
        // Registering null removes a class. Doing so again for one that a test has already removed
        // is expected to be harmless.
        for (const CLSID& clsid : {CLSID_QEParameterValueList, CLSID_QEParameterValues, CLSID_QEParameterValue})
            RegisterQueryEngineClass(clsid, nullptr);
        ClearCurrentError();
    }
    static ComPtr<IQEParameterDescription> description()
    {
        ComPtr<IQEParameterDescription> made;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and this
        // function has to return one.
        EXPECT_EQ(CreateQEParameterDescription(made.out()), S_OK);
        return made;
    }

    TestModule m_module;
};

// Each case goes through a new description into a field made without name or type, so whatever the
// getters report afterwards must have come through the description.
TEST_F(ParameterExchangeTest, AParameterComesBackAsItWasHandedOver)
{
    struct Case {
        const char* what;
        int32_t type;
        std::function<void(RDPromptingVarFieldDefinition&)> set;
    };
    const Case cases[] = {
        {"a string pick list",
            RDFieldDefinition::StringType,
            [](RDPromptingVarFieldDefinition& p) {
                (void)p.addDefaultValue(text(u"North"), u"Up");
                (void)p.addDefaultValue(text(u"South"), u"Down");
                p.setBrowseFieldName(u"orders.region");
                p.setEnableMultipleValues(1);
                p.setPicklistSortMethod(RDPromptingVarFieldDefinition::AlphanumericDescending, 1, false);
                p.setEditMaskText(u">LLL");
                p.setPromptText(u"Which region?");
            }},
        {"a stored-procedure number",
            RDFieldDefinition::NumberType,
            [](RDPromptingVarFieldDefinition& p) {
                (void)p.addDefaultValue(number(2.5), u"");
                p.setParameterType(RDPromptingVarFieldDefinition::StoredProcedureParameter);
                p.setEnableNullValue(0);
            }},
        {"dates with limits",
            RDFieldDefinition::DateType,
            [](RDPromptingVarFieldDefinition& p) {
                (void)p.addDefaultValue(moment(45000, 0), u"New year");
                // The limits are eight slots with -1 in the unused ones. A date fills only the
                // first two, here days 44000 to 46000.
                p.setLimits({44000, 46000, -1, -1, -1, -1, -1, -1});
            }},
        {"date-times with limits",
            RDFieldDefinition::DateTimeType,
            [](RDPromptingVarFieldDefinition& p) {
                (void)p.addDefaultValue(moment(45000, 3600), u"");
                // A date-time uses the last four slots instead, as day and seconds twice: from day
                // 44000 at second 60 to day 46000 at second 86399, the last second of a day.
                p.setLimits({-1, -1, -1, -1, 44000, 60, 46000, 86399});
            }},
        {"ranges only", RDFieldDefinition::NumberType, [](RDPromptingVarFieldDefinition& p) {
             // Only the middle flag is set, which stands for ranges without discrete values.
             p.setDiscreteOrRangeKind(0, 1, 0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RDPromptingVarFieldDefinition original(nullptr, u"Region", 1, c.type);
        c.set(original);
        ComPtr<IQEParameterDescription> handed = description();
        ASSERT_EQ(original.exportToParameterObject(*handed.get()), Status::Ok);
        RDPromptingVarFieldDefinition back(nullptr);
        ASSERT_EQ(back.importFromParameterObject(*handed.get()), Status::Ok);
        EXPECT_EQ(back.getName(), original.getName());
        EXPECT_EQ(back.getValueType(), c.type);
        // The expected length is derived from the type, not taken from the original field.
        EXPECT_EQ(back.getValueLength(), RDPromptingVarFieldDefinition::getValueTypeLength(c.type));
        EXPECT_EQ(back.getDisplayText(), original.getDisplayText());
        EXPECT_EQ(back.getBrowseFieldName(), original.getBrowseFieldName());
        EXPECT_EQ(back.getDefaultValues(), original.getDefaultValues());
        EXPECT_EQ(back.getValueDescriptions(), original.getValueDescriptions());
        EXPECT_EQ(back.getEnableMultipleValues(), original.getEnableMultipleValues());
        EXPECT_EQ(back.getParameterType(), original.getParameterType());
        EXPECT_EQ(back.getEnableNullValue(), original.getEnableNullValue());
        // getLimits gives a pointer, so the eight numbers are copied out; comparing the pointers
        // themselves would compare addresses.
        EXPECT_EQ(std::vector<int32_t>(back.getLimits(), back.getLimits() + 8),
            std::vector<int32_t>(original.getLimits(), original.getLimits() + 8));
        EXPECT_EQ(back.getEditMask(), original.getEditMask());
        EXPECT_EQ(back.getPicklistSortMethod(), original.getPicklistSortMethod());
        EXPECT_EQ(back.getSortBasedOnDescription(), original.getSortBasedOnDescription());
        EXPECT_EQ(back.getDiscreteOrRangeKind(), original.getDiscreteOrRangeKind());
    }
}

// Sending and receiving are checked apart because the numbers are not symmetrical. A
// stored-procedure parameter leaves as type 1, but a received 2 must be read as a stored-procedure
// parameter as well. The round trip above covers a received 1.
TEST_F(ParameterExchangeTest, TypesAndValueKindsMapAsTheEngineSeesThem)
{
    struct Case {
        uint32_t parameterType;
        LONG sentType;
        uint32_t readBack;
    };
    const Case types[] = {{RDPromptingVarFieldDefinition::ReportParameter, 0, 0},
        {RDPromptingVarFieldDefinition::StoredProcedureParameter, 1, 2}};
    for (const Case& c : types) {
        RDPromptingVarFieldDefinition parameter(nullptr, u"P", 1, RDFieldDefinition::NumberType);
        parameter.setParameterType(c.parameterType);
        ComPtr<IQEParameterDescription> handed = description();
        ASSERT_EQ(parameter.exportToParameterObject(*handed.get()), Status::Ok);
        // Preset to a number that no case expects, so a getter that wrote nothing could not pass
        // for type 0.
        LONG sent = -1;
        ASSERT_EQ(handed->getParameterType(&sent), S_OK);
        EXPECT_EQ(sent, c.sentType);
    }
    // Both discrete values and ranges are stored as ranges with the both
    // flag, so they travel as value kind 0; kind 2 received sets all three.
    const std::pair<LONG, int32_t> kinds[] = {{0, RDPromptingVarFieldDefinition::RangeKind},
        {1, RDPromptingVarFieldDefinition::DiscreteKind}, {2, RDPromptingVarFieldDefinition::DiscreteAndRangeKind}};
    for (const auto& [kind, read] : kinds) {
        RDPromptingVarFieldDefinition parameter(nullptr, u"P", 1, RDFieldDefinition::NumberType);
        ComPtr<IQEParameterDescription> handed = description();
        ASSERT_EQ(parameter.exportToParameterObject(*handed.get()), Status::Ok);
        // Exporting first fills in the name and value type; the kind and the parameter type are
        // then overwritten, which lets the import see combinations that the export of this field
        // would not produce.
        ASSERT_EQ(handed->setValueKind(kind), S_OK);
        ASSERT_EQ(handed->setParameterType(2), S_OK);
        RDPromptingVarFieldDefinition back(nullptr);
        ASSERT_EQ(back.importFromParameterObject(*handed.get()), Status::Ok);
        EXPECT_EQ(back.getDiscreteOrRangeKind(), read) << kind;
        EXPECT_EQ(back.getParameterType(), RDPromptingVarFieldDefinition::StoredProcedureParameter);
    }
    RDPromptingVarFieldDefinition both(nullptr, u"P", 1, RDFieldDefinition::NumberType);
    both.setDiscreteOrRangeKind(1, 1, 1);
    ComPtr<IQEParameterDescription> handed = description();
    ASSERT_EQ(both.exportToParameterObject(*handed.get()), Status::Ok);
    LONG kind = -1;
    ASSERT_EQ(handed->getValueKind(&kind), S_OK);
    EXPECT_EQ(kind, 0);
}

// Covers one failure in each direction: an import that meets something other than a value among
// the defaults, and an export that cannot create an object it needs.
TEST_F(ParameterExchangeTest, DefaultValuesThatAreNoValuesAndMissingClassesAreRefused)
{
    RDPromptingVarFieldDefinition parameter(nullptr, u"P", 1, RDFieldDefinition::StringType);
    ComPtr<IQEParameterDescription> handed = description();
    ASSERT_EQ(parameter.exportToParameterObject(*handed.get()), Status::Ok);
    ComPtr<IQEParameterValues> values;
    ASSERT_EQ(handed->getDefaultValues(values.out()), S_OK);
    // A value list is put where a single value belongs. The collection accepts it, so the refusal
    // has to come from the import, which must check what each element is.
    ComPtr<IQEParameterValueList> stranger;
    ASSERT_EQ(CreateQueryEngineObject(CLSID_QEParameterValueList, IID_IQEParameterValueList,
                  reinterpret_cast<void**>(stranger.out())),
        S_OK);
    ASSERT_EQ(values->add(stranger.get()), S_OK);
    RDPromptingVarFieldDefinition back(nullptr);
    EXPECT_EQ(back.importFromParameterObject(*handed.get()), Status::NotSupported);
    // Clears whatever error the refused import recorded, so the second half starts without one.
    ClearCurrentError();

    // Only the class of the value collection goes away. The description itself can still be made,
    // so the failure arises inside the export and not in the setup.
    RegisterQueryEngineClass(CLSID_QEParameterValues, nullptr);
    ComPtr<IQEParameterDescription> other = description();
    EXPECT_NE(parameter.exportToParameterObject(*other.get()), Status::Ok);
}

} // namespace
