/*
 * Answers item-level questions beside shaping: break attributes, script properties, widths per
 * character and justified advances. The calls here share no state except the property table, which
 * is built on first use and then handed out by pointer. Widths and justification work purely on
 * the arrays passed in, so clusters, advances and attributes must describe the same shaped item.
 * Arguments are checked before any output is written.
 */
#include "platform/uniscribe/ScriptBreak.h"

#include "platform/uniscribe/LogicalAttributes.h"
#include "platform/uniscribe/ScriptIds.h"

#include <unicode/uscript.h>

#include <algorithm>
#include <vector>

namespace {

// Font character sets of the scripts that have one of their own.
BYTE charSetOf(int32_t script)
{
    switch (script) {
    case USCRIPT_ARABIC:
        return 178;
    case USCRIPT_HEBREW:
        return 177;
    case USCRIPT_THAI:
        return 222;
    case USCRIPT_GREEK:
        return 161;
    case USCRIPT_CYRILLIC:
        return 204;
    case USCRIPT_HAN:
        return 134;
    case USCRIPT_HANGUL:
        return 129;
    case USCRIPT_HIRAGANA:
    case USCRIPT_KATAKANA:
        return 128;
    default:
        return 0;
    }
}

bool needsDictionary(int32_t script)
{
    return script == USCRIPT_THAI || script == USCRIPT_LAO || script == USCRIPT_KHMER || script == USCRIPT_MYANMAR;
}

// The pointers refer into entries, so they are collected after the vector has its final size;
// resizing it later would leave them dangling.
struct PropertyTable {
    std::vector<SCRIPT_PROPERTIES> entries;
    std::vector<const SCRIPT_PROPERTIES*> pointers;

    PropertyTable()
    {
        // Digit ids follow on from digitScriptBase without gaps, so the first id that has no
        // native zero is the table's length.
        WORD last = usp::digitScriptBase;
        while (usp::nativeZeroOf(last) != 0)
            ++last;
        entries.resize(last);
        for (WORD id = 1; id < last; ++id) {
            SCRIPT_PROPERTIES& entry = entries[id];
            // Ids without a Unicode script, like entry 0, keep a zeroed entry, so the table can be
            // indexed directly by id.
            int32_t script = usp::unicodeScriptOfId(id);
            if (script < 0)
                continue;
            // A digit id reports the script its zero belongs to, which may be a complex one; the
            // second test keeps digit sets from being marked complex.
            entry.fComplex = usp::isComplexScript(id) && !usp::nativeZeroOf(id);
            entry.fNumeric = usp::nativeZeroOf(id) != 0;
            entry.fNeedsWordBreaking = needsDictionary(script);
            entry.fNeedsCaretInfo = entry.fComplex;
            entry.fCDM = entry.fComplex;
            entry.fClusterSizeVaries = entry.fComplex;
            entry.fNeedsCharacterJustify = script == USCRIPT_THAI || script == USCRIPT_HAN ||
                                           script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA;
            entry.bCharSet = charSetOf(script);
        }
        for (const SCRIPT_PROPERTIES& entry : entries)
            pointers.push_back(&entry);
    }
};

} // namespace

HRESULT ScriptBreak(const WCHAR* chars, int32_t count, const SCRIPT_ANALYSIS* analysis, SCRIPT_LOGATTR* attributes)
{
    if (!chars || count <= 0 || !analysis || !attributes)
        return E_INVALIDARG;
    std::vector<SCRIPT_LOGATTR> found = usp::logicalAttributes(chars, count);
    std::copy(found.begin(), found.end(), attributes);
    return S_OK;
}

HRESULT ScriptGetProperties(const SCRIPT_PROPERTIES*** properties, int32_t* count)
{
    if (!properties || !count)
        return E_INVALIDARG;
    static PropertyTable table;
    *properties = table.pointers.data();
    *count = static_cast<int32_t>(table.pointers.size());
    return S_OK;
}

