// Evaluator values: records are reused from the free list, copies are deep,
// readers take only their kinds, defaults follow the value types and every
// kind has its literal text.
#include "formula/values/FLEvalValuePool.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/errors/FormulaErrorIds.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/strings/DecimalRounding.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

// Builds evaluator values from one pool and checks how they print, copy, assign, read and round.
// The builders return values the test must free, either itself or by passing them to kept(), which
// leaves them to TearDown. Freeing a value frees its bounds and elements too, so only the
// outermost value may be registered; a part registered as well would be freed twice.
class FLEvalValueTest : public reporttest::ReportTest {
protected:
    void TearDown() override
    {
        for (FLEvalValue* value : m_made)
            m_pool.freeValue(value);
        ReportTest::TearDown();
    }

    // Uses EXPECT because the ASSERT macros return without a value and cannot stand in a function
    // that returns one. If the allocation fails, the callers still go on to write through the
    // pointer.
    FLEvalValue* make(uint32_t kind, uint16_t count = 0)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, count, value), Status::Ok);
        return value;
    }
    // A value freed with the fixture.
    FLEvalValue* kept(FLEvalValue* value)
    {
        m_made.push_back(value);
        return value;
    }
    // Amounts are held as a hundred times the number: number(150) is 1.5 and number(-25) is -0.25.
    // The same scale serves currency, where 1234 is 12.34.
    FLEvalValue* number(double amount, uint32_t kind = FLEvalKind::Number)
    {
        FLEvalValue* value = make(kind);
        value->amount = amount;
        return value;
    }
    FLEvalValue* date(int16_t year, uint16_t month, uint16_t day)
    {
        FLEvalValue* value = make(FLEvalKind::Date);
        value->date = static_cast<uint32_t>(DateToDayNumber(year, month, day));
        return value;
    }
    FLEvalValue* text(const char16_t* characters)
    {
        FLEvalValue* value = make(FLEvalKind::String);
        value->text = characters;
        return value;
    }
    // The range takes over both bounds. Its element kind comes from the lower one, so that must
    // not be null. In the literals, flag bit 1 drops the underscore after "to" and bit 2 the one
    // before it, so 3 gives "to" and 0 gives "_to_". Bit 0x08 prints the upper bound alone as
    // "upto", and 0x04 the lower alone as "upfrom".
    FLEvalValue* range(FLEvalValue* lower, FLEvalValue* upper, uint8_t flags)
    {
        FLEvalValue* value = make(FLEvalKind::Range);
        value->elementKind = lower->kind;
        value->lower = lower;
        value->upper = upper;
        value->flags = flags;
        return value;
    }
    // The array takes over its elements. Each element overwrites the element kind, so a mixed
    // array ends with the kind of its last one, and an empty array keeps what the allocation set.
    // The range kind of the elements is left alone; a test that needs it sets it.
    FLEvalValue* array(std::initializer_list<FLEvalValue*> elements)
    {
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(elements.size()));
        uint16_t i = 0;
        for (FLEvalValue* element : elements) {
            value->elementKind = element->kind;
            value->elements[i++] = element;
        }
        return value;
    }

    FLEvalValuePool m_pool;
    std::vector<FLEvalValue*> m_made;
};

