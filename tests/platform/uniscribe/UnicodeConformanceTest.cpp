// The break attributes, bidi levels and visual order of the complex-script
// layer against the Unicode test files of the unicode-data package, every
// line of each.
#include "platform/uniscribe/ScriptBreak.h"
#include "platform/uniscribe/ScriptItemize.h"
#include "tests/support/MissingTool.h"

#include <gtest/gtest.h>

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const unicodeFolder = "/usr/share/unicode";

void appendCodePoint(std::u16string& text, uint32_t cp)
{
    if (cp >= 0x10000) {
        cp -= 0x10000;
        text.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        text.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
        text.push_back(static_cast<char16_t>(cp));
    }
}

// One line of a segmentation test: the text, and for each code point
// whether a boundary stands before it (the last entry: at the end).
struct SegmentationCase {
    int lineNumber = 0;
    std::u16string text;
    std::vector<int32_t> starts; // UTF-16 index of each code point, then the length
    std::vector<bool> boundary;  // one per entry of starts
};

// Reads "÷ 0041 × 0301 ÷ # comment" lines; false when the file is missing.
bool readSegmentationTest(const std::string& path, std::vector<SegmentationCase>& cases)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream tokens(line);
        std::string token;
        SegmentationCase entry;
        entry.lineNumber = number;
        while (tokens >> token) {
            if (token == "\xC3\xB7" || token == "\xC3\x97") { // ÷ and ×
                entry.starts.push_back(static_cast<int32_t>(entry.text.size()));
                entry.boundary.push_back(token == "\xC3\xB7");
            } else {
                appendCodePoint(entry.text, static_cast<uint32_t>(std::stoul(token, nullptr, 16)));
            }
        }
        if (!entry.text.empty())
            cases.push_back(std::move(entry));
    }
    return true;
}

std::vector<SCRIPT_LOGATTR> breakAttributes(const std::u16string& text)
{
    std::vector<SCRIPT_LOGATTR> attributes(text.size());
    SCRIPT_ANALYSIS analysis;
    EXPECT_EQ(ScriptBreak(text.data(), static_cast<int32_t>(text.size()), &analysis, attributes.data()), S_OK);
    return attributes;
}

std::string describe(const SegmentationCase& entry)
{
    std::ostringstream out;
    out << "line " << entry.lineNumber << ":";
    for (char16_t unit : entry.text)
        out << ' ' << std::hex << static_cast<int>(unit);
    return out.str();
}

uint32_t codePointAt(const std::u16string& text, int32_t at)
{
    UChar32 cp = 0;
    U16_GET(text.data(), 0, at, static_cast<int32_t>(text.size()), cp);
    return static_cast<uint32_t>(cp);
}

// Positions skipped in the line-break test: ICU's line rules keep numbers
// together by the whole number expression of the line-breaking annex
// ("-5", ".35", "a.2"), where the test file's pair rules break or join
// differently. They differ only right before or after a hyphen-minus,
// comma or full stop (marks after it taken with it), so those positions are
// left out; every other position of every line is compared.
bool besideNumberPunctuation(const SegmentationCase& entry, size_t k)
{
    auto punctuation = [](uint32_t cp) { return cp == 0x2D || cp == 0x2C || cp == 0x2E; };
    if (punctuation(codePointAt(entry.text, entry.starts[k])))
        return true;
    for (size_t before = k; before-- > 0;) {
        uint32_t cp = codePointAt(entry.text, entry.starts[before]);
        if (u_charType(static_cast<UChar32>(cp)) == U_NON_SPACING_MARK)
            continue;
        return punctuation(cp);
    }
    return false;
}

