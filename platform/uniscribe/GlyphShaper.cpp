/*
 * Turns a run of UTF-16 text into glyphs, advances, offsets and a character-to-glyph map, using
 * HarfBuzz or a plain character mapping. shapeRun prepares the text, gets raw glyphs in font units
 * and visual order, then converts them to device units and from there to logical units.
 * toLogicalOrder can afterwards reverse a right-to-left run, while placeGlyphs and runAbc measure
 * glyphs that are already chosen. Font files are shared through a process-wide, mutex-guarded
 * store, and a ShapingFont holds a HarfBuzz font over one of its faces.
 */
#include "platform/uniscribe/GlyphShaper.h"

#include "platform/gdi/HarfBuzzLibrary.h"
#include "platform/uniscribe/ScriptIds.h"

#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <numbers>
#include <string>
#include <utility>

namespace usp {

namespace {

// The faces of the font files in use, each read once for the process.
class FaceFiles {
public:
    // Gives up the store's own references only; a face still used by a font lives until that font
    // is destroyed.
    ~FaceFiles()
    {
        for (auto& [key, face] : m_faces)
            HarfBuzz().hb_face_destroy(face);
    }

    // A new reference to the face; an empty face when the file cannot be read.
    hb_face_t* face(const std::string& path, int32_t index)
    {
        // Also covers reading the file, so two threads asking for the same face cannot both create
        // it.
        std::lock_guard<std::mutex> guard(m_lock);
        auto key = std::make_pair(path, index);
        auto found = m_faces.find(key);
        if (found == m_faces.end()) {
            hb_blob_t* blob = HarfBuzz().hb_blob_create_from_file_or_fail(path.c_str());
            // The empty face is stored like a real one, so a file that could not be read is not
            // tried again in this process.
            hb_face_t* face = blob ? HarfBuzz().hb_face_create(blob, static_cast<unsigned>(index))
                                   : HarfBuzz().hb_face_get_empty();
            // The face keeps its own reference to the blob, so this one is dropped; a null blob is
            // accepted.
            HarfBuzz().hb_blob_destroy(blob);
            found = m_faces.emplace(key, face).first;
        }
        // The caller owns this extra reference and must destroy it; the stored one keeps the face
        // alive for later requests.
        return HarfBuzz().hb_face_reference(found->second);
    }

private:
    std::mutex m_lock;
    std::map<std::pair<std::string, int32_t>, hb_face_t*> m_faces;
};

FaceFiles& faceFiles()
{
    static FaceFiles files;
    return files;
}

bool isControl(char32_t ch)
{
    return u_charType(static_cast<UChar32>(ch)) == U_CONTROL_CHAR;
}

bool isIgnorable(char32_t ch)
{
    return u_hasBinaryProperty(static_cast<UChar32>(ch), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

bool isBlank(char32_t ch)
{
    return ch == 0x20 || u_isUWhiteSpace(static_cast<UChar32>(ch));
}

hb_script_t harfBuzzScript(WORD id)
{
    // Ids without a Unicode script are shaped as common text.
    int32_t script = unicodeScriptOfId(id);
    if (script < 0)
        return HB_SCRIPT_COMMON;
    const char* tag = uscript_getShortName(static_cast<UScriptCode>(script));
    return tag ? HarfBuzz().hb_script_from_string(tag, -1) : HB_SCRIPT_COMMON;
}

// One glyph as the shaper or the plain mapping gives it, before conversion.
struct RawGlyph {
    uint32_t glyph;
    uint32_t cluster; // first unit of its cluster
    int32_t advance;  // font units
    int32_t xOffset;
    int32_t yOffset;
};

// The text the font sees: digits of a digit script turned into that script's
// digits, control characters into spaces unless they are to be shown.
std::u16string shapingText(const WCHAR* chars, int32_t count, WORD script, bool displayZeroWidth)
{
    // Units are replaced one for one, so the length never changes and cluster values from the
    // shaped text also index the original characters.
    std::u16string text(chars, static_cast<size_t>(count));
    char16_t zero = nativeZeroOf(script);
    for (char16_t& unit : text) {
        // With a zero of U+0660 the unit '5' becomes U+0665; a zero of 0 means the script has no
        // digits of its own.
        if (zero && unit >= u'0' && unit <= u'9')
            unit = static_cast<char16_t>(zero + (unit - u'0'));
        else if (!displayZeroWidth && isControl(unit))
            unit = u' ';
    }
    return text;
}

std::vector<RawGlyph> shapeWithHarfBuzz(const ShapingFont& font, const std::u16string& text,
                                        const SCRIPT_ANALYSIS& analysis, const ShapeOptions& options)
{
    hb_buffer_t* buffer = HarfBuzz().hb_buffer_create();
    HarfBuzz().hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text.data()),
                                   static_cast<int>(text.size()), 0, static_cast<int>(text.size()));
    HarfBuzz().hb_buffer_set_direction(buffer, analysis.fRTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    HarfBuzz().hb_buffer_set_script(buffer, harfBuzzScript(analysis.eScript));
    // The process's default language is used, not one derived from the run.
    HarfBuzz().hb_buffer_set_language(buffer, HarfBuzz().hb_language_get_default());
    if (options.displayZeroWidth)
        HarfBuzz().hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES);
    std::vector<hb_feature_t> features;
    auto off = [&](const char* tag) {
        features.push_back(
            hb_feature_t{HarfBuzz().hb_tag_from_string(tag, -1), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END});
    };
    // Scripts that are not complex lose kerning and the standard and contextual ligatures; complex
    // ones keep kerning, and lose the ligatures only on request.
    bool plain = !isComplexScript(analysis.eScript);
    if (plain)
        off("kern");
    if (plain || options.inhibitLigatures || analysis.s.fInhibitLigate) {
        off("liga");
        off("clig");
    }
    HarfBuzz().hb_shape(font.font(), buffer, features.data(), static_cast<unsigned>(features.size()));
    unsigned count = 0;
    const hb_glyph_info_t* infos = HarfBuzz().hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = HarfBuzz().hb_buffer_get_glyph_positions(buffer, &count);
    // The info and position arrays belong to the buffer, so they are copied out before it is
    // destroyed.
    std::vector<RawGlyph> glyphs(count);
    for (unsigned i = 0; i < count; ++i)
        glyphs[i] = RawGlyph{infos[i].codepoint, infos[i].cluster, positions[i].x_advance, positions[i].x_offset,
                             positions[i].y_offset};
    HarfBuzz().hb_buffer_destroy(buffer);
    return glyphs;
}

std::vector<RawGlyph> mapWithoutShaping(const ShapingFont& font, const std::u16string& text, bool rtl)
{
    std::vector<RawGlyph> glyphs;
    int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        int32_t start = i;
        UChar32 ch;
        // Steps by code point: a surrogate pair gives one glyph whose cluster is the index of its
        // first unit.
        U16_NEXT(text.data(), i, length, ch);
        uint32_t glyph = font.glyphOf(static_cast<char32_t>(ch));
        glyphs.push_back(
            RawGlyph{glyph, static_cast<uint32_t>(start),
                     HarfBuzz().hb_font_get_glyph_h_advance(font.font(), glyph), 0, 0});
    }
    // Matches the visual order in which HarfBuzz returns a right-to-left run, which the cluster
    // code in shapeRun relies on.
    if (rtl)
        std::reverse(glyphs.begin(), glyphs.end());
    return glyphs;
}

// A whole number of device units in the context's logical units.
int32_t toLogical(int64_t device, double factor)
{
    return static_cast<int32_t>(std::llround(static_cast<double>(device) * factor));
}

// Logical advances of glyphs whose device advances are given, rounded along
// the running position so that they add up to the converted total.
void logicalAdvances(const std::vector<int32_t>& device, double factor, int32_t* logical)
{
    // Device advances 5, 5, 5 with a factor of 0.5 end at 3, 5 and 8, giving 3, 2, 3. Rounding
    // each alone would give 3, 3, 3, one more than the converted total of 8.
    int64_t pen = 0;
    for (size_t i = 0; i < device.size(); ++i) {
        logical[i] = toLogical(pen + device[i], factor) - toLogical(pen, factor);
        pen += device[i];
    }
}

int32_t deviceUnits(double value)
{
    return static_cast<int32_t>(std::lround(value));
}

WORD justificationOf(char32_t first, bool diacritic, bool arabic)
{
    // Tested first, so a mark that starts a cluster never becomes a place to stretch, whatever its
    // script.
    if (diacritic)
        return SCRIPT_JUSTIFY_NONE;
    if (isBlank(first))
        return arabic ? SCRIPT_JUSTIFY_ARABIC_BLANK : SCRIPT_JUSTIFY_BLANK;
    return arabic ? SCRIPT_JUSTIFY_ARABIC_NORMAL : SCRIPT_JUSTIFY_CHARACTER;
}

} // namespace

