/*
 * Exercises a parameter field in memory and on archives, largely through tables of cases where
 * each row builds a fresh parameter, applies one change and compares getters, hints or error
 * codes. The value helpers build default values, and valueTexts and parameterErrorCodes flatten
 * results into vectors that compare in one step. The second half works on bytes: writeLegacy
 * composes the old form by hand because the parameter only reads it, and the identity and
 * description record are checked field by field. Two things outlive a single row, the current
 * error chain and the running parameter id, so tests that read the chain clear it first and id
 * checks are relative to a peeked or neighbouring id.
 */
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "tests/report/HintListener.h"
#include "tests/report/ReportTestSupport.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace reporttest;

namespace {

using Parameter = RDPromptingVarFieldDefinition;
using Value = Parameter::Value;
constexpr int32_t BlobType = RDFieldDefinition::BlobType;
constexpr int32_t MemoType = RDFieldDefinition::TransientMemoType;

// Fills only the text member and clears isNull; the other members keep what Value's initialisation
// gives them. Whole values are compared in later tests, so an expected value should come from the
// same helper as the stored one.
Value textParameterValue(const char16_t* text)
{
    Value value;
    value.isNull = false;
    value.text = text;
    return value;
}

// Serves dates and booleans as well as integers: the date rows of the resorting test and the
// boolean values of the legacy form are both built here.
Value integerParameterValue(int32_t integer)
{
    Value value;
    value.isNull = false;
    value.integer = integer;
    return value;
}

Value numberParameterValue(double number)
{
    Value value;
    value.isNull = false;
    value.number = number;
    return value;
}

// Lists the codes from the current error down through its causes, so front() is the outermost one.
// With no current error the vector is empty, so front() may only be used after a call that is
// known to have failed.
std::vector<uint32_t> parameterErrorCodes()
{
    std::vector<uint32_t> codes;
    // The head stays in a named local for the whole walk, because the loop below handles only raw
    // pointers to the records.
    CSErrorInfoRef chain = GetCurrentError();
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause())
        codes.push_back(record->getCode());
    return codes;
}

// Records the hints one parameter tells, with the old type of hint 4.
class Watcher : public CSObject {
public:
    // Subscribes for the lifetime of the object. The watcher must be declared after its parameter,
    // so that it is destroyed first and the destructor can still unsubscribe from a living
    // parameter.
    explicit Watcher(Parameter& watched) : m_watched(watched) { watched.addDependent(this); }
    ~Watcher() override { m_watched.removeDependent(this); }
    // Appends one pair per hint in order of arrival, so a comparison with heard checks the number
    // and order of hints as well as their kind.
    void update(CSObject* sender, int32_t hint, void* data) override
    {
        if (sender != &m_watched)
            return;
        // The data pointer is read only for the value type hint, where it points to the old type
        // as an int32_t. Other hints are recorded with 0, which is why the name hint is expected
        // as {1066, 0}.
        const int32_t detail = hint == RDFieldDefinition::ValueTypeChangedHint ? *static_cast<int32_t*>(data) : 0;
        heard.emplace_back(hint, detail);
    }
    std::vector<std::pair<int32_t, int32_t>> heard;

private:
    Parameter& m_watched;
};

// Takes only the text member, so it is useful for string parameters; a number or date value made
// by the helpers above would not show its content here.
std::vector<CString> valueTexts(const Parameter& p)
{
    std::vector<CString> texts;
    for (const Value& value : p.getDefaultValues())
        texts.push_back(value.text);
    return texts;
}

class ParameterFieldTest : public ReportTest {};

