/*
 * Shapes, places and draws a single run in three separate calls. ScriptShape leaves its result in
 * the font cache as lastRun, and ScriptPlace takes the positions from there when it is given the
 * same glyphs. As each successful ScriptShape replaces lastRun, a run is best placed before the
 * next one is shaped with that cache. ScriptTextOut works from the caller's arrays alone.
 */
#include "platform/uniscribe/ScriptShape.h"

#include "platform/gdi/Drawing.h"
#include "platform/gdi/FontFaces.h"
#include "platform/uniscribe/ScriptCache.h"

#include <algorithm>
#include <vector>

HRESULT ScriptShape(HDC dc, SCRIPT_CACHE* cache, const WCHAR* chars, int32_t count, int32_t maxGlyphs,
                    SCRIPT_ANALYSIS* analysis, WORD* glyphs, WORD* clusters, SCRIPT_VISATTR* attributes,
                    int32_t* glyphCount)
{
    if (!chars || count <= 0 || maxGlyphs <= 0 || !analysis || !glyphs || !clusters || !glyphCount)
        return E_INVALIDARG;
    usp::ScriptFontCache* filled = nullptr;
    if (HRESULT result = usp::useCache(dc, cache, filled); FAILED(result))
        return result;
    usp::ShapedRun run;
    usp::ShapeOptions options;
    options.displayZeroWidth = analysis->s.fDisplayZWG != 0;
    usp::shapeRun(*filled->font, chars, count, *analysis, options, run);
    // A run with SCRIPT_UNDEFINED is accepted with its missing characters, so reshaping with that
    // id ends the search for a font.
    if (run.missingCharacters > 0 && analysis->eScript != SCRIPT_UNDEFINED)
        return USP_E_SCRIPT_NOT_IN_FONT;
    // The order is changed before the run is copied and kept, so the caller's glyphs and lastRun
    // agree when ScriptPlace compares them.
    if (analysis->fLogicalOrder && analysis->fRTL)
        usp::toLogicalOrder(run);
    // Clusters name glyphs by 16-bit index.
    if (run.glyphs.size() > static_cast<size_t>(maxGlyphs) || run.glyphs.size() > 0xFFFF)
        return E_OUTOFMEMORY;
    // The caller's arrays are first written here, after the checks, so a call that failed for lack
    // of room can be repeated with larger arrays.
    std::copy(run.glyphs.begin(), run.glyphs.end(), glyphs);
    std::copy(run.clusters.begin(), run.clusters.end(), clusters);
    if (attributes)
        std::copy(run.attributes.begin(), run.attributes.end(), attributes);
    *glyphCount = static_cast<int32_t>(run.glyphs.size());
    // The move empties run, so it has to follow the copies and the glyph count.
    filled->lastRun = std::move(run);
    return S_OK;
}

HRESULT ScriptPlace(HDC dc, SCRIPT_CACHE* cache, const WORD* glyphs, int32_t count, const SCRIPT_VISATTR* attributes,
                    SCRIPT_ANALYSIS* analysis, int32_t* advances, GOFFSET* offsets, ABC* abc)
{
    if (!glyphs || count <= 0 || !analysis || !advances)
        return E_INVALIDARG;
    usp::ScriptFontCache* filled = nullptr;
    if (HRESULT result = usp::useCache(dc, cache, filled); FAILED(result))
        return result;
    const usp::ShapedRun& last = filled->lastRun;
    // The whole glyph sequence must match; a changed or shortened one is placed anew from the font
    // below.
    if (last.glyphs.size() == static_cast<size_t>(count) &&
        std::equal(last.glyphs.begin(), last.glyphs.end(), glyphs)) {
        std::copy(last.advances.begin(), last.advances.end(), advances);
        if (offsets)
            std::copy(last.offsets.begin(), last.offsets.end(), offsets);
        // runAbc reads the caller's advances, so they have to be copied first.
        if (abc)
            *abc = usp::runAbc(*filled->font, glyphs, advances, count);
        return S_OK;
    }
    usp::placeGlyphs(*filled->font, glyphs, count, attributes, advances, offsets, abc);
    return S_OK;
}

HRESULT ScriptTextOut(HDC dc, SCRIPT_CACHE* cache, int32_t x, int32_t y, UINT options, const RECT* rect,
                      const SCRIPT_ANALYSIS* analysis, const WCHAR*, int32_t, const WORD* glyphs, int32_t count,
                      const int32_t* advances, const int32_t* justified, const GOFFSET* offsets)
{
    if (!dc || !analysis || !glyphs || count <= 0 || !advances)
        return E_INVALIDARG;
    if (cache) {
        usp::ScriptFontCache* filled = nullptr;
        if (HRESULT result = usp::useCache(dc, cache, filled); FAILED(result))
            return result;
    }
    // The copies widen the indices to 32 bits and can be reversed without touching the caller's
    // arrays.
    std::vector<uint32_t> indices(glyphs, glyphs + count);
    std::vector<int32_t> widths(justified ? justified : advances, (justified ? justified : advances) + count);
    std::vector<GdiGlyphOffset> shifts;
    if (offsets)
        for (int32_t i = 0; i < count; ++i)
            shifts.push_back(GdiGlyphOffset{offsets[i].du, offsets[i].dv});
    // Glyphs kept in logical order are drawn left to right all the same.
    if (analysis->fLogicalOrder && analysis->fRTL) {
        // The three arrays turn together so that each glyph keeps its width and offset: glyphs 7,
        // 8, 9 with widths 10, 20, 30 become 9, 8, 7 with 30, 20, 10.
        std::reverse(indices.begin(), indices.end());
        std::reverse(widths.begin(), widths.end());
        std::reverse(shifts.begin(), shifts.end());
    }
    // Option bits other than these two are dropped.
    BOOL drawn = DrawGlyphRun(dc, x, y, options & (ETO_OPAQUE | ETO_CLIPPED), rect, indices.data(), widths.data(),
                              shifts.empty() ? nullptr : shifts.data(), count);
    return drawn ? S_OK : E_FAIL;
}
