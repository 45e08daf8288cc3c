// Text layout against Pango, side by side (SideBySide.h): 10,000 paragraphs
// of mixed scripts (Latin, Greek, Cyrillic, Hebrew, Arabic words, digits and
// punctuation, all in DejaVu Sans) broken into lines of two inches, through
// the complex-script formatter on a 1440-dpi measuring port and through a
// PangoLayout at 1440 dpi with word-then-character wrapping, in DejaVu Sans
// 10. Each side returns how many characters its lines hold, which must be
// every character of every paragraph. `text_layout_bench [ROUNDS]`, 3
// rounds by default.
#include "formatting/textlayout/RDUniscribeFormatter.h"
#include "foundation/drawing/CSPort.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "platform/gdi/Gdi.h"
#include "platform/mfc/gdi/CDC.h"

#include "SideBySide.h"

#include <pango/pangocairo.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// Builds one set of paragraphs in memory and keeps it in two encodings, UTF-16 for the formatter
// and UTF-8 for Pango, so that neither side converts text while it is timed. The measuring port,
// the font and the Pango layout are made once and serve all rounds, while the formatter's side
// builds its text definition anew in each round, ahead of the timed stretch. Both sides then walk
// the lines they made and return a character sum, which makes the results comparable.
constexpr int paragraphCount = 10000;
// Two inches of 1440 twips. At a resolution of 1440 dpi a device unit is one twip, so the same
// 2880 serves as the width on both sides.
constexpr int32_t widthTwips = 2880;
constexpr int32_t resolution = 1440;

// Every character here takes a single UTF-16 unit. The formatter's side sums run lengths and
// Pango's side counts code points, so a word with a surrogate pair could make the two totals
// differ.
const char16_t* const words[] = {
    u"report", u"total", u"amount", u"invoice", u"1,234.50", u"2026", u"(net)", u"customer:",
    u"\u03C3\u03CD\u03BD\u03BF\u03BB\u03BF", u"\u03C0\u03B5\u03BB\u03AC\u03C4\u03B7\u03C2",
    u"\u0438\u0442\u043E\u0433\u043E", u"\u043A\u043B\u0438\u0435\u043D\u0442",
    u"\u05E1\u05DA", u"\u05D4\u05DB\u05DC", u"\u05DC\u05E7\u05D5\u05D7",
    u"\u0627\u0644\u0645\u062C\u0645\u0648\u0639", u"\u0627\u0644\u0639\u0645\u064A\u0644",
    u"\u0641\u0627\u062A\u0648\u0631\u0629",
};

std::vector<std::u16string> makeParagraphs()
{
    // The fixed seed gives every run of the program the same paragraphs, so that timings of
    // separate runs can be compared.
    std::mt19937 random(7401);
    std::uniform_int_distribution<int> wordCount(4, 40);
    // The distribution includes both of its ends, hence the last index and not the size.
    std::uniform_int_distribution<size_t> word(0, std::size(words) - 1);
    std::vector<std::u16string> paragraphs;
    for (int p = 0; p < paragraphCount; ++p) {
        std::u16string text;
        const int count = wordCount(random);
        for (int w = 0; w < count; ++w) {
            if (w)
                text += u' ';
            text += words[word(random)];
        }
        paragraphs.push_back(text);
    }
    return paragraphs;
}

std::string utf8Of(const std::u16string& text)
{
    return CString(text.c_str()).ToUtf8();
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 3;
    const std::vector<std::u16string> paragraphs = makeParagraphs();
    std::vector<std::string> utf8;
    for (const std::u16string& text : paragraphs)
        utf8.push_back(utf8Of(text));

    SetDisplayGeometry(1920, 1080, resolution);
    CDC measuring;
    if (!measuring.CreateIC(u"DISPLAY", nullptr, nullptr, nullptr)) {
        std::fprintf(stderr, "text_layout_bench: no measuring context\n");
        return 1;
    }
    CSPort port(&measuring);
    FontManager fonts;
    LogicalFont* font = fonts.getFont(CString(u"DejaVu Sans"), 0x20, 2, 200, 0, 0, 0, 400);
    if (!font || !font->realize(port)) {
        std::fprintf(stderr, "text_layout_bench: DejaVu Sans cannot be made\n");
        return 1;
    }

    // A font map of its own, not Pango's shared default one, so the reference is owned here and
    // dropped at the end.
    PangoFontMap* fontMap = pango_cairo_font_map_new();
    PangoContext* context = pango_font_map_create_context(fontMap);
    // At this resolution the 10 points of the description become 10 * 1440 / 72 = 200 device
    // units.
    pango_cairo_context_set_resolution(context, resolution);
    PangoFontDescription* description = pango_font_description_from_string("DejaVu Sans 10");
    PangoLayout* layout = pango_layout_new(context);
    pango_layout_set_font_description(layout, description);
    // Pango takes the width in its own units, PANGO_SCALE to a device unit; the bare 2880 would be
    // a width of under three units.
    pango_layout_set_width(layout, widthTwips * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);

    sidebyside::Comparison comparison("Text layout, 10,000 mixed-script paragraphs a round, two inches wide",
                                      "RDUniscribeFormatter", "Pango");
    comparison.run(
        {"paragraphs", rounds, paragraphCount},
        [&](sidebyside::Stopwatch& watch) {
            auto* definition = new RDTextDefinition;
            definition->addUse();
            for (const std::u16string& text : paragraphs) {
                auto* paragraph = new RDParagraph;
                if (paragraph->appendElement(
                        RDOwnedParagraphElement<>(new RDTextElement(CString(text.c_str()), font, 0, 0)))) {
                    std::fprintf(stderr, "a paragraph cannot take its text\n");
                    std::exit(1);
                }
                // Inserting at the current count appends, which keeps the paragraphs in the order
                // Pango's side reads them.
                definition->insertParagraph(paragraph, definition->getParagraphCount());
            }
            // Building the definition is left out of the time, as Pango's side finds its strings
            // ready.
            watch.restart();
            long characters = 0;
            {
                // The inner block destroys the formatter before the watch stops and before the
                // definition it works on is released, so its teardown is part of the time.
                RDUniscribeFormatter formatter(definition, 0, 0, 1);
                if (formatter.format(port, widthTwips) != 0)
                    return -1L;
                for (const auto& paragraph : formatter.getLayout()->paragraphs)
                    for (const auto& line : paragraph->lines)
                        for (size_t r = line->firstRun; r <= line->lastRun; ++r)
                            characters += paragraph->runs[r]->length;
            }
            watch.stop();
            // Gives back the use taken by addUse, once the watch has stopped.
            definition->release();
            return characters;
        },
        [&](sidebyside::Stopwatch&) {
            long characters = 0;
            for (const std::string& text : utf8) {
                // Setting the text discards the previous paragraph's lines; the breaking itself
                // happens when the lines are asked for below, so both calls belong in the timed
                // loop.
                pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
                // The list belongs to the layout and is not freed here; it holds only until the
                // next text is set.
                for (GSList* lines = pango_layout_get_lines_readonly(layout); lines; lines = lines->next) {
                    auto* line = static_cast<PangoLayoutLine*>(lines->data);
                    // start_index and length are in bytes, so the characters are counted within
                    // that stretch: a five-letter Cyrillic word is ten bytes but adds 5.
                    characters += g_utf8_strlen(text.data() + line->start_index, line->length);
                }
            }
            return characters;
        });
    comparison.print();
    g_object_unref(layout);
    pango_font_description_free(description);
    g_object_unref(context);
    g_object_unref(fontMap);
    return 0;
}