// Each row moves a parameter from one type to another and checks the returned status, the
// resulting type and length, the hints with their old type, and which options survived.
TEST_F(ParameterFieldTest, ChangingTheValueTypeResetsWhatTheNewTypeCannotKeep)
{
    using Heard = std::vector<std::pair<int32_t, int32_t>>;
    constexpr int32_t B = RDFieldDefinition::BooleanType;
    constexpr int32_t S = RDFieldDefinition::StringType;
    struct Case {
        const char* what;
        int32_t from;
        int32_t to;
        uint32_t status;
        int32_t typeAfter;
        uint32_t lengthAfter;
        // The expected hints in order: an accepted change tells the type hint with the old type
        // first, then 1066. An unchanged or refused type tells nothing, so the list is empty.
        Heard heard;
        std::function<void(const Parameter&)> check;
    };
    const Case cases[] = {
        {"string to boolean drops values and browse field, one discrete value", S, B, Status::Ok, B, 2,
            {{4, S}, {1066, 0}},
            [](const Parameter& p) {
                // The setup turned on multiple values and ranges only, and all of that has to fall
                // back: a boolean takes a single discrete value, so discrete reads 1 again and
                // both range words read 0.
                EXPECT_TRUE(p.getDefaultValues().empty());
                EXPECT_TRUE(p.getValueDescriptions().empty());
                EXPECT_TRUE(p.getBrowseFieldName().IsEmpty());
                EXPECT_EQ(p.getEnableMultipleValues(), 0);
                EXPECT_EQ(p.getDiscrete(), 1);
                EXPECT_EQ(p.getRange(), 0);
                EXPECT_EQ(p.getDiscreteAndRange(), 0);
                // The grouping given by setGrouping(1, 3, 0) survives the change to boolean; it is
                // leaving boolean that resets it, as the next row shows.
                EXPECT_EQ(p.getPlaceInGroup(), 1);
            }},
        {"boolean to string resets the grouping", B, S, Status::Ok, S, RDFieldDefinition::DefaultValueLength,
            {{4, B}, {1066, 0}},
            [](const Parameter& p) {
                // Setup stored 1, 3 and 0 for these three words. They return to 0, 0 and 1, so the
                // exclusive group word resets to on, not to zero.
                EXPECT_EQ(p.getPlaceInGroup(), 0);
                EXPECT_EQ(p.getGroupNumber(), 0);
                EXPECT_EQ(p.getEnableExclusiveGroup(), 1);
            }},
        {"number to currency keeps the grouping and value kinds", RDFieldDefinition::NumberType,
            RDFieldDefinition::CurrencyType, Status::Ok, RDFieldDefinition::CurrencyType, 8,
            {{4, RDFieldDefinition::NumberType}, {1066, 0}},
            [](const Parameter& p) {
                // Between number and currency the options carry over, but the default values are
                // still dropped although both types are numeric.
                EXPECT_EQ(p.getPlaceInGroup(), 1);
                EXPECT_EQ(p.getGroupNumber(), 3);
                EXPECT_EQ(p.getEnableMultipleValues(), 1);
                EXPECT_EQ(p.getRange(), 1);
                EXPECT_TRUE(p.getDefaultValues().empty());
            }},
        {"string to date", S, RDFieldDefinition::DateType, Status::Ok, RDFieldDefinition::DateType, 4,
            {{4, S}, {1066, 0}}, [](const Parameter&) {}},
        {"string to 8-bit integer", S, 0, Status::Ok, 0, 1, {{4, S}, {1066, 0}}, [](const Parameter&) {}},
        {"the same type changes nothing", S, S, Status::Ok, S, RDFieldDefinition::DefaultValueLength, {},
            [](const Parameter& p) {
                // Setting the type a parameter already has must leave everything alone, including
                // the values that a real change would drop.
                EXPECT_EQ(p.getDefaultValues().size(), 2u);
                EXPECT_EQ(p.getBrowseFieldName(), CString(u"@Regions"));
            }},
        {"a blob is refused", S, BlobType, Parameter::ValueTypeRefused, S, RDFieldDefinition::DefaultValueLength, {},
            [](const Parameter& p) { EXPECT_TRUE(p.getDefaultValues().empty()); }},
        {"a memo is refused", RDFieldDefinition::NumberType, MemoType, Parameter::ValueTypeRefused,
            RDFieldDefinition::NumberType, 8, {}, [](const Parameter&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The error chain is shared by all rows. Without clearing it, an error left by an earlier
        // row could satisfy the code check below.
        ClearCurrentError();
        Parameter p(nullptr, u"Region", 1, c.from);
        // A parameter that starts as boolean gets no values, browse field or range kind, so its
        // row looks at the grouping alone. The number rows do receive text values, which
        // addDefaultValue is expected to accept without matching them to the type.
        if (c.from != B) {
            ASSERT_EQ(p.addDefaultValue(textParameterValue(u"East"), u"e"), Status::Ok);
            ASSERT_EQ(p.addDefaultValue(textParameterValue(u"West"), u"w"), Status::Ok);
            p.setBrowseFieldName(u"@Regions");
            p.setEnableMultipleValues(1);
            p.setDiscreteOrRangeKind(0, 1, 0);
        }
        p.setGrouping(1, 3, 0);
        // Attached after the setup, so the hints caused by the setters above are not recorded and
        // heard holds only what setValueType tells.
        Watcher watcher(p);
        // A refusal is not entirely without effect: in the blob row the type and length stay, but
        // the default values are expected to be gone.
        EXPECT_EQ(p.setValueType(c.to), c.status);
        EXPECT_EQ(p.getValueType(), c.typeAfter);
        EXPECT_EQ(p.getValueLength(), c.lengthAfter);
        EXPECT_EQ(watcher.heard, c.heard);
        if (c.status != Status::Ok) {
            EXPECT_EQ(parameterErrorCodes().front(), c.status);
        }
        c.check(p);
    }
}

// A mask has effect on string parameters only. A password mask forces one discrete value, an
// ordinary mask leaves the value kinds alone, and both clear the range limit and the
// description-only word; an empty mask clears nothing.
TEST_F(ParameterFieldTest, EditMasksAreForStringsAndPasswordsTakeOneValue)
{
    struct Case {
        const char* what;
        int32_t type;
        const char16_t* mask;
        bool accepted;
        const char16_t* maskAfter;
        int16_t multipleAfter;
        int16_t rangeAfter;
        int16_t rangeLimitAfter;
        // Also decides the expected minimum, since setup stores 2 and 9 as a pair: 9 here means
        // the minimum is still 2, and 0 means both were cleared.
        double maximumAfter;
        int16_t showDescriptionOnlyAfter;
    };
    constexpr int32_t S = RDFieldDefinition::StringType;
    constexpr int32_t N = RDFieldDefinition::NumberType;
    const Case cases[] = {
        {"lower-case password keyword", S, u"password", true, u"password", 0, 0, 0, 0, 0},
        {"star", S, u"*", true, u"*", 0, 0, 0, 0, 0},
        {"an ordinary mask keeps the value kinds", S, u"CCC", true, u"CCC", 1, 1, 0, 0, 0},
        {"a word that only starts like the keyword", S, u"Passwords", true, u"Passwords", 1, 1, 0, 0, 0},
        {"an empty mask changes no option", S, u"", true, u"", 1, 1, 1, 9, 1},
        {"any mask on a number is refused", N, u"CCC", false, u"", 1, 1, 1, 9, 1},
        {"a password on a number is refused", N, u"Password", false, u"", 1, 1, 1, 9, 1},
        {"clearing the mask of a number is accepted", N, u"", true, u"", 1, 1, 1, 9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameter p(nullptr, u"Code", 1, c.type);
        // These four calls move each checked option away from the state a password mask leaves
        // behind, so that a reset can be told from an option that was never set.
        p.setEnableMultipleValues(1);
        p.setDiscreteOrRangeKind(0, 1, 0);
        p.setRangeLimit(1, 2, 9);
        p.setShowDescriptionOnly(1);
        // A refused mask is reported by the return value alone here, and the following getters
        // show that neither the mask nor the options moved.
        EXPECT_EQ(p.setEditMask(c.mask), c.accepted);
        EXPECT_EQ(p.getEditMask(), CString(c.maskAfter));
        EXPECT_EQ(p.getEnableMultipleValues(), c.multipleAfter);
        EXPECT_EQ(p.getRange(), c.rangeAfter);
        // Discrete is expected to be the opposite of range: setup chose ranges only (0 and 1), and
        // a password mask turns that into discrete only (1 and 0).
        EXPECT_EQ(p.getDiscrete(), c.rangeAfter ? 0 : 1);
        EXPECT_EQ(p.getEnableRangeLimit(), c.rangeLimitAfter);
        EXPECT_EQ(p.getMaximumValue(), c.maximumAfter);
        EXPECT_EQ(p.getMinimumValue(), c.maximumAfter ? 2.0 : 0.0);
        EXPECT_EQ(p.getShowDescriptionOnly(), c.showDescriptionOnlyAfter);
    }
}

// Each change tells exactly one hint, 1065 for options and 1066 for the name, and writing the
// stored value again tells none. The rows with an empty list therefore also pin the initial state:
// no group, group number 0, exclusive group on, discrete values only.
TEST_F(ParameterFieldTest, OptionsNotifyOnlyWhenTheyChange)
{
    struct Case {
        const char* what;
        std::function<void(Parameter&)> change;
        std::vector<int32_t> hints;
    };
    const Case cases[] = {
        {"multiple values on", [](Parameter& p) { p.setEnableMultipleValues(1); }, {1065}},
        {"multiple values already off", [](Parameter& p) { p.setEnableMultipleValues(0); }, {}},
        {"placed in a group", [](Parameter& p) { p.setPlaceInGroup(1); }, {1065}},
        {"group number", [](Parameter& p) { p.setGroupNumber(5); }, {1065}},
        {"the same group number", [](Parameter& p) { p.setGroupNumber(0); }, {}},
        {"exclusive group off", [](Parameter& p) { p.setExclusiveGroup(0); }, {1065}},
        {"exclusive group already on", [](Parameter& p) { p.setExclusiveGroup(1); }, {}},
        {"discrete only again", [](Parameter& p) { p.setDiscreteOrRangeKind(1, 0, 0); }, {}},
        {"ranges", [](Parameter& p) { p.setDiscreteOrRangeKind(0, 1, 0); }, {1065}},
        {"both", [](Parameter& p) { p.setDiscreteOrRangeKind(1, 0, 1); }, {1065}},
        {"a new name", [](Parameter& p) { p.setName(u"Area"); }, {1066}},
        {"the same name", [](Parameter& p) { p.setName(u"Region"); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new parameter per row keeps the rows independent; what counts as no change is judged
        // against the initial state, not against an earlier row.
        Parameter p(nullptr, u"Region", 1, RDFieldDefinition::StringType);
        HintListener listener;
        listener.watched = &p;
        p.addDependent(&listener);
        c.change(p);
        EXPECT_EQ(listener.hints, c.hints);
        // The listener is declared after the parameter and so is destroyed first. Detaching it
        // here keeps the parameter from holding a dependent that no longer exists.
        p.removeDependent(&listener);
    }
}

// The third word has priority over the other two: when it is set, discrete is stored as 0 and
// range as 1 whatever was passed. When it is clear, the first two words are stored as given.
TEST_F(ParameterFieldTest, TheValueKindIsReadFromThreeWords)
{
    struct Case {
        int16_t discrete, range, both;
        int16_t storedDiscrete, storedRange;
        int32_t kind;
    };
    const Case cases[] = {
        {1, 0, 0, 1, 0, Parameter::DiscreteKind},
        {0, 1, 0, 0, 1, Parameter::RangeKind},
        {1, 0, 1, 0, 1, Parameter::DiscreteAndRangeKind},
        {0, 0, 1, 0, 1, Parameter::DiscreteAndRangeKind},
        {1, 1, 0, 1, 1, Parameter::DiscreteAndRangeKind},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.discrete) + std::to_string(c.range) + std::to_string(c.both));
        Parameter p;
        p.setDiscreteOrRangeKind(c.discrete, c.range, c.both);
        EXPECT_EQ(p.getDiscrete(), c.storedDiscrete);
        EXPECT_EQ(p.getRange(), c.storedRange);
        // The third word is stored unchanged, so 1, 1, 0 reads back 0 here although the kind below
        // is discrete and range. Code that wants the kind has to ask getDiscreteOrRangeKind, which
        // combines the words.
        EXPECT_EQ(p.getDiscreteAndRange(), c.both);
        EXPECT_EQ(p.getDiscreteOrRangeKind(), c.kind);
        // Follows the stored discrete word and not the kind: for 1, 0, 1 that word is 0, so the
        // answer is false even though the kind is DiscreteAndRangeKind.
        EXPECT_EQ(p.allowsDiscreteValues(), c.storedDiscrete != 0);
        EXPECT_EQ(p.allowsRangeValues(), c.storedRange != 0);
    }
}

// A default value and the text it is recognised by in the expectations.
struct Entry {
    Value value;
    const char16_t* description;
};

// Resorting behaves as if the values were inserted again one after another into an empty list. An
// equal value replaces the earlier one and takes the place of the later, and an order that does
// not fit the value type falls back to a position that depends only on insertion.
TEST_F(ParameterFieldTest, ResortingOrdersTheDefaultValuesAsThePickList)
{
    constexpr int32_t S = RDFieldDefinition::StringType;
    constexpr int32_t N = RDFieldDefinition::NumberType;
    constexpr int32_t D = RDFieldDefinition::DateType;
    struct Case {
        const char* what;
        int32_t type;
        std::vector<Entry> entries;
        uint32_t method;
        int16_t onDescription;
        // Set on the report definition, not on the parameter. With 0, abc sorts before ABC; with
        // 1, the two tie for the order but are still kept as separate values, so merging does not
        // follow this mode.
        int32_t compareMode;
        // The descriptions in the resulting order.
        std::vector<CString> order;
    };
    // Two rows worth tracing: numbers in alphanumeric order compare as text, so 100 comes before
    // 2.5 because 1 sorts before 2. A descending date order of the texts b, a, c puts each new one
    // first, growing from b to a, b and then c, a, b.
    const Case cases[] = {
        {"alphanumeric ascending", S, {{textParameterValue(u"West"), u"w"}, {textParameterValue(u"east"), u"e"}, {textParameterValue(u"North"), u"n"}},
            Parameter::AlphanumericAscending, 0, 0, {u"e", u"n", u"w"}},
        {"alphanumeric descending", S,
            {{textParameterValue(u"West"), u"w"}, {textParameterValue(u"east"), u"e"}, {textParameterValue(u"North"), u"n"}},
            Parameter::AlphanumericDescending, 0, 0, {u"w", u"n", u"e"}},
        {"two equal values leave one, with the later description", S,
            {{textParameterValue(u"West"), u"w"}, {textParameterValue(u"East"), u"first"}, {textParameterValue(u"East"), u"second"}},
            Parameter::AlphanumericAscending, 0, 0, {u"second", u"w"}},
        {"equal values merge even without an order", S,
            {{textParameterValue(u"East"), u"first"}, {textParameterValue(u"West"), u"w"}, {textParameterValue(u"East"), u"second"}},
            Parameter::NoSort, 0, 0, {u"w", u"second"}},
        {"texts that differ in case stay apart, lower case first with case", S,
            {{textParameterValue(u"abc"), u"lower"}, {textParameterValue(u"ABC"), u"upper"}}, Parameter::AlphanumericAscending, 0, 0,
            {u"lower", u"upper"}},
        {"without case a new text goes before an equal one", S,
            {{textParameterValue(u"abc"), u"lower"}, {textParameterValue(u"ABC"), u"upper"}}, Parameter::AlphanumericAscending, 0, 1,
            {u"upper", u"lower"}},
        {"by description", S, {{textParameterValue(u"a"), u"z"}, {textParameterValue(u"b"), u"x"}, {textParameterValue(u"c"), u"y"}},
            Parameter::AlphanumericAscending, 1, 0, {u"x", u"y", u"z"}},
        {"numbers as texts", N,
            {{numberParameterValue(10), u"10"}, {numberParameterValue(2.5), u"2.5"}, {numberParameterValue(100), u"100"}},
            Parameter::AlphanumericAscending, 0, 0, {u"10", u"100", u"2.5"}},
        {"numbers ascending", N, {{numberParameterValue(10), u"10"}, {numberParameterValue(2.5), u"2.5"}, {numberParameterValue(100), u"100"}},
            Parameter::NumericAscending, 0, 0, {u"2.5", u"10", u"100"}},
        {"numbers descending", N, {{numberParameterValue(10), u"10"}, {numberParameterValue(2.5), u"2.5"}, {numberParameterValue(100), u"100"}},
            Parameter::NumericDescending, 0, 0, {u"100", u"10", u"2.5"}},
        {"numbers by their descriptions", N,
            {{numberParameterValue(1), u"30"}, {numberParameterValue(2), u"4"}, {numberParameterValue(3), u"200"}}, Parameter::NumericAscending,
            1, 0, {u"4", u"30", u"200"}},
        {"a numeric order of texts keeps the order of insertion", S,
            {{textParameterValue(u"9"), u"9"}, {textParameterValue(u"10"), u"10"}, {textParameterValue(u"1"), u"1"}},
            Parameter::NumericAscending, 0, 0, {u"9", u"10", u"1"}},
        {"a numeric order of dates keeps the order of insertion", D,
            {{integerParameterValue(9), u"9"}, {integerParameterValue(3), u"3"}}, Parameter::NumericAscending, 0, 0, {u"9", u"3"}},
        {"dates ascending", D, {{integerParameterValue(9), u"9"}, {integerParameterValue(3), u"3"}, {integerParameterValue(5), u"5"}},
            Parameter::DateAscending, 0, 0, {u"3", u"5", u"9"}},
        {"dates descending", D, {{integerParameterValue(9), u"9"}, {integerParameterValue(3), u"3"}, {integerParameterValue(5), u"5"}},
            Parameter::DateDescending, 0, 0, {u"9", u"5", u"3"}},
        {"a date order of texts appends when ascending", S,
            {{textParameterValue(u"b"), u"b"}, {textParameterValue(u"a"), u"a"}, {textParameterValue(u"c"), u"c"}}, Parameter::DateAscending, 0,
            0, {u"b", u"a", u"c"}},
        {"a date order of texts puts each new one first when descending", S,
            {{textParameterValue(u"b"), u"b"}, {textParameterValue(u"a"), u"a"}, {textParameterValue(u"c"), u"c"}}, Parameter::DateDescending, 0,
            0, {u"c", u"a", u"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A full report is needed because the compare mode belongs to its definition, and the
        // parameter can reach that only through the field manager it is created with.
        TestReport report;
        report.definition->setStringCompareMode(c.compareMode);
        // Created on the heap and handed to the field manager; the test keeps using the pointer
        // and never deletes it.
        auto* p = new Parameter(report.fields, u"Pick", 1, c.type);
        ASSERT_TRUE(report.fields->addField(p));
        for (const Entry& entry : c.entries)
            ASSERT_EQ(p->addDefaultValue(entry.value, entry.description), Status::Ok);
        // The third argument asks for the reordering. For methods other than NoSort this call
        // changes the stored setting, which is the second condition for a reordering.
        p->setPicklistSortMethod(c.method, c.onDescription, true);
        // Method 0 with the defaults is no change; change the other word.
        if (c.method == Parameter::NoSort)
            p->setPicklistSortMethod(c.method, 1, true);
        EXPECT_EQ(p->getValueDescriptions(), c.order);
        // Values and descriptions are parallel lists, so a merge has to remove an entry from both.
        EXPECT_EQ(p->getDefaultValues().size(), p->getValueDescriptions().size());
        EXPECT_EQ(p->getPicklistSortMethod(), c.method);
    }
}

// Two conditions must hold before the values move: the caller asks for a resort, and the method or
// the description word differs from what is stored.
TEST_F(ParameterFieldTest, TheDefaultValuesAreReorderedOnlyWhenAskedAndChanged)
{
    struct Case {
        const char* what;
        std::function<void(Parameter&)> change;
        std::vector<CString> order;
    };
    const Case cases[] = {
        {"no resort", [](Parameter& p) { p.setPicklistSortMethod(Parameter::AlphanumericAscending, 0, false); },
            {u"West", u"East", u"West"}},
        {"resort of an unchanged setting",
            [](Parameter& p) {
                // Stores the setting without touching the values. The identical second call then
                // sees no change, so West, East, West stays as it was even though a resort is
                // requested.
                p.setPicklistSortMethod(Parameter::AlphanumericAscending, 0, false);
                p.setPicklistSortMethod(Parameter::AlphanumericAscending, 0, true);
            },
            {u"West", u"East", u"West"}},
        {"resort after a change of the description word",
            [](Parameter& p) {
                // The first call stores 1 for the description word and leaves the order alone. The
                // second sets it to 0, which is a change, so the values are reordered and the two
                // entries for West become one.
                p.setPicklistSortMethod(Parameter::AlphanumericAscending, 1, false);
                p.setPicklistSortMethod(Parameter::AlphanumericAscending, 0, true);
            },
            {u"East", u"West"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameter p(nullptr, u"Pick", 1, RDFieldDefinition::StringType);
        // Adding accepts duplicates: three entries are stored here, and equal ones merge only when
        // the list is reordered.
        for (const char16_t* text : {u"West", u"East", u"West"})
            ASSERT_EQ(p.addDefaultValue(textParameterValue(text), CString()), Status::Ok);
        c.change(p);
        EXPECT_EQ(valueTexts(p), c.order);
    }
}

// The list starts with East and West, so the valid indexes are 0 and 1. Index 2 means append for
// setDefaultValue, while removeDefaultValue ignores it and setValueDescription refuses it.
TEST_F(ParameterFieldTest, DefaultValuesAreSetRemovedAndDescribedByIndex)
{
    struct Case {
        const char* what;
        // Gives all changes one signature: calls without a result answer Ok, and a false from
        // setValueDescription becomes 1.
        std::function<uint32_t(Parameter&)> change;
        uint32_t status;
        std::vector<CString> values;
        std::vector<CString> descriptions;
    };
    // Passed by address, because setDefaultValue takes a pointer and treats null as a request to
    // remove the entry. The lambdas capture it by reference, so it must outlive the table.
    const Value north = textParameterValue(u"North");
    const Case cases[] = {
        {"replace keeps the description", [&](Parameter& p) { return p.setDefaultValue(1, &north); }, Status::Ok,
            {u"East", u"North"}, {u"e", u"w"}},
        {"at the end appends", [&](Parameter& p) { return p.setDefaultValue(2, &north); }, Status::Ok,
            {u"East", u"West", u"North"}, {u"e", u"w", u""}},
        {"past the end fails", [&](Parameter& p) { return p.setDefaultValue(3, &north); }, Status::BadVersion,
            {u"East", u"West"}, {u"e", u"w"}},
        {"a negative index fails", [&](Parameter& p) { return p.setDefaultValue(-1, &north); }, Status::BadVersion,
            {u"East", u"West"}, {u"e", u"w"}},
        {"no value removes the entry", [](Parameter& p) { return p.setDefaultValue(0, nullptr); }, Status::Ok,
            {u"West"}, {u"w"}},
        {"remove", [](Parameter& p) {
             p.removeDefaultValue(1);
             return Status::Ok;
         },
            Status::Ok, {u"East"}, {u"e"}},
        {"remove past the end changes nothing", [](Parameter& p) {
             // Index 2 is one past the last entry, the nearest index that must have no effect.
             p.removeDefaultValue(2);
             return Status::Ok;
         },
            Status::Ok, {u"East", u"West"}, {u"e", u"w"}},
        {"a new description", [](Parameter& p) { return p.setValueDescription(0, u"east") ? Status::Ok : 1u; },
            Status::Ok, {u"East", u"West"}, {u"east", u"w"}},
        {"no description past the end", [](Parameter& p) { return p.setValueDescription(2, u"x") ? Status::Ok : 1u; },
            1u, {u"East", u"West"}, {u"e", u"w"}},
        {"clear", [](Parameter& p) {
             p.clearDefaultValues();
             return Status::Ok;
         },
            Status::Ok, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parameter p(nullptr, u"Region", 1, RDFieldDefinition::StringType);
        ASSERT_EQ(p.addDefaultValue(textParameterValue(u"East"), u"e"), Status::Ok);
        ASSERT_EQ(p.addDefaultValue(textParameterValue(u"West"), u"w"), Status::Ok);
        EXPECT_EQ(c.change(p), c.status);
        // Both lists are compared in full after each change, so that a description left behind or
        // shifted against its value is noticed. An appended value gets an empty description.
        EXPECT_EQ(valueTexts(p), c.values);
        EXPECT_EQ(p.getValueDescriptions(), c.descriptions);
    }
}

// With one entry stored, -1 and 1 are the nearest indexes on either side of the only valid one.
TEST_F(ParameterFieldTest, LookupsPastTheEndAnswerNothing)
{
    Parameter p(nullptr, u"Region", 1, RDFieldDefinition::StringType);
    ASSERT_EQ(p.addDefaultValue(textParameterValue(u"East"), u"e"), Status::Ok);
    for (int32_t index : {-1, 0, 1}) {
        SCOPED_TRACE(index);
        // The outputs start with a recognisable content. For the description this proves that a
        // failed lookup empties the text instead of leaving the caller's old one; for the value
        // only the returned answer is checked after a miss.
        Value value = textParameterValue(u"stale");
        CString text = u"stale";
        const bool present = index == 0;
        EXPECT_EQ(p.getDefaultValue(index, value), present);
        EXPECT_EQ(p.getValueDescription(index, text), present);
        EXPECT_EQ(text, CString(present ? u"e" : u""));
        if (present) {
            EXPECT_EQ(value, textParameterValue(u"East"));
        }
    }
}

// An empty display text falls back to the name, and a stored text equal to the parameter's own
// formula name, ?Region, is shown without its question mark. Another leading question mark, as in
// ?Other, belongs to the text and stays.
TEST_F(ParameterFieldTest, TheDisplayTextDropsTheQuestionMarkOfTheName)
{
    struct Case {
        const char16_t* stored;
        const char16_t* shown;
    };
    const Case cases[] = {
        {u"", u"Region"},
        {u"?Region", u"Region"},
        {u"Pick a region", u"Pick a region"},
        {u"?Other", u"?Other"},
    };
    for (const Case& c : cases) {
        // The row is identified by the length of the stored text, 0, 7, 13 or 6, which differs in
        // each row.
        SCOPED_TRACE(std::u16string(c.stored).size());
        Parameter p(nullptr, u"Region", 1, RDFieldDefinition::StringType);
        p.setDisplayText(c.stored);
        EXPECT_EQ(p.getDisplayText(), CString(c.shown));
        // The formula name and form are built from the name, so a display text must not change
        // them.
        EXPECT_EQ(p.getFormulaName(), CString(u"?Region"));
        EXPECT_EQ(p.getFormulaForm(), CString(u"{?Region}"));
    }
}

// A parameter with every option away from its default.
std::unique_ptr<Parameter> fullParameter(RDFieldManager* manager, const std::vector<CString>* descriptions)
{
    // Eight distinct numbers, so that the first and last limit checked later cannot be mistaken
    // for one another.
    const int32_t limits[8] = {10, 20, 30, 40, 50, 60, 70, 80};
    // Arguments are matched by position and many share the type int16_t, so a swapped pair would
    // compile silently. The minimum, 2.0, comes before the maximum, 40.0, which is the reverse of
    // the order used in the archive forms below.
    return std::make_unique<Parameter>(manager, u"Region", RDFieldDefinition::StringType, u"Which region?",
        std::vector<Value>{textParameterValue(u"East"), textParameterValue(u"West")}, int16_t(1), u"@Regions", int16_t(1), int16_t(1),
        int16_t(0), int16_t(1), int16_t(1), int16_t(1), uint16_t(4), int16_t(0), int16_t(1), 2.0, 40.0, u"CCC", limits,
        Parameter::StoredProcedureParameter, int16_t(1), descriptions, int16_t(1), Parameter::AlphanumericDescending,
        int16_t(1), uint16_t(2));
}

// Mirrors the arguments of fullParameter and has to be changed together with it. The parameter id
// is left out because it differs between an original and its copy.
void expectFullOptions(const Parameter& p, const std::vector<CString>& descriptions)
{
    EXPECT_EQ(p.getName(), CString(u"Region"));
    EXPECT_EQ(p.getCreationName(), CString(u"Region"));
    EXPECT_EQ(p.getValueType(), RDFieldDefinition::StringType);
    EXPECT_EQ(p.getPromptText(), CString(u"Which region?"));
    EXPECT_EQ(valueTexts(p), (std::vector<CString>{u"East", u"West"}));
    EXPECT_EQ(p.getValueDescriptions(), descriptions);
    EXPECT_EQ(p.getLinkCreated(), 1);
    EXPECT_EQ(p.getBrowseFieldName(), CString(u"@Regions"));
    EXPECT_EQ(p.getDisallowEditing(), 1);
    EXPECT_EQ(p.getEnableMultipleValues(), 1);
    EXPECT_EQ(p.getDiscrete(), 0);
    EXPECT_EQ(p.getRange(), 1);
    EXPECT_EQ(p.getDiscreteAndRange(), 1);
    EXPECT_EQ(p.getPlaceInGroup(), 1);
    EXPECT_EQ(p.getGroupNumber(), 4);
    EXPECT_EQ(p.getEnableExclusiveGroup(), 0);
    EXPECT_EQ(p.getEnableRangeLimit(), 1);
    EXPECT_EQ(p.getMinimumValue(), 2.0);
    EXPECT_EQ(p.getMaximumValue(), 40.0);
    EXPECT_EQ(p.getEditMask(), CString(u"CCC"));
    EXPECT_EQ(p.getLimits()[0], 10);
    EXPECT_EQ(p.getLimits()[7], 80);
    EXPECT_EQ(p.getParameterType(), Parameter::StoredProcedureParameter);
    EXPECT_EQ(p.getEnableNullValue(), 1);
    EXPECT_EQ(p.getShowDescriptionOnly(), 1);
    EXPECT_EQ(p.getPicklistSortMethod(), Parameter::AlphanumericDescending);
    EXPECT_EQ(p.getSortBasedOnDescription(), 1);
    EXPECT_EQ(p.getOlapUseCount(), 2);
}

// Both ways of creating a parameter draw a new id from the running counter, while the options come
// from the arguments or from the source.
TEST_F(ParameterFieldTest, TheFullConstructorAndTheCopyTakeEveryOptionAndANewId)
{
    TestReport report;
    const std::vector<CString> descriptions{u"Eastern", u"Western"};
    // Read before anything is constructed, since each construction moves the counter on.
    const uint16_t next = Parameter::peekNextParameterId();
    auto made = fullParameter(report.fields, &descriptions);
    EXPECT_EQ(made->getNumber(), next);
    expectFullOptions(*made, descriptions);

    auto undescribed = fullParameter(report.fields, nullptr);
    // Without a description list, each value still gets an empty description, which keeps the two
    // lists the same length.
    EXPECT_EQ(undescribed->getValueDescriptions(), (std::vector<CString>{u"", u""}));

    // These three are not constructor arguments, so they are set by hand to prove that the copy
    // takes them too.
    made->setVendorCode(1);
    made->setSecondOptionWord(2);
    made->setDisplayText(u"Area");
    Parameter copy(*made, report.fields);
    // The copy follows the last parameter created, not its source, so its id is one above that of
    // undescribed. The cast brings the sum, which is an int, back to the width of an id.
    EXPECT_EQ(copy.getNumber(), static_cast<uint16_t>(undescribed->getNumber() + 1));
    expectFullOptions(copy, descriptions);
    EXPECT_EQ(copy.getVendorCode(), 1u);
    EXPECT_EQ(copy.getSecondOptionWord(), 2u);
    EXPECT_EQ(copy.getDisplayText(), CString(u"Area"));
    EXPECT_EQ(copy.getValueLength(), made->getValueLength());
    // The copy's values are its own.
    copy.clearDefaultValues();
    EXPECT_EQ(made->getDefaultValues().size(), 2u);
}

// Unlike the copy constructor, copyOptionsFrom takes over the id and the creation name of its
// source but leaves the target's own name alone.
TEST_F(ParameterFieldTest, CopyingOptionsKeepsOwnPromptAndBrowseFieldOverEmptyOnes)
{
    TestReport report;
    const std::vector<CString> descriptions{u"Eastern", u"Western"};
    auto source = fullParameter(report.fields, &descriptions);
    Parameter target(nullptr, u"Other", 1, RDFieldDefinition::StringType);
    target.copyOptionsFrom(*source);
    EXPECT_EQ(target.getNumber(), source->getNumber());
    EXPECT_EQ(target.getName(), CString(u"Other"));
    EXPECT_EQ(target.getCreationName(), CString(u"Region"));
    EXPECT_EQ(target.getBrowseFieldName(), CString(u"@Regions"));
    EXPECT_EQ(target.getOlapUseCount(), 2);

    // A parameter without prompt, browse field or values. Empty texts do not overwrite the
    // target's prompt and browse field, but the missing default values and the discrete kind do
    // replace what was there.
    Parameter blank;
    blank.setCreationName(u"Blank");
    target.copyOptionsFrom(blank);
    EXPECT_EQ(target.getPromptText(), CString(u"Which region?"));
    EXPECT_EQ(target.getBrowseFieldName(), CString(u"@Regions"));
    EXPECT_TRUE(target.getDefaultValues().empty());
    EXPECT_EQ(target.getDiscreteOrRangeKind(), Parameter::DiscreteKind);
    EXPECT_EQ(target.getCreationName(), CString(u"Blank"));
    EXPECT_EQ(target.getNumber(), blank.getNumber());
}

// An OLAP use counts as an ordinary use as well: two of them and one addUse give 2 and 3. A
// release lowers both counts.
TEST_F(ParameterFieldTest, OlapUsesAreCountedBesideTheUses)
{
    Parameter p;
    p.noteOlapUse();
    p.noteOlapUse();
    p.addUse();
    EXPECT_EQ(p.getOlapUseCount(), 2);
    EXPECT_EQ(p.getUseCount(), 3);
    p.releaseOlapUse();
    EXPECT_EQ(p.getOlapUseCount(), 1);
    EXPECT_EQ(p.getUseCount(), 2);
    p.releaseOlapUse();
    // By now the OLAP count has already been brought to 0. It has to stay there instead of
    // wrapping round, while the use count ends at 0 as well.
    p.releaseOlapUse();
    EXPECT_EQ(p.getOlapUseCount(), 0);
    EXPECT_EQ(p.getUseCount(), 0);
}

// The legacy form as a writer of `version` leaves it: a string parameter
// with the values East and West (one value, East, before 0x501).
struct LegacyForm {
    // Has no default, so each form must name its version. The tables fill the struct by position,
    // so the order of the members matters.
    uint16_t version;
    int32_t type = RDFieldDefinition::StringType;
    uint16_t blockTag = Parameter::LegacyLimitsTag;
    // Written only from 0x503 on. The tests expect 0 to be read as a report parameter and both 1
    // and 2 as a stored-procedure parameter.
    int16_t parameterType = 1;
    const char16_t* mask = u"password";
    // Forces a single value in versions that write a count; before 0x501 a string form has one
    // value in any case.
    bool singleValue = false;
};

// Writes the fields in the order the reader expects, leaving out those that the chosen version
// does not know. After the first failure each later step passes the status on without writing, so
// the caller gets the earliest error.
uint32_t writeLegacy(CSArchive& archive, const LegacyForm& form)
{
    Parameter base(nullptr, u"Region", 0, form.type);
    // The qualified call writes just the base class part. The parameter's own serialize cannot be
    // used, since it refuses to write.
    uint32_t status = base.RDFieldDefinition::serialize(archive);
    status = status ? status : archive.writeWordSafe(form.version);
    // A high id, chosen so that the reading test can see the running counter move past it.
    status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(45000));
    status = status ? status : archive.writeStringSafe(u"Region?");
    status = status ? status : archive.writeShortSafe(1);
    // A null object in the place of the browse field, which is why the name of that field is
    // expected to be empty after reading.
    status = status ? status : archive.writeObjectSafe(nullptr);
    status = status ? status : archive.writeShortSafe(static_cast<int16_t>(form.type));
    const bool boolean = form.type == RDFieldDefinition::BooleanType;
    std::vector<Value> values;
    if (boolean)
        values = {integerParameterValue(1), integerParameterValue(0)};
    else if (form.version >= 0x501 && !form.singleValue)
        values = {textParameterValue(u"East"), textParameterValue(u"West")};
    else
        values = {textParameterValue(u"East")};
    // Versions before 0x501 have no count, and their reader takes exactly one value.
    if (form.version >= 0x501)
        status = status ? status : archive.writeWordSafe(static_cast<uint16_t>(values.size()));
    for (const Value& value : values) {
        // The size word precedes each value: 2 for a boolean, stored as a short, and the text
        // length plus one for a string, so East gives 5.
        const uint16_t size = boolean ? 2 : static_cast<uint16_t>(value.text.GetLength() + 1);
        status = status ? status : archive.writeWordSafe(size);
        status = status ? status
                        : boolean ? archive.writeShortSafe(static_cast<int16_t>(value.integer))
                                  : archive.writeStringSafe(value.text);
    }
    if (form.version >= 0x502)
        status = status ? status : archive.writeShortSafe(1);
    status = status ? status : archive.writeWordSafe(form.blockTag);
    status = status ? status : archive.writeShortSafe(1);
    // The maximum goes first and the minimum second.
    status = status ? status : archive.writeDoubleSafe(20.0);
    status = status ? status : archive.writeDoubleSafe(2.0);
    status = status ? status : archive.writeStringSafe(form.mask);
    if (form.version >= 0x503) {
        // Eight limits with the values 11 to 18, distinct from the -1 that older versions are
        // expected to yield.
        for (int32_t limit = 11; limit < 19; ++limit)
            status = status ? status : archive.writeLongSafe(limit);
        status = status ? status : archive.writeShortSafe(form.parameterType);
        status = status ? status : archive.writeShortSafe(1);
    }
    return status;
}

// Each version adds fields to the one before it, so the expectations below switch on the version
// and use the defaults for what the form does not contain.
TEST_F(ParameterFieldTest, TheLegacyFormIsReadInEachOfItsVersions)
{
    for (uint16_t version = 0x500; version <= 0x503; ++version) {
        SCOPED_TRACE(version);
        ClearCurrentError();
        LegacyBytes bytes([&](CSArchive& archive) { return writeLegacy(archive, {version}); });
        Parameter read;
        ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
        EXPECT_EQ(read.getName(), CString(u"Region"));
        EXPECT_EQ(read.getNumber(), 45000);
        // Reading a stored id has to push the running counter beyond it, otherwise a parameter
        // created later could receive the same id.
        EXPECT_GT(Parameter::peekNextParameterId(), 45000);
        EXPECT_EQ(read.getPromptText(), CString(u"Region?"));
        EXPECT_EQ(read.getLinkCreated(), 1);
        EXPECT_TRUE(read.getBrowseFieldName().IsEmpty());
        const bool counted = version >= 0x501;
        const std::vector<CString> values = counted ? std::vector<CString>{u"East", u"West"} : std::vector<CString>{u"East"};
        EXPECT_EQ(valueTexts(read), values);
        // The form carries no descriptions, so the reader has to supply one per value to keep the
        // lists parallel.
        EXPECT_EQ(read.getValueDescriptions().size(), read.getDefaultValues().size());
        // The word is written from 0x502 on. It survives here because the form has two values;
        // with a single value it is dropped, as the next test shows.
        EXPECT_EQ(read.getDisallowEditing(), version >= 0x502 ? 1 : 0);
        EXPECT_EQ(read.getEnableRangeLimit(), 1);
        EXPECT_EQ(read.getMaximumValue(), 20.0);
        EXPECT_EQ(read.getMinimumValue(), 2.0);
        const bool typed = version == 0x503;
        // Forms older than 0x503 contain no limits, and each one then reads as -1.
        EXPECT_EQ(read.getLimits()[0], typed ? 11 : -1);
        EXPECT_EQ(read.getLimits()[7], typed ? 18 : -1);
        EXPECT_EQ(read.getParameterType(), typed ? Parameter::StoredProcedureParameter : Parameter::ReportParameter);
        EXPECT_EQ(read.getEnableNullValue(), typed ? 1 : 0);
        // Only report parameters keep a password mask.
        EXPECT_EQ(read.getEditMask(), CString(typed ? u"" : u"password"));
    }
}

// The reader does not take all fields literally: some combinations of type, parameter type and
// value count override what the form says.
TEST_F(ParameterFieldTest, TheLegacyFormAdjustsBooleansMasksAndSingleValues)
{
    struct Case {
        const char* what;
        LegacyForm form;
        std::function<void(const Parameter&)> check;
    };
    const Case cases[] = {
        {"a boolean has no limits", {0x503, RDFieldDefinition::BooleanType},
            [](const Parameter& p) {
                // The form did contain 2 and 20 as limits; for a boolean they are read past and
                // discarded.
                EXPECT_EQ(p.getMinimumValue(), 0.0);
                EXPECT_EQ(p.getMaximumValue(), 0.0);
                EXPECT_EQ(p.getDefaultValues(), (std::vector<Value>{integerParameterValue(1), integerParameterValue(0)}));
            }},
        {"a report parameter keeps its password mask and takes no null value",
            {0x503, RDFieldDefinition::StringType, Parameter::LegacyLimitsTag, 0, u"*"},
            [](const Parameter& p) {
                EXPECT_EQ(p.getEditMask(), CString(u"*"));
                // The form holds 1 for this word, but a report parameter does not take it over.
                EXPECT_EQ(p.getEnableNullValue(), 0);
            }},
        {"one value cannot be editing-disallowed",
            {0x502, RDFieldDefinition::StringType, Parameter::LegacyLimitsTag, 0, u"", true},
            [](const Parameter& p) {
                EXPECT_EQ(p.getDefaultValues(), std::vector<Value>{textParameterValue(u"East")});
                // The form says 1. With only one default value to choose from the reader turns it
                // back to 0.
                EXPECT_EQ(p.getDisallowEditing(), 0);
            }},
        {"a stored-procedure parameter keeps an ordinary mask",
            {0x503, RDFieldDefinition::StringType, Parameter::LegacyLimitsTag, 2, u"CCC"},
            [](const Parameter& p) {
                EXPECT_EQ(p.getEditMask(), CString(u"CCC"));
                EXPECT_EQ(p.getParameterType(), Parameter::StoredProcedureParameter);
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LegacyBytes bytes([&](CSArchive& archive) { return writeLegacy(archive, c.form); });
        Parameter read;
        ASSERT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), Status::Ok);
        c.check(read);
    }
}

// Versions outside 0x500 to 0x503 fail with BadVersion directly. Damage met later, in the limits
// block or by running out of data, is reported as RecordFailed, with the wrong tag's BadVersion as
// its cause.
TEST_F(ParameterFieldTest, DamagedLegacyFormsFail)
{
    struct Case {
        const char* what;
        LegacyForm form;
        // Number of bytes taken off the end of an otherwise complete form.
        size_t cut;
        std::vector<uint32_t> codes;
    };
    const Case cases[] = {
        {"a newer version", {0x504}, 0, {Status::BadVersion}},
        {"an older version", {0x4FF}, 0, {Status::BadVersion}},
        {"a block with another tag", {0x503, RDFieldDefinition::StringType, 0x600}, 0,
            {Parameter::RecordFailed, Status::BadVersion}},
        {"the last words missing", {0x503}, 12, {Parameter::RecordFailed}},
        {"cut further back", {0x503}, 80, {Parameter::RecordFailed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearCurrentError();
        // The form is first written whole, so that its length is known and the shortening works on
        // real bytes.
        LegacyBytes whole([&](CSArchive& archive) { return writeLegacy(archive, c.form); });
        const BYTE* data = whole.file().data();
        const size_t size = static_cast<size_t>(whole.file().getLength()) - c.cut;
        ASSERT_GT(size, 0u);
        // Copies the kept bytes into a second archive one at a time; with a cut of 0 it reproduces
        // the form unchanged.
        LegacyBytes bytes([&](CSArchive& archive) {
            for (size_t i = 0; i < size; ++i) {
                if (uint32_t status = archive.writeByteSafe(data[i]))
                    return status;
            }
            return 0u;
        });
        Parameter read;
        EXPECT_EQ(bytes.read([&](CSArchive& archive) { return read.serialize(archive); }), c.codes.front());
        std::vector<uint32_t> codes = parameterErrorCodes();
        // Compares only as many codes as the row lists, so deeper causes do not matter. Taking the
        // smaller size keeps resize from padding a chain that is too short with zeros, which
        // leaves the mismatch visible.
        codes.resize(std::min(codes.size(), c.codes.size()));
        EXPECT_EQ(codes, c.codes);
    }
}

// The refusal is checked inside the callback, which then answers Ok so that the writing itself
// counts as successful. A file length of 0 shows that nothing was written before the refusal.
TEST_F(ParameterFieldTest, TheLegacyFormIsOnlyRead)
{
    Parameter p;
    LegacyBytes bytes([&](CSArchive& archive) {
        EXPECT_EQ(p.serialize(archive), Status::NotSupported);
        return Status::Ok;
    });
    EXPECT_EQ(bytes.file().getLength(), 0u);
}

Bytes legacyBytesOf(LegacyBytes& legacy)
{
    // An empty file may have no data pointer, and building the range only from a non-null one
    // gives an empty result in that case.
    const BYTE* data = legacy.file().data();
    return data ? Bytes(data, data + legacy.file().getLength()) : Bytes();
}

// Compares whole byte sequences, so an added, missing or moved field in writeIdentity fails the
// test even when the values are right.
TEST_F(ParameterFieldTest, TheIdentityListsEveryOptionInItsOrder)
{
    TestReport report;
    const std::vector<CString> descriptions{u"Eastern", u"Western"};
    auto p = fullParameter(report.fields, &descriptions);
    // Differs from the name Region, so that the two texts cannot be exchanged in the output
    // unnoticed.
    p->setCreationName(u"Before");
    p->setVendorCode(1);
    LegacyBytes written([&](CSArchive& archive) { return p->writeIdentity(archive); });

    // The same fields written one by one in the documented order.
    LegacyBytes expected([&](CSArchive& a) {
        uint32_t s = a.writeWordSafe(static_cast<uint16_t>(RDFieldDefinition::ParameterKind));
        s = s ? s : a.writeStringSafe(u"Region");
        s = s ? s : a.writeWordSafe(p->getNumber());
        s = s ? s : a.writeStringSafe(u"Which region?");
        s = s ? s : a.writeShortSafe(RDFieldDefinition::StringType);
        s = s ? s : a.writeShortSafe(1);
        s = s ? s : a.writeStringSafe(u"@Regions");
        // The value type appears twice, once after the prompt and again after the browse field.
        s = s ? s : a.writeShortSafe(RDFieldDefinition::StringType);
        s = s ? s : a.writeWordSafe(static_cast<uint16_t>(2));
        for (const char16_t* text : {u"East", u"West"}) {
            // The length of East and West plus one, the same size word that the legacy form puts
            // before a text.
            s = s ? s : a.writeWordSafe(static_cast<uint16_t>(5));
            s = s ? s : a.writeStringSafe(text);
        }
        s = s ? s : a.writeShortSafe(1);
        s = s ? s : a.writeShortSafe(1);
        // The maximum, 40, precedes the minimum, 2, as in the legacy form.
        s = s ? s : a.writeDoubleSafe(40.0);
        s = s ? s : a.writeDoubleSafe(2.0);
        s = s ? s : a.writeStringSafe(u"CCC");
        for (int32_t limit = 10; limit <= 80; limit += 10)
            s = s ? s : a.writeLongSafe(limit);
        for (int16_t word : {2, 1, 1, 0, 1, 1, 1})
            s = s ? s : a.writeShortSafe(word);
        s = s ? s : a.writeWordSafe(static_cast<uint16_t>(4));
        s = s ? s : a.writeShortSafe(0);
        s = s ? s : a.writeStringSafe(u"Before");
        for (int16_t word : {1, 1, 2, 1})
            s = s ? s : a.writeShortSafe(word);
        // The descriptions close the identity without a count of their own; the number of values
        // written earlier serves for both lists.
        for (const CString& description : descriptions)
            s = s ? s : a.writeStringSafe(description);
        return s;
    });
    EXPECT_EQ(legacyBytesOf(written), legacyBytesOf(expected));
}

// Runs each row on a plain archive and on a report file, because the record has to have the same
// content in both.
TEST_F(ParameterFieldTest, TheDescriptionRecordTellsNamesTypeAndUse)
{
    struct Case {
        const char* what;
        int32_t type;
        const char16_t* displayText;
        int32_t uses;
        uint16_t packedLength;
        const char16_t* shownText;
        uint8_t inUse;
    };
    const Case cases[] = {
        {"an unused string parameter", RDFieldDefinition::StringType, u"", 0, 0, u"Region", 0},
        {"a used number parameter with a display text", RDFieldDefinition::NumberType, u"Area", 2, 8, u"Area", 1},
    };
    for (ArchiveKind kind : {ArchiveKind::plain, ArchiveKind::reportFile}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(kindName(kind)) + ": " + c.what);
            TestReport report;
            Parameter p(report.fields, u"Region", 1, c.type);
            p.setDisplayText(c.displayText);
            for (int32_t i = 0; i < c.uses; ++i)
                p.addUse();
            // A sentinel follows the record. Finding it again after reading shows that the record
            // ended where its header says.
            const Bytes bytes = writeRecords(kind, &report, [&](CSRecordArchive& archive) {
                uint32_t status = p.storeDescription(archive);
                return status ? status : writeSentinel(archive);
            });
            auto reader = readerOf(kind, &report, bytes);
            // Passed to findRecord, which replaces it with the version actually stored, as the
            // check after the call shows.
            uint16_t version = 0x700;
            uint32_t length = 0;
            ASSERT_EQ(reader->findRecord(Parameter::DescriptionRecordTag, version, 0xFFFE, length), Status::Ok);
            EXPECT_EQ(version, Parameter::DescriptionRecordVersion);
            StoredDescription base;
            uint8_t inUse = 0;
            ASSERT_EQ(readDescriptionFields(*reader, base), Status::Ok);
            // The in-use byte comes directly after the fields shared with other field descriptions
            // and is the last one, so no bytes may remain in the record.
            ASSERT_EQ(reader->readByte(inUse), Status::Ok);
            EXPECT_EQ(reader->bytesLeftInRecord(), 0u);
            ASSERT_EQ(reader->endRecordRead(), Status::Ok);
            EXPECT_EQ(base.formulaName, CString(u"?Region"));
            EXPECT_EQ(base.shortName, CString(u"?Region"));
            EXPECT_EQ(base.valueType, c.type);
            // The length differs from getValueLength for strings: the record holds 0 for a string
            // parameter, and 8 for a number.
            EXPECT_EQ(base.valueLength, c.packedLength);
            EXPECT_EQ(base.displayText, CString(c.shownText));
            // A flag and not a count: two uses are stored as 1.
            EXPECT_EQ(inUse, c.inUse);
            expectSentinel(*reader);
        }
    }
}

} // namespace