ShapingFont::ShapingFont(const GdiFontFace& face)
    : m_path(face.filePath),
      m_index(face.faceIndex),
      m_emX(face.pixelWidth),
      m_emY(face.pixelSize),
      m_escapement(face.escapementDegrees)
{
    hb_face_t* file = faceFiles().face(m_path, m_index);
    // The empty face has no glyphs, so an unreadable file shows up here as an invalid font, not as
    // a failed constructor.
    m_valid = HarfBuzz().hb_face_get_glyph_count(file) > 0;
    m_unitsPerEm = std::max(1u, HarfBuzz().hb_face_get_upem(file));
    m_font = HarfBuzz().hb_font_create(file);
    // The font holds its own reference to the face by now.
    HarfBuzz().hb_face_destroy(file);
    // A scale equal to the em makes HarfBuzz answer in font units; scaling to device units is done
    // later, in floating point.
    HarfBuzz().hb_font_set_scale(m_font, static_cast<int>(m_unitsPerEm), static_cast<int>(m_unitsPerEm));
    HarfBuzz().hb_font_set_ppem(m_font, static_cast<unsigned>(std::lround(m_emX)),
                                static_cast<unsigned>(std::lround(m_emY)));
    double radians = m_escapement * std::numbers::pi / 180.0;
    double c = std::cos(radians);
    double s = std::sin(radians);
    // The logical length of one device unit along the rotated baseline, and below it across. At 0
    // degrees these are the X and Y factors; at 90 degrees they change places.
    m_along = std::hypot(c * face.logicalPerDeviceX, s * face.logicalPerDeviceY);
    m_across = std::hypot(s * face.logicalPerDeviceX, c * face.logicalPerDeviceY);
}

