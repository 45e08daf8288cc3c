// Data values as the interpreter reads them: each type's evaluator value,
// on the interpreter's scale of hundredths, and lists of discrete values
// or of ranges with their flags.
#include "data/values/DataValueEvalConversion.h"

#include "data/values/DSDataValue.h"
#include "data/values/DSDataValueList.h"
#include "data/values/DSSpilledDataValue.h"
#include "data/values/DataValueTypes.h"
#include "formula/values/FLEvalValue.h"
#include "formula/values/FLEvalValueList.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Checks how typed bytes become evaluator values, first one at a time and then as whole lists. The
// table tests hand a type code and raw bytes straight to MakeEvalValue, while the fixture tests
// wrap bytes in data values whose field supplies the type. RefillEvalValue is held against a fresh
// MakeEvalValue of the same read, so the two ways have to agree. Across the tests an absent value
// is a null pointer with status Ok, and a failed fetch is a status of its own.
struct ConversionTestCase {
    const char* what;
    int32_t type;
    uint8_t bytes[8];
    uint32_t kind;
    double amount;
    uint16_t boolean;
    uint32_t date;
    uint32_t time;
};

// T has to be the storage type that `type` stands for and at most eight bytes wide, as the copy
// goes into an array of eight. The expected results start at zero, so a row states just the fields
// its kind fills and the test checks that the others stayed zero.
template <typename T> ConversionTestCase conversionTestCase(const char* what, int32_t type, T value, uint32_t kind)
{
    ConversionTestCase made{what, type, {}, kind, 0, 0, 0, 0};
    // Host byte order, from the front of the array; a 2-byte value leaves the other six bytes zero
    // from the initializer.
    std::memcpy(made.bytes, &value, sizeof value);
    return made;
}

TEST(DataValueEvalConversion, EachTypeBecomesItsEvaluatorValueInHundredths)
{
    ConversionTestCase rows[] = {
        conversionTestCase<int8_t>("signed 8-bit", DSValueType::Int8, -3, FLEvalKind::Number),
        conversionTestCase<uint8_t>("unsigned 8-bit", DSValueType::UInt8, 250, FLEvalKind::Number),
        conversionTestCase<int16_t>("signed 16-bit", DSValueType::Int16, -5, FLEvalKind::Number),
        conversionTestCase<uint16_t>("unsigned 16-bit", DSValueType::UInt16, 65000, FLEvalKind::Number),
        conversionTestCase<int32_t>("signed 32-bit", DSValueType::Int32, 123456, FLEvalKind::Number),
        conversionTestCase<uint32_t>("unsigned 32-bit", DSValueType::UInt32, 3000000000u, FLEvalKind::Number),
        conversionTestCase<double>("number", DSValueType::Number, 1234.5, FLEvalKind::Number),
        conversionTestCase<double>("currency", DSValueType::Currency, 99.0, FLEvalKind::Currency),
        conversionTestCase<int16_t>("boolean", DSValueType::Boolean, 7, FLEvalKind::Boolean),
        conversionTestCase<int32_t>("date", DSValueType::Date, 2453172, FLEvalKind::Date),
        conversionTestCase<int32_t>("time", DSValueType::Time, 45296, FLEvalKind::Time),
        conversionTestCase<int64_t>("date-time", DSValueType::DateTime, (int64_t{45296} << 32) | 2453172,
            FLEvalKind::DateTime),
    };
    // Integers are scaled by a hundred, so -3 is expected as -300. The rows are addressed by
    // position: a row inserted or moved in the table needs these indexes moved with it.
    rows[0].amount = -300;
    rows[1].amount = 25000;
    rows[2].amount = -500;
    rows[3].amount = 6500000;
    rows[4].amount = 12345600;
    // 3000000000 times 100 needs more than 32 bits. The row also catches a signed read of the
    // bytes, which would start from -1294967296.
    rows[5].amount = 300000000000.0;
    // A number or currency is already in hundredths when stored, so unlike the integers it passes
    // through unscaled.
    rows[6].amount = 1234.5;
    rows[7].amount = 99.0;
    // The stored 7 comes out as 1: a boolean is reduced to its truth and does not keep its stored
    // amount.
    rows[8].boolean = 1;
    rows[9].date = 2453172;
    rows[10].time = 45296;
    // The packed date-time is taken apart: the low 32 bits give the date 2453172, the high 32 bits
    // the time 45296.
    rows[11].date = 2453172;
    rows[11].time = 45296;
    for (const ConversionTestCase& row : rows) {
        SCOPED_TRACE(row.what);
        std::unique_ptr<FLEvalValue> value;
        // The asserts end the test at the first row without a value, because the checks below
        // dereference it.
        ASSERT_EQ(MakeEvalValue(row.type, row.bytes, value), Status::Ok);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, row.kind);
        // Exact comparison of doubles holds here, since each expected amount is a whole number or
        // ends in .5 and has an exact binary form.
        EXPECT_EQ(value->amount, row.amount);
        EXPECT_EQ(value->boolean, row.boolean);
        EXPECT_EQ(value->date, row.date);
        EXPECT_EQ(value->time, row.time);
    }
}

