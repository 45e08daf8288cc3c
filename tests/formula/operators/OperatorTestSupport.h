/*
 * Builds FLEvalValue operands for operator tests, all taken from the fixture's one pool. Values
 * that come through make are recorded in m_made, and TearDown frees them before the base fixture
 * is torn down. Values from loose have no entry there, so a test must hand them to a range or
 * array, or free them itself. The typed helpers call make or loose and then fill in the fields
 * that go with the kind.
 */
#pragma once
// Values made for the operator tests, freed with the fixture.
#include "formula/values/FLEvalValuePool.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace operatortest {

class OperatorTest : public reporttest::ReportTest {
protected:
    void TearDown() override
    {
        for (FLEvalValue* value : m_made)
            m_pool.freeValue(value);
        ReportTest::TearDown();
    }

    FLEvalValue* make(uint32_t kind, uint16_t count = 0)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, count, value), 0u);
        m_made.push_back(value);
        return value;
    }
    // An owned value, not kept by the fixture.
    FLEvalValue* loose(uint32_t kind)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, 0, value), 0u);
        return value;
    }
    FLEvalValue* number(double units, uint32_t kind = FLEvalKind::Number)
    {
        FLEvalValue* value = make(kind);
        // Amounts are held in hundredths, so number(2.5) stores 250.
        value->amount = units * 100.0;
        return value;
    }
    FLEvalValue* string(const char16_t* text)
    {
        FLEvalValue* value = make(FLEvalKind::String);
        value->text = text;
        return value;
    }
    FLEvalValue* date(uint32_t day)
    {
        FLEvalValue* value = make(FLEvalKind::Date);
        value->date = day;
        return value;
    }
    FLEvalValue* dateTime(uint32_t day, uint32_t seconds)
    {
        FLEvalValue* value = make(FLEvalKind::DateTime);
        value->date = day;
        value->time = seconds;
        return value;
    }
    FLEvalValue* time(uint32_t seconds)
    {
        FLEvalValue* value = make(FLEvalKind::Time);
        value->time = seconds;
        return value;
    }
    // A range from two loose bounds, owned by the fixture.
    FLEvalValue* range(FLEvalValue* lower, FLEvalValue* upper, uint8_t flags)
    {
        FLEvalValue* value = make(FLEvalKind::Range);
        // The element kind is read from the lower bound alone, so lower must not be null and both
        // bounds should be of one kind.
        value->elementKind = lower->kind;
        value->lower = lower;
        value->upper = upper;
        value->flags = flags;
        return value;
    }
    FLEvalValue* numberRange(double low, double high, uint8_t flags)
    {
        FLEvalValue* lower = loose(FLEvalKind::Number);
        FLEvalValue* upper = loose(FLEvalKind::Number);
        lower->amount = low * 100.0;
        upper->amount = high * 100.0;
        return range(lower, upper, flags);
    }
    FLEvalValue* numberArray(std::initializer_list<double> units)
    {
        FLEvalValue* array = make(FLEvalKind::Array, static_cast<uint16_t>(units.size()));
        array->elementKind = FLEvalKind::Number;
        uint16_t i = 0;
        for (double unit : units) {
            // Elements are loose so that m_made lists just the array; {1.5, 2} stores 150 in slot
            // 0 and 200 in slot 1.
            array->elements[i] = loose(FLEvalKind::Number);
            array->elements[i++]->amount = unit * 100.0;
        }
        return array;
    }

    FLEvalValuePool m_pool;
    std::vector<FLEvalValue*> m_made;
};

} // namespace operatortest
