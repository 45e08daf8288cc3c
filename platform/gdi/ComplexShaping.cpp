/*
 * Splits UTF-16 text into runs of one complex script drawn by one face, shapes each run with
 * HarfBuzz and turns the glyph advances into one entry per text unit. ShapeComplexRuns walks the
 * text and keeps one run open at a time; when the script or face changes, it closes the run, which
 * hands it to shapeRun. The HarfBuzz face is made on first use and kept in the FontFile, so later
 * runs over the same file share it. Text without a complex run leaves both result vectors empty.
 */
#include "platform/gdi/ComplexShaping.h"

#include "platform/gdi/HarfBuzzLibrary.h"

#include <hb.h>

#include <algorithm>
#include <cmath>

namespace gdi {

namespace {

// Scripts whose letters change form, combine or reorder with their
// neighbours; text of any other script measures glyph by glyph.
constexpr hb_script_t kComplexScripts[] = {
    HB_SCRIPT_ARABIC, HB_SCRIPT_HEBREW, HB_SCRIPT_SYRIAC, HB_SCRIPT_THAANA, HB_SCRIPT_NKO,
    HB_SCRIPT_SAMARITAN, HB_SCRIPT_MANDAIC, HB_SCRIPT_DEVANAGARI, HB_SCRIPT_BENGALI, HB_SCRIPT_GURMUKHI,
    HB_SCRIPT_GUJARATI, HB_SCRIPT_ORIYA, HB_SCRIPT_TAMIL, HB_SCRIPT_TELUGU, HB_SCRIPT_KANNADA,
    HB_SCRIPT_MALAYALAM, HB_SCRIPT_SINHALA, HB_SCRIPT_THAI, HB_SCRIPT_LAO, HB_SCRIPT_TIBETAN,
    HB_SCRIPT_MYANMAR, HB_SCRIPT_KHMER, HB_SCRIPT_MONGOLIAN, HB_SCRIPT_TAI_THAM, HB_SCRIPT_BALINESE,
    HB_SCRIPT_JAVANESE, HB_SCRIPT_SUNDANESE,
};

bool isComplex(hb_script_t script)
{
    return std::find(std::begin(kComplexScripts), std::end(kComplexScripts), script) != std::end(kComplexScripts);
}

// Marks, the joining controls and the tatweel belong to the run they
// follow: splitting there would break the joining of the letters around.
bool continuesRun(char32_t codePoint, hb_script_t script)
{
    return script == HB_SCRIPT_INHERITED || codePoint == 0x200C || codePoint == 0x200D || codePoint == 0x0640;
}

hb_face_t* shapingFaceOf(FontFile& file)
{
    // A file that cannot be read gets HarfBuzz's empty face, which is kept as well, so the failure
    // is remembered and the file is not opened again for each run.
    if (!file.shapingFace) {
        hb_blob_t* blob = HarfBuzz().hb_blob_create_from_file_or_fail(file.path.c_str());
        file.shapingFace = blob ? HarfBuzz().hb_face_create(blob, static_cast<unsigned>(file.index))
                                : HarfBuzz().hb_face_get_empty();
        // The face holds its own reference to the blob, so this drops just the local one. HarfBuzz
        // accepts null here, which covers the failed open.
        HarfBuzz().hb_blob_destroy(blob);
    }
    return file.shapingFace;
}

// Shapes text[start, end) as one run of script with face, filling its units
// of result; false when the face file cannot be read.
bool shapeRun(SizedFace& face, hb_script_t script, const char16_t* text, uint32_t count, uint32_t start,
              uint32_t end, ShapedAdvances& result)
{
    hb_face_t* file = shapingFaceOf(*face.file);
    // The empty face from shapingFaceOf has no glyphs. Returning before result is touched lets the
    // caller simply mark the run Plain again.
    if (HarfBuzz().hb_face_get_glyph_count(file) == 0)
        return false;
    unsigned unitsPerEm = std::max(1u, HarfBuzz().hb_face_get_upem(file));
    hb_font_t* font = HarfBuzz().hb_font_create(file);
    // With the scale equal to the units per em, advances come back in unrounded font units; the
    // conversion to pixels happens once, below.
    HarfBuzz().hb_font_set_scale(font, static_cast<int>(unitsPerEm), static_cast<int>(unitsPerEm));
    HarfBuzz().hb_font_set_ppem(font, static_cast<unsigned>(std::lround(face.emX)),
                                static_cast<unsigned>(std::lround(face.emY)));
    hb_buffer_t* buffer = HarfBuzz().hb_buffer_create();
    // The whole text goes in as context so that letters at the run's edges
    // take the forms their neighbours give them.
    HarfBuzz().hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), static_cast<int>(count),
                        static_cast<unsigned>(start), static_cast<int>(end - start));
    HarfBuzz().hb_buffer_set_script(buffer, script);
    HarfBuzz().hb_buffer_set_direction(buffer, HarfBuzz().hb_script_get_horizontal_direction(script));
    HarfBuzz().hb_buffer_set_language(buffer, HarfBuzz().hb_language_get_default());
    HarfBuzz().hb_shape(font, buffer, nullptr, 0);
    unsigned glyphCount = 0;
    const hb_glyph_info_t* infos = HarfBuzz().hb_buffer_get_glyph_infos(buffer, &glyphCount);
    const hb_glyph_position_t* positions = HarfBuzz().hb_buffer_get_glyph_positions(buffer, &glyphCount);
    // Everything starts as ClusterPart, and units named by a glyph's cluster are promoted below.
    // The second letter of a ligature or the trail half of a surrogate pair thus keeps no advance.
    std::fill(result.kinds.begin() + start, result.kinds.begin() + end, ShapedUnit::ClusterPart);
    for (unsigned i = 0; i < glyphCount; ++i) {
        uint32_t cluster = infos[i].cluster;
        // Cluster values are indices into the whole text, not into the run, so they compare
        // directly with start and end.
        if (cluster < start || cluster >= end)
            continue;
        result.kinds[cluster] = ShapedUnit::ClusterStart;
        // Several glyphs can share a cluster, hence the sum. Each is rounded first: at 2048 units
        // per em and emX 16, an advance of 1229 is 9.6 pixels and adds 10.
        result.advances[cluster] +=
            static_cast<int32_t>(std::lround(static_cast<double>(positions[i].x_advance) * face.emX / unitsPerEm));
    }
    HarfBuzz().hb_buffer_destroy(buffer);
    HarfBuzz().hb_font_destroy(font);
    return true;
}

} // namespace

