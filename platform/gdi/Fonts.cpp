/*
 * Answers GDI's font calls: creating logical fonts, reporting metrics, measuring text, looking up
 * glyphs and kerning, and enumerating families. Creation only stores the LOGFONT; the queries go
 * from the HDC through fontOf to the context's realized font. Sizes are worked out in device units
 * and turned into logical units by toLogicalX and toLogicalY as the last step. The spacing setters
 * only write the context's state. Enumeration and font file loading go to the FontCatalog
 * singleton instead of the selected font.
 */
#include "platform/gdi/Fonts.h"

#include "platform/base/Utf.h"
#include "platform/gdi/DeviceContextObject.h"
#include "platform/gdi/FontCatalog.h"
#include "platform/gdi/FreeTypeLibrary.h"
#include "platform/gdi/TextLayout.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

using namespace gdi;

namespace {

// Writes *out even when the lookup fails. A non-null font implies a non-null context, so callers
// test only the font before dereferencing both.
const RealizedFont* fontOf(HDC handle, DeviceContext** out = nullptr)
{
    DeviceContext* dc = FindDC(handle);
    if (out)
        *out = dc;
    return dc ? dc->realizedFont() : nullptr;
}

// Converts the magnitude and puts the sign back afterwards, so 7 and -7 give results that differ
// only in sign. Negative bearings and kerning amounts rely on this.
LONG toLogicalX(const DeviceContext& dc, int64_t device)
{
    LONG length = dc.logicalLengthX(static_cast<LONG>(device < 0 ? -device : device));
    return device < 0 ? -length : length;
}

// The vertical counterpart, separate because a mapping can scale the two axes differently.
LONG toLogicalY(const DeviceContext& dc, int64_t device)
{
    LONG length = dc.logicalLengthY(static_cast<LONG>(device < 0 ? -device : device));
    return device < 0 ? -length : length;
}

// Only the seven lengths are converted. Weight, character range, pitch and the other fields stay
// as deviceMetrics filled them.
TEXTMETRICW logicalMetrics(const DeviceContext& dc, const RealizedFont& font)
{
    TEXTMETRICW metrics = font.deviceMetrics(dc.dpiX, dc.dpiY);
    metrics.tmHeight = toLogicalY(dc, metrics.tmHeight);
    metrics.tmAscent = toLogicalY(dc, metrics.tmAscent);
    metrics.tmDescent = toLogicalY(dc, metrics.tmDescent);
    metrics.tmInternalLeading = toLogicalY(dc, metrics.tmInternalLeading);
    metrics.tmExternalLeading = toLogicalY(dc, metrics.tmExternalLeading);
    metrics.tmAveCharWidth = toLogicalX(dc, metrics.tmAveCharWidth);
    metrics.tmMaxCharWidth = toLogicalX(dc, metrics.tmMaxCharWidth);
    return metrics;
}

// capacity counts the terminator and must be at least 1, since capacity - 1 would wrap at 0.
// Longer names are cut: a capacity of 32 keeps 31 units.
void copyName(WCHAR* target, size_t capacity, const std::u16string& name)
{
    size_t length = std::min(name.size(), capacity - 1);
    std::copy_n(name.begin(), length, target);
    target[length] = 0;
}

// An exact, case-sensitive match. An empty style counts as regular, so no trailing space is
// appended to the full name.
bool isRegularStyle(const std::u16string& style)
{
    return style == u"Regular" || style == u"Book" || style == u"Roman" || style == u"Normal" || style.empty();
}

} // namespace

HFONT CreateFontIndirectW(const LOGFONTW* logFont)
{
    if (!logFont)
        return nullptr;
    GdiFont* font = NewObject<GdiFont>();
    font->logFont = *logFont;
    // The caller's name may fill the whole array, so the last unit is forced to zero for code that
    // reads it as a terminated string.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return font;
}

