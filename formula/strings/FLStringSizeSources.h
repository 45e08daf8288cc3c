#pragma once
// What the string-size deducer needs to know beyond the tree: the
// descriptions and size answers of user-library functions, the checked
// trees kept for custom functions, the evaluator's measure of date and
// time formats, and the length of the field a formatting formula formats.
// The compiler hands the deducer sources that reach the engines that know
// these; the defaults here know none of them and answer so that every
// size they leave open is the unbounded one.
#include "formula/types/FLValueType.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class FLFormulaInterface;
class FLFormulaVariableSet;
class FLParseTreeNode;
class RDFieldDefinitionInterface;
struct UFSizeRecord;

// What a user-library function's description tells the deducer.
struct FLUserFunctionSizeInfo {
    // The description's return type code (1 string, 9 string range, 10
    // string array, 26 string range array ...).
    uint32_t returnType = 0;
    bool hasSizeCalculation = false;
};

// The checked tree a custom function with a string result keeps, and the
// variables its text declares.
struct FLCustomFunctionTree {
    FLParseTreeNode* root = nullptr;
    const FLFormulaVariableSet* variables = nullptr;
};

class FLStringSizeSources {
public:
    virtual ~FLStringSizeSources() = default;

    // The description of the user-library function `index` of the
    // environment's user function manager; false when there is none (the
    // default).
    virtual bool getUserFunctionInfo(FLFormulaInterface* environment, uint16_t index, FLUserFunctionSizeInfo& info);
    // Sends the string-size request to the function `index`: 0 when the
    // library answered in `request.stringSize`. The default has no library
    // and answers 1.
    virtual int32_t calculateUserFunctionSize(FLFormulaInterface* environment, uint16_t index,
                                              UFSizeRecord& request);
    // The kept tree of `function`; false when it keeps none (the default).
    virtual bool getCustomFunctionTree(RDFieldDefinitionInterface* function, FLCustomFunctionTree& tree);
    // The most characters the format can produce for a value of `type`
    // (date, time or dateTime), with AM and PM texts of at most
    // `amPmCharacters`; 0 when it cannot be told (the default).
    virtual uint32_t measureDateTimeFormat(FLValueType type, const CString& format, uint32_t amPmCharacters);
    // The length in bytes of the field that `formula` formats; 0 when
    // unknown (the default).
    virtual uint32_t getFormattedFieldLength(const RDFieldDefinitionInterface* formula);
};

// Sources that know nothing.
FLStringSizeSources& GetDefaultStringSizeSources();
