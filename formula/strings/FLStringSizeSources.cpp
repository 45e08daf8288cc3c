/*
 * Gives the base answers of every source query, each a failure value that leaves a size open, and
 * one shared instance for callers that have no sources.
 */
#include "formula/strings/FLStringSizeSources.h"

bool FLStringSizeSources::getUserFunctionInfo(FLFormulaInterface*, uint16_t, FLUserFunctionSizeInfo&)
{
    return false;
}

int32_t FLStringSizeSources::calculateUserFunctionSize(FLFormulaInterface*, uint16_t, UFSizeRecord&)
{
    // Nonzero means no answer, so `request.stringSize` must not be read.
    return 1;
}

bool FLStringSizeSources::getCustomFunctionTree(RDFieldDefinitionInterface*, FLCustomFunctionTree&)
{
    return false;
}

uint32_t FLStringSizeSources::measureDateTimeFormat(FLValueType, const CString&, uint32_t)
{
    return 0;
}

uint32_t FLStringSizeSources::getFormattedFieldLength(const RDFieldDefinitionInterface*)
{
    return 0;
}

FLStringSizeSources& GetDefaultStringSizeSources()
{
    // Built on the first call and shared from then on; the class has no data members, so users
    // cannot affect one another.
    static FLStringSizeSources sources;
    return sources;
}