HFONT CreateFontW(int32_t height, int32_t width, int32_t escapement, int32_t orientation, int32_t weight,
                  DWORD italic, DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision,
                  DWORD clipPrecision, DWORD quality, DWORD pitchAndFamily, LPCWSTR faceName)
{
    // Zeroing the structure also terminates the face name, because the loop below writes at most
    // LF_FACESIZE - 1 units. A null faceName leaves it empty.
    LOGFONTW logFont{};
    logFont.lfHeight = height;
    logFont.lfWidth = width;
    logFont.lfEscapement = escapement;
    logFont.lfOrientation = orientation;
    logFont.lfWeight = weight;
    logFont.lfItalic = static_cast<BYTE>(italic);
    logFont.lfUnderline = static_cast<BYTE>(underline);
    logFont.lfStrikeOut = static_cast<BYTE>(strikeOut);
    logFont.lfCharSet = static_cast<BYTE>(charSet);
    logFont.lfOutPrecision = static_cast<BYTE>(outPrecision);
    logFont.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    logFont.lfQuality = static_cast<BYTE>(quality);
    logFont.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
        logFont.lfFaceName[i] = faceName[i];
    return CreateFontIndirectW(&logFont);
}

BOOL GetTextMetricsW(HDC handle, TEXTMETRICW* metrics)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    if (!font || !metrics)
        return FALSE;
    *metrics = logicalMetrics(*dc, *font);
    return TRUE;
}

int32_t GetTextFaceW(HDC handle, int32_t count, LPWSTR name)
{
    const RealizedFont* font = fontOf(handle);
    if (!font)
        return 0;
    // The family the match settled on, which can differ from the name in the LOGFONT.
    const std::u16string& face = font->match->actual;
    // This test precedes the one on count, so a length query works with whatever count is passed.
    if (!name)
        return static_cast<int32_t>(face.size() + 1);
    if (count <= 0)
        return 0;
    // One unit is kept for the terminator: with count 5, "Arial" is returned as "Aria" and the
    // result is 5.
    auto copied = std::min(face.size(), static_cast<size_t>(count - 1));
    std::copy_n(face.begin(), copied, name);
    name[copied] = 0;
    return static_cast<int32_t>(copied + 1);
}