TEST_F(FLEvalValueTest, EveryKindHasItsLiteral)
{
    // The value is given as a function so that it is built inside the loop, under its own trace,
    // and freed before the next case starts.
    struct LiteralCase {
        const char* what;
        std::function<FLEvalValue*()> make;
        const char16_t* literal;
    };
    // Numbers print with at most ten decimals: 100.0 / 3 is held for a third and gives
    // 0.3333333333. An amount that vanishes at that precision prints as 0 without its minus sign.
    const LiteralCase cases[] = {
        {"no value", [] { return nullptr; }, u"<>"},
        {"1.5", [&] { return number(150); }, u"1.5"},
        {"2", [&] { return number(200); }, u"2"},
        {"a third", [&] { return number(100.0 / 3); }, u"0.3333333333"},
        {"a negative", [&] { return number(-25); }, u"-0.25"},
        {"below ten decimals", [&] { return number(-1e-12); }, u"0"},
        {"currency", [&] { return number(1234, FLEvalKind::Currency); }, u"12.34"},
        {"integer",
         [&] {
             FLEvalValue* value = make(FLEvalKind::Integer);
             value->integer = -7;
             return value;
         },
         u"-7"},
        {"true",
         [&] {
             FLEvalValue* value = make(FLEvalKind::Boolean);
             value->boolean = 1;
             return value;
         },
         u"true"},
        {"false", [&] { return make(FLEvalKind::Boolean); }, u"false"},
        {"date", [&] { return date(2024, 3, 5); }, u"#2024-03-05#"},
        {"null date",
         [&] {
             FLEvalValue* value = make(FLEvalKind::Date);
             // A null date is a record holding this word and prints as empty text. A missing
             // record is something else and prints as <>.
             value->date = FLNullDateTimeWord;
             return value;
         },
         u""},
        {"time",
         [&] {
             FLEvalValue* value = make(FLEvalKind::Time);
             // Times count seconds from midnight: 25200 + 300 + 9 = 25509 prints as 07:05:09. The
             // last second of a day is therefore 86399, used for 23:59:59 below.
             value->time = 7 * 3600 + 5 * 60 + 9;
             return value;
         },
         u"#07:05:09#"},
        {"null time",
         [&] {
             FLEvalValue* value = make(FLEvalKind::Time);
             value->time = FLNullDateTimeWord;
             return value;
         },
         u""},
        {"date-time",
         [&] {
             FLEvalValue* value = make(FLEvalKind::DateTime);
             value->date = static_cast<uint32_t>(DateToDayNumber(1999, 12, 31));
             value->time = 86399;
             return value;
         },
         u"#1999-12-31 23:59:59#"},
        {"date-time without time",
         [&] {
             FLEvalValue* value = make(FLEvalKind::DateTime);
             value->date = static_cast<uint32_t>(DateToDayNumber(1999, 12, 31));
             // Only the time is null here, so the literal falls back to the date alone. Both words
             // must be null for the empty text of the next case.
             value->time = FLNullDateTimeWord;
             return value;
         },
         u"#1999-12-31#"},
        {"null date-time",
         [&] {
             FLEvalValue* value = make(FLEvalKind::DateTime);
             value->date = value->time = FLNullDateTimeWord;
             return value;
         },
         u""},
        {"string", [&] { return text(u"say \"hi\""); }, u"\"say \"hi\"\""},
        {"range to", [&] { return range(number(100), number(500), 3); }, u"1 to 5"},
        {"range _to", [&] { return range(number(100), number(500), 1); }, u"1 _to 5"},
        {"range to_", [&] { return range(number(100), number(500), 2); }, u"1 to_ 5"},
        {"range _to_", [&] { return range(number(100), number(500), 0); }, u"1 _to_ 5"},
        {"upTo_", [&] { return range(number(0), number(500), 0x08 | 0x02); }, u"upto_5"},
        {"upTo", [&] { return range(number(0), number(500), 0x08 | 0x03); }, u"upto5"},
        {"upFrom_", [&] { return range(text(u"m"), text(u""), 0x04 | 0x01); }, u"upfrom_\"m\""},
        {"empty array", [&] { return array({}); }, u"[]"},
        {"array", [&] { return array({number(100), number(250)}); }, u"[1, 2.5]"},
        {"array of ranges",
         [&] { return array({range(date(2024, 1, 1), date(2024, 1, 31), 3), range(number(0), number(100), 0x04 | 0x03)}); },
         u"[#2024-01-01# to #2024-01-31#, upfrom0]"},
    };
    for (const LiteralCase& c : cases) {
        SCOPED_TRACE(c.what);
        FLEvalValue* value = c.make();
        // The first case passes null here and to freeValue below, so both have to accept it.
        EXPECT_EQ(valueToLiteral(value), CString(c.literal));
        m_pool.freeValue(value);
    }
}

TEST_F(FLEvalValueTest, FreedRecordsAreHandedOutAgainClearedAndStamped)
{
    m_pool.setCurrentSpan(3, 9);
    FLEvalValue* first = number(150);
    // Set so that the reused record can be seen to have been cleared, as the amount is by holding
    // 150.
    first->rounded = 1;
    m_pool.freeValue(first);
    EXPECT_EQ(first->kind, FLEvalKind::Free);
    EXPECT_EQ(m_pool.getFreeCount(), 1u);
    m_pool.setCurrentSpan(10, 12);
    // The free list holds exactly one record at this point, so the allocation has to return that
    // one. Its span must be the one in force now, 10 to 12, and not the 3 to 9 of its first use.
    FLEvalValue* again = kept(make(FLEvalKind::Range));
    EXPECT_EQ(again, first);
    EXPECT_EQ(m_pool.getFreeCount(), 0u);
    EXPECT_EQ(again->amount, 0);
    EXPECT_EQ(again->rounded, 0);
    EXPECT_EQ(again->flags, FLRangeFlag::Closed);
    EXPECT_EQ(again->start, 10u);
    EXPECT_EQ(again->end, 12u);
}

