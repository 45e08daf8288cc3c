// Evaluator values back into constants: every value kind, ranges of every
// bound kind, arrays, and the values no constant can hold.
#include "formula/parser/ParseTreeSExpression.h"
#include "formula/simplifier/ConstantFromValue.h"
#include "formula/values/FLEvalValuePool.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

#include <gtest/gtest.h>

namespace {

// Builds evaluator values in a pool, turns them into constant nodes with MakeConstantNode, and
// checks each node's kind, value type, place and contents. Values made through the fixture are
// remembered in m_made and freed at the end. The bounds of a range and the elements of an array
// are taken from the pool directly and belong to the value that holds them. The last test covers
// values that must give NotSupported and no node.
class ConstantFromValueTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the pool still exists when the values go
    // back to it.
    ~ConstantFromValueTest() override
    {
        for (FLEvalValue* value : m_made)
            m_pool.freeValue(value);
    }

    // The count is the number of element slots of an array and stays 0 for the other kinds. The
    // value is freed by the fixture, so a test must not free it or place it inside another value.
    FLEvalValue* make(uint32_t kind, uint16_t count = 0)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, count, value), Status::Ok);
        m_made.push_back(value);
        return value;
    }
    // A range over two bounds of `kind` (owned by the range).
    FLEvalValue* range(uint32_t kind, FLEvalValue*& low, FLEvalValue*& high)
    {
        FLEvalValue* made = make(FLEvalKind::Range);
        made->elementKind = kind;
        // The bounds come straight from the pool and not through make(): the range owns them, and
        // an entry in m_made would have them freed a second time.
        EXPECT_EQ(m_pool.allocValue(kind, 0, made->lower), Status::Ok);
        EXPECT_EQ(m_pool.allocValue(kind, 0, made->upper), Status::Ok);
        // The two ends get different flags, so a conversion that swapped or dropped one would be
        // noticed. The upper bound still has a value, which has to be carried over despite the
        // flag.
        made->flags = FLRangeFlag::LowerIncluded | FLRangeFlag::NoUpperBound;
        low = made->lower;
        high = made->upper;
        return made;
    }

    FLEvalValuePool m_pool;
    std::vector<FLEvalValue*> m_made;
};

