#pragma once
// Per-font script caches: what shaping and placing need of a font, kept by
// the caller beside its font so that calls after the first need no context.
#include "platform/uniscribe/GlyphShaper.h"
#include "platform/uniscribe/ScriptTypes.h"

#include <memory>

// Releases the cache and sets it to null; a null cache is left as it is.
// E_INVALIDARG for a null pointer.
[[nodiscard]] HRESULT ScriptFreeCache(SCRIPT_CACHE* cache);

// The glyphs the font shows for a blank, a missing character, an invalid
// sequence and the kashida (0xFFFF when it has none), and the kashida's
// width. properties->cBytes must be sizeof(SCRIPT_FONTPROPERTIES).
[[nodiscard]] HRESULT ScriptGetFontProperties(HDC dc, SCRIPT_CACHE* cache, SCRIPT_FONTPROPERTIES* properties);

// The font's cell height (ascent + descent) in logical units.
[[nodiscard]] HRESULT ScriptCacheGetHeight(HDC dc, SCRIPT_CACHE* cache, LONG* height);

namespace usp {

// The contents of a SCRIPT_CACHE.
struct ScriptFontCache {
    std::unique_ptr<ShapingFont> font;
    LONG height = 0;
    // The last run shaped with this cache, so that placing the same glyphs
    // keeps the positions shaping gave them.
    ShapedRun lastRun;
};

// The cache to use for a call. With a context the font selected into it is
// realised and the cache filled (again, when it was made for another font);
// without one the cache must already be filled (E_PENDING otherwise).
// E_INVALIDARG for a null cache pointer or a context without a usable font.
[[nodiscard]] HRESULT useCache(HDC dc, SCRIPT_CACHE* cache, ScriptFontCache*& filled);

} // namespace usp
