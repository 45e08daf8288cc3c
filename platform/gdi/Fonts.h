#pragma once
// Fonts: logical fonts realised from the installed font files, their
// metrics, and measuring text with the font selected into a context.
#include "platform/gdi/GdiObjects.h"

// lfHeight below 0 asks for that character (em) height, above 0 for that cell
// height (ascent + descent), 0 for the default size; all in logical units of
// the context the font is selected into.
HFONT CreateFontIndirectW(const LOGFONTW* logFont);
HFONT CreateFontW(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName);

// Metrics of the selected font in logical units.
BOOL GetTextMetricsW(HDC dc, TEXTMETRICW* metrics);
// The face actually used; copies at most count characters with the
// terminator and returns the characters copied (the length + 1 needed when
// name is null), 0 on error.
int32_t GetTextFaceW(HDC dc, int32_t count, LPWSTR name);
// Sizes of the outline metrics block with its names; fills metrics when size
// is large enough.
UINT GetOutlineTextMetricsW(HDC dc, UINT size, OUTLINETEXTMETRICW* metrics);

// Text measured with the selected font, the character extra and the
// justification of dc, in logical units; surrogate pairs measure as one
// character of the pair's first unit, the second measuring 0.
BOOL GetTextExtentPoint32W(HDC dc, LPCWSTR text, int32_t count, SIZE* size);
// As GetTextExtentPoint32W; fit receives how many characters fit in
// maxExtent, partialExtents[i] the extent of the first i + 1 characters.
BOOL GetTextExtentExPointW(HDC dc, LPCWSTR text, int32_t count, int32_t maxExtent, INT* fit, INT* partialExtents,
                           SIZE* size);
// The same for glyph indices of the selected font.
BOOL GetTextExtentPointI(HDC dc, const WORD* glyphs, int32_t count, SIZE* size);
BOOL GetCharWidth32W(HDC dc, UINT first, UINT last, INT* widths);
BOOL GetCharABCWidthsW(HDC dc, UINT first, UINT last, ABC* widths);
// Glyph indices of the selected font; 0xFFFF for missing characters with
// GGI_MARK_NONEXISTING_GLYPHS.
constexpr DWORD GGI_MARK_NONEXISTING_GLYPHS = 1;
DWORD GetGlyphIndicesW(HDC dc, LPCWSTR text, int32_t count, WORD* glyphs, DWORD flags);
// Kerning pairs of the font (from its 'kern' table) in logical units; with
// a null buffer the number of pairs.
DWORD GetKerningPairsW(HDC dc, DWORD count, KERNINGPAIR* pairs);

int32_t SetTextCharacterExtra(HDC dc, int32_t extra);
int32_t GetTextCharacterExtra(HDC dc);
// breakExtra spread over breakCount break characters of the next output.
BOOL SetTextJustification(HDC dc, int32_t breakExtra, int32_t breakCount);
DWORD SetMapperFlags(HDC dc, DWORD flags);

// Font enumeration.
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD DEVICE_FONTTYPE = 0x0002;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
struct NEWTEXTMETRICW {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
    DWORD ntmFlags;
    UINT ntmSizeEM;
    UINT ntmCellHeight;
    UINT ntmAvgWidth;
};
struct NEWTEXTMETRICEXW {
    NEWTEXTMETRICW ntmTm;
    DWORD ntmFontSig[6];
};
// Called once per face and style (or per family when the LOGFONT names no
// face); returning 0 stops the enumeration, whose result is the callback's
// last answer.
using FONTENUMPROCW = int32_t (*)(const LOGFONTW* logFont, const TEXTMETRICW* metrics, DWORD fontType, LPARAM data);
int32_t EnumFontFamiliesExW(HDC dc, const LOGFONTW* logFont, FONTENUMPROCW callback, LPARAM data, DWORD flags);
int32_t EnumFontFamiliesW(HDC dc, LPCWSTR family, FONTENUMPROCW callback, LPARAM data);

// Makes the fonts of a file available to this process; returns the number of
// faces added.
constexpr DWORD FR_PRIVATE = 0x10;
int32_t AddFontResourceExW(LPCWSTR fileName, DWORD flags, void* reserved);