TEST_F(ConstantFromValueTest, EachScalarBecomesTheConstantOfItsKind)
{
    FLEvalValue* number = make(FLEvalKind::Number);
    // Numbers and currency are held in hundredths: 700 is printed as 7 and 125 as $1.25. An
    // integer is held as it is, so 4 stays 4.
    number->amount = 700;
    FLEvalValue* currency = make(FLEvalKind::Currency);
    currency->amount = 125;
    FLEvalValue* whole = make(FLEvalKind::Integer);
    whole->integer = 4;
    FLEvalValue* boolean = make(FLEvalKind::Boolean);
    boolean->boolean = 1;
    FLEvalValue* date = make(FLEvalKind::Date);
    date->date = 2458850;
    FLEvalValue* time = make(FLEvalKind::Time);
    time->time = 3600;
    FLEvalValue* dateTime = make(FLEvalKind::DateTime);
    dateTime->date = 2458850;
    dateTime->time = 60;
    FLEvalValue* text = make(FLEvalKind::String);
    text->text = u"abc";
    // An empty tree text means that the printed form is not compared. The date and the time are
    // checked through their words after the loop instead.
    const struct {
        const FLEvalValue* value;
        uint32_t kind;
        FLValueType type;
        const char* tree;
    } rows[] = {
        {number, NK_NumberConst, FLType::Number, "7"},
        {currency, NK_CurrencyConst, FLType::Currency, "$1.25"},
        {whole, NK_IntegerConst, FLType::Number, "int:4"},
        {boolean, NK_BooleanConst, FLType::Boolean, "True"},
        {date, NK_DateConst, FLType::Date, ""},
        {time, NK_TimeConst, FLType::Time, ""},
        {dateTime, NK_DateTimeConst, FLType::DateTime, "#2458850 60#"},
        {text, NK_StringConst, FLType::String, "\"abc\""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        FLNodePtr node;
        // The 4 and 9 are the place in the source that the new node must take on; the value itself
        // knows nothing of it.
        ASSERT_EQ(MakeConstantNode(*row.value, 4, 9, node), Status::Ok);
        EXPECT_EQ(node->getKind(), row.kind);
        EXPECT_EQ(node->getValueType(), row.type);
        EXPECT_EQ(node->getStart(), 4u);
        EXPECT_EQ(node->getEnd(), 9u);
        if (*row.tree) {
            EXPECT_EQ(ParseTreeToSExpression(node.get()).ToUtf8(), row.tree);
        }
    }
    FLNodePtr node;
    ASSERT_EQ(MakeConstantNode(*date, 0, 1, node), Status::Ok);
    EXPECT_EQ(node->getWord(), 2458850u);
    ASSERT_EQ(MakeConstantNode(*time, 0, 1, node), Status::Ok);
    EXPECT_EQ(node->getWord(), 3600u);
    ASSERT_EQ(MakeConstantNode(*text, 0, 1, node), Status::Ok);
    // The size counts bytes: three characters and an end mark of two bytes each make (3 + 1) x 2 =
    // 8.
    EXPECT_EQ(node->getValueSize(), 8u);
}

TEST_F(ConstantFromValueTest, ARangeKeepsBothBoundsAndItsBoundByte)
{
    FLEvalValue* low = nullptr;
    FLEvalValue* high = nullptr;
    const struct {
        uint32_t boundKind;
        uint32_t kind;
        FLValueType type;
    } rows[] = {
        {FLEvalKind::Number, NK_NumberRangeConst, FLType::NumberRange},
        {FLEvalKind::Currency, NK_CurrencyRangeConst, FLType::CurrencyRange},
        {FLEvalKind::Integer, NK_IntegerRangeConst, FLType::NumberRange},
        {FLEvalKind::Date, NK_DateRangeConst, FLType::DateRange},
        {FLEvalKind::Time, NK_TimeRangeConst, FLType::TimeRange},
        {FLEvalKind::DateTime, NK_DateTimeRangeConst, FLType::DateTimeRange},
        {FLEvalKind::String, NK_StringRangeConst, FLType::StringRange},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.boundKind);
        FLEvalValue* made = range(row.boundKind, low, high);
        // All members are filled whatever the bound kind is, each with different figures. A node
        // built from the wrong member then shows: a lower bound of 1 is the integer, 10 the date,
        // 30 the time and 100 the amount.
        low->amount = 100;
        high->amount = 250;
        low->integer = 1;
        high->integer = 3;
        low->date = 10;
        high->date = 20;
        low->time = 30;
        high->time = 40;
        low->text = u"a";
        high->text = u"m";
        FLNodePtr node;
        ASSERT_EQ(MakeConstantNode(*made, 0, 6, node), Status::Ok);
        EXPECT_EQ(node->getKind(), row.kind);
        EXPECT_EQ(node->getValueType(), row.type);
        // The flags must arrive unchanged, both the included lower end and the missing upper one.
        EXPECT_EQ(node->getBoundByte(), FLRangeFlag::LowerIncluded | FLRangeFlag::NoUpperBound);
        switch (row.boundKind) {
        case FLEvalKind::Number:
        case FLEvalKind::Currency:
            // The amounts stay in hundredths inside the node, so 100 here means 1.
            EXPECT_EQ(node->getNumber(0), 100.0);
            EXPECT_EQ(node->getNumber(1), 250.0);
            break;
        case FLEvalKind::Integer:
            EXPECT_EQ(node->getWord(0), 1u);
            EXPECT_EQ(node->getWord(1), 3u);
            break;
        case FLEvalKind::Date:
            EXPECT_EQ(node->getWord(0), 10u);
            EXPECT_EQ(node->getWord(1), 20u);
            break;
        case FLEvalKind::Time:
            EXPECT_EQ(node->getWord(0), 30u);
            EXPECT_EQ(node->getWord(1), 40u);
            break;
        case FLEvalKind::DateTime:
            // A date-time range holds four words: the date and time of the lower bound, then those
            // of the upper one.
            EXPECT_EQ(node->getWord(0), 10u);
            EXPECT_EQ(node->getWord(1), 30u);
            EXPECT_EQ(node->getWord(2), 20u);
            EXPECT_EQ(node->getWord(3), 40u);
            break;
        // Only the string row gets here, since the cases above cover the other bound kinds of the
        // table.
        default:
            EXPECT_EQ(node->getLowText(), u"a");
            EXPECT_EQ(node->getHighText(), u"m");
            break;
        }
    }
}