ShapedAdvances ShapeComplexRuns(const RealizedFont& font, const char16_t* text, uint32_t count)
{
    ShapedAdvances result;
    hb_unicode_funcs_t* unicode = HarfBuzz().hb_unicode_funcs_get_default();
    // The open complex run: its first unit, script and face.
    bool inRun = false;
    uint32_t runStart = 0;
    hb_script_t runScript = HB_SCRIPT_INVALID;
    SizedFace* runFace = nullptr;
    // Ends the open run before unit end; without one it does nothing. The result vectors are sized
    // at the first run closed, which is what keeps them empty for plain text.
    auto close = [&](uint32_t end) {
        if (!inRun)
            return;
        inRun = false;
        if (result.kinds.empty()) {
            result.kinds.assign(count, ShapedUnit::Plain);
            result.advances.assign(count, 0);
        }
        if (!shapeRun(*runFace, runScript, text, count, runStart, end, result))
            std::fill(result.kinds.begin() + runStart, result.kinds.begin() + end, ShapedUnit::Plain);
    };
    for (uint32_t i = 0; i < count;) {
        char32_t codePoint = text[i];
        uint32_t units = 1;
        // Joins a surrogate pair: D83A DD00 gives 0x10000 + 0xE800 + 0x100 = 0x1E900. An unpaired
        // half stays a code point of its own, one unit long.
        if (codePoint >= 0xD800 && codePoint < 0xDC00 && i + 1 < count && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            units = 2;
        }
        hb_script_t script = HarfBuzz().hb_unicode_script(unicode, codePoint);
        // A continuing character skips the face lookup, so a mark stays with its letter even if
        // another face would be found for it. Outside a run it is treated like any other
        // character.
        if (!(inRun && continuesRun(codePoint, script))) {
            SizedFace* face = isComplex(script) ? font.faceFor(codePoint) : nullptr;
            // A character of a simple script, a space included, has a null face here: it closes
            // the run and opens none.
            if (!inRun || script != runScript || face != runFace) {
                close(i);
                if (face) {
                    inRun = true;
                    runStart = i;
                    runScript = script;
                    runFace = face;
                }
            }
        }
        i += units;
    }
    // A run that reaches the end of the text has no following character to close it.
    close(count);
    return result;
}

} // namespace gdi
