#pragma once
// A reader of RTF text: groups, control words and symbols, \uN with its
// fallback characters, code pages (\ansicpg and the fonts' character
// sets), the font and colour tables and the character and paragraph
// properties a text definition can hold. It yields paragraphs of runs of
// uniform character formatting; RtfImport turns them into a text
// definition. What the reader does not know is skipped, its plain text
// kept; destinations that hold no document text are skipped whole.
//
// Outside input: the nesting depth and the text size are bounded, and a
// text that ends early is read as far as it goes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// Groups nested deeper than this end the reading there, as if the text
// ended.
constexpr int32_t MaxGroupDepth = 200;
// A longer text is refused.
constexpr size_t MaxTextSize = size_t(16) << 20;

struct CharacterFormat {
    // Empty when the text names no font and there is no default font.
    std::u16string face;
    int32_t halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool hidden = false;
    // The colour of the colour table, 0x00BBGGRR; automatic when
    // `automaticColour`.
    bool automaticColour = true;
    uint32_t colour = 0;
    // Extra space between characters, in twips.
    int32_t spacing = 0;

    bool operator==(const CharacterFormat&) const = default;
};

// The tab kinds; a bar tab is a line, not a stop.
enum class TabKind { Left, Centre, Right, Decimal, Bar };

struct Tab {
    int32_t position = 0; // twips
    TabKind kind = TabKind::Left;
};

enum class Alignment { Left, Centre, Right, Justified, Distributed };

struct ParagraphFormat {
    int32_t leftIndent = 0; // twips
    int32_t rightIndent = 0;
    int32_t firstLineIndent = 0; // relative to the left indent
    Alignment alignment = Alignment::Left;
    // \sl: 0 single; with `multipleSpacing` 240ths of a line, else twips
    // (negative: exactly, positive: at least).
    int32_t lineSpacing = 0;
    bool multipleSpacing = false;
    bool rightToLeft = false;
    std::vector<Tab> tabs;
};

struct Run {
    std::u16string text;
    CharacterFormat format;
};

struct Paragraph {
    ParagraphFormat format;
    std::vector<Run> runs;
    // The character format at the paragraph's mark (what an empty
    // paragraph's one run has).
    CharacterFormat markFormat;
};

enum class ReadResult {
    Read,
    // Not RTF (no "{\rtf" at the start), or too long: nothing was taken.
    NotRtf,
    // Memory ran short; what was read stays.
    MemoryFull,
};

// Reads `text`; `paragraphs` receives every paragraph (a final paragraph
// mark at the end of the text adds no empty paragraph; an empty text
// gives one empty paragraph).
ReadResult Read(std::string_view text, std::vector<Paragraph>& paragraphs);

} // namespace rtf
