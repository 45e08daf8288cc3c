#pragma once
// The C interface of the user function library manager (ufmanager.so): the
// records a call of a library function is made of, and the manager's entry
// points. Addresses and sizes are native; node types, return types, range
// flags and the result codes are those of the formula language's user
// function library protocol. Texts the manager hands out are UTF-16 and
// released with UFManagerFreeString; texts inside the call records are
// 0-terminated byte strings in the engine's ANSI code page.
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

// Result codes of the manager and of library functions.
#define UF_OK 0
#define UF_ERROR_WITH_MESSAGE (-1)
#define UF_MEMORY_FULL 1
#define UF_STRING_TOO_LONG 2
#define UF_DIVISION_BY_ZERO 3
#define UF_ARRAY_SUBSCRIPT 4
#define UF_STRING_SUBSCRIPT 5

// Statuses of the number-to-words support.
#define UF_WORDS_LIBRARY_NOT_FOUND 31684
#define UF_WORDS_LIBRARY_DAMAGED 31681

// Node types of arguments (and argument types of a description).
#define UF_NODE_NUMBER 1
#define UF_NODE_CURRENCY 2
#define UF_NODE_NUMBER_OR_CURRENCY 3
#define UF_NODE_BOOLEAN 5
#define UF_NODE_DATE 6
#define UF_NODE_STRING 7
#define UF_NODE_NUMBER_RANGE 8
#define UF_NODE_CURRENCY_RANGE 9
#define UF_NODE_NUMBER_OR_CURRENCY_RANGE 10
#define UF_NODE_DATE_RANGE 13
#define UF_NODE_STRING_RANGE 14
#define UF_NODE_NUMBER_ARRAY 15
#define UF_NODE_CURRENCY_ARRAY 16
#define UF_NODE_NUMBER_OR_CURRENCY_ARRAY 17
#define UF_NODE_BOOLEAN_ARRAY 19
#define UF_NODE_DATE_ARRAY 20
#define UF_NODE_STRING_ARRAY 21
#define UF_NODE_TIME 23
#define UF_NODE_DATETIME 24
#define UF_NODE_TIME_RANGE 25
#define UF_NODE_DATETIME_RANGE 26
#define UF_NODE_TIME_ARRAY 27
#define UF_NODE_DATETIME_ARRAY 28
#define UF_NODE_NUMBER_RANGE_ARRAY 29
#define UF_NODE_CURRENCY_RANGE_ARRAY 30
#define UF_NODE_NUMBER_OR_CURRENCY_RANGE_ARRAY 31
#define UF_NODE_DATE_RANGE_ARRAY 32
#define UF_NODE_TIME_RANGE_ARRAY 33
#define UF_NODE_DATETIME_RANGE_ARRAY 34
#define UF_NODE_STRING_RANGE_ARRAY 35

// Return types of a description.
#define UF_RETURN_STRING 1
#define UF_RETURN_NUMBER 2
#define UF_RETURN_DATE 3
#define UF_RETURN_BOOLEAN 4
#define UF_RETURN_CURRENCY 5
#define UF_RETURN_DATE_RANGE 6
#define UF_RETURN_NUMBER_RANGE 7
#define UF_RETURN_CURRENCY_RANGE 8
#define UF_RETURN_STRING_RANGE 9
#define UF_RETURN_STRING_ARRAY 10
#define UF_RETURN_NUMBER_ARRAY 11
#define UF_RETURN_DATE_ARRAY 12
#define UF_RETURN_BOOLEAN_ARRAY 13
#define UF_RETURN_CURRENCY_ARRAY 14
#define UF_RETURN_TIME 15
#define UF_RETURN_DATETIME 16
#define UF_RETURN_TIME_RANGE 17
#define UF_RETURN_DATETIME_RANGE 18
#define UF_RETURN_TIME_ARRAY 19
#define UF_RETURN_DATETIME_ARRAY 20
#define UF_RETURN_NUMBER_RANGE_ARRAY 21
#define UF_RETURN_CURRENCY_RANGE_ARRAY 22
#define UF_RETURN_DATE_RANGE_ARRAY 23
#define UF_RETURN_TIME_RANGE_ARRAY 24
#define UF_RETURN_DATETIME_RANGE_ARRAY 25
#define UF_RETURN_STRING_RANGE_ARRAY 26

// Range flags as libraries see them: bit 3 no lower bound, bit 2 no upper
// bound, bit 1 the lower bound excluded, bit 0 the upper bound excluded.
#define UF_RANGE_NO_LOWER 0x08
#define UF_RANGE_NO_UPPER 0x04
#define UF_RANGE_LOWER_EXCLUDED 0x02
#define UF_RANGE_UPPER_EXCLUDED 0x01

// The most arguments a call has, and elements an array argument holds.
#define UF_MAX_ARGUMENTS 50
#define UF_MAX_ARRAY_ARGUMENT 1000
// What an array result may hold by default, and the size of each string
// buffer of a string result (the terminator included).
#define UF_DEFAULT_RESULT_CAPACITY 1000
#define UF_DEFAULT_STRING_SIZE 255

// A scalar, the two bounds of a range, or the element storage of an
// array: numbers and currency amounts in hundredths, dates as day
// numbers, times as seconds since midnight, a date-time as (date, time).
typedef union UFValue {
    double number;
    uint16_t boolean;
    uint32_t date;
    uint32_t time;
    uint32_t dateTime[2];
    char* text;
    double numberRange[2];
    uint32_t dateRange[2];
    uint32_t dateTimeRange[4];
    char* textRange[2];
    void* elements;
} UFValue;

