// The values given to a parameter field: discrete values and ranges, the
// field's options deciding which, and record 49 written, read back unbound
// and bound to the field of its id.
#include "data/parameters/DSPromptingVarValue.h"

#include "fields/manager/RDFieldManager.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "tests/foundation/module/TestModule.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Value = DSPromptingVarValue::Value;
using Bytes = std::vector<uint8_t>;

// Clears isNull explicitly, so the result counts as a given value whatever a new Value starts out
// with.
Value numberValue(double number)
{
    Value value;
    value.isNull = false;
    value.number = number;
    return value;
}

// An empty text is still a given value: isNull is false for u"" just as for u"a;b=c", and the
// round trip below relies on that.
Value textValue(const char16_t* text)
{
    Value value;
    value.isNull = false;
    value.text = text;
    return value;
}

class ParameterValues : public ::testing::Test {
protected:
    // The current error outlives a single call, so an error left by an earlier test is dropped
    // before this one starts.
    void SetUp() override { ClearCurrentError(); }
    // A parameter field of `fields` taking discrete values, ranges or both.
    RDPromptingVarFieldDefinition* field(uint16_t id, int32_t type, int32_t kind, bool multiple = false)
    {
        // The name is derived from the id, for example P1400, so fields with different ids never
        // share a name within m_fields.
        const CString name = u"P" + CString::FromUtf8(std::to_string(id));
        auto* made = new RDPromptingVarFieldDefinition(&m_fields, name, id, type);
        // Exactly one of the three arguments is true for a known kind, so a field is discrete,
        // range or both, never a mixture of flags.
        made->setDiscreteOrRangeKind(kind == RDPromptingVarFieldDefinition::DiscreteKind,
            kind == RDPromptingVarFieldDefinition::RangeKind,
            kind == RDPromptingVarFieldDefinition::DiscreteAndRangeKind);
        made->setEnableMultipleValues(multiple ? 1 : 0);
        // The returned pointer is borrowed from here on. A test that takes the field out again
        // with removeField deletes it itself.
        EXPECT_TRUE(m_fields.addField(made));
        return made;
    }
    static Bytes written(DSPromptingVarValue& value)
    {
        auto* file = new CSMemFile(1 << 10);
        CSRecordArchive archive(file, 0x700, 0);
        // The flush has to come before the bytes are copied, since the archive may still hold part
        // of the record until then.
        EXPECT_EQ(value.store(archive), Status::Ok);
        EXPECT_EQ(archive.flush(), Status::Ok);
        return Bytes(file->data(), file->data() + file->getLength());
    }
    static uint32_t read(const Bytes& bytes, DSPromptingVarValue& value)
    {
        auto* file = new CSMemFile(1 << 10);
        EXPECT_EQ(file->write(bytes.data(), static_cast<uint32_t>(bytes.size())), Status::Ok);
        // Writing leaves the position behind the last byte; without going back to the start the
        // archive would find nothing to read.
        EXPECT_EQ(file->seekToBegin(), Status::Ok);
        CSRecordArchive archive(file, 0x700, 0);
        // The deferred load needs no field manager. It leaves the value without a field
        // definition, holding only the field's id, until resolve is called.
        return value.loadRecordDeferred(archive);
    }
    // Record 49 as written by hand: `body` after the header of `version`.
    static Bytes record(uint16_t version, const Bytes& body)
    {
        auto* file = new CSMemFile(1 << 10);
        CSRecordArchive archive(file, 0x700, 0);
        // The version is passed in by the test, so a body can be laid out as an older form that
        // store may no longer write. The body's bytes go in unchanged, which also allows damaged
        // ones.
        EXPECT_EQ(archive.beginRecord(DSPromptingVarValue::RecordTag, version, 4), Status::Ok);
        EXPECT_EQ(archive.writeBytes(body.data(), static_cast<uint32_t>(body.size())), Status::Ok);
        EXPECT_EQ(archive.endRecord(), Status::Ok);
        EXPECT_EQ(archive.flush(), Status::Ok);
        return Bytes(file->data(), file->data() + file->getLength());
    }

    // Members are destroyed in reverse order, so the module outlives the field manager. Values are
    // locals of the test bodies and go before both, while the fields they are bound to still
    // exist.
    TestModule m_module;
    RDFieldManager m_fields{nullptr};
};

