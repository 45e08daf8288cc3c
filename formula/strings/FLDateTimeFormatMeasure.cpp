/*
 * Keeps the installed measure in one process-wide atomic pointer, which is swapped and read whole
 * and does not own its target.
 */
#include "formula/strings/FLDateTimeFormatMeasure.h"

#include <atomic>

namespace {

std::atomic<const FLDateTimeFormatMeasure*> g_measure{nullptr};

} // namespace

const FLDateTimeFormatMeasure* SetDateTimeFormatMeasure(const FLDateTimeFormatMeasure* measure)
{
    return g_measure.exchange(measure);
}

const FLDateTimeFormatMeasure* GetDateTimeFormatMeasure()
{
    return g_measure.load();
}
