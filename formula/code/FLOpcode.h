#pragma once
// The opcodes of formula byte code and the operands each one carries. The
// table is data (FLOpcodeTable.cpp): the encoder, the decoder, the
// interpreter and the disassembler all read it, none repeats it.
#include <cstdint>

enum FLOpcode : uint8_t {
    opEnd = 0,
    opPushVariable = 1,
    opPushNumber = 2,
    opPushCurrency = 3,
    opPushInteger = 4,
    opPushBoolean = 5,
    opPushDate = 6,
    opPushTime = 7,
    opPushDateTime = 8,
    opPushString = 9,
    opPushNumberRange = 10,
    opPushCurrencyRange = 11,
    opPushIntegerRange = 12,
    opPushDateRange = 13,
    opPushTimeRange = 14,
    opPushDateTimeRange = 15,
    opPushStringRange = 16,
    opPushPreviousField = 17,
    opPushField = 18,
    opPushNextField = 19,
    opPop = 20,
    opStoreVariable = 21,
    opStoreArrayElement = 22,
    opPushZero = 23,
    opPreviousIsNull = 24,
    opIsNull = 25,
    opNextIsNull = 26,
    opIsAlertEnabled = 27,
    opIsAlertTriggered = 28,
    opAlertMessage = 29,
    opMakeRangeFromValue = 30,
    opMakeRangeArrayFromArray = 31,
    opNumberToCurrency = 32,
    opNumberRangeToCurrencyRange = 33,
    opNumberArrayToCurrencyArray = 34,
    opNumberRangeArrayToCurrencyRangeArray = 35,
    opDateToDateTimeStart = 36,
    opDateToDateTimeEnd = 37,
    opDateRangeToDateTimeRange = 38,
    opDateArrayToDateTimeArray = 39,
    opDateRangeArrayToDateTimeRangeArray = 40,
    opNegateNumber = 41,
    opNegateCurrency = 42,
    opAddNumber = 43,
    opAddCurrency = 44,
    opAddDateDays = 45,
    opAddDateTime = 46,
    opAddTimeSeconds = 47,
    opAddDateTimeDays = 48,
    opConcatStrings = 49,
    opConcatArrays = 50,
    opSubtractNumber = 51,
    opSubtractCurrency = 52,
    opSubtractDates = 53,
    opSubtractTimes = 54,
    opSubtractDateTimes = 55,
    opSubtractDateDays = 56,
    opSubtractTimeSeconds = 57,
    opSubtractDateTimeDays = 58,
    // 59 is no opcode.
    opMultiplyNumber = 60,
    opMultiplyCurrency = 61,
    opDivideNumber = 62, // 63 too
    opDivideCurrency = 64,
    opPower = 65,
    opIntDivideNumber = 66, // 67 too
    opIntDivideCurrency = 68,
    opModNumber = 69,
    opModCurrency = 70, // 71 too
    opConcatAsText = 72,
    opPercent = 73, // 74 too
    opEqualNumber = 75,
    opEqualCurrency = 76,
    opEqualBoolean = 77,
    opEqualDate = 78,
    opEqualTime = 79,
    opEqualDateTime = 80,
    opLike = 81,
    opLikeAny = 82,
    opStartsWith = 83,
    opStartsWithAny = 84,
    opEqualString = 85,
    opLessNumber = 86,
    opBelowNumberRange = 87,
    opLessCurrency = 88,
    opBelowCurrencyRange = 89,
    opLessDate = 90,
    opLessTime = 91,
    opLessDateTime = 92,
    opBelowDateRange = 93,
    opBelowTimeRange = 94,
    opBelowDateTimeRange = 95,
    opLessString = 96,
    opBelowStringRange = 97,
    opGreaterNumber = 98,
    opAboveNumberRange = 99,
    opGreaterCurrency = 100,
    opAboveCurrencyRange = 101,
    opGreaterDate = 102,
    opGreaterTime = 103,
    opGreaterDateTime = 104,
    opAboveDateRange = 105,
    opAboveTimeRange = 106,
    opAboveDateTimeRange = 107,
    opGreaterString = 108,
    opAboveStringRange = 109,
    opInString = 110,
    opInNumberRange = 111,
    opInCurrencyRange = 112,
    opInDateRange = 113,
    opInTimeRange = 114,
    opInDateTimeRange = 115,
    opInStringRange = 116,
    opInNumberArray = 117,
    opInCurrencyArray = 118,
    opInBooleanArray = 119,
    opInDateArray = 120,
    opInTimeArray = 121,
    opInDateTimeArray = 122,
    opInStringArray = 123,
    opInNumberRangeArray = 124,
    opInCurrencyRangeArray = 125,
    opInDateRangeArray = 126,
    opInTimeRangeArray = 127,
    opInDateTimeRangeArray = 128,
    opInStringRangeArray = 129,
    opMakeRange = 130,
    opNot = 131,
    opCall = 132,
    opBindParameters = 133,
    opStringCharacter = 134,
    opStringSubrange = 135,
    opArrayElement = 136,
    opArraySubrange = 137,
    opVariableCharacter = 138,
    opVariableSubrange = 139,
    opVariableElement = 140,
    opVariableSubarray = 141,
    opMakeArray = 142,
    opJumpIfFalse = 143,
    opJump = 144,
    opLoopJumpIfFalse = 145,
    opForTest = 146,
    opForStep = 147,
    opPopN = 148,
    opJumpAlso = 149, // the same as opJump
    opRedim = 150,
    opRedimPreserve = 151,
    opSetLoopLimit = 152,
};

constexpr uint32_t FLOpcodeCount = 153;
constexpr uint8_t FLInvalidOpcode = 59;

// What an operand is and how it is stored (all little-endian).
enum class FLOperandKind : uint8_t {
    U8,
    U16,
    U32,
    F64,
    Date,  // u32 day number, 0xFFFFFFFF a null date
    Time,  // u32 seconds since midnight, 0xFFFFFFFF a null time
    Text,  // UTF-16 units and a 0 unit
    Ref,   // the address of a live object, 8 bytes: code is in memory only
    Flags, // u8 range flags
    // The opBindParameters tail: one Ref per parameter of the u16 count
    // before it.
    RefPerParameter,
};

constexpr uint32_t FLRefWidth = 8;
// An opcode, then the span's start and end.
constexpr uint32_t FLInstructionHeaderWidth = 9;
constexpr uint32_t FLMaxFixedOperands = 5;

struct FLOpcodeInfo {
    // Null for 59 alone.
    const char* name;
    uint8_t operandCount;
    FLOperandKind operands[FLMaxFixedOperands];
};

// The entry of `opcode`, or null for 59 and codes above 152.
const FLOpcodeInfo* GetOpcodeInfo(uint32_t opcode);