// A field that takes ranges keeps no separate list of discrete values: adding 5 gives the range 5
// to 5, and the discrete count stays 0.
TEST_F(ParameterValues, ADiscreteValueOfARangeParameterIsTheRangeOfItselfBothEndsIncluded)
{
    DSPromptingVarValue value(field(1400, 6, RDPromptingVarFieldDefinition::DiscreteAndRangeKind));
    const Value five = numberValue(5);
    ASSERT_EQ(value.addValue(&five), Status::Ok);
    EXPECT_EQ(value.getNumberOfRanges(), 1);
    EXPECT_EQ(value.getNumberOfValues(), 0);
    EXPECT_EQ(value.getNthDiscreteValue(0), nullptr);
    const Value* start = nullptr;
    const Value* end = nullptr;
    uint8_t flags = 0;
    ASSERT_TRUE(value.getNthRange(0, start, end, flags));
    // Compares the pointers, not the values: one stored Value serves as both ends. Code that
    // changes an end in place would change the other as well.
    EXPECT_EQ(start, end);
    EXPECT_EQ(*start, five);
    EXPECT_EQ(flags, DSPromptingVarValue::IncludeLowerBound | DSPromptingVarValue::IncludeUpperBound);
    // One range means index 0 is the last valid one; an index past it is answered with false.
    EXPECT_FALSE(value.getNthRange(1, start, end, flags));
}

// Copying gives each end a Value of its own, so the two pointers differ although the contents are
// equal. The flags and the bound field are carried over unchanged.
TEST_F(ParameterValues, ACopyOfARangeOfOneValueHoldsTwoEqualEnds)
{
    DSPromptingVarValue value(field(1400, 6, RDPromptingVarFieldDefinition::RangeKind));
    const Value a = numberValue(7);
    // Only the lower bound is included, which differs from what addValue sets, so the copy's flags
    // cannot be right by coincidence.
    ASSERT_EQ(value.addRange(&a, &a, DSPromptingVarValue::IncludeLowerBound), Status::Ok);
    const DSPromptingVarValue copy(value);
    const Value* start = nullptr;
    const Value* end = nullptr;
    uint8_t flags = 0;
    ASSERT_TRUE(copy.getNthRange(0, start, end, flags));
    EXPECT_NE(start, end);
    EXPECT_EQ(*start, *end);
    EXPECT_EQ(flags, DSPromptingVarValue::IncludeLowerBound);
    EXPECT_EQ(copy.getFieldDefinition(), value.getFieldDefinition());
}

// Each row adds 1, then 2, then the range 1 to 2. A single discrete field ends with one value and
// refuses the range. A single range field ends with one range, as each addition replaces the one
// before. With several ranges allowed there are three: 1 to 1, 2 to 2 and 1 to 2.
TEST_F(ParameterValues, WhatTheFieldAllowsDecidesWhatIsKept)
{
    const Value one = numberValue(1);
    const Value two = numberValue(2);
    struct Case {
        const char* what;
        int32_t kind;
        bool multiple;
        int32_t discreteValues;
        int32_t ranges;
        uint32_t rangeStatus;
    } cases[] = {
        {"one value at a time keeps the last", RDPromptingVarFieldDefinition::DiscreteKind, false, 1, 0,
            Status::NotSupported},
        {"several values keep every one", RDPromptingVarFieldDefinition::DiscreteKind, true, 2, 0,
            Status::NotSupported},
        {"ranges of one value at a time keep the last", RDPromptingVarFieldDefinition::RangeKind, false, 0, 1,
            Status::Ok},
        {"several ranges keep every one", RDPromptingVarFieldDefinition::DiscreteAndRangeKind, true, 0, 3,
            Status::Ok},
    };
    uint16_t id = 1400;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Each row takes the next id, 1400 to 1403, because all the fields stay in the one
        // m_fields until the test ends.
        DSPromptingVarValue value(field(id++, 6, test.kind, test.multiple));
        ASSERT_EQ(value.addValue(&one), Status::Ok);
        ASSERT_EQ(value.addValue(&two), Status::Ok);
        EXPECT_EQ(value.addRange(&one, &two, 0), test.rangeStatus);
        // A refused addRange is expected in the discrete rows; its error is cleared so that it
        // does not carry over into the next row.
        ClearCurrentError();
        EXPECT_EQ(value.getNumberOfValues(), test.discreteValues);
        EXPECT_EQ(value.getNumberOfRanges(), test.ranges);
    }
}

