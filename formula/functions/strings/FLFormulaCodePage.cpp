/*
 * Keeps one process-wide code page in an atomic, so threads may read it while another sets it; the
 * setter tests a candidate before storing it, and a refused one changes nothing.
 */
#include "formula/functions/strings/FLFormulaCodePage.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/nls/CodePages.h"

#include <atomic>

namespace {

std::atomic<UINT> formulaCodePage{FLDefaultFormulaCodePage};

// Code pages with escape sequences or characters of more than two bytes.
bool isUnsuitableCodePage(UINT codePage)
{
    return codePage == CP_UTF8 || codePage == 65000 || codePage == 50220 || codePage == 54936;
}

} // namespace

UINT GetFormulaCodePage()
{
    return formulaCodePage.load(std::memory_order_relaxed);
}

uint32_t SetFormulaCodePage(UINT codePage)
{
    // Values up to CP_THREAD_ACP (0 to 3) are aliases such as CP_ACP, not code pages of their own.
    if (isUnsuitableCodePage(codePage) || codePage <= CP_THREAD_ACP || !IsValidCodePage(codePage))
        return ReportError(Status::NotSupported);
    formulaCodePage.store(codePage, std::memory_order_relaxed);
    return Status::Ok;
}
