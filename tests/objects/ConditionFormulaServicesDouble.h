/*
 * Plays back formula results that a test has set beforehand and records what was asked for. The
 * scripting calls fill one map keyed by formula text, so a later script for the same text replaces
 * the earlier one. An evaluation looks its text up there and returns either a status or a new copy
 * of the stored bytes, which lets one script serve repeated evaluations. A second class supplies a
 * context for those evaluations: a single record whose field lookups all fail with the same
 * status.
 */
#pragma once
// Formula services whose evaluation a test scripts by formula text: a
// number (given as the formula sees it, x 100), a boolean, a text, no
// value, or a failure. The text "DefaultAttribute" yields the bound default
// value, as the formula language does; a text nobody scripted fails with
// "Bad formula code.". Everything else is the report tests' double.
#include "report/formulas/FormulaDataSource.h"
#include "report/formulas/FormulaDefaultValue.h"
#include "fields/ConditionFormulas.h"
#include "tests/report/FormulaServicesDouble.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace objectstest {

class ConditionFormulaServicesDouble : public reporttest::FormulaServicesDouble {
public:
    // The number is stored as given, without scaling: a test that wants 2.5 passes 250.
    void yieldsNumber(const std::u16string& text, double hundredths) { m_results[text] = {0, FormulaNumberBytes(hundredths), true}; }
    void yieldsFlag(const std::u16string& text, uint16_t flag) { m_results[text] = {0, FormulaFlagBytes(flag), true}; }
    void yieldsText(const std::u16string& text, const char16_t* value)
    {
        m_results[text] = {0, FormulaStringBytes(CString(value)), true};
    }
    // Status 0 with no bytes: the evaluation succeeds and leaves the value null, which callers
    // must tell apart from a failure.
    void yieldsNothing(const std::u16string& text) { m_results[text] = {0, {}, false}; }
    // The status must not be 0, because 0 would be played back as a success without a value.
    void failsToEvaluate(const std::u16string& text, uint32_t status) { m_results[text] = {status, {}, false}; }

    uint32_t evaluateFormula(const RDFieldDefinitionInterface& formula, FormulaDataSource* context,
        FormulaDefaultValue* defaultValue, uint32_t, uint32_t, std::unique_ptr<std::vector<uint8_t>>& value) override
    {
        // Cleared first, so that a result from an earlier call can't survive a failure or a
        // formula without a value.
        value.reset();
        const std::u16string text(static_cast<const char16_t*>(formula.getFormulaText()));
        // Recorded before any branch, so default, failing and unscripted formulas count as well.
        ++evaluations;
        evaluatedTexts.push_back(text);
        lastContext = context;
        // Tested before the map, so a script for this text has no effect. With no default bound,
        // or one that can't be read, the call still returns 0 and the value stays null.
        if (text == u"DefaultAttribute") {
            std::vector<uint8_t> bytes;
            if (defaultValue && defaultValue->getValue(bytes) == 0)
                value = std::make_unique<std::vector<uint8_t>>(bytes);
            return 0;
        }
        auto scripted = m_results.find(text);
        if (scripted == m_results.end())
            return 28930;
        if (scripted->second.status)
            return scripted->second.status;
        if (scripted->second.hasValue)
            value = std::make_unique<std::vector<uint8_t>>(scripted->second.bytes);
        return 0;
    }

    int evaluations = 0;
    std::vector<std::u16string> evaluatedTexts;
    // Not owned; it is the context of the latest evaluation and null before the first.
    FormulaDataSource* lastContext = nullptr;

private:
    struct Result {
        uint32_t status;
        std::vector<uint8_t> bytes;
        bool hasValue;
    };
    std::map<std::u16string, Result> m_results;
};

// The record formulas are evaluated against; it holds no values of its own.
class TestDataContext final : public FormulaDataSource {
public:
    // Counting references does nothing, so the test that creates the context decides how long it
    // lives.
    void addRef() override {}
    void release() override {}
    FLFormulaState* getFormulaState() override { return nullptr; }
    uint32_t getPreviousFieldValueList(RDFieldDefinition*, DSDataValueList*& values, uint32_t& byteCount) override
    {
        return none(values, byteCount);
    }
    uint32_t getPreviousFieldValue(RDFieldDefinition*, FLEvalValue*& value) override { return none(value); }
    uint32_t getFieldValueList(RDFieldDefinition*, DSDataValueList*& values, uint32_t& byteCount) override
    {
        return none(values, byteCount);
    }
    uint32_t getFieldValue(RDFieldDefinition*, FLEvalValue*& value) override { return none(value); }
    uint32_t getNextFieldValueList(RDFieldDefinition*, DSDataValueList*& values, uint32_t& byteCount) override
    {
        return none(values, byteCount);
    }
    uint32_t getNextFieldValue(RDFieldDefinition*, FLEvalValue*& value) override { return none(value); }
    bool isInRepeatedGroupHeader() override { return false; }
    // First and last at once, as in a data set of one record.
    bool isOnFirstRecord() override { return true; }
    bool isOnLastRecord() override { return true; }
    uint32_t getDrillDownGroupLevel(uint16_t& level) override
    {
        level = 0;
        return 0;
    }
    uint32_t getJobId() override { return 1; }

private:
    static uint32_t none(DSDataValueList*& values, uint32_t& byteCount)
    {
        // The outputs are cleared along with the failure, so a caller never goes on with an old
        // pointer or byte count.
        values = nullptr;
        byteCount = 0;
        return 14596;
    }
    static uint32_t none(FLEvalValue*& value)
    {
        value = nullptr;
        return 14596;
    }
};

} // namespace objectstest
