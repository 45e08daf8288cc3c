#pragma once
// A laid-out text and its renderer, as page formatting makes them: the
// text object keeps a layout as a cache, asks it how many lines fit a
// height and where the first baseline lies, and draws or exports it
// through a renderer. Both hold a use of the text definition they were
// made for.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"

#include <cstdint>
#include <vector>

namespace exportlibs {
struct EpfLayoutLine;
}

class CSPort;
class LogicalFont;
class CSRecordArchive;
class RDFontColour;
class RDTextDefinition;

// Where stored lines find the index of a run's font and colour in the list
// their reader resolves it against (a page's shared list, or the order in
// which a text's formats are first met).
class RDFontColourIndexer {
public:
    virtual ~RDFontColourIndexer() = default;
    [[nodiscard]] virtual uint32_t getFontColourIndex(const RDFontColour& fontColour, uint16_t& index) = 0;
};

class RDTextLayout : public CSObject {
    DECLARE_DYNAMIC(RDTextLayout)
public:
    // Takes a use of `definition` (none allowed).
    explicit RDTextLayout(RDTextDefinition* definition);
    // Releases the definition.
    ~RDTextLayout() override;
    RDTextLayout(const RDTextLayout&) = delete;
    RDTextLayout& operator=(const RDTextLayout&) = delete;

    void addReference() { ++m_referenceCount; }
    // Deletes the layout at its last use.
    void release();

    RDTextDefinition* getTextDefinition() const { return m_definition; }
    // A new empty layout on the same text definition; none when memory
    // runs short.
    virtual RDTextLayout* createEmpty() const = 0;

    // The layout queries. A position is a paragraph index in its low 16
    // bits and a line index within the paragraph in its high 16 bits.
    // 1 for a layout of the complex-script formatter.
    virtual int32_t isComplexScriptLayout() const { return 0; }
    // 1 with the font (or none) when the text is one plain line in one
    // font; 0 in the base.
    virtual int32_t getPlainSingleLineFont(LogicalFont*& font) const
    {
        font = nullptr;
        return 0;
    }
    // The lines of all paragraphs together.
    virtual int32_t getLineCount() const = 0;
    // The lines from start that fit `height` twips (mode 0 counts a line
    // more than a fifth visible, mode 1 only whole lines, mode 2 all up to
    // the end line), endLineNumber 0 meaning to the last line; singleLine
    // when exactly one line fits outside mode 1.
    virtual void fitLines(int32_t height, int32_t mode, uint32_t start, int32_t endLineNumber, int32_t& count,
                          int32_t& usedHeight, bool& singleLine) const = 0;
    virtual void countFittingLines(int32_t height, int32_t mode, uint32_t start, int32_t endLineNumber,
                                   int32_t& count, int32_t& usedHeight) const = 0;
    // Whether a height holds at most the first line and a fifth.
    virtual bool fitsAtMostOneLine(int32_t height) const = 0;
    // The rectangle the text takes in the given one (rotation 0, 90, 270).
    virtual void getBounds(int32_t left, int32_t top, int32_t right, int32_t bottom, RECT& rect, bool alignHorizontally,
                           bool clipVertically, int32_t rotation) const = 0;
    // From the top of start's line (0 without start) to the top of end's
    // (the last line without end), plus end's height with includeEnd.
    virtual void getHeightBetween(int32_t& height, const uint32_t* start, const uint32_t* end,
                                  bool includeEnd) const = 0;
    virtual int32_t getLineOffset(uint32_t position, bool includeHeight) const = 0;
    // 14593 in the base.
    [[nodiscard]] virtual uint32_t lineNumberToPosition(int32_t lineNumber, uint32_t& position) const;
    [[nodiscard]] virtual uint32_t positionToLineNumber(uint32_t position, int32_t& lineNumber) const;
    // The first line's ascent; 1.
    virtual int32_t getFirstLineAscent(int32_t& ascent) const = 0;

