#pragma once
// The text formatter of the complex-script layout: each paragraph of the
// text definition is itemised into runs, the runs are shaped and placed on
// the measuring port, and the paragraph is broken into lines of the width.
#include "formatting/textlayout/RDUniscribeTextLayout.h"
#include "objects/text/RDTextLayout.h"

#include <cstdint>

class CSPort;
class RDParagraph;
class RDTextDefinition;

class RDUniscribeFormatter : public RDTextFormatter {
public:
    // Takes a use of the definition. recordCodeSet 0 for text and field
    // objects, 1 for captions; characterWrap breaks words at the width;
    // glyphShaping 0 draws every run from character codes.
    RDUniscribeFormatter(RDTextDefinition* definition, uint16_t recordCodeSet, uint16_t characterWrap,
                         uint16_t glyphShaping);
    // Releases its use of the layout and of the definition.
    ~RDUniscribeFormatter() override;
    RDUniscribeFormatter(const RDUniscribeFormatter&) = delete;
    RDUniscribeFormatter& operator=(const RDUniscribeFormatter&) = delete;

    // Lays every paragraph out in `width` twips, measured on the port (its
    // parent's context when it has a parent); a status.
    [[nodiscard]] uint32_t format(CSPort& port, int32_t width) override;
    // The layout being built (the formatter keeps its use).
    RDUniscribeTextLayout* getLayout() const { return m_layout; }
    // The layout with a use for the caller; none before format.
    RDTextLayout* takeLayout() override;

    uint16_t getRecordCodeSet() const { return m_recordCodeSet; }
    uint16_t getCharacterWrap() const { return m_characterWrap; }
    uint16_t getGlyphShaping() const { return m_glyphShaping; }

private:
    RDTextDefinition* m_definition;
    uint16_t m_recordCodeSet;
    uint16_t m_characterWrap;
    uint16_t m_glyphShaping;
    RDUniscribeTextLayout* m_layout = nullptr;
};

namespace uniscribe {

// The context text is measured on: the port's parent's when it has a
// parent, else its own; null without one.
HDC measuringContext(CSPort& port);

// The status of a complex-script layer result.
uint32_t statusOfResult(HRESULT result);

// The longest run the analysis keeps; longer ones are cut at soft breaks.
constexpr int32_t maximumRunLength = 128;

// What breaking a paragraph needs of the formatter.
struct LineContext {
    CSPort* port = nullptr;
    int32_t width = 0;         // twips
    bool characterWrap = false;
    int32_t top = 0;           // running top of the next line, twips
};

// Breaks an analysed and shaped paragraph into lines; a status.
[[nodiscard]] uint32_t breakIntoLines(RDUniscribeParagraphLayout& paragraph, LineContext& context);

// The height of a line of these metrics (twips) under the paragraph's
// spacing: the exact height, or the multiple of ascent + descent truncated.
int32_t lineHeightOf(const RDParagraph& paragraph, int32_t ascent, int32_t descent);

// The locale's decimal and thousands separators (first unit each).
char16_t decimalSeparator();
char16_t thousandsSeparator();

// The font of an element, its ascent and its descent with the external
// leading, in twips, as measured on the port (the port's stock font when
// the element has no font).
struct FontMetrics {
    int32_t ascent = 0;
    int32_t descent = 0;
};
FontMetrics metricsOf(CSPort& port, const RDParagraphElement& element);

} // namespace uniscribe