TEST(DataValueEvalConversion, StringsAndMemosAreTextsAndOtherTypesHaveNoValue)
{
    // The bytes of a text are its zero-terminated UTF-16 characters, passed by pointer without a
    // length.
    for (int32_t type : {DSValueType::String, DSValueType::TransientMemo, DSValueType::PersistentMemo}) {
        std::unique_ptr<FLEvalValue> value;
        ASSERT_EQ(MakeEvalValue(type, u"text", value), Status::Ok);
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->kind, FLEvalKind::String);
        EXPECT_EQ(value->text, CString(u"text"));
    }
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // The bytes are present, so it is the type code alone that leads to no value. This is no
    // error: the status stays Ok, and a caller has to test the pointer as well.
    for (int32_t type : {14, 16, 17, 18, 19, 20, 21, 22, -1}) {
        SCOPED_TRACE(type);
        std::unique_ptr<FLEvalValue> value;
        ASSERT_EQ(MakeEvalValue(type, bytes, value), Status::Ok);
        EXPECT_EQ(value, nullptr);
    }
    // Null bytes give the same answer even for a type that does have a value.
    std::unique_ptr<FLEvalValue> none;
    ASSERT_EQ(MakeEvalValue(DSValueType::Number, nullptr, none), Status::Ok);
    EXPECT_EQ(none, nullptr);
    // FillEvalValue writes into a value the caller owns, so it reports absence by returning false,
    // and the amount of 5 set beforehand has to survive.
    FLEvalValue untouched;
    untouched.amount = 5;
    EXPECT_FALSE(FillEvalValue(DSValueType::Number, nullptr, untouched));
    EXPECT_EQ(untouched.amount, 5);
}

class DataValueEvalLists : public reporttest::ReportTest {
protected:
    // The field comes back as a plain pointer that the tests never delete. Data values built on it
    // must not be used after m_report is gone.
    RDDatabaseFieldDefinition* numbers() { return m_report.addDatabaseField(u"t", u"n", DSValueType::Int16); }
    reporttest::TestReport m_report;
};

TEST_F(DataValueEvalLists, AFieldValueIsConvertedByItsFieldsType)
{
    const int16_t seven = 7;
    // No type code is passed from here on; the Int16 of the field is what makes the two bytes 7
    // and then 700.
    DSFieldDataValue value(numbers(), &seven);
    std::unique_ptr<FLEvalValue> made;
    ASSERT_EQ(MakeEvalValue(value, made), Status::Ok);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, FLEvalKind::Number);
    EXPECT_EQ(made->amount, 700);

    // Without a field there is no type to convert by. `made` still holds the 700 from above, so
    // the null also shows that an earlier result is cleared.
    DSFieldDataValue fieldless;
    ASSERT_EQ(MakeEvalValue(fieldless, made), Status::Ok);
    EXPECT_EQ(made, nullptr);

    // A value that cannot be fetched is its status.
    DSSpilledDataValue unreachable(numbers(), nullptr, 2, 0);
    EXPECT_EQ(MakeEvalValue(unreachable, made), DSDataValueStatus::SpilledFetchFailed);
}