ShapingFont::~ShapingFont()
{
    HarfBuzz().hb_font_destroy(m_font);
}

bool ShapingFont::matches(const GdiFontFace& face) const
{
    return face.filePath == m_path && face.faceIndex == m_index && face.pixelSize == m_emY &&
           face.pixelWidth == m_emX && face.escapementDegrees == m_escapement;
}

uint32_t ShapingFont::glyphOf(char32_t ch) const
{
    hb_codepoint_t glyph = 0;
    // Glyph 0 is the font's missing glyph, so hasGlyph reads it as "not there".
    return HarfBuzz().hb_font_get_nominal_glyph(m_font, ch, &glyph) ? glyph : 0;
}

bool ShapingFont::hasGlyph(char32_t ch) const
{
    return glyphOf(ch) != 0;
}

void shapeRun(const ShapingFont& font, const WCHAR* chars, int32_t count, const SCRIPT_ANALYSIS& analysis,
              const ShapeOptions& options, ShapedRun& run)
{
    run = ShapedRun{};
    std::u16string text = shapingText(chars, count, analysis.eScript, options.displayZeroWidth);
    // Counts code points the font lacks, a surrogate pair once. The test uses the substituted
    // text, so a digit must exist in its native form; controls are recognised in `chars`, because
    // `text` may already hold a space for them.
    for (int32_t i = 0; i < count;) {
        int32_t start = i;
        UChar32 ch;
        U16_NEXT(text.data(), i, count, ch);
        char32_t original = static_cast<char32_t>(chars[start]);
        if (!isControl(original) && !isIgnorable(static_cast<char32_t>(ch)) &&
            !font.hasGlyph(static_cast<char32_t>(ch)))
            ++run.missingCharacters;
    }
    bool rtl = analysis.fRTL != 0;
    // An undefined script skips layout altogether: one glyph per code point, with no offsets.
    std::vector<RawGlyph> raw = analysis.eScript == SCRIPT_UNDEFINED ? mapWithoutShaping(font, text, rtl)
                                                                     : shapeWithHarfBuzz(font, text, analysis, options);
    size_t glyphCount = raw.size();
    hb_face_t* face = HarfBuzz().hb_font_get_face(font.font());
    bool arabic = unicodeScriptOfId(analysis.eScript) == USCRIPT_ARABIC;

    run.glyphs.resize(glyphCount);
    run.attributes.resize(glyphCount);
    run.advances.resize(glyphCount);
    run.offsets.resize(glyphCount);
    std::vector<int32_t> device(glyphCount);
    for (size_t i = 0; i < glyphCount; ++i) {
        const RawGlyph& glyph = raw[i];
        // A control character was shaped as a space, so its advance has to be dropped here. It is
        // looked up in `chars`, as the prepared text no longer shows it.
        bool controlCluster = !options.displayZeroWidth && glyph.cluster < static_cast<uint32_t>(count) &&
                              isControl(static_cast<char32_t>(chars[glyph.cluster]));
        device[i] = controlCluster ? 0 : deviceUnits(font.deviceAlong(glyph.advance));
        run.glyphs[i] = static_cast<WORD>(glyph.glyph);
        run.offsets[i].du = deviceUnits(font.deviceAlong(glyph.xOffset) * font.alongBaseline());
        run.offsets[i].dv = deviceUnits(font.deviceAcross(glyph.yOffset) * font.acrossBaseline());
        run.attributes[i].fDiacritic =
            HarfBuzz().hb_ot_layout_get_glyph_class(face, glyph.glyph) == HB_OT_LAYOUT_GLYPH_CLASS_MARK;
    }
    logicalAdvances(device, font.alongBaseline(), run.advances.data());
    // Taken from the logical advance, so a glyph whose width rounds away is flagged too.
    // placeGlyphs uses the flag to keep such glyphs at zero.
    for (size_t i = 0; i < glyphCount; ++i)
        run.attributes[i].fZeroWidth = run.advances[i] == 0;

    // Characters map to the logically first glyph of their cluster: the
    // lowest index of a left-to-right cluster, the highest of a right-to-left
    // one, since glyphs are in visual order.
    std::vector<uint32_t> starts;
    for (const RawGlyph& glyph : raw)
        starts.push_back(glyph.cluster);
    // Right-to-left glyphs come with descending clusters and a cluster may have several glyphs, so
    // the starts are sorted and made unique for the binary searches below.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<int32_t> firstGlyph(starts.size(), -1);
    for (size_t i = 0; i < glyphCount; ++i) {
        size_t k = static_cast<size_t>(std::lower_bound(starts.begin(), starts.end(), raw[i].cluster) - starts.begin());
        if (firstGlyph[k] < 0 ||
            (rtl ? static_cast<int32_t>(i) > firstGlyph[k] : static_cast<int32_t>(i) < firstGlyph[k]))
            firstGlyph[k] = static_cast<int32_t>(i);
    }
    run.clusters.assign(static_cast<size_t>(count), 0);
    // A unit inside a cluster belongs to the last start at or before it. For starts 0 and 2 with
    // one glyph each, three units map to glyphs 0, 0, 1 left to right and to 1, 1, 0 right to
    // left.
    for (int32_t c = 0; c < count && !starts.empty(); ++c) {
        auto after = std::upper_bound(starts.begin(), starts.end(), static_cast<uint32_t>(c));
        size_t k = after == starts.begin() ? 0 : static_cast<size_t>(after - starts.begin()) - 1;
        run.clusters[static_cast<size_t>(c)] = static_cast<WORD>(firstGlyph[k]);
    }
    // Just one glyph per cluster gets the start flag and a justification class; the others keep
    // the zeroes from resize.
    for (size_t k = 0; k < starts.size(); ++k) {
        SCRIPT_VISATTR& attribute = run.attributes[static_cast<size_t>(firstGlyph[k])];
        attribute.fClusterStart = 1;
        char32_t first = starts[k] < static_cast<uint32_t>(count) ? static_cast<char32_t>(chars[starts[k]]) : 0;
        attribute.uJustification = justificationOf(first, attribute.fDiacritic, arabic);
    }
}