UINT GetOutlineTextMetricsW(HDC handle, UINT size, OUTLINETEXTMETRICW* metrics)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    if (!font)
        return 0;
    const FontFile& file = *font->primary->file;
    std::u16string family = font->match->actual;
    std::u16string style = file.style;
    std::u16string full = isRegularStyle(style) ? family : family + u" " + style;
    // The order must match the offsets array below, which pairs each name with its field. For
    // Arial Bold the strings take 6 + 11 + 5 + 11 = 33 units with their terminators.
    std::vector<std::u16string> names{family, full, style, full};
    size_t bytes = sizeof(OUTLINETEXTMETRICW);
    for (const auto& text : names)
        bytes += (text.size() + 1) * sizeof(WCHAR);
    if (!metrics)
        return static_cast<UINT>(bytes);
    // All or nothing: a buffer that is too small is left untouched.
    if (size < bytes)
        return 0;
    std::vector<uint8_t> block(bytes, 0);
    OUTLINETEXTMETRICW result{};
    result.otmSize = static_cast<UINT>(bytes);
    result.otmTextMetrics = logicalMetrics(*dc, *font);
    // Fills the PANOSE fields as consecutive bytes from the first one on, so their order must
    // follow the file's array.
    std::copy(std::begin(file.panose), std::end(file.panose), &result.otmPanoseNumber.bFamilyType);
    result.otmfsSelection = file.fsSelection;
    result.otmfsType = file.fsType;
    double em = font->primary->emY;
    // Font design units to device units. With an em of 16 and 2048 units per em, an ascent of 1466
    // becomes 11.45, rounded to 11 before the logical conversion.
    double scale = em / file.unitsPerEm;
    auto y = [&](double units) { return toLogicalY(*dc, std::lround(units * scale)); };
    // Uses emX, so a font stretched or narrowed by its width gets matching horizontal values.
    auto x = [&](double units) { return toLogicalX(*dc, std::lround(units * font->primary->emX / file.unitsPerEm)); };
    result.otmsCharSlopeRise = file.italicAngle == 0 ? 1 : 100;
    // italicAngle is in tenths of a degree, negative when leaning right. At -120 the slope is 100
    // up and 21 across; an upright face gets 1 and 0.
    result.otmsCharSlopeRun = file.italicAngle == 0 ? 0 : static_cast<int32_t>(std::lround(-100 * std::tan(file.italicAngle * 3.14159265358979 / 1800)));
    result.otmItalicAngle = file.italicAngle;
    result.otmEMSquare = static_cast<UINT>(file.unitsPerEm);
    result.otmAscent = y(file.hheaAscent);
    result.otmDescent = y(file.hheaDescent);
    // The field is unsigned, so a negative value would turn into a huge one without the clamp.
    result.otmLineGap = static_cast<UINT>(std::max(0, y(file.lineGap)));
    result.otmsCapEmHeight = static_cast<UINT>(std::max(0, y(file.capHeight)));
    result.otmsXHeight = static_cast<UINT>(std::max(0, y(file.xHeight)));
    result.otmrcFontBox = {x(file.box.left), y(file.box.top), x(file.box.right), y(file.box.bottom)};
    result.otmMacAscent = y(file.hheaAscent);
    result.otmMacDescent = y(file.hheaDescent);
    result.otmMacLineGap = static_cast<UINT>(std::max(0, y(file.lineGap)));
    result.otmusMinimumPPEM = 9;
    result.otmptSubscriptSize = {x(file.subscriptXSize), y(file.subscriptYSize)};
    result.otmptSubscriptOffset = {x(file.subscriptXOffset), y(file.subscriptYOffset)};
    result.otmptSuperscriptSize = {x(file.superscriptXSize), y(file.superscriptYSize)};
    result.otmptSuperscriptOffset = {x(file.superscriptXOffset), y(file.superscriptYOffset)};
    // At least one unit, so that the line does not vanish at small sizes.
    result.otmsStrikeoutSize = static_cast<UINT>(std::max(1, y(file.strikeoutSize)));
    result.otmsStrikeoutPosition = y(file.strikeoutPosition);
    result.otmsUnderscoreSize = std::max(1, y(file.underlineThickness));
    result.otmsUnderscorePosition = y(file.underlinePosition);
    size_t offset = sizeof(OUTLINETEXTMETRICW);
    uintptr_t* offsets[4] = {&result.otmpFamilyName, &result.otmpFaceName, &result.otmpStyleName,
                             &result.otmpFullName};
    // The name fields receive byte offsets from the start of the block, not addresses. They must
    // be set before result is copied into the block below.
    for (size_t i = 0; i < names.size(); ++i) {
        *offsets[i] = offset;
        std::memcpy(block.data() + offset, names[i].c_str(), (names[i].size() + 1) * sizeof(WCHAR));
        offset += (names[i].size() + 1) * sizeof(WCHAR);
    }
    std::memcpy(block.data(), &result, sizeof result);
    std::memcpy(metrics, block.data(), bytes);
    return static_cast<UINT>(bytes);
}

BOOL GetTextExtentPoint32W(HDC handle, LPCWSTR text, int32_t count, SIZE* size)
{
    return GetTextExtentExPointW(handle, text, count, 0, nullptr, nullptr, size);
}

BOOL GetTextExtentExPointW(HDC handle, LPCWSTR text, int32_t count, int32_t maxExtent, INT* fit, INT* partialExtents,
                           SIZE* size)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    // An empty string may come with a null pointer; it measures 0 wide and one font height tall.
    if (!font || count < 0 || (count > 0 && !text))
        return FALSE;
    TextLayout layout = MeasureText(*dc, *font, text, static_cast<uint32_t>(count));
    int64_t cumulative = 0;
    int32_t fitting = 0;
    bool stillFits = true;
    for (int32_t i = 0; i < count; ++i) {
        cumulative += layout.unitAdvances[static_cast<size_t>(i)];
        // The running total is converted, not each advance, so rounding errors do not add up along
        // the string.
        LONG extent = toLogicalX(*dc, cumulative);
        if (partialExtents)
            partialExtents[i] = extent;
        // Once one character overflows, no later one counts, even if a negative advance brings the
        // extent back under the limit. Advances of 10, 10, 10 with maxExtent 25 give 2 at a 1:1
        // mapping.
        if (stillFits && extent <= maxExtent)
            fitting = i + 1;
        else
            stillFits = false;
    }
    if (fit)
        *fit = fitting;
    if (size)
        *size = {toLogicalX(*dc, cumulative), toLogicalY(*dc, font->height)};
    return TRUE;
}

