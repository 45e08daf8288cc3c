// The typed conversions of condition formula results, the fallback to the
// bound default, and the byte form of formula values.
#include "report/formulas/ConditionFormulaEvaluators.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "report/formulas/FormulaServices.h"
#include "report/formulas/FormulaValue.h"
#include "tests/report/ReportTestSupport.h"

#include <limits>
#include <optional>

using namespace reporttest;

namespace {

// A default that gives fixed bytes, or nothing at all.
class FixedDefault final : public FormulaDefaultValue {
public:
    explicit FixedDefault(std::optional<std::vector<uint8_t>> bytes) : m_bytes(std::move(bytes)) {}
    // Counting does nothing because the object lives on the stack of the test loop; a count that
    // deleted it at zero would free memory that was never allocated.
    void addRef() override {}
    void release() override {}
    uint32_t getValue(std::vector<uint8_t>& bytes) const override
    {
        // The bytes are left untouched on this path. The conversion does not pass this status on:
        // the row "a default that gives none" expects status 0 and a false flag.
        if (!m_bytes)
            return Status::NotSupported;
        bytes = *m_bytes;
        return 0;
    }

private:
    std::optional<std::vector<uint8_t>> m_bytes;
};

// Picks the conversion that convert() calls and with it the type of the output. String is handled
// apart from the others because its output is a text and not a number.
enum class As { Enumeration, Word, Long, Dword, Number, Flag, Byte, String };

// The formula's type, by the format value class it is made with.
enum class Typed : uint32_t { Number = 24, Boolean = 22, Text = 23 };

// None passes a null pointer, while Failing passes an object whose getValue fails, so both ways of
// having no default are covered. Short gives one byte, too few for a number.
enum class Default { None, Number, Boolean, Text, Short, Failing };

// One row of the table. Rows are filled by position, so a new field must go at the same place in
// each of them.
struct ConversionCase {
    const char* what;
    As as;
    // With low this gives the accepted range, low to low + count - 1: a count of 17 from -6
    // accepts -6 to 10, and 5 from 0 accepts 0 to 4.
    uint16_t count; // enumerations only
    int16_t low;
    // Kept apart from the result, since a row without a result still needs a formula of some type
    // to go with its default.
    Typed type;
    FormulaValue result;
    Default given;
    double defaultNumber; // x 100, or the boolean for Boolean
    uint32_t status;
    // A refused row expects 0 here, although the output is preset to 99: a conversion that fails
    // must still clear what it was given.
    double number; // every output but texts
    const char16_t* text;
};

// Gives nothing for both None and Failing. For None it does not matter, as the test then passes a
// null pointer in place of the object.
std::optional<std::vector<uint8_t>> defaultBytes(const ConversionCase& c)
{
    switch (c.given) {
    case Default::Number:
        return FormulaNumberBytes(c.defaultNumber);
    case Default::Boolean:
        return FormulaFlagBytes(static_cast<uint16_t>(c.defaultNumber));
    case Default::Text:
        return FormulaStringBytes(CString(u"plain"));
    case Default::Short:
        // A number takes eight bytes, so this one cannot be read as a number, and the conversion
        // is refused with 28931 instead of falling back to zero.
        return std::vector<uint8_t>{1};
    case Default::None:
    case Default::Failing:
        break;
    }
    return std::nullopt;
}

struct Outcome {
    uint32_t status;
    double number;
    CString text;
};

// Runs `conversion` into an output preset to a value it must replace.
template <typename Out, typename Conversion> Outcome intoNumber(Conversion conversion)
{
    // 99 fits each output type used here, down to uint8_t, and no row expects it, so a conversion
    // that forgets to write its output is caught.
    Out out = 99;
    const uint32_t status = conversion(out);
    // A double holds each integer of up to 32 bits exactly, so outputs of different types can
    // share one field and still be compared for equality.
    return {status, static_cast<double>(out), CString()};
}

// Runs the one conversion the row names and brings its result into a common form. The numeric
// branches return from inside the switch; a text leaves the switch and is converted at the end.
Outcome convert(const ConversionCase& c, const RDFieldDefinitionInterface& formula, FormulaDefaultValue* defaultValue)
{
    const FormulaValue& result = c.result;
    switch (c.as) {
    case As::Enumeration:
        return intoNumber<int32_t>([&](int32_t& out) {
            return ConditionResultAsEnumeration(formula, result, defaultValue, c.count, c.low, out);
        });
    case As::Word:
        return intoNumber<uint16_t>(
            [&](uint16_t& out) { return ConditionResultAsWord(formula, result, defaultValue, out); });
    case As::Long:
        return intoNumber<int32_t>(
            [&](int32_t& out) { return ConditionResultAsLong(formula, result, defaultValue, out); });
    case As::Dword:
        return intoNumber<uint32_t>(
            [&](uint32_t& out) { return ConditionResultAsDword(formula, result, defaultValue, out); });
    case As::Number:
        return intoNumber<double>(
            [&](double& out) { return ConditionResultAsNumber(formula, result, defaultValue, out); });
    case As::Flag:
        return intoNumber<uint16_t>(
            [&](uint16_t& out) { return ConditionResultAsFlag(formula, result, defaultValue, out); });
    case As::Byte:
        return intoNumber<uint8_t>(
            [&](uint8_t& out) { return ConditionResultAsByte(formula, result, defaultValue, out); });
    case As::String:
        break;
    }
    // The number stays 0, which is why text rows list 0 in that column. The preset text must be
    // replaced too: "a number for a text" is refused and expects an empty text.
    Outcome outcome{0, 0, CString(u"preset")};
    outcome.status = ConditionResultAsString(formula, result, defaultValue, outcome.text);
    return outcome;
}

// Formula numbers are held times 100, so number(250) is 2.5 and number(-600) is -6. The expected
// column holds the converted value, except for As::Number, which hands the held number on
// unchanged: 12.5 stays 12.5.
FormulaValue number(double hundredths)
{
    return FormulaValue::ofNumber(hundredths);
}

TEST_F(ReportTest, ConditionResultsConvertIntoTheirOptionsOrAreRefused)
{
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // A value without a kind is what sends a conversion to the default. With no default either,
    // the output becomes 0 and the status is still 0.
    const FormulaValue none;
    const FormulaValue yes = FormulaValue::ofBoolean(true);
    const FormulaValue no = FormulaValue::ofBoolean(false);
    const FormulaValue euro = FormulaValue::ofText(u"\u20ac");
    using T = Typed;
    using D = Default;
    // Limits are tested in pairs, the last value accepted and the first refused: 6553500 / 100 is
    // 65535 and fits a word, 6553600 gives 65536 and is refused. Refusal also meets fractions such
    // as 2.5, infinity, and results of the wrong kind. A flag is laxer: it takes the number -3 and
    // gives 1.
    const ConversionCase cases[] = {
        {"index 2", As::Enumeration, 5, 0, T::Number, number(200), D::None, 0, 0, 2, u""},
        {"index 2.5 is not whole", As::Enumeration, 5, 0, T::Number, number(250), D::None, 0, 28931, 0, u""},
        {"index 7 is above", As::Enumeration, 5, 0, T::Number, number(700), D::None, 0, 28931, 0, u""},
        {"index 5 is low + count", As::Enumeration, 5, 0, T::Number, number(500), D::None, 0, 28931, 0, u""},
        {"index 4 is the last", As::Enumeration, 5, 0, T::Number, number(400), D::None, 0, 0, 4, u""},
        {"index -1 is below", As::Enumeration, 5, 0, T::Number, number(-100), D::None, 0, 28931, 0, u""},
        {"enumeration at its low", As::Enumeration, 17, -6, T::Number, number(-600), D::None, 0, 0, -6, u""},
        {"enumeration at its top", As::Enumeration, 17, -6, T::Number, number(1000), D::None, 0, 0, 10, u""},
        {"enumeration above", As::Enumeration, 17, -6, T::Number, number(1100), D::None, 0, 28931, 0, u""},
        {"enumeration below", As::Enumeration, 17, -6, T::Number, number(-700), D::None, 0, 28931, 0, u""},
        {"a boolean for an index", As::Enumeration, 5, 0, T::Boolean, yes, D::None, 0, 28931, 0, u""},
        {"an infinite index", As::Enumeration, 5, 0, T::Number, number(infinity), D::None, 0, 28931, 0, u""},
        {"word at its top", As::Word, 0, 0, T::Number, number(6553500), D::None, 0, 0, 65535, u""},
        {"word above", As::Word, 0, 0, T::Number, number(6553600), D::None, 0, 28931, 0, u""},
        {"long at its low", As::Long, 0, 0, T::Number, number(-214748364800.0), D::None, 0, 0, -2147483648.0, u""},
        {"long at its top", As::Long, 0, 0, T::Number, number(214748364700.0), D::None, 0, 0, 2147483647, u""},
        {"long above", As::Long, 0, 0, T::Number, number(214748364800.0), D::None, 0, 28931, 0, u""},
        {"long -3", As::Long, 0, 0, T::Number, number(-300), D::None, 0, 0, -3, u""},
        {"dword at its top", As::Dword, 0, 0, T::Number, number(429496729500.0), D::None, 0, 0, 4294967295.0, u""},
        {"colour 255", As::Dword, 0, 0, T::Number, number(25500), D::None, 0, 0, 255, u""},
        {"fractional colour", As::Dword, 0, 0, T::Number, number(250), D::None, 0, 28931, 0, u""},
        {"negative colour", As::Dword, 0, 0, T::Number, number(-100), D::None, 0, 28931, 0, u""},
        {"number unchanged", As::Number, 0, 0, T::Number, number(12.5), D::None, 0, 0, 12.5, u""},
        {"a text for a number", As::Number, 0, 0, T::Text, euro, D::None, 0, 28931, 0, u""},
        {"true flag", As::Flag, 0, 0, T::Boolean, yes, D::None, 0, 0, 1, u""},
        {"false flag", As::Flag, 0, 0, T::Boolean, no, D::None, 0, 0, 0, u""},
        {"a number for a flag", As::Flag, 0, 0, T::Number, number(-300), D::None, 0, 0, 1, u""},
        {"a text for a flag", As::Flag, 0, 0, T::Text, FormulaValue::ofText(u"yes"), D::None, 0, 28931, 0, u""},
        {"byte of true", As::Byte, 0, 0, T::Boolean, yes, D::None, 0, 0, 1, u""},
        {"a text for a byte", As::Byte, 0, 0, T::Text, euro, D::None, 0, 28931, 0, u""},
        {"text copied", As::String, 0, 0, T::Text, euro, D::None, 0, 0, 0, u"\u20ac"},
        {"a number for a text", As::String, 0, 0, T::Number, number(100), D::None, 0, 28931, 0, u""},
        // Without a result the default is taken, and tested as any result.
        {"no value, no default", As::Enumeration, 5, 0, T::Number, none, D::None, 0, 0, 0, u""},
        {"the default index", As::Enumeration, 5, 0, T::Number, none, D::Number, 300, 0, 3, u""},
        {"a default out of range", As::Enumeration, 5, 0, T::Number, none, D::Number, 900, 28931, 0, u""},
        {"a result wins over the default", As::Enumeration, 5, 0, T::Number, number(100), D::Number, 300, 0, 1, u""},
        {"the default flag", As::Flag, 0, 0, T::Boolean, none, D::Boolean, 1, 0, 1, u""},
        {"the default text", As::String, 0, 0, T::Text, none, D::Text, 0, 0, 0, u"plain"},
        {"the default colour", As::Dword, 0, 0, T::Number, none, D::Number, 25500, 0, 255, u""},
        {"a default too short", As::Number, 0, 0, T::Number, none, D::Short, 0, 28931, 0, u""},
        {"a default that gives none", As::Flag, 0, 0, T::Boolean, none, D::Failing, 0, 0, 0, u""},
    };
    TestReport report;
    for (const ConversionCase& c : cases) {
        SCOPED_TRACE(c.what);
        RDFormulaFieldDefinition* formula = nullptr;
        // Stops the test when no formula is made, since the conversions below take it by
        // reference.
        ASSERT_EQ(CreateConditionFormulaField(report.fields, CString(u"x"), static_cast<uint32_t>(c.type), 6, nullptr,
                      formula),
            Status::Ok);
        FixedDefault defaultValue(defaultBytes(c));
        // The current error outlasts a call, so without this a code left by an earlier row could
        // satisfy the check of the error code further down.
        ClearCurrentError();
        const Outcome outcome = convert(c, *formula, c.given == D::None ? nullptr : &defaultValue);
        EXPECT_EQ(outcome.status, c.status);
        // Exact comparison is sound here: the expected values are whole numbers or 12.5, which a
        // double represents without rounding.
        EXPECT_EQ(outcome.number, c.number);
        if (c.as == As::String) {
            EXPECT_EQ(outcome.text, CString(c.text));
        }
        // A refusal must show twice, as the returned status and as the current error. Nothing is
        // asked of the current error when the conversion succeeds.
        if (c.status) {
            EXPECT_EQ(currentErrorCode(), c.status);
        }
        // Gives back the use obtained from the creation above. The checks since then are EXPECTs,
        // which carry on after a failure, so this line is still reached.
        formula->releaseUse();
    }
}

// Writes each value to bytes and reads it back. The type given to the reader decides the kind:
// currency comes back as a number and a memo as a text.
TEST(FormulaValueTest, ValuesKeepTheirByteFormAndAreReadInTheFormulasType)
{
    struct Case {
        const char* what;
        FormulaValue value;
        int32_t type;
        // A number takes 8 bytes and a boolean 2. A text takes 2 for each unit and 2 for its
        // terminator, so three characters give 8 and the empty text 2.
        size_t size;
    };
    const Case cases[] = {
        {"number", FormulaValue::ofNumber(-1250), RDFieldDefinitionInterface::NumberType, 8},
        {"currency", FormulaValue::ofNumber(99), RDFieldDefinitionInterface::CurrencyType, 8},
        {"true", FormulaValue::ofBoolean(true), RDFieldDefinitionInterface::BooleanType, 2},
        {"false", FormulaValue::ofBoolean(false), RDFieldDefinitionInterface::BooleanType, 2},
        {"text", FormulaValue::ofText(u"ab\u20ac"), RDFieldDefinitionInterface::StringType, 8},
        {"memo", FormulaValue::ofText(u""), RDFieldDefinitionInterface::PersistentMemoType, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<uint8_t> bytes = FormulaValueBytes(c.value);
        EXPECT_EQ(bytes.size(), c.size);
        FormulaValue read;
        ASSERT_TRUE(FormulaValueFromBytes(c.type, bytes, read));
        // The members the kind does not use are compared as well, so reading must leave them as
        // they are in a freshly made value.
        EXPECT_EQ(read.kind, c.value.kind);
        EXPECT_EQ(read.number, c.value.number);
        EXPECT_EQ(read.boolean, c.value.boolean);
        EXPECT_EQ(read.text, c.value.text);
    }
    EXPECT_TRUE(FormulaValueBytes(FormulaValue()).empty());
    // Starts as a number so that the check for kind None proves that a failed read resets its
    // output.
    FormulaValue read = FormulaValue::ofNumber(1);
    EXPECT_FALSE(FormulaValueFromBytes(RDFieldDefinitionInterface::NumberType, {1, 2, 3}, read));
    EXPECT_EQ(read.kind, FormulaValue::Kind::None);
    EXPECT_FALSE(FormulaValueFromBytes(RDFieldDefinitionInterface::BooleanType, {1}, read));
    // The bytes are a well-formed number, so it is the date type that is refused and not the
    // length.
    EXPECT_FALSE(FormulaValueFromBytes(RDFieldDefinitionInterface::DateType, FormulaNumberBytes(1), read));
    // A boolean's word counts as true whatever bits are set.
    ASSERT_TRUE(FormulaValueFromBytes(RDFieldDefinitionInterface::BooleanType, FormulaFlagBytes(0xFFFF), read));
    EXPECT_TRUE(read.boolean);
    // A text without its terminator ends with the buffer.
    ASSERT_TRUE(FormulaValueFromBytes(RDFieldDefinitionInterface::StringType, {u'h', 0, u'i', 0}, read));
    // The units are stored low byte first, so the four bytes are two characters, and the reader
    // must stop at the end of the buffer without looking for a terminator.
    EXPECT_EQ(read.text, CString(u"hi"));
}

} // namespace
