#pragma once
// String-size sources that know what the environment's user function
// manager knows (the descriptions of the library functions and the answers
// of their size calculations), what custom functions keep of their
// compiles, and the installed measure of date and time formats
// (FLDateTimeFormatMeasure.h).
#include "formula/strings/FLStringSizeSources.h"
#include "formula/variables/FLFormulaVariableSet.h"

#include <deque>

class FLManagerStringSizeSources : public FLStringSizeSources {
public:
    bool getUserFunctionInfo(FLFormulaInterface* environment, uint16_t index, FLUserFunctionSizeInfo& info) override;
    int32_t calculateUserFunctionSize(FLFormulaInterface* environment, uint16_t index,
        UFSizeRecord& request) override;
    // The tree the function's description keeps, with those of its
    // variables that still exist; false for a function without one.
    bool getCustomFunctionTree(RDFieldDefinitionInterface* function, FLCustomFunctionTree& tree) override;
    // The length of the field whose value CurrentFieldValue reads.
    uint32_t getFormattedFieldLength(const RDFieldDefinitionInterface* formula) override;
    // The installed measure's answer; without one the default's.
    uint32_t measureDateTimeFormat(FLValueType type, const CString& format, uint32_t amPmCharacters) override;

private:
    // The variable sets handed out, alive as long as the sources.
    std::deque<FLFormulaVariableSet> m_variableSets;
};