TEST_F(FLEvalValueTest, FreeingAValueFreesWhatItOwns)
{
    FLEvalValue* list = array({range(number(1), number(2), 3), text(u"x"), number(3)});
    m_pool.freeValue(list);
    // Six records come back: the array, the range, the range's two bounds, the text and the last
    // number.
    EXPECT_EQ(m_pool.getFreeCount(), 6u);
    FLEvalValue* slots = kept(make(FLEvalKind::Array, 4));
    EXPECT_EQ(slots->count, 4u);
    for (uint16_t i = 0; i < 4; ++i)
        EXPECT_EQ(slots->elements[i], nullptr);
    // An array of four takes one record from the list, 6 - 1 = 5. Its slots start as null and cost
    // no records until elements are put in.
    EXPECT_EQ(m_pool.getFreeCount(), 5u);
}

TEST_F(FLEvalValueTest, CopyingAnArrayOfRangesCopiesEveryBound)
{
    m_pool.setCurrentSpan(4, 6);
    FLEvalValue* source = array({range(number(100), number(200), 1), range(text(u"a"), text(u"m"), 2)});
    // Set by hand, although the second range holds texts, to show that the copy carries the field
    // over as it stands and does not work it out from the elements.
    source->elementRangeKind = FLEvalKind::Number;
    FLEvalValue* copy = nullptr;
    ASSERT_EQ(m_pool.copyValue(*source, copy), Status::Ok);
    kept(copy);
    // The literal is taken while the source still exists. Comparing it with the copy after the
    // source is freed shows that the copy shares no bounds or elements with it.
    const CString literal = valueToLiteral(source);
    m_pool.freeValue(source);
    EXPECT_EQ(valueToLiteral(copy), literal);
    ASSERT_EQ(copy->count, 2u);
    EXPECT_EQ(copy->elementKind, FLEvalKind::Range);
    EXPECT_EQ(copy->elementRangeKind, FLEvalKind::Number);
    EXPECT_EQ(copy->start, 4u);
    EXPECT_EQ(copy->elements[1]->lower->text, CString(u"a"));
    EXPECT_EQ(copy->elements[0]->flags, 1u);
}

TEST_F(FLEvalValueTest, AValueOfABrokenShapeIsNotCopied)
{
    // An array directly inside an array is a shape the copy refuses, while an array of ranges is
    // accepted.
    FLEvalValue* nested = kept(array({array({number(1)})}));
    FLEvalValue* copy = nullptr;
    // The copy takes a record for the outer array, meets the inner one and fails. Giving that
    // record back leaves the free list one longer than before, and the caller's pointer stays
    // null.
    const size_t freeBefore = m_pool.getFreeCount();
    EXPECT_EQ(m_pool.copyValue(*nested, copy), FormulaError::BadFormulaCode);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(m_pool.getFreeCount(), freeBefore + 1) << "the partial copy went back to the free list";
}

TEST_F(FLEvalValueTest, AssigningASingleValueReusesTheTargetsRecordAndAnyOtherReplacesIt)
{
    // The target is not passed to kept() until its last successful assignment. assignValue may put
    // another record behind the pointer, and a registered old address would then be freed a second
    // time in TearDown.
    FLEvalValue* target = number(5);
    FLEvalValue* const record = target;
    FLEvalValue* word = kept(text(u"word"));
    ASSERT_EQ(m_pool.assignValue(target, *word), Status::Ok);
    EXPECT_EQ(target, record) << "a string replaces a number in place";
    EXPECT_EQ(target->kind, FLEvalKind::String);
    EXPECT_EQ(target->text, CString(u"word"));

    FLEvalValue* list = kept(array({number(1), number(2)}));
    ASSERT_EQ(m_pool.assignValue(target, *list), Status::Ok);
    EXPECT_EQ(valueToLiteral(target), valueToLiteral(list));
    EXPECT_NE(target->elements[0], list->elements[0]) << "the copy is deep";

    FLEvalValue* two = kept(number(2));
    ASSERT_EQ(m_pool.assignValue(target, *two), Status::Ok);
    EXPECT_EQ(target->kind, FLEvalKind::Number);
    EXPECT_EQ(target->amount, 2);
    // A record that has held other kinds must show no leftover text once it is a number.
    EXPECT_TRUE(target->text.IsEmpty());
    kept(target);

    FLEvalValue* broken = kept(array({array({number(1)})}));
    // A second pointer to the same record is passed, because the call can change the pointer it is
    // given. Comparing it with target then shows that the failure changed nothing.
    FLEvalValue* unchanged = target;
    EXPECT_EQ(m_pool.assignValue(unchanged, *broken), FormulaError::BadFormulaCode);
    EXPECT_EQ(unchanged, target) << "a failed assignment leaves the target";
    EXPECT_EQ(target->amount, 2);
}

