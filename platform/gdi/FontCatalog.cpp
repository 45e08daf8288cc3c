/*
 * Resolves a logical font to an opened font face and measures it in whole device pixels. Control
 * runs from match, which asks fontconfig for a file, through open, which loads it with FreeType
 * and gathers its design metrics, to realize, which picks the em size and derives the text
 * metrics. Each of these stages keeps its results in a map of the catalog, and callers get raw
 * pointers that last because addFontFile retires old objects instead of freeing them. All sizes of
 * one file share one measuring FT_Face, so its size must be set before a glyph is measured.
 * Characters the primary face lacks go through faceFor to a fallback file at the same size.
 */
#include "platform/gdi/FontCatalog.h"

#include "platform/base/Utf.h"
#include "platform/gdi/CairoLibrary.h"
#include "platform/gdi/FontconfigLibrary.h"
#include "platform/gdi/FreeTypeLibrary.h"
#include "platform/gdi/HarfBuzzLibrary.h"
// The leak checker's settings, in every program that links the drawing layer.
#include "platform/gdi/LeakCheckerSettings.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <hb.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// Halves go upwards for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would
// give -3.
int32_t roundToInt(double value)
{
    return static_cast<int32_t>(std::floor(value + 0.5));
}

// Only A to Z change, so names that differ in the case of any other letter stay different as cache
// keys and in comparisons.
std::u16string fold(std::u16string text)
{
    for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c + 32);
    return text;
}

// The bound on i matters when the name fills the whole array and has no terminating zero.
std::u16string faceNameOf(const LOGFONTW& logFont)
{
    std::u16string name;
    for (int i = 0; i < LF_FACESIZE && logFont.lfFaceName[i]; ++i)
        name.push_back(logFont.lfFaceName[i]);
    return name;
}

// Fixed pitch in the low two bits wins over the family in the high four: FIXED_PITCH | FF_ROMAN
// gives monospace, not serif.
const char* genericFamily(BYTE pitchAndFamily)
{
    if ((pitchAndFamily & 0x03) == FIXED_PITCH)
        return "monospace";
    switch (pitchAndFamily & 0xF0) {
    case FF_ROMAN:
        return "serif";
    case FF_MODERN:
        return "monospace";
    case FF_SCRIPT:
        return "cursive";
    case FF_DECORATIVE:
        return "fantasy";
    default:
        return "sans-serif";
    }
}

// Returns a converted copy, so the text outlives the pattern that owns value. A missing n-th entry
// and an empty one both come back empty, which the loops over family names take as their end.
std::u16string patternString(FcPattern* pattern, const char* object, int n = 0)
{
    FcChar8* value = nullptr;
    if (Fontconfig().FcPatternGetString(pattern, object, n, &value) != FcResultMatch || !value)
        return {};
    return FromUtf8(reinterpret_cast<const char*>(value));
}

// Takes the first evidence that decides: fixed pitch, then PANOSE, then the OS/2 family class,
// then FF_SWISS. os2 may be null, in which case panose is still all zero and matches no test.
BYTE familyOf(const FontFile& file, const TT_OS2* os2)
{
    if (file.fixedPitch)
        return FF_MODERN;
    if (file.panose[0] == 2) {
        // A serif value of 0 or 1 names no style, so such a face goes on to the OS/2 class below.
        BYTE serif = file.panose[1];
        if (serif >= 11)
            return FF_SWISS;
        if (serif >= 2)
            return FF_ROMAN;
    }
    if (file.panose[0] == 3)
        return FF_SCRIPT;
    if (file.panose[0] == 4 || file.panose[0] == 5)
        return FF_DECORATIVE;
    if (os2) {
        // The class is the high byte and the subclass the low one: 0x0805 is class 8, hence
        // FF_SWISS.
        int familyClass = (os2->sFamilyClass >> 8) & 0xFF;
        if ((familyClass >= 1 && familyClass <= 5) || familyClass == 7)
            return FF_ROMAN;
        if (familyClass == 8)
            return FF_SWISS;
        if (familyClass == 10)
            return FF_SCRIPT;
        if (familyClass == 9 || familyClass == 12)
            return FF_DECORATIVE;
    }
    return FF_SWISS;
}

// Character sets by the bits of OS/2 ulCodePageRange1.
struct CodePageCharSet {
    int bit;
    BYTE charSet;
};
constexpr CodePageCharSet kCodePageCharSets[] = {
    {0, ANSI_CHARSET},        {1, EASTEUROPE_CHARSET}, {2, RUSSIAN_CHARSET},  {3, GREEK_CHARSET},
    {4, TURKISH_CHARSET},     {5, HEBREW_CHARSET},     {6, ARABIC_CHARSET},   {7, BALTIC_CHARSET},
    {8, VIETNAMESE_CHARSET},  {16, THAI_CHARSET},      {17, SHIFTJIS_CHARSET}, {18, GB2312_CHARSET},
    {19, HANGUL_CHARSET},     {20, CHINESEBIG5_CHARSET}, {21, JOHAB_CHARSET}, {31, SYMBOL_CHARSET},
};

