#pragma once
// String-size sources that know what the environment's user function
// manager knows: the descriptions of the library functions. Size requests
// are not sent yet, so a function with a size calculation gets the
// default answer's size.
#include "formula/strings/FLStringSizeSources.h"

class FLManagerStringSizeSources : public FLStringSizeSources {
public:
    bool getUserFunctionInfo(FLFormulaInterface* environment, uint16_t index, FLUserFunctionSizeInfo& info) override;
};
