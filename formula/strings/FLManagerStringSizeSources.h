#pragma once
// String-size sources that know what the environment's user function
// manager knows: the descriptions of the library functions and the answers
// of their size calculations.
#include "formula/strings/FLStringSizeSources.h"

class FLManagerStringSizeSources : public FLStringSizeSources {
public:
    bool getUserFunctionInfo(FLFormulaInterface* environment, uint16_t index, FLUserFunctionSizeInfo& info) override;
    int32_t calculateUserFunctionSize(FLFormulaInterface* environment, uint16_t index,
        UFSizeRecord& request) override;
};