// Keeps the requested set if the face covers it, else takes the first covered one in table order.
// With bits 1 and 2 set and ANSI_CHARSET asked for, the result is EASTEUROPE_CHARSET.
// DEFAULT_CHARSET is not in the table, so it too yields the first covered set.
BYTE realizedCharSet(const FontFile& file, BYTE requested)
{
    for (const CodePageCharSet& entry : kCodePageCharSets)
        if (entry.charSet == requested && (file.codePages >> entry.bit) & 1)
            return requested;
    for (const CodePageCharSet& entry : kCodePageCharSets)
        if ((file.codePages >> entry.bit) & 1)
            return entry.charSet;
    return ANSI_CHARSET;
}

} // namespace

// The cairo faces were made from drawingFace, so they are released before it. Null members are
// skipped because open drops a half-built FontFile when a face fails to load.
FontFile::~FontFile()
{
    for (cairo_font_face_t*& cairoFace : cairoFaces)
        if (cairoFace)
            Cairo().cairo_font_face_destroy(cairoFace);
    if (shapingFace)
        HarfBuzz().hb_face_destroy(shapingFace);
    if (drawingFace)
        FreeType().FT_Done_Face(drawingFace);
    if (face)
        FreeType().FT_Done_Face(face);
}

// sizeX and sizeY record what the shared measuring face is set to now, which saves FreeType calls
// when one size is used repeatedly. They change only on success, so a failed size is tried again
// at the next call.
void FontFile::setSize(double emX, double emY)
{
    if (emX == sizeX && emY == sizeY)
        return;
    // FreeType takes 26.6 fixed point, and at 72 dpi one point is one pixel: an em of 13.5 becomes
    // 864. An em below one pixel is raised to one.
    auto x = static_cast<FT_F26Dot6>(std::max(1.0, emX) * 64.0 + 0.5);
    auto y = static_cast<FT_F26Dot6>(std::max(1.0, emY) * 64.0 + 0.5);
    if (FreeType().FT_Set_Char_Size(face, x, y, 72, 72) == 0) {
        sizeX = emX;
        sizeY = emY;
    }
}

cairo_font_face_t* FontFile::cairoFace(bool syntheticBold, bool syntheticItalic)
{
    // The two flags form the index as bits, so bold with italic uses slot 3. The FontFile keeps
    // the reference in the slot and callers only borrow it.
    int slot = (syntheticBold ? 1 : 0) | (syntheticItalic ? 2 : 0);
    if (!cairoFaces[slot]) {
        cairo_font_face_t* made = Cairo().cairo_ft_font_face_create_for_ft_face(drawingFace, FT_LOAD_NO_HINTING);
        unsigned int synthesize = (syntheticBold ? static_cast<unsigned int>(CAIRO_FT_SYNTHESIZE_BOLD) : 0u) |
                                  (syntheticItalic ? static_cast<unsigned int>(CAIRO_FT_SYNTHESIZE_OBLIQUE) : 0u);
        if (synthesize)
            Cairo().cairo_ft_font_face_set_synthesize(made, synthesize);
        cairoFaces[slot] = made;
    }
    return cairoFaces[slot];
}

// Needs no setSize, since the character map does not depend on size. The result 0 is the missing
// glyph, which faceFor reads as "not in this face".
uint32_t SizedFace::glyphFor(char32_t codePoint) const
{
    return FreeType().FT_Get_Char_Index(file->face, codePoint);
}

// Unhinted advance rounded to a whole pixel and remembered for this size.
int32_t SizedFace::advance(uint32_t glyph)
{
    auto found = m_advances.find(glyph);
    if (found != m_advances.end())
        return found->second;
    // Another SizedFace of the same file may have left its own size on the shared face.
    file->setSize(emX, emY);
    FT_Fixed value = 0;
    int32_t advance = 0;
    if (FreeType().FT_Get_Advance(file->face, glyph, FT_LOAD_NO_HINTING, &value) == 0)
        advance = static_cast<int32_t>((value + 0x8000) >> 16);
    // A glyph whose advance could not be read is stored as 0 and not asked for again.
    m_advances.emplace(glyph, advance);
    return advance;
}

