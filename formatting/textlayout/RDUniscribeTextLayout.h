#pragma once
// The complex-script layout of a text definition: for each paragraph its
// runs (split at element, script and direction boundaries and shaped once)
// and the lines they are broken into, each line cut into tab units at its
// tab stops. Geometry kept here is in twips; run widths and glyph advances
// are in device units of the port the text was measured on.
#include "foundation/object/CSObject.h"
#include "formatting/textlayout/SharedGlyphBuffer.h"
#include "objects/text/RDTextLayout.h"
#include "platform/uniscribe/ScriptTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;
class LogicalFont;
class RDFontColour;
class RDParagraph;
class RDParagraphElement;

// Where the stored layout finds the index of a font-and-colour instance in
// the page's shared list.
using PFFontColourIndexer = RDFontColourIndexer;

// A position of the layout: paragraph index in the low 16 bits, line index
// within the paragraph in the high 16 bits.
inline uint32_t MakeTextPosition(uint32_t paragraph, uint32_t line)
{
    return (paragraph & 0xFFFF) | (line << 16);
}
inline uint16_t TextPositionParagraph(uint32_t position) { return static_cast<uint16_t>(position & 0xFFFF); }
inline uint16_t TextPositionLine(uint32_t position) { return static_cast<uint16_t>(position >> 16); }

class RDUniscribeRunInfo : public CSObject {
public:
    ~RDUniscribeRunInfo() override = default;
    using CSObject::store;
    virtual bool isText() const { return false; }
    virtual bool isTab() const { return false; }
    virtual bool isEmpty() const { return false; }
    // Writes the run's record; fontIndex is its element's font-and-colour.
    [[nodiscard]] virtual uint32_t store(CSRecordArchive& archive, const RDParagraph& paragraph,
                                         const RDParagraphElement& element, uint16_t fontIndex) = 0;

    int32_t length = 0;  // characters
    int16_t element = 0; // the paragraph element that supplies them
    int32_t offset = 0;  // first character within that element's text
    SCRIPT_ANALYSIS analysis;
    uint16_t recordCode = 0;
};

class RDUniscribeTabRunInfo : public RDUniscribeRunInfo {
public:
    bool isTab() const override { return true; }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive, const RDParagraph& paragraph,
                                 const RDParagraphElement& element, uint16_t fontIndex) override;
};

class RDUniscribeTextRunInfo : public RDUniscribeRunInfo {
public:
    bool isText() const override { return true; }
    bool isEmpty() const override { return length == 0; }
    [[nodiscard]] uint32_t store(CSRecordArchive& archive, const RDParagraph& paragraph,
                                 const RDParagraphElement& element, uint16_t fontIndex) override;

    // The first glyph of the character's cluster, counted in this run.
    int32_t glyphOfCharacter(int32_t character) const { return clusters[character] - glyphBase; }
    // Whether a cluster starts at the character.
    bool startsCluster(int32_t character) const
    {
        return character == 0 || character >= length || clusters[character] != clusters[character - 1];
    }
    // The device width of characters [first, first + count) by their
    // logical widths.
    int32_t widthOfCharacters(int32_t first, int32_t count) const;
    // A new run of the characters from `at` on, sharing this run's buffers;
    // this run keeps the characters before it. Null when memory is short.
    RDUniscribeTextRunInfo* splitAt(int32_t at);

    // Shaping results, glyphs in logical order.
    SharedGlyphBuffer<WORD, 8> glyphs;
    SharedGlyphBuffer<WORD, 8> clusters; // per character; minus glyphBase gives the run's own glyph
    SharedGlyphBuffer<SCRIPT_LOGATTR, 16> logicalAttributes;
    SharedGlyphBuffer<SCRIPT_VISATTR, 8> visualAttributes;
    SharedGlyphBuffer<int32_t, 8> advances;      // device units
    SharedGlyphBuffer<int32_t, 8> positions;     // twips, cumulative from the first glyph of the run's block
    SharedGlyphBuffer<GOFFSET, 8> offsets;       // twips
    SharedGlyphBuffer<int32_t, 16> logicalWidths; // device units per character, character spacing included
    int32_t glyphBase = 0;
    int32_t glyphCount = 0;
    int32_t width = 0; // device units
    int32_t trailingWhiteSpace = 0;
    int32_t characterSpacing = 0; // device units added after each cluster
};

