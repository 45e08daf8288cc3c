// The "{?name}" marks of a command's text and the parameter descriptions
// they refer to: names end at "}", an unclosed mark names nothing and does
// not hide the mark after it, case never matters, and copies and takeovers
// keep every field a description carries.
#include "database/parameters/CommandParameterMarks.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

PromptParameterValue* described(const char16_t* name, int32_t valueType = 11, const char16_t* defaultText = nullptr)
{
    auto* value = new PromptParameterValue;
    value->name = name;
    value->promptText = CString(u"Enter ") + name;
    value->valueType = valueType;
    if (defaultText) {
        value->hasDefault = true;
        value->defaultText = defaultText;
    }
    return value;
}

TEST(CommandParameterMarksTest, AMarksNameEndsAtItsClosingBrace)
{
    const struct {
        const char16_t* text;
        bool hasMark;
        const char16_t* name;
    } cases[] = {
        {u"{?Country}", true, u"Country"},
        {u"{?a b} and more}", true, u"a b"},
        {u"{?abc", true, u""},
        {u"{?}", true, u""},
        {u"{?a {?b}", true, u""},
        {u"{b}", false, u""},
        {u"? {", false, u""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(hasParameterMark(each.text), each.hasMark) << CString(each.text).ToUtf8();
        if (each.hasMark) {
            EXPECT_EQ(extractParameterName(each.text), each.name) << CString(each.text).ToUtf8();
        }
    }
}

TEST(CommandParameterMarksTest, TheTextMarksTheParametersItNames)
{
    const struct {
        const char16_t* text;
        std::vector<bool> inUse;
    } cases[] = {
        // The list is a, b, Country.
        {u"SELECT * FROM t WHERE x = {?A} OR y = {?a}", {true, false, false}},
        {u"WHERE c = {?country} AND n = {?b}", {false, true, true}},
        {u"WHERE c = {?abc", {false, false, false}},
        {u"WHERE c = {?a {?b}", {false, true, false}},
        {u"{?{?Country}", {false, false, true}},
        {u"{?a}{?b}{?Country}", {true, true, true}},
        {u"{?a  }", {false, false, false}},
        {u"", {false, false, false}},
    };
    for (const auto& each : cases) {
        PromptParameterValueList list;
        for (const char16_t* name : {u"a", u"b", u"Country"})
            ASSERT_TRUE(list.add(described(name)));
        markReferencedParameters(each.text, list);
        std::vector<bool> inUse;
        for (int32_t index = 0; index < list.getSize(); ++index)
            inUse.push_back(list.getValue(index)->inUse);
        EXPECT_EQ(inUse, each.inUse) << CString(each.text).ToUtf8();
    }
}

TEST(CommandParameterMarksTest, NamesAreFoundWhateverTheirCase)
{
    PromptParameterValueList list;
    EXPECT_EQ(findParameterByName(u"a", list), -1);
    for (const char16_t* name : {u"First", u"second", u"FIRST"})
        ASSERT_TRUE(list.add(described(name)));
    EXPECT_EQ(findParameterByName(u"first", list), 0);
    EXPECT_EQ(findParameterByName(u"SECOND", list), 1);
    EXPECT_EQ(findParameterByName(u"third", list), -1);
    EXPECT_EQ(findParameterByName(u"second ", list), -1);

    // Taken out, not deleted: the caller owns it now.
    std::unique_ptr<PromptParameterValue> taken(removeParameterByName(u"FiRsT", list));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->name, u"First");
    ASSERT_EQ(list.getSize(), 2);
    EXPECT_EQ(list.getValue(1)->name, u"FIRST");
    EXPECT_EQ(removeParameterByName(u"none", list), nullptr);
    deleteAllParameters(list);
    EXPECT_EQ(list.getSize(), 0);
}

TEST(CommandParameterMarksTest, ACopyKeepsEveryFieldAndTheDefaultBuffer)
{
    PromptParameterValueList source;
    PromptParameterValue* first = described(u"From", 9, u"2026-01-01");
    first->inUse = true;
    first->allowsNull = true;
    first->isParameter = false;
    first->defaultValue = {1, 2, 3, 4};
    ASSERT_TRUE(source.add(first));
    ASSERT_TRUE(source.add(described(u"Name")));
    PromptParameterValueList target;
    ASSERT_TRUE(target.add(described(u"Kept")));
    ASSERT_EQ(copyParameterList(source, target), 0U);
    ASSERT_EQ(target.getSize(), 3);
    const PromptParameterValue& copy = *target.getValue(1);
    EXPECT_NE(&copy, first);
    EXPECT_EQ(copy.name, u"From");
    EXPECT_EQ(copy.promptText, u"Enter From");
    EXPECT_EQ(copy.valueType, 9);
    EXPECT_TRUE(copy.inUse);
    EXPECT_TRUE(copy.allowsNull);
    EXPECT_FALSE(copy.isParameter);
    EXPECT_TRUE(copy.hasDefault);
    EXPECT_EQ(copy.defaultText, u"2026-01-01");
    EXPECT_EQ(copy.defaultValue, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(target.getValue(2)->name, u"Name");
    EXPECT_FALSE(target.getValue(2)->hasDefault);
}

TEST(CommandParameterMarksTest, TheEnginesParametersTakeTheUsersDescriptions)
{
    PromptParameterValueList descriptions;
    ASSERT_TRUE(descriptions.add(described(u"COUNTRY", 11, u"France")));
    ASSERT_TRUE(descriptions.add(described(u"Since", 9)));
    PromptParameterValueList values;
    for (const char16_t* name : {u"Country", u"since", u"Other"}) {
        auto* value = new PromptParameterValue;
        value->name = name;
        value->valueType = 6;
        value->hasDefault = true;
        value->defaultText = u"1";
        value->defaultValue = {1, 0, 0, 0};
        ASSERT_TRUE(values.add(value));
    }
    takeParameterDescriptions(descriptions, values);
    const PromptParameterValue& country = *values.getValue(0);
    EXPECT_EQ(country.name, u"Country");
    EXPECT_EQ(country.promptText, u"Enter COUNTRY");
    EXPECT_EQ(country.valueType, 11);
    EXPECT_TRUE(country.hasDefault);
    EXPECT_EQ(country.defaultText, u"France");
    ASSERT_EQ(country.defaultValue.size(), 7 * sizeof(char16_t));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(country.defaultValue.data())), u"France");
    const PromptParameterValue& since = *values.getValue(1);
    EXPECT_EQ(since.valueType, 9);
    EXPECT_FALSE(since.hasDefault);
    EXPECT_TRUE(since.defaultValue.empty());
    // No description of its name: the engine's stays.
    const PromptParameterValue& other = *values.getValue(2);
    EXPECT_EQ(other.valueType, 6);
    EXPECT_EQ(other.defaultText, u"1");
}

} // namespace