// Everything a record holds, its parts' included, for comparing two values.
std::string describe(const FLEvalValue* value)
{
    if (!value)
        return "none";
    // The amount is compared by its bits. std::to_string writes six decimals and would make
    // amounts that differ further down look equal.
    uint64_t bits = 0;
    std::memcpy(&bits, &value->amount, sizeof(bits));
    std::string text = "kind " + std::to_string(value->kind) + " span " + std::to_string(value->start) + "-" +
                       std::to_string(value->end) + " amount " + std::to_string(bits) + " rounded " +
                       std::to_string(value->rounded) + " integer " + std::to_string(value->integer) + " boolean " +
                       std::to_string(value->boolean) + " date " + std::to_string(value->date) + " time " +
                       std::to_string(value->time) + " element kind " + std::to_string(value->elementKind) +
                       " range kind " + std::to_string(value->elementRangeKind) + " flags " +
                       std::to_string(value->flags) + " count " + std::to_string(value->count) + " text " +
                       value->text.ToUtf8();
    text += " lower (" + describe(value->lower) + ") upper (" + describe(value->upper) + ")";
    // A null element is written as "none" by the recursive call, so a missing element differs from
    // one that is present but cleared. The second condition keeps the loop from reading a record
    // that has a count but no slots.
    for (uint16_t i = 0; i < value->count && value->elements; ++i)
        text += " [" + std::to_string(i) + "] (" + describe(value->elements[i]) + ")";
    return text;
}