// The ink box is widened to whole pixels and the three parts add up to the advance. With an
// advance of 10, a bearing of 1.25 and an ink width of 7.5, left is 1 and right is ceil(8.75) = 9,
// so A, B and C are 1, 8 and 1. A blank or unloadable glyph gives 0, 0 and the advance.
ABC SizedFace::abc(uint32_t glyph)
{
    int32_t width = advance(glyph);
    ABC result{0, 0, width};
    // Needed even after advance(), which returns early on a cached glyph without touching the
    // face's size.
    file->setSize(emX, emY);
    if (FreeType().FT_Load_Glyph(file->face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0)
        return result;
    const FT_Glyph_Metrics& metrics = file->face->glyph->metrics;
    if (metrics.width <= 0)
        return result;
    auto left = static_cast<int32_t>(std::floor(metrics.horiBearingX / 64.0));
    auto right = static_cast<int32_t>(std::ceil((metrics.horiBearingX + metrics.width) / 64.0));
    result.abcA = left;
    result.abcB = static_cast<UINT>(std::max(right - left, 1));
    result.abcC = width - left - static_cast<int32_t>(result.abcB);
    return result;
}

SizedFace* RealizedFont::faceFor(char32_t codePoint) const
{
    // Control characters stay with the primary face even when it has no glyph for them, so they
    // never start a fallback search.
    if (primary->glyphFor(codePoint) != 0 || codePoint < 0x20)
        return primary;
    FontFile* file = FontCatalog::instance().fallback(primary->file, codePoint);
    if (!file)
        return primary;
    auto found = fallbacks.find(file);
    if (found != fallbacks.end())
        return found->second;
    // The fallback takes the primary's em on both axes and its synthetic styles, so a run of mixed
    // faces keeps one size.
    SizedFace* sized = FontCatalog::instance().sized(file, primary->emX, primary->emY, primary->syntheticBold,
                                                     primary->syntheticItalic);
    fallbacks.emplace(file, sized);
    return sized;
}

// A fallback's description is a copy of the primary's with only the face, family, path and index
// replaced, so size, ascent, descent and decorations stay those of the whole font.
const GdiFontFace* RealizedFont::exportedFor(SizedFace* face) const
{
    if (face == primary)
        return &exported;
    auto found = exportedFallbacks.find(face);
    if (found != exportedFallbacks.end())
        return found->second.get();
    auto made = std::make_unique<GdiFontFace>(exported);
    made->face = face->file->face;
    made->familyName = face->file->family;
    made->filePath = face->file->path;
    made->faceIndex = face->file->index;
    const GdiFontFace* result = made.get();
    // Registration goes by address. Moving the unique_ptr into the map afterwards does not move
    // the object, so the key stays good.
    FontCatalog::instance().registerExported(result, face);
    exportedFallbacks.emplace(face, std::move(made));
    return result;
}

// The resolution is passed in because a RealizedFont does not keep it. The other values come from
// realize or straight from the file.
TEXTMETRICW RealizedFont::deviceMetrics(int32_t dpiX, int32_t dpiY) const
{
    const FontFile& file = *primary->file;
    TEXTMETRICW metrics{};
    metrics.tmHeight = height;
    metrics.tmAscent = ascent;
    metrics.tmDescent = descent;
    metrics.tmInternalLeading = internalLeading;
    metrics.tmExternalLeading = externalLeading;
    metrics.tmAveCharWidth = averageWidth;
    metrics.tmMaxCharWidth = maxWidth;
    metrics.tmWeight = weight;
    metrics.tmOverhang = 0;
    metrics.tmDigitizedAspectX = dpiX;
    metrics.tmDigitizedAspectY = dpiY;
    metrics.tmFirstChar = file.firstChar;
    metrics.tmLastChar = file.lastChar;
    metrics.tmDefaultChar = file.defaultChar ? file.defaultChar : static_cast<WCHAR>(0x1F);
    metrics.tmBreakChar = file.breakChar;
    metrics.tmItalic = italic ? 255 : 0;
    metrics.tmUnderlined = underline ? 255 : 0;
    metrics.tmStruckOut = strikeOut ? 255 : 0;
    metrics.tmPitchAndFamily = file.pitchAndFamily;
    metrics.tmCharSet = charSet;
    return metrics;
}

FontCatalog& FontCatalog::instance()
{
    // Never destroyed: cairo and FreeType keep faces that static destructors
    // of other layers may still release.
    static auto* catalog = new FontCatalog;
    return *catalog;
}

FontCatalog::FontCatalog()
{
    Fontconfig().FcInit();
    FreeType().FT_Init_FreeType(&m_library);
}

// Files are kept by path and face index and never leave m_files, so the raw pointers held in
// matches, sized faces and fallbacks stay valid. A failure is not remembered, and the next request
// tries the file again.
FontFile* FontCatalog::open(const std::string& path, int32_t index)
{
    auto key = std::make_pair(path, index);
    auto found = m_files.find(key);
    if (found != m_files.end())
        return found->second.get();
    auto file = std::make_unique<FontFile>();
    file->path = path;
    file->index = index;
    if (FreeType().FT_New_Face(m_library, path.c_str(), index, &file->face) != 0) {
        // Cleared so that the destructor, which runs as file goes out of scope, does not release a
        // face that was never opened.
        file->face = nullptr;
        return nullptr;
    }
    if (FreeType().FT_New_Face(m_library, path.c_str(), index, &file->drawingFace) != 0) {
        file->drawingFace = nullptr;
        return nullptr;
    }
    FT_Face face = file->face;
    // glyphFor passes Unicode code points, so the Unicode map has to be the active one.
    FreeType().FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    file->family = FromUtf8(face->family_name ? face->family_name : "");
    file->style = FromUtf8(face->style_name ? face->style_name : "");
    file->bold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
    file->italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
    file->fixedPitch = FT_IS_FIXED_WIDTH(face);
    file->trueType = FT_IS_SFNT(face) && FT_IS_SCALABLE(face);
    file->unitsPerEm = face->units_per_EM ? face->units_per_EM : 2048;
    // The rectangle is filled as left, top, right, bottom with y growing upwards, so yMax is the
    // top.
    file->box = {static_cast<LONG>(face->bbox.xMin), static_cast<LONG>(face->bbox.yMax),
                 static_cast<LONG>(face->bbox.xMax), static_cast<LONG>(face->bbox.yMin)};
    file->underlinePosition = face->underline_position;
    file->underlineThickness = face->underline_thickness;
    file->maxAdvance = face->max_advance_width;
    file->hheaAscent = face->ascender;
    file->hheaDescent = face->descender;
    // The descender is negative below the baseline. A height of 2355 with 1854 and -434 leaves a
    // gap of 2355 - 2288 = 67.
    file->lineGap = face->height - (face->ascender - face->descender);
    // The hhea values replace FreeType's own fields, which it may have filled from the OS/2 table
    // instead.
    if (auto* hhea = static_cast<TT_HoriHeader*>(FreeType().FT_Get_Sfnt_Table(face, FT_SFNT_HHEA))) {
        file->hheaAscent = hhea->Ascender;
        file->hheaDescent = hhea->Descender;
        file->lineGap = hhea->Line_Gap;
        file->maxAdvance = hhea->advance_Width_Max;
    }
    auto* os2 = static_cast<TT_OS2*>(FreeType().FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with this version number.
    if (os2 && os2->version == 0xFFFF)
        os2 = nullptr;
    if (os2) {
        file->winAscent = os2->usWinAscent;
        file->winDescent = os2->usWinDescent;
        file->averageWidth = os2->xAvgCharWidth;
        file->weightClass = os2->usWeightClass;
        file->fsSelection = os2->fsSelection;
        file->fsType = os2->fsType;
        std::copy(std::begin(os2->panose), std::end(os2->panose), std::begin(file->panose));
        file->firstChar = os2->usFirstCharIndex;
        file->lastChar = os2->usLastCharIndex;
        file->strikeoutPosition = os2->yStrikeoutPosition;
        file->strikeoutSize = os2->yStrikeoutSize;
        file->subscriptXSize = os2->ySubscriptXSize;
        file->subscriptYSize = os2->ySubscriptYSize;
        file->subscriptXOffset = os2->ySubscriptXOffset;
        file->subscriptYOffset = os2->ySubscriptYOffset;
        file->superscriptXSize = os2->ySuperscriptXSize;
        file->superscriptYSize = os2->ySuperscriptYSize;
        file->superscriptXOffset = os2->ySuperscriptXOffset;
        file->superscriptYOffset = os2->ySuperscriptYOffset;
        // These fields exist only from table versions 1 and 2 on. For older tables the header's
        // defaults stand: codePages with bit 0 alone, no x-height, no default character and a
        // space as break character.
        if (os2->version >= 1)
            file->codePages = static_cast<uint32_t>(os2->ulCodePageRange1);
        if (os2->version >= 2) {
            file->xHeight = os2->sxHeight;
            file->capHeight = os2->sCapHeight;
            file->defaultChar = os2->usDefaultChar;
            file->breakChar = os2->usBreakChar;
        }
    } else {
        file->weightClass = file->bold ? FW_BOLD : FW_NORMAL;
    }
    // The sum of ascent and descent must end up positive, since realize divides by it. If the OS/2
    // values give nothing, FreeType's are used with the descender's sign turned, and failing those
    // the em is split: 2048 units give 1638 and 409.
    if (file->winAscent + file->winDescent <= 0) {
        file->winAscent = face->ascender;
        file->winDescent = -face->descender;
    }
    if (file->winAscent + file->winDescent <= 0) {
        file->winAscent = file->unitsPerEm * 4 / 5;
        file->winDescent = file->unitsPerEm / 5;
    }
    // Without a strikeout of its own the face gets one at half the x-height, or at a fifth of the
    // em if that is unknown: 2048 * 2 / 5 / 2 = 409. underlineThickness may still be 0 at this
    // point, which the max covers.
    if (file->strikeoutSize <= 0) {
        file->strikeoutSize = std::max(file->underlineThickness, file->unitsPerEm / 20);
        file->strikeoutPosition = (file->xHeight > 0 ? file->xHeight : file->unitsPerEm * 2 / 5) / 2;
    }
    if (file->underlineThickness <= 0)
        file->underlineThickness = file->unitsPerEm / 20;
    if (auto* post = static_cast<TT_Postscript*>(FreeType().FT_Get_Sfnt_Table(face, FT_SFNT_POST)))
        file->italicAngle = static_cast<int32_t>(std::lround(post->italicAngle / 65536.0 * 10.0));
    file->pitchAndFamily = familyOf(*file, os2);
    // Despite its name, TMPF_FIXED_PITCH set in text metrics means that the pitch varies.
    if (!file->fixedPitch)
        file->pitchAndFamily |= TMPF_FIXED_PITCH;
    if (file->trueType)
        file->pitchAndFamily |= TMPF_VECTOR | TMPF_TRUETYPE;
    FontFile* raw = file.get();
    m_files.emplace(key, std::move(file));
    return raw;
}

// Requests differing only in ASCII case, or in weight 0 against 400, share one entry, and
// requested keeps the spelling that came first. Returns null, without caching it, when no face
// file can be found and opened.
const FontMatch* FontCatalog::match(const LOGFONTW& logFont)
{
    std::u16string requested = faceNameOf(logFont);
    bool italic = logFont.lfItalic != 0;
    LONG weight = logFont.lfWeight == FW_DONTCARE ? FW_NORMAL : logFont.lfWeight;
    auto key = std::make_tuple(fold(requested), static_cast<int32_t>(weight), italic, logFont.lfPitchAndFamily);
    auto found = m_matches.find(key);
    if (found != m_matches.end())
        return found->second.get();

    // A name cut to a logical font's length, as enumerations hand faces
    // out, stands for the face whose name it begins.
    std::u16string family = requested;
    if (requested.size() == LF_FACESIZE - 1) {
        std::vector<FontListEntry> faces = list(requested);
        // list sorts by family, so if several names share these first characters, the lowest in
        // code unit order is taken.
        if (!faces.empty())
            family = faces.front().family;
    }
    FcPattern* pattern = Fontconfig().FcPatternCreate();
    // The pattern copies the string, so the temporary UTF-8 text has to last only for this call.
    if (!family.empty())
        Fontconfig().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUtf8(family).c_str()));
    FcValue generic;
    generic.type = FcTypeString;
    generic.u.s = reinterpret_cast<const FcChar8*>(genericFamily(logFont.lfPitchAndFamily));
    // Appended after the name with a weak binding, the generic family steers the choice of a
    // substitute without counting as much as the name asked for.
    Fontconfig().FcPatternAddWeak(pattern, FC_FAMILY, generic, FcTrue);
    // Fontconfig has its own weight scale, where 400 becomes 80 and 700 becomes 200. The clamp
    // keeps odd lfWeight values within the OpenType range.
    Fontconfig().FcPatternAddInteger(pattern, FC_WEIGHT,
                                     Fontconfig().FcWeightFromOpenType(std::clamp<int>(weight, 1, 1000)));
    Fontconfig().FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    Fontconfig().FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    // FcFontMatch expects a pattern that has been through both steps: the configuration's rules
    // first, then defaults for what is still unset.
    Fontconfig().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    Fontconfig().FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* matched = Fontconfig().FcFontMatch(nullptr, pattern, &result);
    Fontconfig().FcPatternDestroy(pattern);

    auto made = std::make_unique<FontMatch>();
    made->requested = requested;
    if (matched) {
        FcChar8* path = nullptr;
        int index = 0;
        Fontconfig().FcPatternGetString(matched, FC_FILE, 0, &path);
        Fontconfig().FcPatternGetInteger(matched, FC_INDEX, 0, &index);
        if (path)
            made->file = open(reinterpret_cast<const char*>(path), index);
        std::u16string folded = fold(family);
        bool named = false;
        // A face may carry several family names. The first becomes the actual name, but a match
        // with any of them means that the request was not substituted.
        for (int n = 0;; ++n) {
            std::u16string name = patternString(matched, FC_FAMILY, n);
            if (name.empty())
                break;
            if (n == 0)
                made->actual = name;
            if (fold(name) == folded)
                named = true;
        }
        made->substituted = !requested.empty() && !named;
        int matchedWeight = FC_WEIGHT_REGULAR;
        int matchedSlant = FC_SLANT_ROMAN;
        Fontconfig().FcPatternGetInteger(matched, FC_WEIGHT, 0, &matchedWeight);
        Fontconfig().FcPatternGetInteger(matched, FC_SLANT, 0, &matchedSlant);
        // Bold is drawn artificially only when at least 600 was asked for and the face is lighter
        // than demibold: 700 on a regular face is, 700 on a demibold one is not. Likewise an
        // oblique face serves for italic as it is.
        made->syntheticBold = weight >= FW_SEMIBOLD && matchedWeight < FC_WEIGHT_DEMIBOLD;
        made->syntheticItalic = italic && matchedSlant == FC_SLANT_ROMAN;
        Fontconfig().FcPatternDestroy(matched);
    }
    if (!made->file)
        return nullptr;
    if (made->actual.empty())
        made->actual = made->file->family;
    // The shared FontFile takes over fontconfig's first name, so descriptions built from the file,
    // as in exportedFor, report the same family as the match.
    made->file->family = made->actual;
    const FontMatch* raw = made.get();
    m_matches.emplace(key, std::move(made));
    return raw;
}