TEST_F(ConstantFromValueTest, AnArrayBecomesALiteralOfConstantsInOrder)
{
    FLEvalValue* array = make(FLEvalKind::Array, 3);
    array->elementKind = FLEvalKind::Number;
    for (uint16_t i = 0; i < 3; ++i) {
        // The array owns its elements, so they are not entered in m_made.
        ASSERT_EQ(m_pool.allocValue(FLEvalKind::Number, 0, array->elements[i]), Status::Ok);
        array->elements[i]->amount = 100.0 * (i + 1);
    }
    FLNodePtr node;
    ASSERT_EQ(MakeConstantNode(*array, 2, 8, node), Status::Ok);
    // The elements hang in nested lists, each holding one element and the rest: 100, 200 and 300
    // hundredths become 1, then 2 and 3.
    EXPECT_EQ(ParseTreeToSExpression(node.get()).ToUtf8(), "(array (list 1 (list 2 3)))");
    EXPECT_EQ(node->getValueType(), FLType::NumberArray);

    FLEvalValue* empty = make(FLEvalKind::Array, 0);
    // With no element to take a type from, the element kind alone makes this a string array.
    empty->elementKind = FLEvalKind::String;
    ASSERT_EQ(MakeConstantNode(*empty, 0, 2, node), Status::Ok);
    EXPECT_EQ(node->getKind(), uint32_t{NK_Array});
    EXPECT_EQ(node->getFirst(), nullptr);
    EXPECT_EQ(node->getValueType(), FLType::StringArray);

    FLEvalValue* ranges = make(FLEvalKind::Array, 1);
    ranges->elementKind = FLEvalKind::Range;
    // An array of ranges needs a second kind, that of the bounds, to become a date range array and
    // not just an array of ranges.
    ranges->elementRangeKind = FLEvalKind::Date;
    FLEvalValue* low = nullptr;
    FLEvalValue* high = nullptr;
    FLEvalValue* element = range(FLEvalKind::Date, low, high);
    // The range from the helper is already freed through m_made, so the array gets a copy. Holding
    // the same pointer in both places would free it twice.
    ASSERT_EQ(m_pool.copyValue(*element, ranges->elements[0]), Status::Ok);
    ASSERT_EQ(MakeConstantNode(*ranges, 0, 2, node), Status::Ok);
    EXPECT_EQ(node->getValueType(), FLType::DateRangeArray);
    EXPECT_EQ(node->getFirst()->getKind(), uint32_t{NK_DateRangeConst});
}

TEST_F(ConstantFromValueTest, AValueNoConstantCanHoldIsNotSupported)
{
    // A value on the stack that was never given a kind. It does not come from the pool and is not
    // entered in m_made.
    FLEvalValue free;
    FLEvalValue* booleans = make(FLEvalKind::Range);
    // Boolean is a valid kind for a single constant, but there is no range constant over it.
    booleans->elementKind = FLEvalKind::Boolean;
    FLEvalValue* nested = make(FLEvalKind::Array, 1);
    nested->elementKind = FLEvalKind::Number;
    // An array inside an array: the outer one claims numbers as elements, so the conversion has to
    // look at what the element really is.
    ASSERT_EQ(m_pool.allocValue(FLEvalKind::Array, 0, nested->elements[0]), Status::Ok);
    nested->elements[0]->elementKind = FLEvalKind::Number;
    for (const FLEvalValue* value : {static_cast<const FLEvalValue*>(&free), static_cast<const FLEvalValue*>(booleans),
                                     static_cast<const FLEvalValue*>(nested)}) {
        FLNodePtr node;
        EXPECT_EQ(MakeConstantNode(*value, 0, 1, node), uint32_t{Status::NotSupported});
        // A refused value must leave the caller without a node, not with a half-built one.
        EXPECT_EQ(node, nullptr);
    }
}

} // namespace