BOOL GetTextExtentPointI(HDC handle, const WORD* glyphs, int32_t count, SIZE* size)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    if (!font || count < 0 || (count > 0 && !glyphs) || !size)
        return FALSE;
    // The string carries glyph indices, not characters; it only serves as the container that the
    // layout call takes.
    std::u16string units(glyphs, glyphs + count);
    TextLayout layout = LayoutText(*dc, *font, units.data(), static_cast<uint32_t>(count), true);
    *size = {toLogicalX(*dc, layout.width), toLogicalY(*dc, font->height)};
    return TRUE;
}

// widths needs last - first + 1 entries: 'A' to 'C' fills widths[0] to widths[2]. Each character
// is measured in the face that faceFor picks for it. Character extra and justification play no
// part.
BOOL GetCharWidth32W(HDC handle, UINT first, UINT last, INT* widths)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    if (!font || !widths || last < first || last - first > 0x10FFFF)
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        SizedFace* face = font->faceFor(c);
        widths[c - first] = toLogicalX(*dc, face->advance(face->glyphFor(c)));
    }
    return TRUE;
}

// Picks faces as GetCharWidth32W does. The A and C bearings can be negative where a glyph
// overhangs its cell, and they keep their sign.
BOOL GetCharABCWidthsW(HDC handle, UINT first, UINT last, ABC* widths)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    if (!font || !widths || last < first || last - first > 0x10FFFF)
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        SizedFace* face = font->faceFor(c);
        ABC abc = face->abc(face->glyphFor(c));
        widths[c - first] = {toLogicalX(*dc, abc.abcA), static_cast<UINT>(toLogicalX(*dc, abc.abcB)),
                             toLogicalX(*dc, abc.abcC)};
    }
    return TRUE;
}

DWORD GetGlyphIndicesW(HDC handle, LPCWSTR text, int32_t count, WORD* glyphs, DWORD flags)
{
    const RealizedFont* font = fontOf(handle);
    if (!font || count < 0 || (count > 0 && (!text || !glyphs)))
        return GDI_ERROR;
    for (int32_t i = 0; i < count; ++i) {
        // Looks only in the primary face, because an index means nothing without knowing its face.
        // Glyph 0 stands for a missing character and is returned as is unless the flag asks for
        // 0xFFFF.
        uint32_t glyph = font->primary->glyphFor(text[i]);
        glyphs[i] = glyph == 0 && (flags & GGI_MARK_NONEXISTING_GLYPHS) ? 0xFFFF : static_cast<WORD>(glyph);
    }
    return static_cast<DWORD>(count);
}