// An array written over an array, as a variable's whole value is written:
// the same value as a new copy, in the target's own records when both
// hold single values without text.
TEST_F(FLEvalValueTest, AnArrayAssignedOverAnArrayIsWhatACopyWouldBe)
{
    // Values that carry more than their amount, which a copy carries too.
    const auto marked = [&](FLEvalValue* value, uint32_t start) {
        value->rounded = 1;
        value->time = 7;
        value->start = start;
        value->end = start + 2;
        return value;
    };
    // The start grows by 5 before it is used, so the elements get spans 15 to 17, 20 to 22 and so
    // on. Distinct spans make an element copied into the wrong slot show up in the description.
    const auto numbers = [&](std::initializer_list<double> amounts) {
        std::vector<FLEvalValue*> elements;
        uint32_t start = 10;
        for (double amount : amounts)
            elements.push_back(marked(number(amount), start += 5));
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(elements.size()));
        value->elementKind = FLEvalKind::Number;
        for (size_t i = 0; i < elements.size(); ++i)
            value->elements[i] = elements[i];
        return value;
    };
    // The two functions build the array written over and the array written. inPlace says whether
    // the target pointer must still name the same record afterwards.
    struct Case {
        const char* name;
        std::function<FLEvalValue*()> target;
        std::function<FLEvalValue*()> value;
        bool inPlace;
    };
    // The number of elements may grow or shrink and the records are still reused. A text or a
    // missing element on either side, a range in the value, or a value with no elements makes the
    // assignment replace the target.
    const Case cases[] = {
        {"as many elements", [&] { return numbers({1, 2}); }, [&] { return numbers({7, 8}); }, true},
        {"more elements", [&] { return numbers({1}); }, [&] { return numbers({4, 5, 6}); }, true},
        {"fewer elements", [&] { return numbers({1, 2, 3}); }, [&] { return numbers({9}); }, true},
        {"other single values", [&] { return numbers({1, 2, 3}); },
         [&] { return array({date(1999, 3, 1), marked(make(FLEvalKind::Integer), 3), make(FLEvalKind::Boolean)}); },
         true},
        {"texts over numbers", [&] { return numbers({1, 2}); }, [&] { return array({text(u"a"), text(u"b")}); },
         false},
        {"numbers over texts", [&] { return array({text(u"a"), text(u"b")}); }, [&] { return numbers({1, 2}); },
         false},
        {"a range among the elements", [&] { return numbers({1, 2}); },
         [&] { return array({number(1), range(number(1), number(2), 3)}); }, false},
        {"an element missing in the value", [&] { return numbers({1, 2}); },
         [&] {
             FLEvalValue* value = numbers({1, 2});
             // Freeing an element does not clear the slot that points to it. The slot is set to
             // null next, otherwise freeing the array later would free the element again.
             m_pool.freeValue(value->elements[1]);
             value->elements[1] = nullptr;
             return value;
         },
         false},
        {"an element missing in the target",
         [&] {
             FLEvalValue* value = numbers({1, 2});
             m_pool.freeValue(value->elements[0]);
             value->elements[0] = nullptr;
             return value;
         },
         [&] { return numbers({3, 4}); }, false},
        {"no elements", [&] { return numbers({1, 2}); }, [&] { return make(FLEvalKind::Array); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FLEvalValue* target = c.target();
        FLEvalValue* const record = target;
        FLEvalValue* value = kept(c.value());
        // The array itself gets a span no builder gives it, so the comparison fails if an
        // assignment in place updates the elements but keeps the target's old span.
        value->start = 40;
        value->end = 44;
        FLEvalValue* copy = nullptr;
        ASSERT_EQ(m_pool.copyValue(*value, copy), Status::Ok);
        kept(copy);
        ASSERT_EQ(m_pool.assignValue(target, *value), Status::Ok);
        kept(target);
        // The target is compared with a fresh copy and not with the value, so the test holds
        // assignment to whatever copying does, field by field and for every part.
        EXPECT_EQ(describe(target), describe(copy));
        EXPECT_EQ(target == record, c.inPlace) << "the target's record kept";
    }
}

TEST_F(FLEvalValueTest, AKindOutsideOneToTenIsBadCode)
{
    FLEvalValue* value = nullptr;
    // 11 lies just above the last valid kind, and Free is refused although freed records carry it.
    // Neither call may touch the output pointer.
    EXPECT_EQ(m_pool.allocValue(11, 0, value), FormulaError::BadFormulaCode);
    EXPECT_EQ(m_pool.allocValue(FLEvalKind::Free, 0, value), FormulaError::BadFormulaCode);
    EXPECT_EQ(value, nullptr);
}

TEST_F(FLEvalValueTest, ReadersTakeTheirKindsAndRaiseBadCodeAtTheSpanOtherwise)
{
    reporttest::TestReport report;
    RDFormulaFieldDefinition* formula = report.addFormula(u"Reader");
    // The pool puts its current formula and span into the errors it raises. They are set first so
    // that the failed read below can be traced to this formula at 7 to 11.
    m_pool.setCurrentFormula(formula);
    m_pool.setCurrentSpan(7, 11);
    FLEvalValue* integer = kept(make(FLEvalKind::Integer));
    integer->integer = 12;
    double amount = 0;
    // Reading an integer as a number brings it to the scale of amounts: 12 becomes 1200.
    ASSERT_EQ(m_pool.readNumber(*integer, amount), Status::Ok);
    EXPECT_EQ(amount, 1200);

    FLEvalValue* flag = kept(make(FLEvalKind::Boolean));
    EXPECT_EQ(m_pool.readNumber(*flag, amount), FormulaError::BadFormulaCode);
    FLFormulaErrorInfo* record = AsFormulaErrorInfo(GetCurrentError().get());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getFormula(), formula);
    EXPECT_EQ(record->getStart(), 7u);
    EXPECT_EQ(record->getEnd(), 11u);

    int32_t whole = 0;
    // Answers with a bool and not a status: 300 is the whole number 3, while 250 is 2.5 and gives
    // false.
    EXPECT_TRUE(m_pool.readWholeNumber(*kept(number(300)), whole));
    EXPECT_EQ(whole, 3);
    EXPECT_FALSE(m_pool.readWholeNumber(*kept(number(250)), whole));
    // Halves round away from zero: 2.5 becomes 3 and -2.5 becomes -3.
    ASSERT_EQ(m_pool.readRoundedInteger(*kept(number(250)), whole), Status::Ok);
    EXPECT_EQ(whole, 3);
    ASSERT_EQ(m_pool.readRoundedInteger(*kept(number(-250)), whole), Status::Ok);
    EXPECT_EQ(whole, -3);

    FLEvalValue* moment = kept(make(FLEvalKind::DateTime));
    moment->date = 2451545;
    moment->time = 3600;
    uint32_t day = 0;
    uint32_t seconds = 0;
    ASSERT_EQ(m_pool.readDate(*moment, day), Status::Ok);
    ASSERT_EQ(m_pool.readTime(*moment, seconds), Status::Ok);
    EXPECT_EQ(day, 2451545u);
    EXPECT_EQ(seconds, 3600u);
    FLEvalValue* nullDate = kept(make(FLEvalKind::Date));
    nullDate->date = FLNullDateTimeWord;
    // A plain date can be read as a date-time, and here its time part comes back null. Reading the
    // same value as a time is an error, because the kind decides and not the content.
    ASSERT_EQ(m_pool.readDateTime(*nullDate, day, seconds), Status::Ok);
    EXPECT_EQ(seconds, FLNullDateTimeWord);
    EXPECT_EQ(m_pool.readTime(*nullDate, seconds), FormulaError::BadFormulaCode);
    CString characters;
    EXPECT_EQ(m_pool.readString(*flag, characters), FormulaError::BadFormulaCode);
    // Starts as true so that the false read from the flag, which was never set, proves the output
    // was written.
    bool truth = true;
    ASSERT_EQ(m_pool.readBoolean(*flag, truth), Status::Ok);
    EXPECT_FALSE(truth);
}

