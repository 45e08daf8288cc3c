// A recurring formula's fixed-width result is lent and placed in the
// record exactly as its bytes copied into a row value are: for every kind
// of result in every fixed-width place, whole, cut to a narrower place, in
// a wider one and beyond the record part, and a result of no form there
// is a null value. Texts are not lent.
#include "data/sources/reading/DSFormulaResultLending.h"
#include "data/sources/source/DSDataSource.h"

#include "data/records/DSMemoValue.h"
#include "data/values/DataValueTypes.h"
#include "formula/interpreter/FLFormulaResult.h"
#include "foundation/errors/ErrorReporting.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One row of the test table. The name serves only in the failure trace; the result goes through
// both the lent and the copied path.
struct FormulaResultCase {
    const char* name;
    FLFormulaResult result;
};

// Builds the result through StoreFormulaResult instead of by hand, so the readers meet the block
// layout the store writes. The status check is an EXPECT, so a failed store is reported and the
// test goes on with whatever the result then holds.
FLFormulaResult storedResult(const FLEvalValue& value)
{
    FLFormulaResult result;
    EXPECT_EQ(StoreFormulaResult(value, 64, result), 0u);
    return result;
}

// Sets the kind alone; the caller must fill in the member that belongs to that kind before storing
// the value.
FLEvalValue evalValueOf(uint32_t kind)
{
    FLEvalValue value;
    value.kind = kind;
    return value;
}

// Twelve results, which the tests pair with every place type regardless of kind, so a date result
// also meets a number place and a string result a boolean one.
std::vector<FormulaResultCase> formulaResultCases()
{
    std::vector<FormulaResultCase> cases;
    FLEvalValue number = evalValueOf(FLEvalKind::Number);
    number.amount = 199525.0;
    cases.push_back({"number", storedResult(number)});
    FLEvalValue currency = evalValueOf(FLEvalKind::Currency);
    currency.amount = -1250.0;
    cases.push_back({"currency", storedResult(currency)});
    for (const uint16_t boolean : {uint16_t{0}, uint16_t{1}}) {
        FLEvalValue value = evalValueOf(FLEvalKind::Boolean);
        value.boolean = boolean;
        cases.push_back({boolean ? "true" : "false", storedResult(value)});
    }
    FLEvalValue date = evalValueOf(FLEvalKind::Date);
    date.date = 2459000;
    cases.push_back({"date", storedResult(date)});
    FLEvalValue time = evalValueOf(FLEvalKind::Time);
    time.time = 43199;
    cases.push_back({"time", storedResult(time)});
    FLEvalValue dateTime = evalValueOf(FLEvalKind::DateTime);
    dateTime.date = 2459001;
    dateTime.time = 3600;
    cases.push_back({"date-time", storedResult(dateTime)});
    FLEvalValue text = evalValueOf(FLEvalKind::String);
    text.text = u"Austria";
    cases.push_back({"string", storedResult(text)});
    cases.push_back({"no value", FLFormulaResult{}});
    // Blocks shorter than their kind's: no form in any place.
    cases.push_back({"short amount", FLFormulaResult{FLEvalKind::Number, {1, 2, 3, 4}}});
    cases.push_back({"short boolean", FLFormulaResult{FLEvalKind::Boolean, {1}}});
    // Five bytes hold one whole four-byte word and only a single byte of the second.
    cases.push_back({"short date-time", FLFormulaResult{FLEvalKind::DateTime, {1, 2, 3, 4, 5}}});
    return cases;
}

// The bytes the result's own readers give for a place of `type`, as a row
// value: the general path's copy.
DSRowValue copiedFormulaValue(const FLFormulaResult& result, int32_t type)
{
    double amount = 0;
    bool boolean = false;
    uint32_t words[2] = {};
    std::vector<uint8_t> bytes;
    // Answers true every time so that it can follow a read in an && chain: the bytes are copied
    // only once the read before it has succeeded.
    const auto take = [&bytes](const void* from, size_t size) {
        bytes.assign(static_cast<const uint8_t*>(from), static_cast<const uint8_t*>(from) + size);
        return true;
    };
    bool formed = false;
    if (type == DSValueType::Number || type == DSValueType::Currency) {
        formed = result.readNumber(amount) && take(&amount, sizeof amount);
    } else if (type == DSValueType::Boolean) {
        // The reader gives a C++ bool, but the place takes a two-byte integer, so true is copied
        // as the int16_t 1 and false as 0.
        const int16_t stored = 1;
        const int16_t cleared = 0;
        formed = result.readBoolean(boolean) && take(boolean ? &stored : &cleared, sizeof stored);
    } else if (type == DSValueType::Date || type == DSValueType::Time) {
        formed = result.readWord(0, words[0]) && take(words, 4);
    } else if (type == DSValueType::DateTime) {
        // Both words must be read before anything is copied; if the second read fails, the value
        // is null and not half a date-time.
        formed = result.readWord(0, words[0]) && result.readWord(1, words[1]) && take(words, 8);
    }
    // A refused read, or a type none of the branches handles, leaves formed false and gives null.
    return formed ? DSRowValue::ofBytes(bytes) : DSRowValue::null();
}