DWORD GetKerningPairsW(HDC handle, DWORD count, KERNINGPAIR* pairs)
{
    DeviceContext* dc = nullptr;
    const RealizedFont* font = fontOf(handle, &dc);
    if (!font)
        return 0;
    FT_Face face = font->primary->file->face;
    FT_ULong length = 0;
    // With a null buffer and zero length FreeType reports only the table's size. Fewer than 4
    // bytes cannot hold the header with the subtable count.
    if (FreeType().FT_Load_Sfnt_Table(face, TTAG_kern, 0, nullptr, &length) != 0 || length < 4)
        return 0;
    std::vector<uint8_t> table(length);
    if (FreeType().FT_Load_Sfnt_Table(face, TTAG_kern, 0, table.data(), &length) != 0)
        return 0;
    // Reads big-endian values. A read past the end gives 0, so a truncated table yields no
    // out-of-range access.
    auto read16 = [&](size_t at) -> uint32_t {
        return at + 2 <= table.size() ? (uint32_t{table[at]} << 8) | table[at + 1] : 0;
    };
    // Characters of each glyph, to name the pairs by character.
    std::map<uint32_t, std::vector<WORD>> characters;
    FT_UInt glyph = 0;
    // Inverts the character map, since the table names pairs by glyph. A glyph may serve several
    // characters. FreeType ends the walk with glyph 0, and characters above 0xFFFF are skipped
    // because a KERNINGPAIR holds WORDs.
    for (FT_ULong c = FreeType().FT_Get_First_Char(face, &glyph); glyph != 0;
         c = FreeType().FT_Get_Next_Char(face, c, &glyph))
        if (c <= 0xFFFF)
            characters[glyph].push_back(static_cast<WORD>(c));
    std::vector<KERNINGPAIR> found;
    uint32_t tables = read16(2);
    size_t at = 4;
    double scale = font->primary->emX / font->primary->file->unitsPerEm;
    for (uint32_t t = 0; t < tables && at + 6 <= table.size(); ++t) {
        uint32_t subtableLength = read16(at + 2);
        uint32_t coverage = read16(at + 4);
        // Takes only horizontal subtables of format 0. The 14 bytes are the 6-byte subtable header
        // plus the 8 bytes before the first pair.
        if ((coverage >> 8) == 0 && (coverage & 1) && subtableLength >= 14) {
            uint32_t pairCount = read16(at + 6);
            size_t entry = at + 14;
            for (uint32_t p = 0; p < pairCount && entry + 6 <= table.size(); ++p, entry += 6) {
                // The cast restores the sign: 0xFF9C is -100. At an em of 16 with 2048 units that
                // scales to -0.78, which rounds to -1.
                auto value = static_cast<int16_t>(read16(entry + 4));
                LONG amount = toLogicalX(*dc, std::lround(value * scale));
                // Pairs that round to nothing are dropped, so the count depends on size and
                // mapping. Ask for the count and fetch the pairs with the same font and mapping.
                if (amount == 0)
                    continue;
                // Yields a pair for every combination of characters sharing the two glyphs. A
                // glyph without characters gets an empty list and adds none.
                for (WORD left : characters[read16(entry)])
                    for (WORD right : characters[read16(entry + 2)])
                        found.push_back({left, right, amount});
            }
        }
        // A zero length would leave the position unchanged and read the same subtable again.
        if (subtableLength == 0)
            break;
        at += subtableLength;
    }
    if (!pairs)
        return static_cast<DWORD>(found.size());
    DWORD copied = std::min<DWORD>(count, static_cast<DWORD>(found.size()));
    std::copy_n(found.begin(), copied, pairs);
    return copied;
}

int32_t SetTextCharacterExtra(HDC handle, int32_t extra)
{
    DeviceContext* dc = FindDC(handle);
    // Zero and negative extras are valid settings, so failure needs this separate value.
    if (!dc)
        return static_cast<int32_t>(0x80000000);
    int32_t previous = dc->state.charExtra;
    dc->state.charExtra = extra;
    return previous;
}

int32_t GetTextCharacterExtra(HDC handle)
{
    DeviceContext* dc = FindDC(handle);
    return dc ? dc->state.charExtra : static_cast<int32_t>(0x80000000);
}

BOOL SetTextJustification(HDC handle, int32_t breakExtra, int32_t breakCount)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || breakCount < 0)
        return FALSE;
    // A count of 0 also clears the extra, so no leftover amount stays in the state.
    dc->state.breakExtra = breakCount > 0 ? breakExtra : 0;
    dc->state.breakCount = breakCount;
    return TRUE;
}

DWORD SetMapperFlags(HDC handle, DWORD flags)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc)
        return GDI_ERROR;
    DWORD previous = dc->state.mapperFlags;
    dc->state.mapperFlags = flags;
    return previous;
}