// One object for each file, exact em pair and style, so fonts that differ only in underline or
// angle share its cached advances. The em values are compared as doubles, and the slightest
// difference makes a new entry.
SizedFace* FontCatalog::sized(FontFile* file, double emX, double emY, bool syntheticBold, bool syntheticItalic)
{
    auto key = std::make_tuple(file, emX, emY, syntheticBold, syntheticItalic);
    auto found = m_sized.find(key);
    if (found != m_sized.end())
        return found->second.get();
    auto made = std::make_unique<SizedFace>();
    made->file = file;
    made->emX = emX;
    made->emY = emY;
    made->syntheticBold = syntheticBold;
    made->syntheticItalic = syntheticItalic;
    SizedFace* raw = made.get();
    m_sized.emplace(key, std::move(made));
    return raw;
}

// Returns null only when match finds no face. dpiY must not be zero, as the em width is scaled by
// dpiX / dpiY.
const RealizedFont* FontCatalog::realize(const LOGFONTW& logFont, int32_t heightDevice, int32_t widthDevice,
                                         int32_t dpiX, int32_t dpiY, double logicalPerDeviceX,
                                         double logicalPerDeviceY)
{
    const FontMatch* matched = match(logFont);
    if (!matched)
        return nullptr;
    // Properties that match ignores but the result carries, packed by bits: underline 0, strikeout
    // 1, character set from 8, quality from 16. Underline with character set 2 and quality 5 gives
    // 0x050201.
    uint32_t effects = (logFont.lfUnderline ? 1u : 0u) | (logFont.lfStrikeOut ? 2u : 0u) |
                       (static_cast<uint32_t>(logFont.lfCharSet) << 8) |
                       (static_cast<uint32_t>(logFont.lfQuality) << 16);
    // The two resolutions share one integer, 96 by 96 being 0x600060. This stays unambiguous and
    // within range for dpiX below 32768 and dpiY below 65536.
    auto key = std::make_tuple(matched, heightDevice, widthDevice, logFont.lfEscapement, logFont.lfOrientation,
                               dpiX * 65536 + dpiY, logicalPerDeviceX, logicalPerDeviceY, effects);
    auto found = m_realized.find(key);
    if (found != m_realized.end())
        return found->second.get();

    FontFile& file = *matched->file;
    double units = file.unitsPerEm;
    double cell = file.winAscent + file.winDescent;
    double emY;
    // A negative height is the em itself, a positive one the whole cell, and zero means 12 points.
    // With 2048 units and a cell of 2288, -16 gives an em of 16, while 16 gives 16 * 2048 / 2288 =
    // 14.32. Zero at 96 dpi gives 16.
    if (heightDevice < 0)
        emY = -static_cast<double>(heightDevice);
    else if (heightDevice > 0)
        emY = heightDevice * units / cell;
    else
        emY = std::round(12.0 * dpiY / 72.0);
    emY = std::max(emY, 1.0);
    double emX = emY * dpiX / dpiY;
    // A requested width stretches only the x axis, until the average character has that width: 8
    // pixels with an average of 904 in 2048 units needs an em of 18.12. The sign is ignored.
    if (widthDevice != 0 && file.averageWidth > 0)
        emX = std::abs(static_cast<double>(widthDevice)) * units / file.averageWidth;

    auto font = std::make_unique<RealizedFont>();
    font->match = matched;
    font->primary = sized(&file, emX, emY, matched->syntheticBold, matched->syntheticItalic);
    font->ascent = roundToInt(file.winAscent * emY / units);
    font->descent = roundToInt(file.winDescent * emY / units);
    // A requested cell height must come out exactly, but rounding the parts separately can miss
    // it: 12.5 and 3.5 would become 13 and 4, or 17 for a cell of 16. The descent therefore takes
    // what the ascent leaves, and the min keeps it from going negative.
    if (heightDevice > 0) {
        font->ascent = std::min(font->ascent, heightDevice);
        font->descent = heightDevice - font->ascent;
    }
    font->height = font->ascent + font->descent;
    font->internalLeading = std::max(0, font->height - roundToInt(emY));
    double hheaTotal = file.hheaAscent - file.hheaDescent;
    // Only the part of the line gap that the Windows cell does not already cover beyond the hhea
    // height counts. A gap of 67 with both heights 2288 gives 67 * 32 / 2048 = 1.05 at an em of
    // 32, so 1.
    font->externalLeading = std::max(0, roundToInt((file.lineGap - (cell - hheaTotal)) * emY / units));
    font->averageWidth = roundToInt(file.averageWidth * emX / units);
    // A face without an OS/2 table has no average width, so the advance of x stands in.
    if (font->averageWidth <= 0)
        font->averageWidth = font->primary->advance(font->primary->glyphFor(U'x'));
    font->maxWidth = std::max(roundToInt(file.maxAdvance * emX / units), font->averageWidth);
    // An emboldened face reports at least 700, so a request for 600 becomes 700 and 900 stays.
    // Otherwise the face's own weight is reported, whatever was asked for.
    font->weight = matched->syntheticBold ? std::max<LONG>(logFont.lfWeight, FW_BOLD) : file.weightClass;
    font->italic = logFont.lfItalic != 0 || file.italic;
    font->underline = logFont.lfUnderline != 0;
    font->strikeOut = logFont.lfStrikeOut != 0;
    font->charSet = realizedCharSet(file, logFont.lfCharSet);
    font->quality = logFont.lfQuality;
    // LOGFONT angles are in tenths of a degree: 900 becomes 90.
    font->escapement = logFont.lfEscapement / 10.0;
    font->orientation = logFont.lfOrientation / 10.0;
    font->logicalPerDeviceX = logicalPerDeviceX;
    font->logicalPerDeviceY = logicalPerDeviceY;

    GdiFontFace& exported = font->exported;
    exported.face = file.face;
    exported.pixelSize = emY;
    exported.pixelWidth = emX;
    exported.escapementDegrees = font->escapement;
    exported.orientationDegrees = font->orientation;
    exported.logicalPerDeviceX = logicalPerDeviceX;
    exported.logicalPerDeviceY = logicalPerDeviceY;
    exported.ascent = font->ascent;
    exported.descent = font->descent;
    exported.syntheticBold = matched->syntheticBold;
    exported.syntheticItalic = matched->syntheticItalic;
    exported.underline = font->underline;
    exported.strikeOut = font->strikeOut;
    exported.familyName = matched->actual;
    exported.filePath = file.path;
    exported.faceIndex = file.index;
    // The address registered is that of a member inside the heap object. It survives the moves of
    // the unique_ptr into m_realized and later into m_retiredFonts.
    registerExported(&exported, font->primary);

    const RealizedFont* raw = font.get();
    m_realized.emplace(key, std::move(font));
    return raw;
}

