#include "automation/pages/ViewContextParsing.h"

#include <limits>
#include <new>

namespace {

// The white space that the C library's reader skips in the "C" locale.
bool isViewContextSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The pieces of `text` between runs of `separator`.
std::vector<std::u16string_view> splitViewContext(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string_view> pieces;
    size_t start = 0;
    while (start < text.size()) {
        while (start < text.size() && text[start] == separator)
            ++start;
        if (start == text.size())
            break;
        size_t end = text.find(separator, start);
        if (end == std::u16string_view::npos)
            end = text.size();
        pieces.push_back(text.substr(start, end - start));
        start = end;
    }
    return pieces;
}

std::u16string_view viewContextText(BSTR text)
{
    return std::u16string_view(text ? text : u"", SysStringLen(text));
}

HRESULT parseGroupPathText(std::u16string_view text, std::vector<uint32_t>& groupPath)
{
    if (text.size() > MaxViewContextLength)
        return E_INVALIDARG;
    try {
        std::vector<uint32_t> read;
        for (const std::u16string_view piece : splitViewContext(text, u'-'))
            read.push_back(static_cast<uint32_t>(ReadDecimalPiece(piece)));
        groupPath.insert(groupPath.end(), read.begin(), read.end());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

} // namespace

int32_t ReadDecimalPiece(std::u16string_view piece)
{
    size_t at = 0;
    while (at < piece.size() && isViewContextSpace(piece[at]))
        ++at;
    bool negative = false;
    if (at < piece.size() && (piece[at] == u'+' || piece[at] == u'-')) {
        negative = piece[at] == u'-';
        ++at;
    }
    // Accumulated as a magnitude one past the largest int32 so that the
    // negative limit is reached exactly; further digits only clamp.
    constexpr int64_t limit = int64_t{std::numeric_limits<int32_t>::max()} + 1;
    int64_t magnitude = 0;
    for (; at < piece.size() && piece[at] >= u'0' && piece[at] <= u'9'; ++at) {
        magnitude = magnitude * 10 + (piece[at] - u'0');
        if (magnitude > limit)
            magnitude = limit;
    }
    if (negative)
        return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(std::min<int64_t>(magnitude, std::numeric_limits<int32_t>::max()));
}

HRESULT ParseGroupPathString(BSTR path, std::vector<uint32_t>& groupPath)
{
    return parseGroupPathText(viewContextText(path), groupPath);
}

HRESULT ParseSubreportContext(CMPageLocator& locator, BSTR context)
{
    const std::u16string_view text = viewContextText(context);
    if (text.empty())
        return S_OK;
    if (text.size() > MaxViewContextLength)
        return E_INVALIDARG;
    try {
        const std::vector<std::u16string_view> fields = splitViewContext(text, u':');
        if (fields.size() < 4)
            return E_INVALIDARG;
        locator.reportName = CString(fields[1].data(), static_cast<int>(fields[1].size()));
        const bool withGroupPath = fields.size() >= 5;
        const std::u16string_view containingPath = withGroupPath ? fields[2] : std::u16string_view();
        const std::u16string_view page = fields[withGroupPath ? 3 : 2];
        const std::u16string_view point = fields[withGroupPath ? 4 : 3];

        if (const HRESULT parsed = parseGroupPathText(containingPath, locator.containingGroupPath); FAILED(parsed))
            return parsed;

        const int32_t pageNumber = ReadDecimalPiece(page);
        locator.containingPageNumber = pageNumber > 0 ? static_cast<uint32_t>(pageNumber) : 0;

        const std::vector<std::u16string_view> offsets = splitViewContext(point, u'-');
        if (offsets.size() < 2)
            return E_INVALIDARG;
        locator.xOffset = ReadDecimalPiece(offsets[0]);
        locator.yOffset = ReadDecimalPiece(offsets[1]);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT MakeViewerLocator(BSTR viewContext, BSTR subreportContext, CMPageLocator& locator)
{
    if (const HRESULT parsed = ParseGroupPathString(viewContext, locator.groupPath); FAILED(parsed))
        return parsed;
    return ParseSubreportContext(locator, subreportContext);
}
