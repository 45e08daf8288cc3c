// Reads arbitrary UTF-16 text as a report viewer's view context and as its
// subreport context. Neither may fail on any text within the length limit
// but for a subreport context that lacks a field, and what they read must
// hold: a group number is never negative, there is never more than one
// per two characters plus one, and a locator's page is never negative.
#include "automation/pages/ViewContextParsing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string text(size / 2, u'\0');
    if (!text.empty())
        std::memcpy(text.data(), data, text.size() * 2);
    BSTR context = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (!context && !text.empty())
        return 0;
    const bool withinLimit = text.size() <= MaxViewContextLength;

    std::vector<uint32_t> path;
    const HRESULT pathRead = ParseGroupPathString(context, path);
    if (withinLimit ? pathRead != S_OK : pathRead != E_INVALIDARG)
        std::abort();
    if (path.size() > text.size() / 2 + 1)
        std::abort();
    for (const uint32_t number : path)
        if (static_cast<int32_t>(number) < 0)
            std::abort();

    CMPageLocator locator;
    const HRESULT contextRead = ParseSubreportContext(locator, context);
    if (contextRead != S_OK && contextRead != E_INVALIDARG)
        std::abort();
    if (!withinLimit && contextRead != E_INVALIDARG)
        std::abort();
    if (static_cast<int32_t>(locator.containingPageNumber) < 0 || !locator.groupPath.empty())
        std::abort();
    SysFreeString(context);
    return 0;
}