// A search that finds nothing is cached as null, so a character no font has costs one sort per
// base face until addFontFile clears the map.
FontFile* FontCatalog::fallback(FontFile* base, char32_t codePoint)
{
    auto key = std::make_pair(base, codePoint);
    auto found = m_fallbacks.find(key);
    if (found != m_fallbacks.end())
        return found->second;
    FontFile* chosen = nullptr;
    FcPattern* pattern = Fontconfig().FcPatternCreate();
    FcCharSet* charSet = Fontconfig().FcCharSetCreate();
    Fontconfig().FcCharSetAddChar(charSet, codePoint);
    Fontconfig().FcPatternAddCharSet(pattern, FC_CHARSET, charSet);
    Fontconfig().FcPatternAddInteger(pattern, FC_WEIGHT,
                                     Fontconfig().FcWeightFromOpenType(std::clamp(base->weightClass, 1, 1000)));
    Fontconfig().FcPatternAddInteger(pattern, FC_SLANT, base->italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    Fontconfig().FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    Fontconfig().FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    Fontconfig().FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // The set is ordered by closeness to the pattern. Trimming drops faces that add no characters
    // to those before them, which still leaves the closest face that has codePoint.
    FcFontSet* fonts = Fontconfig().FcFontSort(nullptr, pattern, FcTrue, nullptr, &result);
    if (fonts) {
        for (int i = 0; i < fonts->nfont && !chosen; ++i) {
            FcCharSet* covered = nullptr;
            FcChar8* path = nullptr;
            int index = 0;
            if (Fontconfig().FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &covered) != FcResultMatch ||
                !Fontconfig().FcCharSetHasChar(covered, codePoint))
                continue;
            if (Fontconfig().FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            Fontconfig().FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            FontFile* file = open(reinterpret_cast<const char*>(path), index);
            // The opened file is asked as well, since glyphFor will look the character up there
            // and not in fontconfig's coverage data.
            if (file && FreeType().FT_Get_Char_Index(file->face, codePoint) != 0) {
                std::u16string family = patternString(fonts->fonts[i], FC_FAMILY);
                // Only an empty name is filled in, so a family already set by match is kept.
                if (!family.empty() && file->family.empty())
                    file->family = family;
                chosen = file;
            }
        }
        // covered and path point into this set, so it may go only after the loop.
        Fontconfig().FcFontSetDestroy(fonts);
    }
    Fontconfig().FcCharSetDestroy(charSet);
    Fontconfig().FcPatternDestroy(pattern);
    m_fallbacks.emplace(key, chosen);
    return chosen;
}

std::vector<FontListEntry> FontCatalog::list(const std::u16string& family)
{
    std::vector<FontListEntry> entries = listFonts(family, family);
    // Enumerations hand out face names cut to a logical font's length; such
    // a name finds the faces whose name it begins.
    if (entries.empty() && family.size() == LF_FACESIZE - 1)
        entries = listFonts(u"", family);
    // Names compare by UTF-16 code unit, so capitals sort before small letters.
    std::sort(entries.begin(), entries.end(), [](const FontListEntry& a, const FontListEntry& b) {
        return a.family != b.family ? a.family < b.family : a.style < b.style;
    });
    return entries;
}

std::vector<FontListEntry> FontCatalog::listFonts(const std::u16string& family, const std::u16string& wanted)
{
    FcPattern* pattern = Fontconfig().FcPatternCreate();
    if (!family.empty())
        Fontconfig().FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(ToUtf8(family).c_str()));
    Fontconfig().FcPatternAddBool(pattern, FC_OUTLINE, FcTrue);
    FcObjectSet* objects =
        Fontconfig().FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr);
    FcFontSet* fonts = Fontconfig().FcFontList(nullptr, pattern, objects);
    // Both names are cut to 31 characters before comparing, so a cut name equals the long one it
    // came from, while shorter names must agree in full apart from ASCII case.
    const auto cut = [](const std::u16string& name) { return fold(name.substr(0, LF_FACESIZE - 1)); };
    std::vector<FontListEntry> entries;
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcChar8* path = nullptr;
            int index = 0;
            if (Fontconfig().FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
                continue;
            Fontconfig().FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index);
            // A face is a family under each name it carries (a condensed or
            // light face's own family besides the wider one it belongs to),
            // since each name finds it; asked for one name, the face is
            // listed under that name (its first when fontconfig matched it
            // more loosely).
            std::vector<std::u16string> names;
            for (int n = 0;; ++n) {
                std::u16string name = patternString(fonts->fonts[i], FC_FAMILY, n);
                if (name.empty())
                    break;
                names.push_back(std::move(name));
            }
            if (!wanted.empty() && !names.empty()) {
                auto same = std::find_if(names.begin(), names.end(),
                                         [&](const std::u16string& name) { return cut(name) == cut(wanted); });
                // With no family given, fontconfig has filtered nothing, so a face without the
                // wanted name is left out here. With one given, fontconfig chose the face itself,
                // and its first name serves.
                if (same == names.end() && family.empty())
                    continue;
                // The braces copy the chosen string before the assignment replaces the vector that
                // same points into.
                names = {same != names.end() ? *same : names.front()};
            }
            // Listing opens each face it reports and leaves it in m_files, so an empty family
            // loads the installed outline faces. Those without a name or that fail to open are
            // left out.
            FontFile* file = names.empty() ? nullptr : open(reinterpret_cast<const char*>(path), index);
            if (!file)
                continue;
            const std::u16string style = patternString(fonts->fonts[i], FC_STYLE);
            for (std::u16string& name : names)
                entries.push_back({std::move(name), style, file});
        }
        Fontconfig().FcFontSetDestroy(fonts);
    }
    Fontconfig().FcObjectSetDestroy(objects);
    Fontconfig().FcPatternDestroy(pattern);
    return entries;
}