void toLogicalOrder(ShapedRun& run)
{
    const int32_t count = static_cast<int32_t>(run.glyphs.size());
    std::reverse(run.glyphs.begin(), run.glyphs.end());
    std::reverse(run.attributes.begin(), run.attributes.end());
    std::reverse(run.advances.begin(), run.advances.end());
    std::reverse(run.offsets.begin(), run.offsets.end());
    // Cluster entries are glyph indexes, so they are mirrored with the arrays: with two glyphs, 1,
    // 1, 0 becomes 0, 0, 1. A second call would restore the visual order.
    for (WORD& cluster : run.clusters)
        cluster = static_cast<WORD>(count - 1 - cluster);
}

void placeGlyphs(const ShapingFont& font, const WORD* glyphs, int32_t count, const SCRIPT_VISATTR* attributes,
                 int32_t* advances, GOFFSET* offsets, ABC* abc)
{
    std::vector<int32_t> device(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Without attributes the font's advance is used. With them, the space glyph standing for a
        // control character stays at zero although the font gives it a width.
        bool zeroWidth = attributes && attributes[i].fZeroWidth;
        device[static_cast<size_t>(i)] =
            zeroWidth ? 0
                      : deviceUnits(font.deviceAlong(HarfBuzz().hb_font_get_glyph_h_advance(font.font(), glyphs[i])));
        if (offsets)
            offsets[i] = GOFFSET{};
    }
    logicalAdvances(device, font.alongBaseline(), advances);
    if (abc)
        *abc = runAbc(font, glyphs, advances, count);
}

