#pragma once
// What a user function library (a module named xpl*.so in the manager's
// library folders) exports: UFLGetLibrary, answering its description. The
// manager calls a library only through it.
#include "engines/ufmanager/UFManagerApi.h"

#ifdef __cplusplus
extern "C" {
#endif

#define UFL_LIBRARY_VERSION 1

typedef int32_t (*UFLCallFunction)(UFCallRecord* record);
typedef int32_t (*UFLSizeFunction)(UFSizeRecord* record);

// One function: its name as formulas write it, its description and call
// template (UTF-8), its types and its entries.
typedef struct UFLFunction {
    const char* name;
    const char* text;
    const char* callTemplate;
    UFFunctionInfo info;
    UFLCallFunction call;
    // Only when info.hasSizeCalculation.
    UFLSizeFunction sizeCalculation;
} UFLFunction;

typedef struct UFLLibrary {
    uint32_t size;
    uint32_t version;
    uint16_t functionCount;
    const UFLFunction* functions;
    // Each may be null: the library then has nothing to do there.
    int32_t (*startJob)(uint32_t job);
    int32_t (*endJob)(uint32_t job);
    // The state of the job's run as bytes, the library's until its next
    // save; restoring hands such bytes back.
    int32_t (*saveState)(uint32_t job, const uint8_t** bytes, uint32_t* size);
    int32_t (*restoreState)(uint32_t job, const uint8_t* bytes, uint32_t size);
    // The message of code -1 from the library's function `function` (its
    // index within the library), UTF-8, into `buffer` of `capacity` bytes.
    int32_t (*errorMessage)(uint16_t function, int32_t code, char* buffer, uint32_t capacity);
} UFLLibrary;

typedef const UFLLibrary* (*UFLGetLibraryFunction)(void);

// The words library (xplwords.so) exports this beside its description: the
// words of `number` as UFManagerTranslateNumberToWordsUnicode gives them,
// UTF-8, into `buffer` of `capacity` bytes.
typedef int32_t (*UFLNumberToWordsFunction)(double number, int32_t decimals, int32_t form, char* buffer,
    uint32_t capacity);

#ifdef __cplusplus
}
#endif
