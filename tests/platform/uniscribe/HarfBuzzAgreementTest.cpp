// Shaping of one item agrees with HarfBuzz's own shaping program (hb-shape
// of libharfbuzz-bin) run on the same font file: the same glyphs, clusters,
// advances and offsets. The font is selected with its em as many pixels as
// the font has units, so that both sides count in font units.
#include "platform/gdi/FontFaces.h"
#include "platform/gdi/HarfBuzzLibrary.h"
#include "platform/uniscribe/ScriptCache.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "platform/uniscribe/ScriptShape.h"
#include "tests/platform/uniscribe/TextCanvas.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace {

// One glyph as hb-shape prints it, measured in font units. The cluster counts characters, not
// UTF-8 bytes; that equals the UTF-16 index as long as the text has no surrogate pairs, which
// holds for the texts below.
struct ReferenceGlyph {
    int32_t glyph = 0;
    int32_t cluster = 0;
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t advance = 0;
};

std::string utf8Of(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = text[i];
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
            // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + (0x3D << 10) +
            // 0x200 = 0x1F600. The extra step of i then keeps the second half from being encoded
            // again.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        // The size of the code point picks one to four bytes, with six bits in each byte after the
        // first. U+05E9 becomes D7 A9 and U+0E2A becomes E0 B8 AA.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

// The value after "key": in one JSON glyph object.
int32_t jsonNumber(const std::string& object, const char* key)
{
    // The quotes and the colon belong to the pattern, so a short key such as g cannot match inside
    // another key or a value.
    std::string pattern = std::string("\"") + key + "\":";
    size_t at = object.find(pattern);
    // A missing key yields INT32_MIN rather than 0, because 0 is an ordinary offset and would hide
    // the gap. std::stoi stops at the first character that is not part of the number, so the rest
    // of the object does no harm.
    return at == std::string::npos ? INT32_MIN : std::stoi(object.substr(at + pattern.size()));
}

// hb-shape's glyphs in visual order; nothing when the program cannot run.
std::optional<std::vector<ReferenceGlyph>> referenceShaping(const std::string& file, const std::u16string& text,
                                                            const char* features)
{
    // Without glyph names the "g" member is a glyph index, which can be compared with what
    // ScriptShape returns.
    std::string command = "hb-shape --no-glyph-names --output-format=json";
    // An empty string adds no option and leaves hb-shape with its default features.
    if (*features)
        command += std::string(" --features=") + features;
    // The single quotes keep a file name or text with spaces together as one argument. Error
    // output is dropped, since a failure shows in the exit status.
    command += " '" + file + "' '" + utf8Of(text) + "' 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return std::nullopt;
    std::string output;
    char buffer[4096];
    size_t got = 0;
    // Reads to the end of the output before the pipe is closed, as the JSON is only searched once
    // it is complete.
    while ((got = fread(buffer, 1, sizeof(buffer), pipe)) > 0)
        output.append(buffer, got);
    // popen succeeds even when the program is not installed, because it only starts a shell. The
    // shell then exits with a nonzero status, and this check turns that into "nothing".
    if (pclose(pipe) != 0)
        return std::nullopt;
    std::vector<ReferenceGlyph> glyphs;
    // Takes each object from its opening brace up to the next closing one. This works because the
    // glyph objects are flat, with no braces nested inside.
    for (size_t open = output.find('{'); open != std::string::npos; open = output.find('{', open + 1)) {
        std::string object = output.substr(open, output.find('}', open) - open);
        glyphs.push_back(ReferenceGlyph{jsonNumber(object, "g"), jsonNumber(object, "cl"), jsonNumber(object, "dx"),
                                        jsonNumber(object, "dy"), jsonNumber(object, "ax")});
    }
    return glyphs;
}

// Reads the em size from the font file itself, independent of any selected size. Returns 0 when
// the file cannot be opened, which the caller rejects before using it as a size.
int32_t unitsPerEm(const std::string& file)
{
    hb_blob_t* blob = HarfBuzz().hb_blob_create_from_file_or_fail(file.c_str());
    if (!blob)
        return 0;
    hb_face_t* face = HarfBuzz().hb_face_create(blob, 0);
    int32_t upem = static_cast<int32_t>(HarfBuzz().hb_face_get_upem(face));
    // The face holds its own reference to the blob, so both have to be released here.
    HarfBuzz().hb_face_destroy(face);
    HarfBuzz().hb_blob_destroy(blob);
    return upem;
}

// One text in one font. The name becomes part of the test's name and may hold only letters, digits
// and underscores; the features go to hb-shape alone, never to ScriptShape.
struct AgreementCase {
    const char* name;
    const char16_t* face;
    std::u16string text;
    // Scripts that need no shaping are shaped without kerning and
    // ligatures, so that their advances are the font's character widths.
    const char* features;
};

class HarfBuzzAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(HarfBuzzAgreement, GlyphsClustersAndAdvancesEqualHbShape)
{
    const AgreementCase& c = GetParam();
    // The em size is needed to select the font, but the file that holds it is known only after a
    // selection. This first canvas breaks the circle: its size of 100 serves just to find the
    // file.
    TextCanvas probe(8, 8);
    probe.selectFont(c.face, 100);
    const GdiFontFace* probed = GetGdiFontFace(probe.dc());
    ASSERT_NE(probed, nullptr);
    const std::string file = probed->filePath;
    const int32_t upem = unitsPerEm(file);
    ASSERT_GT(upem, 0) << file;

    TextCanvas canvas(8, 8);
    canvas.selectFont(c.face, upem);
    const GdiFontFace* face = GetGdiFontFace(canvas.dc());
    ASSERT_NE(face, nullptr);
    // The units were read from the probed file, so they are the right size only if the second
    // selection lands on that file too.
    ASSERT_EQ(face->filePath, file) << "the same file at both sizes";

    std::optional<std::vector<ReferenceGlyph>> reference = referenceShaping(file, c.text, c.features);
    // The code below dereferences the reference, so the test must not go on without it.
    if (!reference)
        SKIP_OR_FAIL_FOR_MISSING_TOOL("hb-shape (libharfbuzz-bin)");

    const int32_t count = static_cast<int32_t>(c.text.size());
    std::vector<SCRIPT_ITEM> items(c.text.size() + 1);
    int32_t itemCount = 0;
    ASSERT_EQ(ScriptItemize(c.text.data(), count, static_cast<int32_t>(items.size()), nullptr, nullptr, items.data(),
                            &itemCount),
              S_OK);
    // hb-shape treats the whole string as a single run, so the two sides are comparable only if
    // itemising does not split the text.
    ASSERT_EQ(itemCount, 1) << "the text is one item";
    // ScriptShape and ScriptPlace get the same copy, so placing works with the analysis as shaping
    // left it.
    SCRIPT_ANALYSIS analysis = items[0].a;
    SCRIPT_CACHE cache = nullptr;
    // Half as many glyphs again as characters, plus 16: the 17 characters of the Latin case get 25
    // + 16 = 41 entries.
    const int32_t maxGlyphs = count * 3 / 2 + 16;
    std::vector<WORD> glyphs(static_cast<size_t>(maxGlyphs));
    std::vector<WORD> clusters(c.text.size());
    std::vector<SCRIPT_VISATTR> attributes(static_cast<size_t>(maxGlyphs));
    int32_t glyphCount = 0;
    ASSERT_EQ(ScriptShape(canvas.dc(), &cache, c.text.data(), count, maxGlyphs, &analysis, glyphs.data(),
                          clusters.data(), attributes.data(), &glyphCount),
              S_OK);
    std::vector<int32_t> advances(static_cast<size_t>(glyphCount));
    std::vector<GOFFSET> offsets(static_cast<size_t>(glyphCount));
    ASSERT_EQ(ScriptPlace(canvas.dc(), &cache, glyphs.data(), glyphCount, attributes.data(), &analysis,
                          advances.data(), offsets.data(), nullptr),
              S_OK);
    EXPECT_EQ(ScriptFreeCache(&cache), S_OK);

    // Has to stop the test on a mismatch, because the loops below index both lists with the same
    // g.
    ASSERT_EQ(static_cast<size_t>(glyphCount), reference->size());
    // Both sides list their glyphs in visual order, so they are compared index by index even for
    // right-to-left text. The direction matters only for the cluster check further down.
    const bool rtl = analysis.fRTL;
    for (int32_t g = 0; g < glyphCount; ++g) {
        const ReferenceGlyph& expected = (*reference)[static_cast<size_t>(g)];
        EXPECT_EQ(glyphs[static_cast<size_t>(g)], expected.glyph) << "glyph " << g;
        EXPECT_EQ(advances[static_cast<size_t>(g)], expected.advance) << "advance of glyph " << g;
        EXPECT_EQ(offsets[static_cast<size_t>(g)].du, expected.dx) << "x offset of glyph " << g;
        EXPECT_EQ(offsets[static_cast<size_t>(g)].dv, expected.dy) << "y offset of glyph " << g;
    }
    // hb-shape names the cluster of each glyph; the cluster map names, for
    // each character, the logically first glyph of the cluster it is in.
    for (int32_t ch = 0; ch < count; ++ch) {
        // Finds the cluster a character is in: the largest reference cluster value that does not
        // exceed its index. With clusters 0 and 2, character 1 belongs to cluster 0.
        int32_t start = -1;
        for (const ReferenceGlyph& glyph : *reference)
            if (glyph.cluster <= ch && glyph.cluster > start)
                start = glyph.cluster;
        // The logically first glyph is the leftmost of its cluster in left-to-right text and the
        // rightmost in right-to-left text, where the loop therefore keeps overwriting. With
        // reference clusters 2, 0, 0 from the left, right-to-left characters 0 and 1 both map to
        // glyph 2.
        int32_t first = -1;
        for (int32_t g = 0; g < glyphCount; ++g)
            if ((*reference)[static_cast<size_t>(g)].cluster == start && (first < 0 || rtl))
                first = g;
        EXPECT_EQ(clusters[static_cast<size_t>(ch)], first) << "cluster of character " << ch;
    }
}

// The Latin text is chosen to have candidates for ligatures (office, fly) and kerning pairs
// (AVATAR), so the case would show it if plain Latin were shaped with either. The other cases pass
// no features and compare joining letters, points, conjuncts and stacked marks with hb-shape's
// defaults.
INSTANTIATE_TEST_SUITE_P(
    Fonts, HarfBuzzAgreement,
    ::testing::Values(
        AgreementCase{"LatinWithoutKerning", u"DejaVu Sans", u"office AVATAR fly", "-kern,-liga,-clig"},
        AgreementCase{"ArabicInDejaVu", u"DejaVu Sans", u"\u0645\u0631\u062D\u0628\u0627 \u0628\u0627\u0644\u0639\u0627"
                                                        u"\u0644\u0645",
                      ""},
        AgreementCase{"ArabicInNoto", u"Noto Sans Arabic",
                      u"\u0627\u0644\u0633\u0644\u0627\u0645 \u0639\u0644\u064A\u0643\u0645", ""},
        AgreementCase{"HebrewWithPoints", u"Noto Sans Hebrew", u"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD", ""},
        AgreementCase{"DevanagariConjuncts", u"Noto Sans Devanagari",
                      u"\u0928\u092E\u0938\u094D\u0924\u0947 \u0926\u0941\u0928\u093F\u092F\u093E", ""},
        AgreementCase{"ThaiMarks", u"Noto Sans Thai", u"\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35\u0E04\u0E23\u0E31\u0E1A",
                      ""}),
    [](const ::testing::TestParamInfo<AgreementCase>& info) { return std::string(info.param.name); });

} // namespace
