/*
 * Analyses a string once and answers questions about it from the stored result.
 * ScriptStringAnalyse turns the text into UTF-16, has usp::layoutString fill a
 * ScriptStringAnalysis and passes its ownership to the caller, who gives it back through
 * ScriptStringFree. The other functions read that object: drawing goes to usp::drawString, while
 * measuring and hit-testing use its per-character edges. Those edges are indexed by logical
 * character but hold visual positions, so direction matters in each conversion.
 */
#include "platform/uniscribe/ScriptString.h"

#include "platform/nls/CodePages.h"
#include "platform/uniscribe/ScriptStringAnalysis.h"
#include "platform/uniscribe/StringDrawing.h"
#include "platform/uniscribe/StringLayout.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>

namespace {

struct CharsetCodePage {
    int32_t charset;
    UINT codePage;
};

// Symbol fonts' bytes are taken as Western text.
constexpr CharsetCodePage charsetCodePages[] = {
    {ANSI_CHARSET, 1252},       {DEFAULT_CHARSET, CP_ACP}, {SYMBOL_CHARSET, 1252},     {MAC_CHARSET, CP_MACCP},
    {SHIFTJIS_CHARSET, 932},    {HANGUL_CHARSET, 949},     {GB2312_CHARSET, 936},      {CHINESEBIG5_CHARSET, 950},
    {GREEK_CHARSET, 1253},      {TURKISH_CHARSET, 1254},   {VIETNAMESE_CHARSET, 1258}, {HEBREW_CHARSET, 1255},
    {ARABIC_CHARSET, 1256},     {BALTIC_CHARSET, 1257},    {RUSSIAN_CHARSET, 1251},    {THAI_CHARSET, 874},
    {EASTEUROPE_CHARSET, 1250}, {OEM_CHARSET, CP_OEMCP},
};

// Gives nothing for a character set that is not in the table or when the conversion fails. count
// is in UTF-16 units for charset -1 and in bytes otherwise.
std::optional<std::u16string> textOf(const void* text, int32_t count, int32_t charset)
{
    if (charset == -1)
        return std::u16string(static_cast<const char16_t*>(text), static_cast<size_t>(count));
    auto found = std::find_if(std::begin(charsetCodePages), std::end(charsetCodePages),
                              [charset](const CharsetCodePage& entry) { return entry.charset == charset; });
    if (found == std::end(charsetCodePages))
        return std::nullopt;
    const char* bytes = static_cast<const char*>(text);
    // The first call only measures. The result can be shorter than the input: a double-byte
    // character and an ASCII letter in code page 932 are 3 bytes but 2 units.
    int needed = MultiByteToWideChar(found->codePage, 0, bytes, count, nullptr, 0);
    if (needed <= 0)
        return std::nullopt;
    std::u16string wide(static_cast<size_t>(needed), u'\0');
    if (MultiByteToWideChar(found->codePage, 0, bytes, count, wide.data(), needed) != needed)
        return std::nullopt;
    return wide;
}

} // namespace

HRESULT ScriptStringAnalyse(HDC dc, const void* text, int32_t count, int32_t, int32_t charset, DWORD flags,
                            int32_t requiredWidth, SCRIPT_CONTROL* control, SCRIPT_STATE* state, const int32_t* widths,
                            SCRIPT_TABDEF* tabs, const BYTE*, SCRIPT_STRING_ANALYSIS* analysis)
{
    if (!analysis)
        return E_INVALIDARG;
    *analysis = nullptr;
    if (!dc || !text || count <= 0)
        return E_INVALIDARG;
    std::optional<std::u16string> wide = textOf(text, count, charset);
    if (!wide)
        return E_INVALIDARG;
    // Widths are per character of the text as given; converted text of
    // another length cannot use them.
    if (widths && wide->size() != static_cast<size_t>(count))
        widths = nullptr;
    usp::StringLayoutRequest request;
    request.dc = dc;
    request.flags = flags;
    request.requiredWidth = requiredWidth;
    request.control = control;
    request.state = state;
    request.widths = widths;
    request.tabs = tabs;
    // The unique_ptr frees a partly built analysis when the layout fails; the caller's pointer is
    // then still the null set at the top.
    auto made = std::make_unique<ScriptStringAnalysis>();
    if (HRESULT result = usp::layoutString(request, std::move(*wide), *made); FAILED(result))
        return result;
    *analysis = made.release();
    return S_OK;
}

// No context is passed in, so the one used for the analysis must still exist when the string is
// drawn.
HRESULT ScriptStringOut(SCRIPT_STRING_ANALYSIS analysis, int32_t x, int32_t y, UINT options, const RECT* rect,
                        int32_t selectionStart, int32_t selectionEnd, BOOL disabled)
{
    if (!analysis)
        return E_INVALIDARG;
    return usp::drawString(*analysis, x, y, options, rect, selectionStart, selectionEnd, disabled != FALSE) ? S_OK
                                                                                                            : E_FAIL;
}

// Pointers obtained from ScriptString_pSize, ScriptString_pcOutChars and ScriptString_pLogAttr
// lead into the analysis and must not be used after this.
HRESULT ScriptStringFree(SCRIPT_STRING_ANALYSIS* analysis)
{
    if (!analysis || !*analysis)
        return E_INVALIDARG;
    delete *analysis;
    *analysis = nullptr;
    return S_OK;
}