TEST_F(FLEvalValueTest, EveryValueTypeHasItsDefault)
{
    // The table is indexed by value type, so its order must follow the type numbers. A null entry
    // means the type has no default and must be refused. An entry missing at the end would be null
    // too and would quietly expect a refusal. Ranges printed as " to " have null bounds, each of
    // which prints as empty text.
    const char16_t* const defaults[FLType::Count] = {
        nullptr, u"0", u"0", u"false", u"", u"", u"", u"\"\"", nullptr, u"0 to 0", u"0 to 0", u" to ", u" to ",
        u" to ", u"\"\" to \"\"", u"[]", u"[]", u"[]", u"[]", u"[]", u"[]", u"[]", u"[]", u"[]", u"[]", u"[]",
        u"[]", u"[]", nullptr, nullptr,
    };
    for (FLValueType type = 0; type < FLType::Count; ++type) {
        SCOPED_TRACE(type);
        FLEvalValue* value = nullptr;
        if (!defaults[type]) {
            EXPECT_EQ(m_pool.makeDefaultValue(type, value), FormulaError::BadFormulaCode);
            continue;
        }
        ASSERT_EQ(m_pool.makeDefaultValue(type, value), Status::Ok);
        EXPECT_EQ(valueToLiteral(value), CString(defaults[type]));
        uint32_t kind = 0;
        uint32_t elementKind = 0;
        uint32_t elementRangeKind = 0;
        // The kinds are checked against the table that maps value types to kinds, so a default
        // cannot print correctly and still be of another kind.
        ASSERT_TRUE(EvalKindOfValueType(type, kind, elementKind, elementRangeKind));
        EXPECT_EQ(value->kind, kind);
        EXPECT_EQ(value->elementKind, elementKind);
        if (kind == FLEvalKind::Range) {
            EXPECT_EQ(value->lower->kind, elementKind);
        }
        m_pool.freeValue(value);
    }
}

TEST_F(FLEvalValueTest, ComparisonRoundingMakesOneNinetySeventhTimesNinetySevenOne)
{
    FLEvalValue* product = kept(number(100.0 / 97 * 97));
    // Checks the premise: in double arithmetic the product misses 100 by a trace. Were it exact,
    // the rounding below would prove nothing.
    ASSERT_NE(product->amount, 100.0);
    RoundForComparison(*product);
    EXPECT_EQ(product->amount, 100.0);
    EXPECT_EQ(product->rounded, 1);
}

