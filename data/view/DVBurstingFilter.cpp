/*
 * Maps a filter mode and a record's place in or out of the filter to two flags that are never both
 * true: a record taken outright is not evaluated, and one with neither flag is passed over.
 */
#include "data/view/DVBurstingFilter.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t DVBurstingFilter::classify(uint32_t mode, bool inFilter, bool& selected, bool& evaluate)
{
    switch (mode) {
    case FromFilterOnly:
        selected = inFilter;
        evaluate = false;
        return Status::Ok;
    case EvaluateFiltered:
        selected = false;
        evaluate = inFilter;
        return Status::Ok;
    case EvaluateUnfiltered:
        selected = inFilter;
        evaluate = !inFilter;
        return Status::Ok;
    case EvaluateAll:
        selected = false;
        evaluate = true;
        return Status::Ok;
    default:
        return ReportError(Status::NotSupported);
    }
}