// The segment of a line after a tab stop (or from the line's start).
class RDUniscribeTabUnitInfo : public CSObject {
public:
    static constexpr int32_t ModeLeft = 1;
    static constexpr int32_t ModeCentred = 2;
    static constexpr int32_t ModeRight = 3;
    static constexpr int32_t ModeDecimal = 5;

    using CSObject::store;
    // The tab unit record and its visual order (from ScriptLayout over the
    // runs' levels).
    [[nodiscard]] uint32_t store(CSRecordArchive& archive, const class RDUniscribeParagraphLayout& paragraph) const;

    int16_t firstRun = 0;
    int16_t lastRun = 0;
    int32_t alignment = ModeLeft;
    int32_t anchor = 0;
    int16_t decimalRun = 0; // relative to firstRun
    int32_t decimalOffset = 0;
    int32_t widthBeforeDecimal = 0;
    int32_t fullWidth = 0;
    int32_t visibleWidth = 0;
    int32_t startX = 0;
    int32_t remaining = 0;
    uint16_t recordCode = 95;
};

class RDUniscribeLineInfo : public CSObject {
public:
    std::vector<std::unique_ptr<RDUniscribeTabUnitInfo>> tabUnits;
    int32_t ascent = 0;
    int32_t descent = 0;
    int32_t startX = 0;
    int32_t top = 0;
    int32_t height = 0;
    int32_t width = 0;
    uint16_t firstRun = 0;
    uint16_t lastRun = 0xFFFF;
};

class RDUniscribeParagraphLayout : public CSObject {
public:
    // Record codes of set 0 (text and field objects) or 1 (captions).
    RDUniscribeParagraphLayout(const RDParagraph* paragraph, uint16_t recordCodeSet);

    const RDParagraph* paragraph;
    std::vector<std::unique_ptr<RDUniscribeRunInfo>> runs;
    std::vector<std::unique_ptr<RDUniscribeLineInfo>> lines;
    uint16_t paragraphCode;
    uint16_t endParagraphCode;
    uint16_t tabStopCode;
    uint16_t emptyLineFontCode;
    uint16_t lineCode;
    uint16_t endLineCode;
    uint16_t recordCodeSet;

    // The widest line's width with the indents (the first-line indent when
    // the widest is the first line).
    int32_t getExtent() const;
    bool isRightToLeft() const;
};

class RDUniscribeTextLayout : public RDTextLayout {
public:
    explicit RDUniscribeTextLayout(RDTextDefinition* definition);
    ~RDUniscribeTextLayout() override;


    int32_t isComplexScriptLayout() const override { return 1; }
    int32_t getPlainSingleLineFont(LogicalFont*& font) const override;
    int32_t getTotalLineCount() const;
    void fitLines(int32_t height, int32_t mode, uint32_t start, int32_t endLineNumber, int32_t& count,
                  int32_t& usedHeight, bool& singleLine) const override;
    void countFittingLines(int32_t height, int32_t mode, uint32_t start, int32_t endLineNumber, int32_t& count,
                           int32_t& usedHeight) const override;
    bool fitsAtMostOneLine(int32_t height) const override;
    void getBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, RECT& rect, bool alignHorizontally,
                   bool clipVertically, int32_t rotation) const override;
    void getHeightBetween(int32_t& height, const uint32_t* start, const uint32_t* end, bool includeEnd) const override;
    int32_t getLineOffset(uint32_t position, bool includeHeight) const override;
    [[nodiscard]] uint32_t lineNumberToPosition(int32_t lineNumber, uint32_t& position) const override;
    [[nodiscard]] uint32_t positionToLineNumber(uint32_t position, int32_t& lineNumber) const override;
    int32_t getFirstLineAscent(int32_t& ascent) const override;

    // The line at a position, clamped into the layout; null without lines.
    const RDUniscribeLineInfo* lineAt(uint32_t position) const;

    // What the text objects ask of a layout.
    RDTextLayout* createEmpty() const override;
    int32_t getLineCount() const override { return getTotalLineCount(); }
    int32_t getLinesInHeight(int32_t height) const override;
    bool getFirstBaseline(int32_t& baseline) const override;
    [[nodiscard]] uint32_t getParagraphLine(int32_t line, int32_t& paragraph, int32_t& lineInParagraph) const override;

    std::vector<std::unique_ptr<RDUniscribeParagraphLayout>> paragraphs;
};