// Fills 64 bytes with a pattern in which no two are equal: 0xA5, then 0xA5 ^ 11 = 0xAE, then 0xA5
// ^ 22 = 0xB3. Bytes a placement leaves alone, clears or overruns can therefore be told apart.
std::vector<uint8_t> patternedFormulaPart()
{
    std::vector<uint8_t> buffer(64);
    for (size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<uint8_t>(0xA5 ^ (i * 11));
    return buffer;
}

TEST(DataSourceFormulaLendingTest, AFixedWidthResultIsPlacedLentAsItsBytesCopied)
{
    const int32_t types[] = {DSValueType::Number, DSValueType::Currency, DSValueType::Boolean, DSValueType::Date,
        DSValueType::Time, DSValueType::DateTime};
    // Twelve results, six types and four places make 288 combinations, each starting from fresh
    // buffers.
    for (const FormulaResultCase& result : formulaResultCases()) {
        for (const int32_t type : types) {
            // For an eight-byte type the places below are 8, 4, 9 and 8 bytes wide. The width > 1
            // test keeps the halved place from shrinking to zero.
            const uint32_t width = FixedValueSize(type);
            // Its own width, cut by half, one wider, and a place that does
            // not fit the record part.
            const DSReadingField places[] = {{3, 8, width, type, nullptr, 0},
                {4, 24, width > 1 ? width / 2 : 1, type, nullptr, 0}, {5, 40, width + 1, type, nullptr, 0},
                {6, 60, width, type, nullptr, 0}};
            for (const DSReadingField& field : places) {
                SCOPED_TRACE(std::string(result.name) + ", type " + std::to_string(type) + ", width "
                    + std::to_string(field.width) + " at " + std::to_string(field.offset));
                DSLentValue lent;
                // Lending must succeed even for a result with no form in this type, such as a
                // string for a number place: that is lent as null, not refused. Without a lent
                // value the comparison below would mean nothing, hence ASSERT.
                ASSERT_TRUE(LendFormulaResult(result.result, type, lent));
                ASSERT_NE(lent.kind, DSLentValue::Kind::Unlent);
                std::vector<uint8_t> placedLent = patternedFormulaPart();
                std::vector<uint8_t> placedCopied = patternedFormulaPart();
                DSMemoValCollection lentMemos;
                DSMemoValCollection copiedMemos;
                DSRowValue spare;
                const uint32_t lentStatus
                    = DSDataSource::placeLentValue(field, lent, placedLent, lentMemos, spare);
                const uint32_t copiedStatus
                    = DSDataSource::placeValue(field, copiedFormulaValue(result.result, type), placedCopied, copiedMemos);
                // Clears any error a placement has left, so that it does not carry over into the
                // next combination.
                ClearCurrentError();
                // The statuses are compared with each other, not with zero, because a place may be
                // refused as long as both paths refuse it alike.
                EXPECT_EQ(lentStatus, copiedStatus);
                // Compares the whole buffer, not just the field, so a stray write outside the
                // place fails too.
                EXPECT_EQ(placedLent, placedCopied);
                EXPECT_EQ(lentMemos.getSize(), 0);
            }
        }
    }
}

TEST(DataSourceFormulaLendingTest, ATextResultIsNotLent)
{
    // Runs through every result, not only the string one: the refusal follows from the type of the
    // place, whatever the result holds.
    for (const FormulaResultCase& result : formulaResultCases()) {
        for (const int32_t type : {DSValueType::String, DSValueType::TransientMemo, DSValueType::PersistentMemo}) {
            SCOPED_TRACE(std::string(result.name) + ", type " + std::to_string(type));
            DSLentValue lent;
            // Set beforehand so that the check after the call shows a refusal leaves the kind at
            // Unlent.
            lent.kind = DSLentValue::Kind::Unlent;
            EXPECT_FALSE(LendFormulaResult(result.result, type, lent));
            EXPECT_EQ(lent.kind, DSLentValue::Kind::Unlent);
        }
    }
}

} // namespace