HRESULT ScriptGetLogicalWidths(const SCRIPT_ANALYSIS* analysis, int32_t count, int32_t glyphCount,
                               const int32_t* advances, const WORD* clusters, const SCRIPT_VISATTR* attributes,
                               int32_t* widths)
{
    if (!analysis || count <= 0 || glyphCount <= 0 || !advances || !clusters || !attributes || !widths)
        return E_INVALIDARG;
    // Glyphs run against the characters when a right-to-left item keeps
    // its glyphs in visual order.
    const bool reversed = analysis->fRTL && !analysis->fLogicalOrder;
    int32_t start = 0;
    while (start < count) {
        // Characters of one cluster carry the same map value, so a run of equal values is one
        // cluster.
        int32_t end = start + 1;
        while (end < count && clusters[end] == clusters[start])
            ++end;
        const int32_t first = std::min<int32_t>(clusters[start], glyphCount - 1);
        int32_t from = 0;
        int32_t to = 0; // glyphs [from, to)
        // In visual order the map falls as the characters advance. With three glyphs and clusters
        // 2, 2, 0 the first cluster owns glyphs 1 and 2, and the last one, with next at -1, owns
        // glyph 0.
        if (reversed) {
            int32_t next = end < count ? std::min<int32_t>(clusters[end], glyphCount - 1) : -1;
            from = std::min(next, first) + 1;
            to = first + 1;
        } else {
            int32_t next = end < count ? std::min<int32_t>(clusters[end], glyphCount) : glyphCount;
            from = first;
            // Takes at least one glyph even when the following map value does not rise.
            to = std::max(next, first + 1);
        }
        int64_t total = 0;
        for (int32_t g = from; g < to; ++g)
            total += advances[g];
        const int32_t characters = end - start;
        const int32_t share = static_cast<int32_t>(total / characters);
        for (int32_t c = start; c < end; ++c)
            widths[c] = share;
        // A total of 10 over three characters gives a share of 3 and a first width of 4, so the
        // widths still add up to the cluster's advance.
        widths[start] += static_cast<int32_t>(total - static_cast<int64_t>(share) * characters);
        start = end;
    }
    return S_OK;
}

HRESULT ScriptJustify(const SCRIPT_VISATTR* attributes, const int32_t* advances, int32_t count, int32_t dx,
                      int32_t, int32_t* justified)
{
    if (!attributes || !advances || count <= 0 || !justified)
        return E_INVALIDARG;
    std::copy(advances, advances + count, justified);
    auto blank = [&](int32_t g) {
        WORD kind = attributes[g].uJustification;
        return kind == SCRIPT_JUSTIFY_BLANK || kind == SCRIPT_JUSTIFY_ARABIC_BLANK;
    };
    auto widenable = [&](int32_t g) {
        return attributes[g].fClusterStart && !attributes[g].fDiacritic &&
               attributes[g].uJustification != SCRIPT_JUSTIFY_NONE;
    };
    // Collected in ascending glyph order, which is what makes the first glyphs take the remainder.
    // The last-glyph fallback also ensures the division below has a nonzero divisor.
    std::vector<int32_t> chosen;
    for (int32_t g = 0; g < count; ++g)
        if (blank(g))
            chosen.push_back(g);
    if (chosen.empty())
        for (int32_t g = 0; g < count; ++g)
            if (widenable(g))
                chosen.push_back(g);
    if (chosen.empty())
        chosen.push_back(count - 1);
    const int32_t n = static_cast<int32_t>(chosen.size());
    const int32_t share = dx / n;
    // Division truncates toward zero: dx of -7 over three glyphs gives a share of -2 and -1 left,
    // so the glyphs change by -3, -2 and -2.
    int32_t left = dx - share * n; // same sign as dx
    for (int32_t g : chosen) {
        int32_t add = share;
        if (left > 0) {
            ++add;
            --left;
        } else if (left < 0) {
            --add;
            ++left;
        }
        // A glyph narrower than its cut stops at zero and the rest is not passed on, so the total
        // may shrink by less than dx asks.
        justified[g] = std::max(0, justified[g] + add);
    }
    return S_OK;
}