    // How many lines to keep so that the text fits `height` twips, as a
    // page prints a box of that height that cannot grow; 0 when all fit.
    virtual int32_t getLinesInHeight(int32_t height) const = 0;
    // The first line's baseline from the top; false without a line.
    virtual bool getFirstBaseline(int32_t& baseline) const = 0;
    // The paragraph and the line within it of a line; 14593 in the base.
    [[nodiscard]] virtual uint32_t getParagraphLine(int32_t line, int32_t& paragraph, int32_t& lineInParagraph) const;

    // The line limit the layout was made with, 0 when it was not cut.
    uint16_t getFittedLines() const { return m_fittedLines; }
    void setFittedLines(uint16_t lines) { m_fittedLines = lines; }

private:
    int32_t m_referenceCount = 0;
    uint16_t m_fittedLines = 0;
    RDTextDefinition* m_definition;
};

class RDTextRenderer : public CSObject {
    DECLARE_DYNAMIC(RDTextRenderer)
public:
    // Takes a use of `definition` (none allowed).
    explicit RDTextRenderer(RDTextDefinition* definition);
    ~RDTextRenderer() override;
    RDTextRenderer(const RDTextRenderer&) = delete;
    RDTextRenderer& operator=(const RDTextRenderer&) = delete;

    // Draws into the rectangle; `option` is the object format's word.
    virtual void draw(CSPort& port, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t option) = 0;
    // Writes the laid-out text for the definition export.
    [[nodiscard]] virtual uint32_t writeForExport(CSRecordArchive& archive) = 0;
    // The same records with the indexes `fonts` gives.
    [[nodiscard]] virtual uint32_t writeForExport(CSRecordArchive& archive, RDFontColourIndexer& fonts) = 0;
    // The same lines as a page model's layout lines, with the indexes
    // `fonts` gives: what the records give their reader. A status.
    [[nodiscard]] virtual uint32_t addPageModelLines(
        std::vector<exportlibs::EpfLayoutLine>& lines, RDFontColourIndexer& fonts) = 0;

private:
    RDTextDefinition* m_definition;
};

// Makes layouts of a text definition: page formatting's text formatter.
class RDTextFormatter {
public:
    virtual ~RDTextFormatter() = default;
    // Lays the text out for the port's device in `width` twips; a status.
    [[nodiscard]] virtual uint32_t format(CSPort& port, int32_t width) = 0;
    // The layout of the last format, with a use for the caller; none
    // before.
    virtual RDTextLayout* takeLayout() = 0;
};

// The makers of formatters and renderers. Page formatting installs them
// (objects/ lays no text out by itself); until then none are made.
struct TextLayoutMakers {
    RDTextFormatter* (*formatter)(RDTextDefinition* definition, uint16_t recordCodeSet, uint16_t characterWrap,
                                  uint16_t glyphShaping) = nullptr;
    RDTextRenderer* (*renderer)(RDTextLayout* layout, const uint32_t* start, int32_t lineBudget,
                                uint32_t colourOverride) = nullptr;
};
void InstallTextLayoutMakers(const TextLayoutMakers& makers);
// Whether a formatter maker is installed.
bool TextLayoutMakersInstalled();

// The formatter of `definition`: record-code set 0 for text and field
// objects, 1 for captions; characterWrap breaks words at the width;
// glyphShaping is the report's complex-script support. None when memory
// runs short or no maker is installed.
RDTextFormatter* CreateTextFormatter(RDTextDefinition* definition, uint16_t recordCodeSet, uint16_t characterWrap,
                                     uint16_t glyphShaping);
// A renderer of `layout`'s lines from start (none: the first), lineBudget
// of them (0: all); colourOverride 0xFFFFFFFF keeps each run's colour. None
// when memory runs short or no maker is installed.
RDTextRenderer* CreateTextRenderer(RDTextLayout* layout, const uint32_t* start, int32_t lineBudget,
                                   uint32_t colourOverride);