// Returns the number of faces in the file, or 0 if FreeType cannot read it or fontconfig does not
// take it.
int32_t FontCatalog::addFontFile(const std::string& path)
{
    FT_Face probe = nullptr;
    // Index -1 makes FreeType only examine the file, which is enough to fill in num_faces.
    if (FreeType().FT_New_Face(m_library, path.c_str(), -1, &probe) != 0)
        return 0;
    auto faces = static_cast<int32_t>(probe->num_faces);
    FreeType().FT_Done_Face(probe);
    if (!Fontconfig().FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(path.c_str())))
        return 0;
    // Earlier substitutes may now be found under their own names; what was
    // handed out stays alive.
    for (auto& entry : m_matches)
        m_retiredMatches.push_back(std::move(entry.second));
    // Realized fonts are keyed by their FontMatch pointer, so they retire together with the
    // matches.
    for (auto& entry : m_realized)
        m_retiredFonts.push_back(std::move(entry.second));
    m_matches.clear();
    m_realized.clear();
    // The new file may have characters that were missing before. m_files and m_sized stay, since
    // what they hold depends on the file and size alone.
    m_fallbacks.clear();
    return faces;
}

// Looks up by address, so a caller's own copy of a description is not found and gives null.
SizedFace* FontCatalog::sizedOf(const GdiFontFace* face) const
{
    auto found = m_exported.find(face);
    return found == m_exported.end() ? nullptr : found->second;
}

void FontCatalog::registerExported(const GdiFontFace* face, SizedFace* sized)
{
    m_exported[face] = sized;
}

} // namespace gdi