// Refilled one after the other into one held value, each read must come
// out as a fresh conversion of it does: no text, rounding or kind of the
// read before it stays behind.
TEST_F(DataValueEvalLists, ARefilledValueIsWhatAFreshConversionMakes)
{
    const int16_t seven = 7;
    const double half = 0.5;
    const int16_t yes = 1;
    RDFieldDefinition* number = numbers();
    RDFieldDefinition* text = m_report.addDatabaseField(u"t", u"s", DSValueType::String);
    RDFieldDefinition* real = m_report.addDatabaseField(u"t", u"r", DSValueType::Number);
    RDFieldDefinition* boolean = m_report.addDatabaseField(u"t", u"b", DSValueType::Boolean);
    RDFieldDefinition* blob = m_report.addDatabaseField(u"t", u"x", DSValueType::Blob);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    struct Read {
        RDFieldDefinition* field;
        const void* bytes;
    };
    // The order matters, as each read follows one of another kind: a number after a text would
    // show text left behind, and the null and empty texts near the end would show characters or a
    // kind carried over.
    const Read reads[] = {{text, u"first"}, {number, &seven}, {text, u"x"}, {real, &half}, {blob, bytes},
        {boolean, &yes}, {text, nullptr}, {text, u""}, {number, &seven}};
    std::unique_ptr<FLEvalValue> held;
    for (const Read& read : reads) {
        SCOPED_TRACE(read.field->getValueType());
        DSFieldDataValue value(read.field, read.bytes);
        std::unique_ptr<FLEvalValue> fresh;
        ASSERT_EQ(MakeEvalValue(value, fresh), Status::Ok);
        // `filled` starts out pointing at a real value, so for a read without a value it is null
        // only if the call itself set it.
        FLEvalValue stale;
        FLEvalValue* filled = &stale;
        ASSERT_EQ(RefillEvalValue(value, held, filled), Status::Ok);
        // Both ways have to agree on whether there is a value at all; when neither has one,
        // nothing is left to compare.
        ASSERT_EQ(filled == nullptr, fresh == nullptr);
        if (!fresh)
            continue;
        // The result is borrowed from `held` and not a second allocation, so the next refill
        // changes what it points at.
        EXPECT_EQ(filled, held.get());
        EXPECT_EQ(filled->kind, fresh->kind);
        EXPECT_EQ(filled->amount, fresh->amount);
        EXPECT_EQ(filled->rounded, fresh->rounded);
        EXPECT_EQ(filled->boolean, fresh->boolean);
        EXPECT_EQ(filled->date, fresh->date);
        EXPECT_EQ(filled->time, fresh->time);
        EXPECT_EQ(filled->text, fresh->text);
        // As the interpreter may leave the value it was given.
        filled->rounded = 1;
        // `held` lives across the passes, so these marks are still in it at the next refill and
        // fail the comparison there unless they are reset.
        filled->text = CString(u"left behind");
    }

    DSFieldDataValue fieldless;
    // Set to the held value first, so that the null below has to come from the call.
    FLEvalValue* filled = held.get();
    ASSERT_EQ(RefillEvalValue(fieldless, held, filled), Status::Ok);
    EXPECT_EQ(filled, nullptr);
    DSSpilledDataValue unreachable(numbers(), nullptr, 2, 0);
    EXPECT_EQ(RefillEvalValue(unreachable, held, filled), DSDataValueStatus::SpilledFetchFailed);
    EXPECT_EQ(filled, nullptr);
}

TEST_F(DataValueEvalLists, DiscreteValuesAndRangesBecomeTheFormulasList)
{
    RDFieldDefinition* field = numbers();
    const int16_t one = 1;
    const int16_t two = 2;
    const int16_t three = 3;
    DSFieldDataValue a(field, &one);
    DSFieldDataValue b(field, &two);
    DSFieldDataValue c(field, &three);
    DSFieldDataValue null(field, nullptr);
    DSDataValueList values;
    ASSERT_TRUE(values.add(&a));
    ASSERT_TRUE(values.add(&null));
    ASSERT_TRUE(values.add(&b));
    ASSERT_TRUE(values.add(&c));

    FLEvalValueList discrete;
    // Null flags ask for discrete values. The null element keeps its place as a null entry, so
    // positions in the result match those in the source list.
    ASSERT_EQ(MakeEvalValueList(values, DSValueType::Int16, nullptr, discrete), Status::Ok);
    ASSERT_EQ(discrete.getCount(), 4u);
    EXPECT_FALSE(discrete.holdsRanges());
    EXPECT_EQ(discrete.getAt(0)->amount, 100);
    EXPECT_EQ(discrete.getAt(1), nullptr);
    EXPECT_EQ(discrete.getAt(3)->amount, 300);

    // Range 0 has no lower bound (its element is never read), range 1
    // both bounds included.
    const uint8_t flags[2] = {FLRangeFlag::NoLowerBound | FLRangeFlag::UpperIncluded, FLRangeFlag::Closed};
    FLEvalValueList ranges;
    // Now the same four elements are read as pairs: 0 and 1 bound range 0, 2 and 3 bound range 1.
    // There is one flag byte per range, so four elements need two.
    ASSERT_EQ(MakeEvalValueList(values, DSValueType::Int16, flags, ranges), Status::Ok);
    ASSERT_EQ(ranges.getRangeCount(), 2u);
    EXPECT_EQ(ranges.getRangeFlags(0), flags[0]);
    // The source element holds 1 and was 100 in the discrete list; the missing lower bound is what
    // makes it null here.
    EXPECT_EQ(ranges.getAt(0), nullptr);
    EXPECT_EQ(ranges.getAt(2)->amount, 200);
    EXPECT_EQ(ranges.getAt(3)->amount, 300);

    // An odd number of bounds is no list of ranges; the list stays.
    ASSERT_TRUE(values.add(&a));
    // Five elements would be two and a half ranges. The refusal leaves the target as it was, with
    // the two ranges of the call before.
    EXPECT_EQ(MakeEvalValueList(values, DSValueType::Int16, flags, ranges), Status::NotSupported);
    EXPECT_EQ(ranges.getRangeCount(), 2u);
}

} // namespace
