#pragma once
// The installed fonts as the drawing layer sees them: fontconfig finds the
// face file a logical font asks for (or its substitute), FreeType opens it,
// and each face is realised once per size with its metrics and advances.
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/GdiTypes.h"

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _cairo_font_face cairo_font_face_t;
typedef struct FT_LibraryRec_* FT_Library;
typedef struct hb_face_t hb_face_t;

namespace gdi {

// One face of one font file, opened twice: `face` for measuring (and for
// the text layers that shape with it), `drawingFace` for cairo alone, since
// cairo sets its own sizes on the faces it draws with.
struct FontFile {
    ~FontFile();
    std::string path;
    int32_t index = 0;
    FT_Face face = nullptr;
    FT_Face drawingFace = nullptr;
    cairo_font_face_t* cairoFaces[4] = {}; // by synthetic bold (1) and italic (2)
    hb_face_t* shapingFace = nullptr;      // HarfBuzz's own reading of the file, made when first shaped
    std::u16string family;
    std::u16string style;
    bool bold = false;
    bool italic = false;
    bool fixedPitch = false;
    bool trueType = false;
    // Design metrics in font units.
    int32_t unitsPerEm = 2048;
    int32_t winAscent = 0;
    int32_t winDescent = 0;
    int32_t hheaAscent = 0;
    int32_t hheaDescent = 0;
    int32_t lineGap = 0;
    int32_t averageWidth = 0;
    int32_t maxAdvance = 0;
    int32_t weightClass = 400;
    uint16_t fsSelection = 0;
    uint16_t fsType = 0;
    BYTE panose[10] = {};
    WCHAR firstChar = 0x20;
    WCHAR lastChar = 0xFFFC;
    WCHAR defaultChar = 0;
    WCHAR breakChar = 0x20;
    uint32_t codePages = 1; // OS/2 ulCodePageRange1
    int32_t underlinePosition = 0;
    int32_t underlineThickness = 0;
    int32_t strikeoutPosition = 0;
    int32_t strikeoutSize = 0;
    int32_t xHeight = 0;
    int32_t capHeight = 0;
    int32_t italicAngle = 0; // tenths of a degree
    int32_t subscriptXSize = 0, subscriptYSize = 0, subscriptXOffset = 0, subscriptYOffset = 0;
    int32_t superscriptXSize = 0, superscriptYSize = 0, superscriptXOffset = 0, superscriptYOffset = 0;
    RECT box{}; // font units, y upwards
    BYTE pitchAndFamily = 0; // FF_* | the TMPF_* flags of text metrics

    // Sets the measuring face's size (em in device pixels, both axes).
    void setSize(double emX, double emY);
    double sizeX = 0;
    double sizeY = 0;
    cairo_font_face_t* cairoFace(bool syntheticBold, bool syntheticItalic);
};

// What a LOGFONT's face name, weight and slant resolved to.
struct FontMatch {
    FontFile* file = nullptr;
    std::u16string requested;
    std::u16string actual;
    bool substituted = false;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

// A face at one size: advances and glyph boxes in whole device pixels.
struct SizedFace {
    FontFile* file = nullptr;
    double emX = 0;
    double emY = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    uint32_t glyphFor(char32_t codePoint) const;
    int32_t advance(uint32_t glyph);
    ABC abc(uint32_t glyph);

private:
    std::unordered_map<uint32_t, int32_t> m_advances;
};

// A logical font realised at one device scale.
struct RealizedFont {
    const FontMatch* match = nullptr;
    SizedFace* primary = nullptr;
    // Device units.
    int32_t height = 0;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t internalLeading = 0;
    int32_t externalLeading = 0;
    int32_t averageWidth = 0;
    int32_t maxWidth = 0;
    int32_t weight = FW_NORMAL;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    BYTE charSet = ANSI_CHARSET;
    BYTE quality = DEFAULT_QUALITY;
    double escapement = 0;  // degrees
    double orientation = 0; // degrees
    double logicalPerDeviceX = 1;
    double logicalPerDeviceY = 1;
    GdiFontFace exported;

    // The face (the primary or a fallback at the same size) that draws a
    // character; the primary when no installed face has it.
    SizedFace* faceFor(char32_t codePoint) const;
    const GdiFontFace* exportedFor(SizedFace* face) const;
    TEXTMETRICW deviceMetrics(int32_t dpiX, int32_t dpiY) const;

    mutable std::map<FontFile*, SizedFace*> fallbacks;
    mutable std::map<SizedFace*, std::unique_ptr<GdiFontFace>> exportedFallbacks;
};

// One family or style for enumeration.
struct FontListEntry {
    std::u16string family;
    std::u16string style;
    FontFile* file = nullptr;
};

class FontCatalog {
public:
    static FontCatalog& instance();

    const FontMatch* match(const LOGFONTW& logFont);
    // The realisation of logFont where heightDevice and widthDevice are its
    // lfHeight and lfWidth (sign kept) in device units of the context.
    const RealizedFont* realize(const LOGFONTW& logFont, int32_t heightDevice, int32_t widthDevice, int32_t dpiX,
                                int32_t dpiY, double logicalPerDeviceX, double logicalPerDeviceY);
    SizedFace* sized(FontFile* file, double emX, double emY, bool syntheticBold, bool syntheticItalic);
    // An installed face having the character, like base in weight and slant.
    FontFile* fallback(FontFile* base, char32_t codePoint);
    // The outline faces of `family` (every installed one when empty), one
    // entry for each family name a face carries, sorted by family and style.
    std::vector<FontListEntry> list(const std::u16string& family);
    int32_t addFontFile(const std::string& path);
    // The realised face behind an exported description, or null.
    SizedFace* sizedOf(const GdiFontFace* face) const;
    void registerExported(const GdiFontFace* face, SizedFace* sized);

private:
    FontCatalog();
    FontFile* open(const std::string& path, int32_t index);
    // The outline faces fontconfig finds for `family` (all when empty), each
    // under its names, or under the one that `wanted` (when given) begins.
    std::vector<FontListEntry> listFonts(const std::u16string& family, const std::u16string& wanted);

    FT_Library m_library = nullptr;
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<FontFile>> m_files;
    std::map<std::tuple<std::u16string, int32_t, bool, BYTE>, std::unique_ptr<FontMatch>> m_matches;
    std::map<std::tuple<FontFile*, double, double, bool, bool>, std::unique_ptr<SizedFace>> m_sized;
    std::map<std::tuple<const FontMatch*, int32_t, int32_t, int32_t, int32_t, int32_t, double, double, uint32_t>,
             std::unique_ptr<RealizedFont>>
        m_realized;
    std::map<std::pair<FontFile*, char32_t>, FontFile*> m_fallbacks;
    std::unordered_map<const GdiFontFace*, SizedFace*> m_exported;
    std::vector<std::unique_ptr<FontMatch>> m_retiredMatches;
    std::vector<std::unique_ptr<RealizedFont>> m_retiredFonts;
};

} // namespace gdi