const SIZE* ScriptString_pSize(SCRIPT_STRING_ANALYSIS analysis)
{
    return analysis ? &analysis->size : nullptr;
}

const int32_t* ScriptString_pcOutChars(SCRIPT_STRING_ANALYSIS analysis)
{
    return analysis ? &analysis->outChars : nullptr;
}

const SCRIPT_LOGATTR* ScriptString_pLogAttr(SCRIPT_STRING_ANALYSIS analysis)
{
    return analysis ? analysis->logAttr.data() : nullptr;
}

HRESULT ScriptStringCPtoX(SCRIPT_STRING_ANALYSIS analysis, int32_t character, BOOL trailing, int32_t* x)
{
    if (!analysis || !x || character < 0 || character > analysis->outChars)
        return E_INVALIDARG;
    // The position after the last character has no edges of its own, so it becomes the trailing
    // edge of the last one: with 3 characters, position 3 is read as character 2, trailing. An
    // empty string has just x 0.
    if (character == analysis->outChars) {
        if (character == 0) {
            *x = 0;
            return S_OK;
        }
        --character;
        trailing = TRUE;
    }
    size_t at = static_cast<size_t>(character);
    // A right-to-left character spanning 10 to 18 has its leading edge at 18 and its trailing edge
    // at 10.
    bool rightSide = analysis->rtl[at] ? !trailing : trailing;
    *x = rightSide ? analysis->right[at] : analysis->left[at];
    return S_OK;
}

HRESULT ScriptStringXtoCP(SCRIPT_STRING_ANALYSIS analysis, int32_t x, int32_t* character, int32_t* trailing)
{
    if (!analysis || !character || !trailing)
        return E_INVALIDARG;
    int32_t count = analysis->outChars;
    bool before = x < 0;
    // An empty string has no character to hit, so an x that is not negative counts as right of it.
    if (before || x >= analysis->size.cx || count == 0) {
        // The logical start lies left of a left-to-right paragraph.
        bool atStart = before != analysis->rtlParagraph;
        *character = atStart ? -1 : count;
        *trailing = atStart ? 1 : 0;
        return S_OK;
    }
    // Looks for the character whose extent holds x and remembers the nearest one in case x falls
    // into a gap between extents.
    int32_t found = -1;
    int64_t nearest = INT64_MAX;
    for (int32_t c = 0; c < count; ++c) {
        int32_t left = analysis->left[static_cast<size_t>(c)];
        int32_t right = analysis->right[static_cast<size_t>(c)];
        // Characters without width cannot be hit, nor can they be chosen as the nearest.
        if (right <= left)
            continue;
        if (x >= left && x < right) {
            found = c;
            break;
        }
        // The right edge lies outside the extent, hence the + 1: for 10 to 20, both x 9 and x 20
        // are at distance 1. On a tie the character that comes first in the text stays. The 64-bit
        // arithmetic keeps the differences from overflowing.
        int64_t distance = x < left ? int64_t{left} - x : int64_t{x} - right + 1;
        if (distance < nearest) {
            nearest = distance;
            found = c;
        }
    }
    // No character has any width, so the answer is the same as for an x left of the string.
    if (found < 0) {
        *character = analysis->rtlParagraph ? count : -1;
        *trailing = analysis->rtlParagraph ? 0 : 1;
        return S_OK;
    }
    size_t at = static_cast<size_t>(found);
    // Doubling x avoids rounding the middle: for 10 to 15, x 12 gives 24 against 25 and is the
    // left half, x 13 gives 26 and is the right half. In a right-to-left character the left half
    // is the trailing one.
    bool rightHalf = int64_t{x} * 2 >= int64_t{analysis->left[at]} + analysis->right[at];
    *character = found;
    *trailing = (analysis->rtl[at] ? !rightHalf : rightHalf) ? 1 : 0;
    return S_OK;
}

// The caller's array needs room for as many entries as ScriptString_pcOutChars reports, as no size
// is passed.
HRESULT ScriptStringGetLogicalWidths(SCRIPT_STRING_ANALYSIS analysis, int32_t* widths)
{
    if (!analysis || !widths)
        return E_INVALIDARG;
    std::copy(analysis->widths.begin(), analysis->widths.end(), widths);
    return S_OK;
}

HRESULT ScriptStringGetOrder(SCRIPT_STRING_ANALYSIS analysis, UINT* order)
{
    if (!analysis || !order)
        return E_INVALIDARG;
    UINT base = 0;
    // Runs are walked from left to right while order is indexed by logical character. If a run of
    // 2 glyphs is shown before one of 3, the second starts at base 2, and its character with
    // cluster 1 gets 3.
    for (int32_t index : analysis->visualRuns) {
        const usp::StringRun& run = analysis->runs[static_cast<size_t>(index)];
        for (int32_t c = 0; c < run.count; ++c)
            order[run.first + c] = base + run.shaped.clusters[static_cast<size_t>(c)];
        base += static_cast<UINT>(run.shaped.glyphs.size());
    }
    return S_OK;
}

// S_FALSE also passes SUCCEEDED, so a caller has to compare the result with S_OK.
HRESULT ScriptStringValidate(SCRIPT_STRING_ANALYSIS analysis)
{
    if (!analysis)
        return E_INVALIDARG;
    return analysis->invalid ? S_FALSE : S_OK;
}