int32_t EnumFontFamiliesExW(HDC handle, const LOGFONTW* logFont, FONTENUMPROCW callback, LPARAM data, DWORD)
{
    DeviceContext* dc = FindDC(handle);
    if (!dc || !logFont || !callback)
        return 0;
    std::u16string family;
    for (int i = 0; i < LF_FACESIZE && logFont->lfFaceName[i]; ++i)
        family.push_back(logFont->lfFaceName[i]);
    std::vector<FontListEntry> entries = FontCatalog::instance().list(family);
    std::set<std::u16string> seen;
    // Stays 1 when nothing matches, so a result of 0 means bad arguments or a callback that
    // stopped.
    int32_t result = 1;
    for (const FontListEntry& entry : entries) {
        if (family.empty()) {
            // One call per family, for its regular style when it has one.
            if (seen.count(entry.family))
                continue;
            // If the list holds Bold before Regular, Bold is skipped without marking the family as
            // seen, and Regular is reported when its turn comes. A family with no regular style is
            // represented by its first entry.
            auto regular = std::find_if(entries.begin(), entries.end(), [&](const FontListEntry& other) {
                return other.family == entry.family && isRegularStyle(other.style);
            });
            if (regular != entries.end() && regular->file != entry.file)
                continue;
            seen.insert(entry.family);
        }
        const FontFile& file = *entry.file;
        ENUMLOGFONTEXW described{};
        LOGFONTW& lf = described.elfLogFont;
        // Stands only if the face cannot be realized; otherwise the measured cell height replaces
        // it below.
        lf.lfHeight = -16;
        lf.lfWeight = file.weightClass;
        lf.lfItalic = file.italic ? 1 : 0;
        lf.lfCharSet = logFont->lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : logFont->lfCharSet;
        lf.lfOutPrecision = OUT_STROKE_PRECIS;
        lf.lfClipPrecision = CLIP_STROKE_PRECIS;
        lf.lfQuality = DRAFT_QUALITY;
        lf.lfPitchAndFamily = static_cast<BYTE>((file.pitchAndFamily & 0xF0) | (file.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH));
        copyName(lf.lfFaceName, LF_FACESIZE, entry.family);
        copyName(described.elfStyle, LF_FACESIZE, entry.style);
        copyName(described.elfFullName, LF_FULLFACESIZE,
                 isRegularStyle(entry.style) ? entry.family : entry.family + u" " + entry.style);
        copyName(described.elfScript, LF_FACESIZE, u"Western");
        const RealizedFont* realized =
            FontCatalog::instance().realize(lf, -std::max<LONG>(1, dc->deviceLengthY(16)), 0, dc->dpiX, dc->dpiY,
                                            1.0, 1.0);
        NEWTEXTMETRICEXW metrics{};
        if (realized) {
            TEXTMETRICW plain = logicalMetrics(*dc, *realized);
            // Relies on NEWTEXTMETRICW beginning with the same fields as TEXTMETRICW, in the same
            // order.
            std::memcpy(&metrics.ntmTm, &plain, sizeof plain);
            lf.lfHeight = plain.tmHeight;
            lf.lfWidth = plain.tmAveCharWidth;
        }
        // Bold italic gives 0x21; 0x40 is set only when the face is neither.
        metrics.ntmTm.ntmFlags = (file.italic ? 0x01u : 0u) | (file.weightClass >= FW_BOLD ? 0x20u : 0u) |
                                 (!file.italic && file.weightClass < FW_BOLD ? 0x40u : 0u);
        metrics.ntmTm.ntmSizeEM = static_cast<UINT>(file.unitsPerEm);
        // Cell height and average width stay in the font's design units, unlike the logical tm
        // fields above.
        metrics.ntmTm.ntmCellHeight = static_cast<UINT>(file.winAscent + file.winDescent);
        metrics.ntmTm.ntmAvgWidth = static_cast<UINT>(file.averageWidth);
        metrics.ntmFontSig[4] = file.codePages;
        DWORD type = file.trueType ? TRUETYPE_FONTTYPE : 0;
        // Both pointers address the first member of a larger structure, so a callback can cast
        // them back to ENUMLOGFONTEXW and NEWTEXTMETRICEXW. They are locals of this iteration, so
        // it must copy what it wants to keep.
        result = callback(&described.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&metrics), type, data);
        if (result == 0)
            break;
    }
    return result;
}

int32_t EnumFontFamiliesW(HDC handle, LPCWSTR family, FONTENUMPROCW callback, LPARAM data)
{
    LOGFONTW logFont{};
    // The default character set is reported as ANSI_CHARSET by the call below. A null family
    // leaves the name empty, which gives one callback per family.
    logFont.lfCharSet = DEFAULT_CHARSET;
    for (int i = 0; family && family[i] && i < LF_FACESIZE - 1; ++i)
        logFont.lfFaceName[i] = family[i];
    return EnumFontFamiliesExW(handle, &logFont, callback, data, 0);
}

// The flags and the reserved pointer are ignored.
int32_t AddFontResourceExW(LPCWSTR fileName, DWORD, void*)
{
    if (!fileName)
        return 0;
    return FontCatalog::instance().addFontFile(ToUtf8(fileName));
}
