#pragma once
// Runs one built-in function of the number, array, string and choice
// families over values a test builds, as the interpreter would: the
// arguments in call order, each with a span of its own, the call spanning
// 2 to 90. Arguments handed to `run` are freed after the call; results are
// kept until the test ends.
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/functions/FLMathStringFunctions.h"
#include "tests/report/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

namespace builtintest {

constexpr uint32_t CallStart = 2;
constexpr uint32_t CallEnd = 90;

class BuiltInCallTest : public reporttest::ReportTest {
protected:
    void TearDown() override
    {
        for (FLEvalValue* value : m_results)
            m_pool.freeValue(value);
        ReportTest::TearDown();
    }

    FLEvalValue* make(uint32_t kind, uint16_t count = 0)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, count, value), Status::Ok);
        return value;
    }
    // A number of the true value `x` (held in hundredths).
    FLEvalValue* number(double x) { return amount(x * 100); }
    FLEvalValue* amount(double hundredths, uint32_t kind = FLEvalKind::Number)
    {
        FLEvalValue* value = make(kind);
        value->amount = hundredths;
        return value;
    }
    FLEvalValue* currency(double x) { return amount(x * 100, FLEvalKind::Currency); }
    FLEvalValue* integer(int32_t n)
    {
        FLEvalValue* value = make(FLEvalKind::Integer);
        value->integer = n;
        return value;
    }
    FLEvalValue* boolean(bool b)
    {
        FLEvalValue* value = make(FLEvalKind::Boolean);
        value->boolean = b ? 1 : 0;
        return value;
    }
    FLEvalValue* string(const CString& text)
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
    FLEvalValue* time(uint32_t seconds)
    {
        FLEvalValue* value = make(FLEvalKind::Time);
        value->time = seconds;
        return value;
    }
    // An array of `elementKind` owning `elements`.
    FLEvalValue* array(uint32_t elementKind, std::initializer_list<FLEvalValue*> elements)
    {
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(elements.size()));
        value->elementKind = elementKind;
        uint16_t i = 0;
        for (FLEvalValue* element : elements) {
            value->elements[i++] = element;
            if (element && element->kind == FLEvalKind::Range)
                value->elementRangeKind = element->elementKind;
        }
        return value;
    }
    FLEvalValue* numbers(std::initializer_list<double> xs)
    {
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(xs.size()));
        value->elementKind = FLEvalKind::Number;
        uint16_t i = 0;
        for (double x : xs)
            value->elements[i++] = number(x);
        return value;
    }
    FLEvalValue* strings(std::initializer_list<const char16_t*> texts)
    {
        FLEvalValue* value = make(FLEvalKind::Array, static_cast<uint16_t>(texts.size()));
        value->elementKind = FLEvalKind::String;
        uint16_t i = 0;
        for (const char16_t* text : texts)
            value->elements[i++] = string(text);
        return value;
    }
    // A range of `boundKind` owning its bounds; a missing bound (null) is
    // held as the default of the kind and flagged absent.
    FLEvalValue* range(uint32_t boundKind, FLEvalValue* lower, FLEvalValue* upper, uint8_t flags)
    {
        FLEvalValue* value = make(FLEvalKind::Range);
        value->elementKind = boundKind;
        value->lower = lower ? lower : make(boundKind);
        value->upper = upper ? upper : make(boundKind);
        value->flags = flags | (lower ? 0 : FLRangeFlag::NoLowerBound) | (upper ? 0 : FLRangeFlag::NoUpperBound);
        return value;
    }

    // Calls function `id` with `arguments`, argument k spanning 10k to 10k + 5.
    // The result (null when the call set none) stays valid until the test ends.
    FLEvalValue* run(uint16_t id, std::initializer_list<FLEvalValue*> arguments,
                     FLFormulaInterface* environment = nullptr, const FLFormattingContext* formatting = nullptr)
    {
        ClearCurrentError();
        std::vector<FLEvalValue*> values(arguments);
        for (size_t k = 0; k < values.size(); ++k) {
            values[k]->start = static_cast<uint32_t>(10 * (k + 1));
            values[k]->end = values[k]->start + 5;
        }
        FLBuiltInFunction function = FindMathStringFunction(id);
        EXPECT_NE(function, nullptr) << "function " << id;
        FLFunctionCall call(m_pool, environment, id, values.data(), static_cast<uint16_t>(values.size()), CallStart,
                            CallEnd);
        call.setFormattingContext(formatting);
        m_succeeded = function && function(call) == 1;
        m_stopped = call.stopsFormula();
        FLEvalValue* result = call.takeResult();
        EXPECT_EQ(m_succeeded && !m_stopped, result != nullptr) << "function " << id;
        for (FLEvalValue* value : values)
            m_pool.freeValue(value);
        if (result)
            m_results.push_back(result);
        return result;
    }

    // The error the last call recorded; null when none.
    static FLFormulaErrorInfo* error() { return AsFormulaErrorInfo(GetCurrentError().get()); }
    static uint32_t errorCode() { return GetCurrentError().getCode(); }
    static CString errorMessage()
    {
        FLFormulaErrorInfo* info = error();
        return info ? CString(info->getMessage()) : CString();
    }

    // The result's amount as a true value; NaN for a result of another kind.
    static double trueValue(const FLEvalValue* result)
    {
        if (!result || (result->kind != FLEvalKind::Number && result->kind != FLEvalKind::Currency))
            return std::nan("");
        return result->amount / 100;
    }

    FLEvalValuePool m_pool;
    std::vector<FLEvalValue*> m_results;
    bool m_succeeded = false;
    bool m_stopped = false;
};

} // namespace builtintest
