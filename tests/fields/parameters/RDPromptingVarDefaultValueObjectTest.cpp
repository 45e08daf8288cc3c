/*
 * Checks that a parameter's default values are looked up by index as pointers to the stored
 * entries, with null both for an entry that has no value and for an index past the end.
 */
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/ReportTestSupport.h"

using namespace reporttest;

namespace {

using Parameter = RDPromptingVarFieldDefinition;

class DefaultValueObjectTest : public ReportTest {};

TEST_F(DefaultValueObjectTest, HandsOutTheStoredValueWithoutACopy)
{
    Parameter p(nullptr, u"Region", 1, RDFieldDefinition::StringType);
    Parameter::Value east;
    east.isNull = false;
    east.text = u"East";
    ASSERT_EQ(p.addDefaultValue(east, u"e"), Status::Ok);
    ASSERT_EQ(p.addDefaultValue(Parameter::Value(), u"none"), Status::Ok);

    // Index 1 holds an entry without a value, 2 and 0xFFFF lie past the end.
    const struct {
        uint16_t index;
        const Parameter::Value* expected;
    } cases[] = {{0, &p.getDefaultValues()[0]}, {1, nullptr}, {2, nullptr}, {0xFFFF, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        Parameter::Value stale;
        // Starts at a local object rather than at null, so a call that left the pointer alone
        // would fail the null cases too.
        const Parameter::Value* value = &stale;
        p.getDefaultValueObject(c.index, value);
        EXPECT_EQ(value, c.expected);
    }
    const Parameter::Value* first = nullptr;
    p.getDefaultValueObject(0, first);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text, CString(u"East"));
}

} // namespace
