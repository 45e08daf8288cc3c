#pragma once
// The font faces behind the drawing layer's fonts, for text layers that shape
// and place glyphs themselves and then draw them through the device context.
#include "platform/gdi/GdiTypes.h"

#include <string>

// The FreeType face type, declared as FreeType declares it so that this
// header does not pull in FreeType's headers.
struct FT_FaceRec_;
typedef struct FT_FaceRec_* FT_Face;

// A font realised on a device context: the face file opened with FreeType and
// the sizes the logical font asks for on that context. Valid while the font
// stays selected into the context and the context's mapping is unchanged;
// call GetGdiFontFace again after either changes.
struct GdiFontFace {
    FT_Face face = nullptr;         // char size set to the sizes below by GetGdiFontFace (the layer's own
                                    // measuring may set other sizes later)
    double pixelSize = 0;           // em height in device units
    double pixelWidth = 0;          // em width in device units (pixelSize unless lfWidth stretches it)
    double escapementDegrees = 0;   // baseline angle, counter-clockwise
    double orientationDegrees = 0;  // glyph angle, counter-clockwise
    double logicalPerDeviceX = 1;   // logical units of the context per device unit
    double logicalPerDeviceY = 1;
    double ascent = 0;              // device units above the baseline
    double descent = 0;             // device units below the baseline
    bool syntheticBold = false;     // the face lacks the requested weight: glyphs are emboldened
    bool syntheticItalic = false;   // the face lacks the requested slant: glyphs are slanted
    bool underline = false;
    bool strikeOut = false;
    std::u16string familyName;      // the face actually used
    std::string filePath;           // its file, for libraries that open it themselves
    int32_t faceIndex = 0;          // the face's index within that file
};

// The face of the font selected into dc, realised for dc's current mapping;
// nullptr when dc is not a valid context.
const GdiFontFace* GetGdiFontFace(HDC dc);

// A face realised like dc's font but covering every character of text[0,
// length) where one exists (fontconfig's fallback order); nullptr when no
// installed face covers them. The pointer stays valid until dc is deleted.
const GdiFontFace* GetGdiFallbackFace(HDC dc, const char16_t* text, int32_t length);

// A glyph's offset from its pen position, in logical units; du along the
// baseline, dv upwards.
struct GdiGlyphOffset {
    LONG du;
    LONG dv;
};

// Draws count glyphs (indices of face, or of dc's font when face is null)
// starting at (x, y) in logical units, as ExtTextOutW with ETO_GLYPH_INDEX
// would: dc's text alignment (the reference point of the whole run), text and
// background colours, background mode and clip region apply, options take
// ETO_OPAQUE and ETO_CLIPPED with clip. advances[i] is the logical distance
// from glyph i to glyph i+1 along the baseline; offsets may be null. With
// TA_UPDATECP the current position moves by the run's total advance.
BOOL DrawGlyphRun(HDC dc, int32_t x, int32_t y, UINT options, const RECT* clip, const uint32_t* glyphs,
                  const int32_t* advances, const GdiGlyphOffset* offsets, int32_t count,
                  const GdiFontFace* face = nullptr);

// Whether the face a font names was missing and another was used in its
// place. requestedFace receives the logical font's face name (empty when it
// names none), actualFace the family actually used; true only when a named
// face was missing. False with both names empty for a bad handle.
bool GetFontSubstitution(HFONT font, std::u16string& requestedFace, std::u16string& actualFace);
