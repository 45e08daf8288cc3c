#pragma once
// The evaluation and dependency flags of one compile, all 0 at its start:
// the rules set them as they find what the formula uses, and the compiler
// hands them to the report with its results.
#include <cstdint>

struct FLCompileFlags {
    uint16_t readsRecords = 0;
    uint16_t usesSummaries = 0;
    uint16_t usesRunningTotals = 0;
    uint16_t printsRecords = 0;
    uint16_t usesParameters = 0;
    uint16_t usesPreviousOrNext = 0;
    uint16_t usesCurrentDateTime = 0;
    uint16_t comparesStrings = 0;
    uint16_t usesDefaultAttribute = 0;
    uint16_t usesCurrentFieldValue = 0;
    uint16_t usesToWords = 0;
    uint16_t usesAlerts = 0;
    uint16_t usesTotalPageCount = 0;
    uint16_t usesMemoFields = 0;
    uint16_t usesPrintTimeSpecialFields = 0;
};