ABC runAbc(const ShapingFont& font, const WORD* glyphs, const int32_t* advances, int32_t count)
{
    ABC abc{0, 0, 0};
    if (count <= 0)
        return abc;
    int64_t total = 0;
    for (int32_t i = 0; i < count; ++i)
        total += advances[i];
    // The ink of the first and last glyphs, widened to whole device units.
    hb_glyph_extents_t first{};
    hb_glyph_extents_t last{};
    // A glyph without ink, such as a space, leaves A at 0; the same test below leaves C at 0.
    if (HarfBuzz().hb_font_get_glyph_extents(font.font(), glyphs[0], &first) && first.width > 0)
        abc.abcA = toLogical(static_cast<int64_t>(std::floor(font.deviceAlong(first.x_bearing))), font.alongBaseline());
    if (HarfBuzz().hb_font_get_glyph_extents(font.font(), glyphs[count - 1], &last) && last.width > 0) {
        double right = std::ceil(font.deviceAlong(static_cast<double>(last.x_bearing) + last.width));
        // Negative when the ink passes the advance: an advance of 10 with ink up to 12 gives -2 at
        // a factor of 1.
        abc.abcC = advances[count - 1] - toLogical(static_cast<int64_t>(right), font.alongBaseline());
    }
    int64_t black = total - abc.abcA - abc.abcC;
    // B is unsigned and would wrap, so C takes up the shortfall and the three still add up to the
    // total. A total of 10 with A 6 and C 7 leaves -3, so C becomes 4 and B 0.
    if (black < 0) {
        abc.abcC += static_cast<int32_t>(black);
        black = 0;
    }
    abc.abcB = static_cast<UINT>(black);
    return abc;
}

} // namespace usp