TEST_F(FLEvalValueTest, ComparisonRoundingSkipsOnlyWholeAmountsBelowTenToTheFifteenth)
{
    // The rounding as trunc decides it: a whole amount below 10^15 stays, any
    // other is rounded to 15 digits (NaN and infinities come back as they are).
    const auto reference = [](double amount) {
        // The size test comes first, so a large whole amount is rounded as well: 1234567890123456
        // has sixteen digits and becomes 1234567890123460. NaN fails the comparison and goes to
        // the rounding function.
        return std::fabs(amount) < 1e15 && std::trunc(amount) == amount ? amount : RoundTo15Digits(amount);
    };
    // The amounts lie on both sides of 10^15, where the shortcut for whole amounts ends. Several
    // are too large for a signed 64-bit integer, so a test for wholeness that converts to one
    // without checking the range would go wrong on them.
    const double amounts[] = {
        0.0, -0.0, 1.0, -1.0, 250.0, 999999999999999.0, -999999999999999.0, 999999999999999.5, 1e15, -1e15,
        1e15 + 1, 1234567890123456.0, 9007199254740993.0, 4611686018427387904.0, 9223372036854775808.0, 1e19,
        -1e19, 1e300, -1.7976931348623157e308, 4.9e-324, -4.9e-324, 1e-300, 0.1 + 0.2, (0.1 + 0.2) * 100,
        100.0 / 97 * 97, 123456789012345.67, -0.5, 0.49999999999999994, std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(), std::nan(""),
    };
    // Compares bits because == calls 0.0 and -0.0 equal and NaN unequal to itself, and both matter
    // here.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof(a)) == 0; };
    for (const double amount : amounts) {
        SCOPED_TRACE(amount);
        for (const uint32_t kind : {FLEvalKind::Number, FLEvalKind::Currency}) {
            FLEvalValue value;
            value.kind = kind;
            value.amount = amount;
            // One function returns the rounded amount and leaves the record alone; the other,
            // called below, stores the amount and sets the rounded mark. Both must give the same
            // bits.
            EXPECT_TRUE(same(AmountForComparison(value), reference(amount)));
            EXPECT_TRUE(same(value.amount, amount)) << "the record is left as it is";
            RoundForComparison(value);
            EXPECT_TRUE(same(value.amount, reference(amount)));
            // The mark is set even when the amount was whole and did not change.
            EXPECT_EQ(value.rounded, 1);
            // Once rounded, neither rounds again.
            value.amount = amount;
            // The mark alone decides this, as the amount put back is the unrounded one. Code that
            // stores a new amount in a marked record has to clear the mark, or the new amount is
            // compared without rounding.
            EXPECT_TRUE(same(AmountForComparison(value), amount));
            RoundForComparison(value);
            EXPECT_TRUE(same(value.amount, amount));
        }
    }
    // Stated, not only compared: negative zero keeps its sign, NaN stays
    // NaN, the sixteenth digit of a whole amount is rounded away.
    FLEvalValue value;
    value.kind = FLEvalKind::Number;
    value.amount = -0.0;
    EXPECT_TRUE(std::signbit(AmountForComparison(value)));
    value.amount = std::nan("");
    EXPECT_TRUE(std::isnan(AmountForComparison(value)));
    value.amount = 1e15 + 1;
    EXPECT_EQ(AmountForComparison(value), 1e15);
    // Other kinds are not rounded.
    value.kind = FLEvalKind::Integer;
    // Only AmountForComparison has run on this record so far, and it sets no mark. A mark found
    // afterwards could only come from this call.
    RoundForComparison(value);
    EXPECT_EQ(value.rounded, 0);
}

TEST_F(FLEvalValueTest, AReversedRangeIsNormalisedWithItsIncludedBits)
{
    // The range runs from 5 to 1 with the 5 included. Swapping the bounds makes 5 the upper one,
    // so the included bit has to move from the lower side to the upper.
    FLEvalValue* reversed = kept(range(number(500), number(100), FLRangeFlag::LowerIncluded));
    NormalizeRange(*reversed);
    EXPECT_EQ(reversed->lower->amount, 100);
    EXPECT_EQ(reversed->upper->amount, 500);
    EXPECT_EQ(reversed->flags, FLRangeFlag::UpperIncluded);
    // With no upper bound the stored 100 does not count as a limit. Swapping would turn "from 5
    // up" into "from 1 up", so the lower bound must stay 500.
    FLEvalValue* open = kept(range(number(500), number(100), FLRangeFlag::NoUpperBound | FLRangeFlag::Closed));
    NormalizeRange(*open);
    EXPECT_EQ(open->lower->amount, 500);
}

} // namespace