// Setting null succeeds for both fields and makes hasValue true, yet no discrete value is stored.
// Callers therefore cannot take hasValue as a promise that value 0 exists; isNullValue tells the
// cases apart, and it is true only where the field allows null.
TEST_F(ParameterValues, TheNullValueIsAValueOnlyForAFieldThatAllowsIt)
{
    for (const int16_t allowsNull : {int16_t(1), int16_t(0)}) {
        RDPromptingVarFieldDefinition* parameter = field(static_cast<uint16_t>(1400 + allowsNull), 11,
            RDPromptingVarFieldDefinition::DiscreteKind);
        parameter->setEnableNullValue(allowsNull);
        DSPromptingVarValue value(parameter);
        EXPECT_FALSE(value.hasValue());
        ASSERT_EQ(value.setValue(nullptr), Status::Ok);
        EXPECT_TRUE(value.hasValue());
        EXPECT_EQ(value.getNumberOfValues(), 0);
        EXPECT_EQ(value.isNullValue(), allowsNull != 0);
    }
}

// A value watches its field: when the field changes kind or goes away, the value drops both its
// definition and its contents, as values of the old kind no longer fit.
TEST_F(ParameterValues, AFieldThatChangesKindOrGoesTakesTheValuesWithIt)
{
    RDPromptingVarFieldDefinition* parameter = field(1400, 6, RDPromptingVarFieldDefinition::DiscreteKind, true);
    DSPromptingVarValue value(parameter);
    const Value one = numberValue(1);
    ASSERT_EQ(value.addValue(&one), Status::Ok);
    // Turns the discrete field into a range field while a value is bound to it.
    parameter->setDiscreteOrRangeKind(0, 1, 0);
    EXPECT_EQ(value.getFieldDefinition(), nullptr);
    EXPECT_EQ(value.getNumberOfValues(), 0);

    // The field is now of the range kind, so this 1 is kept as a range, which is why the ranges
    // are counted at the end.
    DSPromptingVarValue kept(parameter);
    ASSERT_EQ(kept.addValue(&one), Status::Ok);
    ASSERT_TRUE(m_fields.removeField(parameter));
    // From here the field's memory is gone, so the checks below hold only if the value has let go
    // of its pointer.
    delete parameter;
    EXPECT_EQ(kept.getFieldDefinition(), nullptr);
    EXPECT_EQ(kept.getNumberOfRanges(), 0);
}

// The record carries the field's id, not the field. After loading, the id and the key match
// already work, while the definition is null; resolve then looks the id up in the manager, and the
// name comes from the field found.
TEST_F(ParameterValues, ARecordReadsBackUnboundAndIsBoundByItsFieldsId)
{
    struct Case {
        const char* what;
        int32_t type;
        int32_t kind;
        std::vector<Value> values;
    } cases[] = {
        {"numbers", 6, RDPromptingVarFieldDefinition::DiscreteKind, {numberValue(1.5), numberValue(-2)}},
        {"texts with separators", 11, RDPromptingVarFieldDefinition::DiscreteKind,
            {textValue(u"a;b=c"), textValue(u"")}},
        {"ranges", 6, RDPromptingVarFieldDefinition::RangeKind, {numberValue(1), numberValue(9)}},
    };
    uint16_t id = 1400;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        RDPromptingVarFieldDefinition* parameter = field(id++, test.type, test.kind, true);
        DSPromptingVarValue value(parameter);
        if (test.kind == RDPromptingVarFieldDefinition::RangeKind) {
            // Both ends are given although the flag says there is no upper bound. The stored end 9
            // must come back together with the flag, not be dropped because of it.
            ASSERT_EQ(value.addRange(&test.values[0], &test.values[1], DSPromptingVarValue::NoUpperBound), Status::Ok);
        } else {
            for (const Value& given : test.values)
                ASSERT_EQ(value.addValue(&given), Status::Ok);
        }
        DSPromptingVarValue loaded;
        ASSERT_EQ(read(written(value), loaded), Status::Ok);
        EXPECT_EQ(loaded.getFieldDefinition(), nullptr);
        EXPECT_EQ(loaded.getParameterFieldId(), parameter->getNumber());
        // The key is the id in decimal text, such as "1400" for the first row.
        EXPECT_TRUE(loaded.matchesKey(CString::FromUtf8(std::to_string(parameter->getNumber()))));
        ASSERT_EQ(loaded.resolve(&m_fields), Status::Ok);
        EXPECT_EQ(loaded.getFieldDefinition(), parameter);
        EXPECT_EQ(loaded.getParameterFieldName(), parameter->getName());
        EXPECT_EQ(loaded.getNumberOfValues(), value.getNumberOfValues());
        EXPECT_EQ(loaded.getNumberOfRanges(), value.getNumberOfRanges());
        for (int32_t index = 0; index < value.getNumberOfValues(); ++index)
            EXPECT_EQ(*loaded.getNthDiscreteValue(index), *value.getNthDiscreteValue(index));
        const Value* start = nullptr;
        const Value* end = nullptr;
        uint8_t flags = 0;
        // The discrete rows have no range and skip this block. A range lost in loading still
        // shows, because the counts were compared above.
        if (loaded.getNthRange(0, start, end, flags)) {
            EXPECT_EQ(*start, test.values[0]);
            EXPECT_EQ(*end, test.values[1]);
            EXPECT_EQ(flags, DSPromptingVarValue::NoUpperBound);
        }
    }
}