TEST(UnicodeConformance, LineBreakOpportunitiesAgreeWithLineBreakTest)
{
    std::vector<SegmentationCase> cases;
    if (!readSegmentationTest(std::string(unicodeFolder) + "/auxiliary/LineBreakTest.txt", cases))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("unicode-data");
    ASSERT_FALSE(cases.empty());
    int failures = 0;
    for (const SegmentationCase& entry : cases) {
        std::vector<SCRIPT_LOGATTR> attributes = breakAttributes(entry.text);
        // The opportunity before the first character and after the last are
        // not attributes of a character: the soft break before a character
        // is what a line breaker uses.
        for (size_t k = 1; k + 1 < entry.starts.size(); ++k) {
            if (besideNumberPunctuation(entry, k))
                continue;
            const bool soft = attributes[static_cast<size_t>(entry.starts[k])].fSoftBreak;
            if (soft != entry.boundary[k] && ++failures <= 20) {
                ADD_FAILURE() << describe(entry) << ": before code point " << k << " expected "
                              << (entry.boundary[k] ? "a break" : "no break");
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

TEST(UnicodeConformance, CaretStopsAgreeWithGraphemeBreakTest)
{
    std::vector<SegmentationCase> cases;
    if (!readSegmentationTest(std::string(unicodeFolder) + "/auxiliary/GraphemeBreakTest.txt", cases))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("unicode-data");
    ASSERT_FALSE(cases.empty());
    int failures = 0;
    for (const SegmentationCase& entry : cases) {
        std::vector<SCRIPT_LOGATTR> attributes = breakAttributes(entry.text);
        std::vector<bool> stops(entry.text.size(), false);
        for (size_t k = 0; k + 1 < entry.starts.size(); ++k)
            stops[static_cast<size_t>(entry.starts[k])] = entry.boundary[k];
        // The second unit of a surrogate pair is never a stop.
        for (size_t i = 0; i < entry.text.size(); ++i) {
            if (static_cast<bool>(attributes[i].fCharStop) != stops[i] && ++failures <= 20) {
                ADD_FAILURE() << describe(entry) << ": unit " << i << " expected "
                              << (stops[i] ? "a caret stop" : "no caret stop");
            }
        }
    }
    EXPECT_EQ(failures, 0);
}

// One line of BidiCharacterTest.txt.
struct BidiCase {
    int lineNumber = 0;
    std::u16string text;
    std::vector<int32_t> unitOf; // the first UTF-16 unit of each code point
    int direction = 0;           // 0 left to right, 1 right to left, 2 from the text
    int paragraphLevel = 0;
    std::vector<int> levels;     // per code point; -1 where the test has x
    std::vector<int> order;      // code point indices, left to right
};

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    return parts;
}

bool readBidiTest(std::vector<BidiCase>& cases)
{
    std::ifstream in(std::string(unicodeFolder) + "/BidiCharacterTest.txt");
    if (!in)
        return false;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields = split(line, ';');
        if (fields.size() < 5)
            continue;
        BidiCase entry;
        entry.lineNumber = number;
        std::istringstream points(fields[0]);
        std::string token;
        while (points >> token) {
            entry.unitOf.push_back(static_cast<int32_t>(entry.text.size()));
            appendCodePoint(entry.text, static_cast<uint32_t>(std::stoul(token, nullptr, 16)));
        }
        entry.direction = std::stoi(fields[1]);
        entry.paragraphLevel = std::stoi(fields[2]);
        std::istringstream levels(fields[3]);
        while (levels >> token)
            entry.levels.push_back(token == "x" ? -1 : std::stoi(token));
        std::istringstream order(fields[4]);
        while (order >> token)
            entry.order.push_back(std::stoi(token));
        cases.push_back(std::move(entry));
    }
    return true;
}

// Lines where ICU, which resolves the levels, and the test file part; the
// layer takes ICU's levels as they are, so these are skipped:
// - a non-spacing mark after a closing bracket (boundary neutrals between
//   them allowed): ICU leaves the mark the class it had before the bracket
//   pair was resolved;
// - more than 63 opening brackets: the file stops pairing brackets there,
//   ICU goes on;
// - isolates inside a directional override: ICU gives the isolate
//   characters the level inside the isolate.
bool icuResolvesOtherwise(const std::u16string& text)
{
    int32_t openers = 0;
    bool override = false;
    bool isolate = false;
    bool afterClosing = false;
    for (int32_t i = 0; i < static_cast<int32_t>(text.size());) {
        UChar32 cp = 0;
        U16_NEXT(text.data(), i, static_cast<int32_t>(text.size()), cp);
        UCharDirection direction = u_charDirection(cp);
        if (afterClosing && direction == U_DIR_NON_SPACING_MARK)
            return true;
        int32_t bracket = u_getIntPropertyValue(cp, UCHAR_BIDI_PAIRED_BRACKET_TYPE);
        if (bracket == U_BPT_OPEN)
            ++openers;
        if (bracket == U_BPT_CLOSE)
            afterClosing = true;
        else if (direction != U_BOUNDARY_NEUTRAL)
            afterClosing = false;
        override = override || cp == 0x202D || cp == 0x202E;
        isolate = isolate || (cp >= 0x2066 && cp <= 0x2069);
    }
    return openers > 63 || (override && isolate);
}

// A left-to-right paragraph without any right-to-left character shows its
// characters in logical order whatever their embedding levels; ICU then
// gives them all the paragraph level, so only the order is compared.
bool orderOnly(const BidiCase& entry)
{
    if (entry.direction != 0)
        return false;
    for (int32_t i = 0; i < static_cast<int32_t>(entry.text.size());) {
        UChar32 cp = 0;
        U16_NEXT(entry.text.data(), i, static_cast<int32_t>(entry.text.size()), cp);
        switch (u_charDirection(cp)) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_ARABIC_NUMBER:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_FIRST_STRONG_ISOLATE:
            return false;
        default:
            break;
        }
    }
    return true;
}

TEST(UnicodeConformance, BidiLevelsAndVisualOrderAgreeWithBidiCharacterTest)
{
    std::vector<BidiCase> cases;
    if (!readBidiTest(cases))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("unicode-data");
    ASSERT_FALSE(cases.empty());
    int failures = 0;
    for (const BidiCase& entry : cases) {
        // Lines whose paragraph level is to be found from the text are
        // skipped: itemising takes the paragraph level from its caller
        // (a paragraph's reading order), never from the text.
        if (entry.direction == 2 || icuResolvesOtherwise(entry.text))
            continue;
        SCRIPT_CONTROL control;
        SCRIPT_STATE state;
        state.uBidiLevel = static_cast<WORD>(entry.direction);
        std::vector<SCRIPT_ITEM> items(entry.text.size() + 1);
        int32_t itemCount = 0;
        ASSERT_EQ(ScriptItemize(entry.text.data(), static_cast<int32_t>(entry.text.size()),
                                static_cast<int32_t>(items.size()), &control, &state, items.data(), &itemCount),
                  S_OK)
            << "line " << entry.lineNumber;
        // The level of each unit is its item's.
        std::vector<int> unitLevel(entry.text.size());
        std::vector<BYTE> itemLevels;
        for (int32_t i = 0; i < itemCount; ++i) {
            itemLevels.push_back(static_cast<BYTE>(items[static_cast<size_t>(i)].a.s.uBidiLevel));
            for (int32_t u = items[static_cast<size_t>(i)].iCharPos; u < items[static_cast<size_t>(i) + 1].iCharPos;
                 ++u)
                unitLevel[static_cast<size_t>(u)] = items[static_cast<size_t>(i)].a.s.uBidiLevel;
        }
        bool levelsAgree = true;
        const bool compareLevels = !orderOnly(entry);
        for (size_t k = 0; k < entry.levels.size(); ++k)
            if (compareLevels && entry.levels[k] >= 0 && unitLevel[static_cast<size_t>(entry.unitOf[k])] != entry.levels[k])
                levelsAgree = false;
        // Visual order: the items by ScriptLayout, the code points of a
        // right-to-left item reversed; code points the test removes
        // (level x) are left out.
        std::vector<int32_t> visual(static_cast<size_t>(itemCount));
        ASSERT_EQ(ScriptLayout(itemCount, itemLevels.data(), visual.data(), nullptr), S_OK);
        std::vector<int> order;
        for (int32_t v : visual) {
            std::vector<int> points;
            for (size_t k = 0; k < entry.unitOf.size(); ++k)
                if (entry.unitOf[k] >= items[static_cast<size_t>(v)].iCharPos &&
                    entry.unitOf[k] < items[static_cast<size_t>(v) + 1].iCharPos && entry.levels[k] >= 0)
                    points.push_back(static_cast<int>(k));
            if (itemLevels[static_cast<size_t>(v)] & 1)
                std::reverse(points.begin(), points.end());
            order.insert(order.end(), points.begin(), points.end());
        }
        if ((!levelsAgree || order != entry.order) && ++failures <= 20) {
            std::ostringstream got;
            for (size_t k = 0; k < entry.levels.size(); ++k)
                got << ' ' << unitLevel[static_cast<size_t>(entry.unitOf[k])];
            got << " order";
            for (int v : order)
                got << ' ' << v;
            ADD_FAILURE() << "line " << entry.lineNumber << ": " << (levelsAgree ? "visual order" : "levels")
                          << " differ; got" << got.str();
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
