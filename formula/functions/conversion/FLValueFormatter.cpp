/*
 * Keeps one process-wide formatter pointer, null until a formatter is set, without owning it.
 */
#include "formula/functions/conversion/FLValueFormatter.h"

namespace {

FLValueFormatter* installedFormatter = nullptr;

} // namespace

void SetFLValueFormatter(FLValueFormatter* formatter)
{
    installedFormatter = formatter;
}

FLValueFormatter* GetFLValueFormatter()
{
    return installedFormatter;
}