// Loading succeeds without the field; only binding fails. A manager that lacks id 1400 and no
// manager at all give the same status.
TEST_F(ParameterValues, AValueWhoseFieldIsGoneCannotBeBound)
{
    DSPromptingVarValue value(field(1400, 6, RDPromptingVarFieldDefinition::DiscreteKind));
    DSPromptingVarValue loaded;
    ASSERT_EQ(read(written(value), loaded), Status::Ok);
    RDFieldManager other(nullptr);
    EXPECT_EQ(loaded.resolve(&other), Status::BadVersion);
    EXPECT_EQ(loaded.resolve(nullptr), Status::BadVersion);
}

// Field id 1400 (dword), value type 6 (packed word), then per version.
Bytes header(uint8_t type = 6)
{
    // The id is big-endian: 0x05 * 256 + 0x78 = 1280 + 120 = 1400. The type fits in a single byte
    // here.
    return {0, 0, 0x05, 0x78, type};
}

Bytes joined(Bytes first, const Bytes& second)
{
    // The first part is taken by value, so extending it leaves the caller's bytes alone and calls
    // can be nested.
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The version selects the layout of what follows the header. The value's size is a word, {0, 8},
// in 0x0700 and 0x0701 but a dword, {0, 0, 0, 8}, in 0x0702. The two has-value rows differ only in
// their last byte.
TEST_F(ParameterValues, OlderAndDamagedRecordsAreReadAsTheirVersionSays)
{
    // 2.5 as a big-endian double.
    const Bytes number = {0x40, 0x04, 0, 0, 0, 0, 0, 0};
    struct Case {
        const char* what;
        uint16_t version;
        Bytes body;
        uint32_t status;
        int32_t values;
    } cases[] = {
        {"the first form holds one value with a short size", 0x0700, joined(joined(header(), {0, 8}), number),
            Status::Ok, 1},
        {"the second form has short sizes and no has-value word", 0x0701,
            joined(joined(joined(header(), {0, 0, 0, 1, 0, 8}), number), {0, 0}), Status::Ok, 1},
        {"has-value stored as 0 is kept", 0x0702,
            joined(joined(joined(header(), {0, 0, 0, 1, 0, 0, 0, 8}), number), {0, 0, 0, 0, 0, 0}), Status::Ok, 1},
        {"has-value stored as 1 is kept", 0x0702,
            joined(joined(joined(header(), {0, 0, 0, 1, 0, 0, 0, 8}), number), {0, 0, 0, 0, 0, 1}), Status::Ok, 1},
        {"a value type without a stored form", 0x0702, joined(header(14), {0, 0, 0, 0}), Status::InvalidTlvRecord, 0},
        {"ranges need two ends each", 0x0702, joined(joined(joined(header(), {0, 1, 0, 1, 0, 0, 0, 8}), number),
                                                  {0, 0}),
            Status::InvalidTlvRecord, 0},
        {"more values than the record holds", 0x0702, joined(header(), {0, 0, 0, 9}), Status::ReadPastEndOfTslvRecord,
            0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        DSPromptingVarValue loaded;
        ClearCurrentError();
        const uint32_t status = read(record(test.version, test.body), loaded);
        EXPECT_EQ(status, test.status);
        // For damaged records the status is the whole result; nothing is read from the value, so
        // the count in those rows is not compared.
        if (status != Status::Ok)
            continue;
        // Only a stored has-value of 0 leaves it clear; records without one
        // were written for values that were given.
        EXPECT_EQ(loaded.hasValue(), std::string(test.what) != "has-value stored as 0 is kept");
        EXPECT_EQ(loaded.getParameterFieldId(), 1400);
        // Has to stop the test on a mismatch, as the next line dereferences the first value.
        ASSERT_EQ(loaded.getNumberOfValues(), test.values);
        EXPECT_EQ(*loaded.getNthDiscreteValue(0), numberValue(2.5));
    }
}

} // namespace
