#pragma once
// One call of a built-in function as its implementation sees it: the
// arguments in call order, the pool that reads them and makes the result,
// the report environment, and the three ways a call fails. The interpreter
// makes one over the top of its value stack for each call instruction;
// tests make one over values of their own.
//
// An implementation reads only the arguments present, sets exactly one
// result on success and returns 1; on failure it raises one formula error
// and returns 0, and the arguments stay where they were.
#include "formula/values/FLEvalValuePool.h"
#include "foundation/strings/MessageFormatter.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FLFormulaInterface;
struct FLFormattingContext;

class FLFunctionCall {
public:
    // `arguments` holds `count` values in call order (argument 1 first);
    // they stay owned by the caller. `start` and `end` are the call's span.
    // Made for every call instruction, so defined here.
    FLFunctionCall(FLEvalValuePool& pool, FLFormulaInterface* environment, uint16_t functionId,
                   FLEvalValue* const* arguments, uint16_t count, uint32_t start, uint32_t end)
        : m_pool(pool), m_environment(environment), m_functionId(functionId), m_arguments(arguments),
          m_count(count), m_start(start), m_end(end)
    {
    }
    // Frees a result nobody took.
    ~FLFunctionCall()
    {
        if (m_result)
            m_pool.freeValue(m_result);
    }
    FLFunctionCall(const FLFunctionCall&) = delete;
    FLFunctionCall& operator=(const FLFunctionCall&) = delete;

    uint16_t getFunctionId() const { return m_functionId; }
    uint16_t getArgumentCount() const { return m_count; }
    // Argument `k`, counting from 1; `k` must be at most the count.
    FLEvalValue& argument(uint16_t k) const { return *m_arguments[k - 1]; }
    FLEvalValuePool& getPool() const { return m_pool; }
    // The report the formula runs for; none when it runs on its own.
    FLFormulaInterface* getEnvironment() const { return m_environment; }
    uint32_t getStart() const { return m_start; }
    uint32_t getEnd() const { return m_end; }
    // What a format formula formats; none outside format formulas. The
    // interpreter sets it for the calls of a format formula.
    void setFormattingContext(const FLFormattingContext* context) { m_formatting = context; }
    const FLFormattingContext* getFormattingContext() const { return m_formatting; }

    // Readers of argument `k`; 29331 is recorded for a kind they do not
    // take. Numbers come in hundredths (an integer n reads as n x 100).
    [[nodiscard]] uint32_t getNumber(uint16_t k, double& amount) const;
    // True with the whole number that argument `k` divided by 100 is;
    // false, nothing recorded, when it has a fraction or is no number.
    bool getWholeNumber(uint16_t k, int32_t& number) const;
    [[nodiscard]] uint32_t getBoolean(uint16_t k, bool& boolean) const;
    // A date, or the date of a date-time.
    [[nodiscard]] uint32_t getDate(uint16_t k, uint32_t& date) const;
    // A time, or the time of a date-time.
    [[nodiscard]] uint32_t getTime(uint16_t k, uint32_t& time) const;
    [[nodiscard]] uint32_t getDateTime(uint16_t k, uint32_t& date, uint32_t& time) const;
    [[nodiscard]] uint32_t getString(uint16_t k, CString& text) const;

    // Results. Each makes a value carrying the call's span and keeps it as
    // the result (replacing one set before); 1 on success, 0 when memory
    // ran out ("Memory full." recorded).
    uint16_t returnNumber(double amount);
    uint16_t returnCurrency(double amount);
    uint16_t returnInteger(int32_t number);
    uint16_t returnBoolean(bool boolean);
    uint16_t returnDate(uint32_t date);
    uint16_t returnTime(uint32_t time);
    uint16_t returnDateTime(uint32_t date, uint32_t time);
    uint16_t returnString(const CString& text);
    // Keeps `value` (owned from now on, made by the pool) as the result,
    // stamped with the call's span; 1.
    uint16_t returnValue(FLEvalValue* value);
    // Argument `k` as the result, stamped with the call's span: its own
    // record, taken from its slot, when the caller lets the arguments be
    // taken, else a copy; 1, or 0 when the copy runs out of memory. The
    // last step of a call that succeeds, once.
    uint16_t returnArgument(uint16_t k);
    // For a caller that frees the arguments after a call that succeeds
    // without reading them (the interpreter): `slots` are where they stand,
    // the `arguments` of the constructor, and a taken argument leaves its
    // slot empty. A call that fails takes none.
    void letArgumentsBeTaken(FLEvalValue** slots) { m_takeable = slots; }
    // The result, handed to the caller, which owns it; none before one is set.
    FLEvalValue* takeResult()
    {
        FLEvalValue* result = m_result;
        m_result = nullptr;
        return result;
    }
    bool hasResult() const { return m_result != nullptr; }
    // Ends the formula with a null result: the call succeeds (1) without a
    // result, and the interpreter, seeing `stopsFormula`, sets its stop flag.
    uint16_t stopFormula();
    bool stopsFormula() const { return m_stops; }

    // Failures; each records one error and returns 0. `raiseError` points
    // at the whole call; the argument errors point at argument `k` and are
    // recorded as 29355 with the text of 29354, 29359 or 29360 naming the
    // function as `functionName` spells it.
    uint16_t raiseError(uint32_t id) const;
    uint16_t raiseError(uint32_t id, const CString& argumentText) const;
    uint16_t raiseArgumentOutOfRange(const char16_t* functionName, uint16_t k) const;
    uint16_t raiseArgumentMustBeEarlier(const char16_t* functionName, uint16_t k, uint16_t later) const;
    uint16_t raiseArgumentMustBeSmaller(const char16_t* functionName, uint16_t k, uint16_t larger) const;

private:
    uint16_t keepResult(uint32_t kind, FLEvalValue*& value);
    // A new result of `kind` that `fill` gives its value; 1, or 0 without memory.
    template <typename Fill> uint16_t returnMade(uint32_t kind, Fill fill);
    uint16_t raiseArgumentError(uint16_t k, uint32_t textId, std::initializer_list<MessageArgument> arguments) const;

    FLEvalValuePool& m_pool;
    FLFormulaInterface* m_environment;
    uint16_t m_functionId;
    FLEvalValue* const* m_arguments;
    FLEvalValue** m_takeable = nullptr;
    uint16_t m_count;
    uint32_t m_start;
    uint32_t m_end;
    FLEvalValue* m_result = nullptr;
    const FLFormattingContext* m_formatting = nullptr;
    bool m_stops = false;
};

// What every built-in function implementation looks like.
using FLBuiltInFunction = uint16_t (*)(FLFunctionCall& call);
