#pragma once
// The text document of a rich-text control as the converters see it: a
// story of characters, each paragraph closed by a carriage return (the
// story's last one is always there and cannot be deleted), every character
// with its own character format and every paragraph with its format. The
// numbers are the text object model's: sizes, indents, tab positions and
// exact spacings in points, a multiple spacing in lines, alignments and
// spacing rules as the model counts them. A control of the designer
// provides it; the converters below the designer reach it only through
// this interface.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

namespace RichText {

constexpr int32_t True = -1;
constexpr int32_t False = 0;

// Paragraph and tab alignments.
constexpr int32_t AlignLeft = 0;
constexpr int32_t AlignCenter = 1;
constexpr int32_t AlignRight = 2;
constexpr int32_t AlignJustify = 3;
constexpr int32_t AlignDecimal = 3;
constexpr int32_t AlignBar = 4;

// Line spacing rules.
constexpr int32_t LineSpaceSingle = 0;
constexpr int32_t LineSpace1pt5 = 1;
constexpr int32_t LineSpaceDouble = 2;
constexpr int32_t LineSpaceAtLeast = 3;
constexpr int32_t LineSpaceExactly = 4;
constexpr int32_t LineSpaceMultiple = 5;

constexpr int32_t LeaderSpaces = 0;
// The most tab stops a paragraph holds.
constexpr int32_t MaxTabStops = 32;
constexpr int32_t DefaultCharSet = 1;

// A point measure in twips: x·20 + 0.5, truncated.
inline int32_t PointsToTwips(double points)
{
    return static_cast<int32_t>(points * 20.0 + 0.5);
}

} // namespace RichText

// Character format; on reading, the mask names what the whole range
// shares, on writing what is set.
struct RichCharFormat {
    static constexpr uint32_t Face = 0x1;
    static constexpr uint32_t Size = 0x2;
    static constexpr uint32_t Weight = 0x4;
    static constexpr uint32_t Italic = 0x8;
    static constexpr uint32_t Underline = 0x10;
    static constexpr uint32_t StrikeOut = 0x20;
    static constexpr uint32_t Colour = 0x40;
    static constexpr uint32_t Hidden = 0x80;
    static constexpr uint32_t Style = 0x100;
    static constexpr uint32_t CharSet = 0x200;
    static constexpr uint32_t All = 0x3FF;

    uint32_t mask = 0;
    CString face{u"Arial"};
    uint32_t pitchAndFamily = 0;
    double size = 10.0;
    int32_t weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    // With `autoColour` the text is drawn in the window-text colour.
    bool autoColour = true;
    uint32_t colour = 0;
    bool hidden = false;
    // The character style number, which carries a run's character spacing.
    int16_t style = 0;
    int32_t charSet = RichText::DefaultCharSet;

    bool has(uint32_t bits) const { return (mask & bits) == bits; }
    // Takes the attributes `other` sets.
    void apply(const RichCharFormat& other);
    // Whether the attributes both hold are alike.
    bool sameAs(const RichCharFormat& other) const;
};

struct RichTab {
    double position = 0; // points
    int32_t alignment = RichText::AlignLeft;
    int32_t leader = RichText::LeaderSpaces;
};

struct RichParaFormat {
    static constexpr uint32_t Alignment = 0x1;
    static constexpr uint32_t Indents = 0x2;
    static constexpr uint32_t LineSpacing = 0x4;
    static constexpr uint32_t Tabs = 0x8;
    static constexpr uint32_t ReadingOrder = 0x10;
    static constexpr uint32_t Hyphenation = 0x20;
    static constexpr uint32_t All = 0x3F;

    uint32_t mask = 0;
    int32_t alignment = RichText::AlignLeft;
    // Points; the first line relative to the left indent.
    double firstIndent = 0;
    double leftIndent = 0;
    double rightIndent = 0;
    int32_t lineSpacingRule = RichText::LineSpaceSingle;
    // Points for the at-least and exact rules, lines for the multiple rule.
    double lineSpacing = 0;
    std::vector<RichTab> tabs;
    bool rightToLeft = false;
    bool hyphenation = false;

    bool has(uint32_t bits) const { return (mask & bits) == bits; }
    void apply(const RichParaFormat& other);
    bool sameAs(const RichParaFormat& other) const;
};

class RichTextDocument {
public:
    virtual ~RichTextDocument() = default;

    // The story's length, its final paragraph mark included (at least 1).
    virtual int32_t getStoryLength() const = 0;
    // The characters of [start, end), clamped to the story.
    virtual CString getText(int32_t start, int32_t end) const = 0;
    // Puts `text` in place of [start, end): with `format` the new text takes
    // the attributes it sets over the format at `start`, otherwise that
    // format alone (the one typing would use). False when it cannot
    // (a range that would take the final paragraph mark is cut before it).
    virtual bool replaceText(int32_t start, int32_t end, const CString& text, const RichCharFormat* format) = 0;

    // The format that [start, end) shares (an empty range: the one typed
    // text would take there) and its change.
    virtual void getCharFormat(int32_t start, int32_t end, RichCharFormat& format) const = 0;
    virtual void setCharFormat(int32_t start, int32_t end, const RichCharFormat& format) = 0;
    // The format the paragraphs touched by [start, end) share, and its change on all of them.
    virtual void getParaFormat(int32_t start, int32_t end, RichParaFormat& format) const = 0;
    virtual void setParaFormat(int32_t start, int32_t end, const RichParaFormat& format) = 0;

    // The end of the paragraph holding `position` (after its mark).
    virtual int32_t paragraphEnd(int32_t position) const = 0;
    // The end of the run of uniform character format that starts at
    // `position`; a paragraph mark belongs to the run before it.
    virtual int32_t charFormatRunEnd(int32_t position) const = 0;
    // The first place of `text` (case-sensitive) wholly within [start,
    // end); -1 when there is none.
    virtual int32_t find(const CString& text, int32_t start, int32_t end) const = 0;

    // Display changes are held while frozen (counted).
    virtual void freeze() = 0;
    virtual void unfreeze() = 0;
    virtual void setDefaultTabStop(double points) = 0;
    virtual double getDefaultTabStop() const = 0;

    // A range kept over the edits: a deletion over it collapses it, text
    // put at one of its ends stays outside it. The id, or -1.
    virtual int32_t addTrackedRange(int32_t start, int32_t end) = 0;
    virtual bool getTrackedRange(int32_t id, int32_t& start, int32_t& end) const = 0;
    virtual void setTrackedRange(int32_t id, int32_t start, int32_t end) = 0;
};