// One argument. Array elements: count values of the scalar's width (a
// date-time two u32, a string a text address); range arrays: 2 x count
// bounds (lower, upper of each element in turn), their flags in `flags`.
typedef struct UFArgumentNode {
    uint32_t size;
    struct UFArgumentNode* next;
    uint16_t count;
    uint32_t type;
    UFValue payload;
    // The flags byte of a range, the count flags bytes of a range array.
    uint8_t* flags;
} UFArgumentNode;

// One call. The library writes a scalar result into `result`; a string
// result into the buffer at result.text (stringSize bytes), a string range
// into the two buffers; range bounds into `result` and the flags into
// resultFlags; array elements into the storage at result.elements, which
// holds elementCount elements on the call (string elements point to
// buffers of stringSize bytes), setting elementCount to the number
// written.
typedef struct UFCallRecord {
    uint32_t size;
    UFValue result;
    uint16_t elementCount;
    uint16_t argumentCount;
    uint16_t stringSize;
    UFArgumentNode* firstArgument;
    uint32_t jobId;
    uint8_t* resultFlags;
} UFCallRecord;

// What a size calculation is asked (UFSizeRecord.kind).
#define UF_SIZE_STRING_RESULT 0
#define UF_SIZE_ARRAY_RESULT 1
// UFSizeArgumentNode.valueKind: the value follows, or the argument is no
// constant.
#define UF_SIZE_VALUE_CONSTANT 0
#define UF_SIZE_VALUE_NONE 3

// One argument of a call, as a string size calculation sees it before the
// call is ever made: a string's most bytes (0 for other types), its node
// type, and the value of a constant. Numbers and currency amounts in
// hundredths; a date or time in words[0], a date-time in words[0] (date)
// and 1 (time); for ranges the two bounds (numbers[0..1], words[0..1], a
// date-time range words[0..3]) and their flags byte (UFArgumentNode's
// range flags); strings and string range bounds as texts.
typedef struct UFSizeArgumentNode {
    uint32_t size;
    struct UFSizeArgumentNode* next;
    uint32_t stringSize;
    uint32_t valueKind;
    uint32_t nodeType;
    union {
        double numbers[2];
        uint16_t boolean;
        uint32_t words[4];
        char* texts[2];
    } value;
    uint8_t* boundFlags;
} UFSizeArgumentNode;

// A size calculation. Kind UF_SIZE_ARRAY_RESULT, at a call: the library
// may lower or raise the element capacity and the string size of an array
// result for the arguments given (firstArgument). Kind
// UF_SIZE_STRING_RESULT, while a formula calling the function is compiled:
// the library answers in stringSize the most characters its string result
// can have for the arguments described (firstDescription).
typedef struct UFSizeRecord {
    uint32_t size;
    uint32_t kind;
    uint16_t elementCapacity;
    uint16_t stringSize;
    union {
        UFArgumentNode* firstArgument;
        UFSizeArgumentNode* firstDescription;
    };
} UFSizeRecord;

// What a function is.
typedef struct UFFunctionInfo {
    uint16_t returnType;
    uint16_t argumentCount;
    const uint32_t* argumentTypes;
    uint16_t keepsState;
    uint16_t hasSizeCalculation;
} UFFunctionInfo;

// A library in use and the call templates of its functions in use; the
// texts stay the manager's until its next call of this entry point.
typedef struct UFInUseLibraryInfo {
    uint32_t size;
    const char16_t* libraryName;
    uint16_t functionCount;
    const char16_t* const* functionTemplates;
} UFInUseLibraryInfo;

// The entry points. Function indexes run from 0 to the count less one over
// the functions of every library found, in library-name order.
int32_t UFManagerInitialize(uint32_t initValue);
void UFManagerTerminate(void);
uint32_t UFManagerGetVersion(void);
uint16_t UFManagerGetNUserFunctions(void);
int32_t UFManagerLookUpUF(const char16_t* name, uint16_t* index);
int32_t UFManagerLoadUFText(uint16_t index, char16_t** text);
int32_t UFManagerLoadUFModuleName(uint16_t index, char16_t** text);
int32_t UFManagerLoadUFTemplate(uint16_t index, char16_t** text);
void UFManagerFreeString(char16_t** text);
uint16_t UFManagerGetNInUseUFLs(void);
int32_t UFManagerGetNthInUseUFLInfo(uint16_t n, UFInUseLibraryInfo* info);
const UFFunctionInfo* UFManagerGetFunctionInfo(uint16_t index);
void UFManagerUsingFunction(uint16_t index);
void UFManagerNotUsingFunction(uint16_t index);
int32_t UFManagerCallUFEntry(uint16_t index, UFCallRecord* record);
int32_t UFManagerCallUFMemCalc(uint16_t index, UFSizeRecord* record);
int32_t UFManagerStartJob(uint32_t job);
int32_t UFManagerEndJob(uint32_t job);
// The bytes stay the manager's until the library's next save or the
// manager's end.
int32_t UFManagerSaveUFLState(uint32_t job, const char16_t* libraryName, const uint8_t** bytes, uint32_t* size);
int32_t UFManagerRestoreUFLState(uint32_t job, const char16_t* libraryName, const uint8_t* bytes, uint32_t size);
int32_t UFManagerErrorHandler(uint16_t index, int32_t code, char16_t** message);
int32_t UFManagerGetRORiVezerDLLLoadStatus(void);
// The words of `number` (the true value, not hundredths) with `decimals`
// places (0 to 10) in `form` (0 lower case, 1 each word capitalised, 2
// upper case).
int32_t UFManagerTranslateNumberToWordsUnicode(double number, int32_t decimals, int32_t form, char16_t** text);

#ifdef __cplusplus
}
#endif
