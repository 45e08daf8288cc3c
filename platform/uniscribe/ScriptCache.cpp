/*
 * Manages the per-font contents a caller holds through a SCRIPT_CACHE. The property and height
 * queries both go through useCache, which creates the contents on the first call with a usable
 * context, replaces the font when the context's face no longer matches, and serves calls without a
 * context from what is stored. The caller owns the contents until ScriptFreeCache deletes them.
 */
#include "platform/uniscribe/ScriptCache.h"

#include "platform/gdi/Fonts.h"

#include <cmath>

namespace usp {

constexpr char32_t kashida = 0x0640;

namespace {

ScriptFontCache* contents(SCRIPT_CACHE cache)
{
    return static_cast<ScriptFontCache*>(cache);
}

LONG cellHeight(HDC dc, const GdiFontFace& face)
{
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics))
        return metrics.tmHeight;
    return static_cast<LONG>(std::lround((face.ascent + face.descent) * face.logicalPerDeviceY));
}

} // namespace

HRESULT useCache(HDC dc, SCRIPT_CACHE* cache, ScriptFontCache*& filled)
{
    filled = nullptr;
    if (!cache)
        return E_INVALIDARG;
    ScriptFontCache* current = contents(*cache);
    if (!dc) {
        // Contents can exist without a font when an earlier call failed to load one, so both are
        // tested.
        if (!current || !current->font)
            return E_PENDING;
        filled = current;
        return S_OK;
    }
    const GdiFontFace* face = GetGdiFontFace(dc);
    if (!face)
        return E_INVALIDARG;
    if (!current) {
        current = new ScriptFontCache;
        *cache = current;
    }
    if (!current->font || !current->font->matches(*face)) {
        // The new font is built aside, so a face that cannot be read leaves the previous font and
        // last run in place.
        auto font = std::make_unique<ShapingFont>(*face);
        if (!font->valid())
            return E_INVALIDARG;
        current->font = std::move(font);
        // The stored glyph ids and positions belong to the replaced font and mean nothing in the
        // new one.
        current->lastRun = ShapedRun{};
    }
    // Refreshed on each successful call with a context, even when the font is kept.
    current->height = cellHeight(dc, *face);
    filled = current;
    return S_OK;
}

} // namespace usp

HRESULT ScriptFreeCache(SCRIPT_CACHE* cache)
{
    if (!cache)
        return E_INVALIDARG;
    delete usp::contents(*cache);
    *cache = nullptr;
    return S_OK;
}

HRESULT ScriptGetFontProperties(HDC dc, SCRIPT_CACHE* cache, SCRIPT_FONTPROPERTIES* properties)
{
    if (!properties || properties->cBytes != static_cast<int32_t>(sizeof(SCRIPT_FONTPROPERTIES)))
        return E_INVALIDARG;
    usp::ScriptFontCache* filled = nullptr;
    if (HRESULT result = usp::useCache(dc, cache, filled); FAILED(result))
        return result;
    const usp::ShapingFont& font = *filled->font;
    properties->wgBlank = static_cast<WORD>(font.glyphOf(u' '));
    properties->wgDefault = 0;
    properties->wgInvalid = 0;
    uint32_t kashidaGlyph = font.glyphOf(usp::kashida);
    // Glyph 0 means the font lacks the character, and is reported as 0xFFFF with a width of 0.
    properties->wgKashida = kashidaGlyph ? static_cast<WORD>(kashidaGlyph) : 0xFFFF;
    properties->iKashidaWidth = 0;
    if (kashidaGlyph) {
        WORD glyph = static_cast<WORD>(kashidaGlyph);
        usp::placeGlyphs(*filled->font, &glyph, 1, nullptr, &properties->iKashidaWidth, nullptr, nullptr);
    }
    return S_OK;
}

HRESULT ScriptCacheGetHeight(HDC dc, SCRIPT_CACHE* cache, LONG* height)
{
    if (!height)
        return E_INVALIDARG;
    usp::ScriptFontCache* filled = nullptr;
    if (HRESULT result = usp::useCache(dc, cache, filled); FAILED(result))
        return result;
    *height = filled->height;
    return S_OK;
}
