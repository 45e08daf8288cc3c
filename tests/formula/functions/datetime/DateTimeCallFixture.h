#pragma once
// Calls of the date and time functions over argument values made here, in
// US English unless a test says otherwise, with a report environment whose
// print moment and business calendar the test sets.
#include "formula/errors/FLFormulaErrorInfo.h"
#include "formula/functions/FLFunctionCall.h"
#include "foundation/containers/CSDWordArray.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"
#include "tests/report/ReportTestSupport.h"
#include "tests/support/DateDayNumbers.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace datetimetest {

constexpr uint32_t NoValue = 0xFFFFFFFF;

// A report with a print moment and, when `calendarDays` is set, a business
// calendar that answers with those days (or with `calendarStatus`).
class ReportEnvironment : public FLFormulaInterface {
public:
    bool hasBusinessCalendar() override { return hasCalendar; }
    uint32_t getNextBusinessDays(int32_t startDate, int32_t count, CSDWordArray& days, uint32_t& found) override
    {
        askedStart = startDate;
        askedCount = count;
        found = 0;
        if (calendarStatus != Status::Ok)
            return calendarStatus;
        days.removeAll();
        for (DWORD businessDay : calendarDays) {
            if (static_cast<int32_t>(found) == count)
                break;
            if (!days.add(businessDay))
                return Status::MemoryFull;
            ++found;
        }
        return Status::Ok;
    }
    uint32_t isBusinessDay(int32_t date, uint16_t& isBusiness) override
    {
        isBusiness = 0;
        if (calendarStatus != Status::Ok)
            return calendarStatus;
        for (DWORD businessDay : calendarDays)
            isBusiness = isBusiness || static_cast<int32_t>(businessDay) == date;
        return Status::Ok;
    }

    bool hasCalendar = false;
    std::vector<DWORD> calendarDays;
    uint32_t calendarStatus = Status::Ok;
    int32_t askedStart = -1;
    int32_t askedCount = 0;
};

// The outcome of one call: the status it returned, the result it set and
// the error it raised.
struct CallOutcome {
    uint16_t returned = 0;
    FLEvalValue* result = nullptr;
    uint32_t errorCode = 0;
    uint32_t errorStart = 0;
    CString errorMessage;
};

class DateTimeCallTest : public reporttest::ReportTest {
protected:
    static constexpr uint32_t CallStart = 1;
    static constexpr uint32_t CallEnd = 99;

    void TearDown() override
    {
        clear();
        ReportTest::TearDown();
    }

    void clear()
    {
        for (FLEvalValue* value : m_arguments)
            m_pool.freeValue(value);
        m_arguments.clear();
        for (FLEvalValue* value : m_results)
            m_pool.freeValue(value);
        m_results.clear();
    }

public:
    // Each argument k spans 10k to 10k + 5, so an error shows which it names.
    // The adders are public so that they chain.
    FLEvalValue& add(uint32_t kind)
    {
        FLEvalValue* value = nullptr;
        EXPECT_EQ(m_pool.allocValue(kind, 0, value), Status::Ok);
        value->start = static_cast<uint32_t>(10 * (m_arguments.size() + 1));
        value->end = value->start + 5;
        m_arguments.push_back(value);
        return *value;
    }
    DateTimeCallTest& number(double whole)
    {
        add(FLEvalKind::Number).amount = whole * 100.0;
        return *this;
    }
    DateTimeCallTest& boolean(bool value)
    {
        add(FLEvalKind::Boolean).boolean = value ? 1 : 0;
        return *this;
    }
    DateTimeCallTest& text(const char16_t* value)
    {
        add(FLEvalKind::String).text = value;
        return *this;
    }
    DateTimeCallTest& date(uint32_t dayNumber)
    {
        add(FLEvalKind::Date).date = dayNumber;
        return *this;
    }
    DateTimeCallTest& time(uint32_t seconds)
    {
        add(FLEvalKind::Time).time = seconds;
        return *this;
    }
    DateTimeCallTest& dateTime(uint32_t dayNumber, uint32_t seconds)
    {
        FLEvalValue& value = add(FLEvalKind::DateTime);
        value.date = dayNumber;
        value.time = seconds;
        return *this;
    }

protected:
    // Calls `function` over the arguments added since the last call.
    CallOutcome call(FLBuiltInFunction function, uint16_t id = 0, FLFormulaInterface* environment = nullptr)
    {
        ClearCurrentError();
        CallOutcome outcome;
        {
            FLFunctionCall c(m_pool, environment, id, m_arguments.data(), static_cast<uint16_t>(m_arguments.size()),
                             CallStart, CallEnd);
            outcome.returned = function(c);
            outcome.result = c.takeResult();
        }
        if (outcome.result)
            m_results.push_back(outcome.result);
        if (FLFormulaErrorInfo* error = AsFormulaErrorInfo(GetCurrentError().get())) {
            outcome.errorCode = error->getCode();
            outcome.errorStart = error->getStart();
            outcome.errorMessage = error->getMessage();
        }
        for (FLEvalValue* value : m_arguments)
            m_pool.freeValue(value);
        m_arguments.clear();
        return outcome;
    }

    // The result of a call that must succeed, of the given kind.
    const FLEvalValue& succeed(FLBuiltInFunction function, uint32_t kind, FLFormulaInterface* environment = nullptr,
                               uint16_t id = 0)
    {
        CallOutcome outcome = call(function, id, environment);
        EXPECT_EQ(outcome.returned, 1) << "error " << outcome.errorCode;
        EXPECT_EQ(outcome.errorCode, 0u);
        static FLEvalValue none;
        if (!outcome.result)
            return none;
        EXPECT_EQ(outcome.result->kind, kind);
        EXPECT_EQ(outcome.result->start, CallStart);
        EXPECT_EQ(outcome.result->end, CallEnd);
        return *outcome.result;
    }
    double wholeResult(FLBuiltInFunction function, FLFormulaInterface* environment = nullptr)
    {
        return succeed(function, FLEvalKind::Number, environment).amount / 100.0;
    }

    // A call that must fail with `code`; the error's start is returned.
    uint32_t fail(FLBuiltInFunction function, uint32_t code, FLFormulaInterface* environment = nullptr,
                  uint16_t id = 0)
    {
        CallOutcome outcome = call(function, id, environment);
        EXPECT_EQ(outcome.returned, 0);
        EXPECT_EQ(outcome.result, nullptr);
        EXPECT_EQ(outcome.errorCode, code);
        return outcome.errorStart;
    }
    // A call that must fail naming argument k out of range in `message`.
    void failArgument(FLBuiltInFunction function, uint16_t k, const char16_t* message)
    {
        CallOutcome outcome = call(function);
        EXPECT_EQ(outcome.returned, 0);
        EXPECT_EQ(outcome.errorCode, 29355u);
        EXPECT_EQ(outcome.errorStart, 10u * k);
        EXPECT_EQ(outcome.errorMessage, CString(message));
    }

    ScopedEnvironment m_locale{"LC_ALL", "en_US.UTF-8"};
    FLEvalValuePool m_pool;
    std::vector<FLEvalValue*> m_arguments;
    std::vector<FLEvalValue*> m_results;
};

} // namespace datetimetest
