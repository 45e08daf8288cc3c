/*
 * Turns HTML into paragraphs and text runs of a text definition. The CString entry point converts
 * to UTF-8 and calls the other, which parses the text under a process-wide lock and hands the body
 * element to HtmlWalk. The walk goes depth first: each recognised element changes the current
 * font, colour, alignment and direction, each text node becomes a run with that state, and the
 * state is restored on leaving the node. Block elements end the open paragraph, and the next text
 * opens a new one. The library must be initialised before parsing, and the parsed tree must be
 * freed before it is shut down.
 */
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/fonts/LogicalFont.h"
#include "foundation/fonts/TypeFace.h"
#include "foundation/utilities/TidyHtml.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/TextImport.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/nls/CodePages.h"
#include "report/definition/RDReportDefinition.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <string_view>

namespace {

// Deeper elements are not walked; their text is dropped.
constexpr int32_t MaxElementDepth = 200;
// A longer text is not parsed.
constexpr size_t MaxHtmlSize = size_t(16) << 20;
// Sizes stay within what a font can have, in twips.
constexpr int32_t SmallestSize = 1;
// 32760 twips are 1638 points.
constexpr int32_t LargestSize = 32760;

// The parser is used by one import at a time, in every thread.
std::mutex& importLock()
{
    // A function-local static is constructed on first use, and C++ makes that construction
    // thread-safe.
    static std::mutex lock;
    return lock;
}

// Folds A to Z only and ignores the locale, so bytes of multi-byte UTF-8 characters stay
// unchanged.
char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

int compareIgnoringCase(std::string_view a, std::string_view b)
{
    // The common part decides first and then the length, so "Aqua" comes before "Aquamarine".
    // Bytes compare as unsigned, which puts non-ASCII bytes after ASCII ones. The colour table is
    // sorted by this same order.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const char x = lowerAscii(a[i]);
        const char y = lowerAscii(b[i]);
        if (x != y)
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return compareIgnoringCase(a, b) == 0;
}

// Element classes.
enum : int32_t {
    // The numbers matter: breaksParagraph tests ranges of them and applyElement computes the
    // heading level from them. A new class must not land inside a range it does not belong to.
    OtherNode = 0,
    TextNode = 1,
    HtmlElement = 2,
    BodyElement = 3,
    DivElement = 4,
    RowElement = 5,
    ListItemElement = 6,
    SpanElement = 7,
    FontElement = 8,
    ParagraphElement = 9,
    BreakElement = 10,
    FirstHeading = 11, // h1 to h6: 11 to 16
    CentreElement = 17,
    BigElement = 18,
    SmallElement = 19,
    BoldElement = 20,
    ItalicElement = 21,
    StrikeElement = 22,
    UnderlineElement = 23,
    ScriptElement = 24,
    ObjectElement = 25,
};

// A name outside the table gives OtherNode. Such an element's children are still walked, but
// neither the element nor its attributes change the format; "strong" and "em" are examples.
int32_t elementClass(std::string_view name)
{
    static constexpr std::pair<std::string_view, int32_t> elements[] = {{"html", HtmlElement},
        {"body", BodyElement}, {"div", DivElement}, {"tr", RowElement}, {"li", ListItemElement},
        {"span", SpanElement}, {"font", FontElement}, {"p", ParagraphElement}, {"br", BreakElement},
        {"h1", FirstHeading}, {"h2", FirstHeading + 1}, {"h3", FirstHeading + 2}, {"h4", FirstHeading + 3},
        {"h5", FirstHeading + 4}, {"h6", FirstHeading + 5}, {"center", CentreElement}, {"big", BigElement},
        {"small", SmallElement}, {"b", BoldElement}, {"i", ItalicElement}, {"s", StrikeElement},
        {"strike", StrikeElement}, {"u", UnderlineElement}, {"script", ScriptElement},
        {"object", ObjectElement}};
    for (const auto& [element, kind] : elements) {
        if (equalIgnoringCase(name, element))
            return kind;
    }
    return OtherNode;
}

bool breaksParagraph(int32_t kind)
{
    // The ranges are 4 to 6 (div, tr, li) and 9 to 17 (p, br, the headings, center). Span and
    // font, 7 and 8, lie between them and stay inside the current paragraph.
    return (kind >= DivElement && kind <= ListItemElement) || (kind >= ParagraphElement && kind <= CentreElement);
}

// Properties, shared by attribute and CSS declaration names.
enum class Property { None, Align, Dir, Face, Size, Colour, Style, FontFamily, FontSize, FontStyle, FontWeight };

// One table serves both callers, and each handles only its own part: applyAttribute ignores
// "font-size", for example, and applyStyle ignores "align".
Property propertyNamed(std::string_view name)
{
    static constexpr std::pair<std::string_view, Property> properties[] = {{"align", Property::Align},
        {"dir", Property::Dir}, {"face", Property::Face}, {"size", Property::Size}, {"color", Property::Colour},
        {"style", Property::Style}, {"font-family", Property::FontFamily}, {"font-size", Property::FontSize},
        {"font-style", Property::FontStyle}, {"font-weight", Property::FontWeight}};
    for (const auto& [property, id] : properties) {
        if (equalIgnoringCase(name, property))
            return id;
    }
    return Property::None;
}

struct NamedColour {
    std::string_view name;
    uint32_t value; // 0xRRGGBB
};

// In the order of their names without regard to ASCII case.
constexpr NamedColour NamedColours[] = {
    {"AliceBlue", 0xf0f8ff},
    {"AntiqueWhite", 0xfaebd7},
    {"Aqua", 0x00ffff},
    {"Aquamarine", 0x7fffd4},
    {"Azure", 0xf0ffff},
    {"Beige", 0xf5f5dc},
    {"Bisque", 0xffe4c4},
    {"Black", 0x000000},
    {"BlanchedAlmond", 0xffebcd},
    {"Blue", 0x0000ff},
    {"BlueViolet", 0x8a2be2},
    {"Brown", 0xa52a2a},
    {"BurlyWood", 0xdeb887},
    {"CadetBlue", 0x5f9ea0},
    {"Chartreuse", 0x7fff00},
    {"Chocolate", 0xd2691e},
    {"Coral", 0xff7f50},
    {"CornflowerBlue", 0x6495ed},
    {"Cornsilk", 0xfff8dc},
    {"Crimson", 0xdc143c},
    {"Cyan", 0x00ffff},
    {"DarkBlue", 0x00008b},
    {"DarkCyan", 0x008b8b},
    {"DarkGoldenRod", 0xb8860b},
    {"DarkGray", 0xa9a9a9},
    {"DarkGreen", 0x006400},
    {"DarkKhaki", 0xbdb76b},
    {"DarkMagenta", 0x8b008b},
    {"DarkOliveGreen", 0x556b2f},
    {"DarkOrange", 0xff8c00},
    {"DarkOrchid", 0x9932cc},
    {"DarkRed", 0x8b0000},
    {"DarkSalmon", 0xe9967a},
    {"DarkSeaGreen", 0x8fbc8f},
    {"DarkSlateBlue", 0x483d8b},
    {"DarkSlateGray", 0x2f4f4f},
    {"DarkTurquoise", 0x00ced1},
    {"DarkViolet", 0x9400d3},
    {"DeepPink", 0xff1493},
    {"DeepSkyBlue", 0x00bfff},
    {"DimGray", 0x696969},
    {"DodgerBlue", 0x1e90ff},
    {"FireBrick", 0xb22222},
    {"FloralWhite", 0xfffaf0},
    {"ForestGreen", 0x228b22},
    {"Fuchsia", 0xff00ff},
    {"Gainsboro", 0xdcdcdc},
    {"GhostWhite", 0xf8f8ff},
    {"Gold", 0xffd700},
    {"GoldenRod", 0xdaa520},
    {"Gray", 0x808080},
    {"Green", 0x008000},
    {"GreenYellow", 0xadff2f},
    {"HoneyDew", 0xf0fff0},
    {"HotPink", 0xff69b4},
    {"IndianRed", 0xcd5c5c},
    {"Indigo", 0x4b0082},
    {"Ivory", 0xfffff0},
    {"Khaki", 0xf0e68c},
    {"Lavender", 0xe6e6fa},
    {"LavenderBlush", 0xfff0f5},
    {"LawnGreen", 0x7cfc00},
    {"LemonChiffon", 0xfffacd},
    {"LightBlue", 0xadd8e6},
    {"LightCoral", 0xf08080},
    {"LightCyan", 0xe0ffff},
    {"LightGoldenRodYellow", 0xfafad2},
    {"LightGreen", 0x90ee90},
    {"LightGrey", 0xd3d3d3},
    {"LightPink", 0xffb6c1},
    {"LightSalmon", 0xffa07a},
    {"LightSeaGreen", 0x20b2aa},
    {"LightSkyBlue", 0x87cefa},
    {"LightSlateBlue", 0x8470ff},
    {"LightSlateGray", 0x778899},
    {"LightSteelBlue", 0xb0c4de},
    {"LightYellow", 0xffffe0},
    {"Lime", 0x00ff00},
    {"LimeGreen", 0x32cd32},
    {"Linen", 0xfaf0e6},
    {"Magenta", 0xff00ff},
    {"Maroon", 0x800000},
    {"MediumAquaMarine", 0x66cdaa},
    {"MediumBlue", 0x0000cd},
    {"MediumOrchid", 0xba55d3},
    {"MediumPurple", 0x9370d8},
    {"MediumSeaGreen", 0x3cb371},
    {"MediumSlateBlue", 0x7b68ee},
    {"MediumSpringGreen", 0x00fa9a},
    {"MediumTurquoise", 0x48d1cc},
    {"MediumVioletRed", 0xc71585},
    {"MidnightBlue", 0x191970},
    {"MintCream", 0xf5fffa},
    {"MistyRose", 0xffe4e1},
    {"Moccasin", 0xffe4b5},
    {"NavajoWhite", 0xffdead},
    {"Navy", 0x000080},
    {"OldLace", 0xfdf5e6},
    {"Olive", 0x808000},
    {"OliveDrab", 0x6b8e23},
    {"Orange", 0xffa500},
    {"OrangeRed", 0xff4500},
    {"Orchid", 0xda70d6},
    {"PaleGoldenRod", 0xeee8aa},
    {"PaleGreen", 0x98fb98},
    {"PaleTurquoise", 0xafeeee},
    {"PaleVioletRed", 0xd87093},
    {"PapayaWhip", 0xffefd5},
    {"PeachPuff", 0xffdab9},
    {"Peru", 0xcd853f},
    {"Pink", 0xffc0cb},
    {"Plum", 0xdda0dd},
    {"PowderBlue", 0xb0e0e6},
    {"Purple", 0x800080},
    {"Red", 0xff0000},
    {"RosyBrown", 0xbc8f8f},
    {"RoyalBlue", 0x4169e1},
    {"SaddleBrown", 0x8b4513},
    {"Salmon", 0xfa8072},
    {"SandyBrown", 0xf4a460},
    {"SeaGreen", 0x2e8b57},
    {"SeaShell", 0xfff5ee},
    {"Sienna", 0xa0522d},
    {"Silver", 0xc0c0c0},
    {"SkyBlue", 0x87ceeb},
    {"SlateBlue", 0x6a5acd},
    {"SlateGray", 0x708090},
    {"Snow", 0xfffafa},
    {"SpringGreen", 0x00ff7f},
    {"SteelBlue", 0x4682b4},
    {"Tan", 0xd2b48c},
    {"Teal", 0x008080},
    {"Thistle", 0xd8bfd8},
    {"Tomato", 0xff6347},
    {"Turquoise", 0x40e0d0},
    {"Violet", 0xee82ee},
    {"VioletRed", 0xd02090},
    {"Wheat", 0xf5deb3},
    {"White", 0xffffff},
    {"WhiteSmoke", 0xf5f5f5},
    {"Yellow", 0xffff00},
    {"YellowGreen", 0x9acd32},
};

// The table and HTML keep red in the highest of the three bytes, COLORREF keeps it in the lowest:
// 0x1e90ff becomes 0x00ff901e. Bits above the low 24 are dropped.
COLORREF colourOfValue(uint32_t value)
{
    return RGB(static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value));
}

// A binary search, so a new colour must be inserted at its sorted place or it, and others, may not
// be found. On a miss `colour` is left alone and the text keeps the colour it had.
bool namedColour(std::string_view name, COLORREF& colour)
{
    size_t low = 0;
    size_t high = std::size(NamedColours);
    // The candidates are the entries from `low` up to but not including `high`; both branches
    // below shrink that range, so the loop ends.
    while (low < high) {
        const size_t middle = low + (high - low) / 2;
        const int order = compareIgnoringCase(name, NamedColours[middle].name);
        if (order == 0) {
            colour = colourOfValue(NamedColours[middle].value);
            return true;
        }
        if (order < 0)
            high = middle;
        else
            low = middle + 1;
    }
    return false;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // -1 marks the end of the digits for readColour.
    return -1;
}

// "#" and hexadecimal digits as far as they go, saturating at 32 bits; the
// low three bytes are red, green and blue from the highest.
bool readColour(std::string_view value, COLORREF& colour)
{
    if (!value.empty() && value.front() == '#') {
        uint64_t number = 0;
        // "#ff8000" is read as 0xff8000. The value is held at 0xFFFFFFFF once it passes 32 bits,
        // so "#1234567890" ends as white; the 64-bit type leaves room for the multiplication
        // before the cap.
        for (size_t i = 1; i < value.size() && hexDigit(value[i]) >= 0; ++i)
            number = std::min<uint64_t>(number * 16 + static_cast<uint64_t>(hexDigit(value[i])), 0xFFFFFFFFu);
        colour = colourOfValue(static_cast<uint32_t>(number));
        return true;
    }
    return namedColour(value, colour);
}

// A whole number at the start of the text (digits only); false without one.
bool readWholeNumber(std::string_view text, int64_t& number)
{
    size_t i = 0;
    number = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        // "12px" gives 12. The cap is applied at each digit, so a long row of digits cannot
        // overflow the number.
        number = std::min<int64_t>(number * 10 + (text[i] - '0'), 1'000'000'000);
        ++i;
    }
    // Without a digit the result is false and `number` is 0, which the relative font size relies
    // on.
    return i > 0;
}

// The number at the start of the text: blanks skipped, an optional minus
// sign, digits and "." as decimal separator; 0 without one.
double numberWithDot(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && text[i] == '-') {
        negative = true;
        ++i;
    }
    double number = 0;
    // The cap of 1e12 keeps the later multiplication by 20 within the range of int64_t.
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        number = std::min(number * 10 + (text[i++] - '0'), 1e12);
    if (i < text.size() && text[i] == '.') {
        double scale = 0.1;
        // Each further digit counts a tenth of the one before: "1.25em" gives 1 + 0.2 + 0.05, and
        // the reading stops at "e".
        for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, scale /= 10)
            number += (text[i] - '0') * scale;
    }
    return negative ? -number : number;
}

CString decodeUtf8(std::string_view bytes)
{
    if (bytes.empty())
        return CString();
    // The conversion takes its length as an int, so a longer input is clipped to the largest one.
    const int count = static_cast<int>(std::min<size_t>(bytes.size(), 0x7FFFFFFF));
    // The first call only measures; the second fills a buffer of that size. As the byte count is
    // given, no terminating zero is included in the result.
    const int needed = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), count, nullptr, 0);
    if (needed <= 0)
        return CString();
    std::u16string text(static_cast<size_t>(needed), u'\0');
    const int written = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), count, text.data(), needed);
    text.resize(static_cast<size_t>(std::max(written, 0)));
    return CString(std::move(text));
}

// The attributes a run's font is made of.
struct FontState {
    CString face;
    uint32_t family = 0;
    uint32_t pitch = 0;
    // 200 twips are 10 points.
    int32_t size = 200;
    uint16_t italic = 0;
    uint16_t underline = 0;
    uint16_t strikeOut = 0;
    uint16_t weight = 400;
};

FontState stateOfFont(const LogicalFont* font)
{
    FontState state;
    // These defaults hold when there is no font. A font without a type face keeps this face,
    // family and pitch but still supplies its size, styles and weight.
    state.face = CString(u"Arial");
    state.family = 0x20;
    state.pitch = 2;
    if (!font)
        return state;
    if (const TypeFace* face = font->getFace()) {
        state.face = face->getName();
        state.family = face->getFamily();
        state.pitch = face->getPitch();
    }
    state.size = font->getSize();
    state.italic = font->getItalic();
    state.underline = font->getUnderline();
    state.strikeOut = font->getStrikeOut();
    state.weight = font->getWeight();
    return state;
}

// Carries the format in force at the current node. walk saves that format on entry and restores it
// on exit, so the changes an element makes reach its descendants only. The open paragraph and the
// memory flag are not restored, because they must carry over from one node to the next.
class HtmlWalk {
public:
    HtmlWalk(const HtmlParseResult& parsed, RDTextDefinition& definition, RDReportDefinition* owner,
        LogicalFont* baseFont)
        : m_parsed(parsed), m_definition(definition), m_owner(owner),
          m_fonts(owner ? owner->getFontManager() : nullptr), m_font(stateOfFont(baseFont)),
          m_baseSize(m_font.size)
    {
        // The caller's font is used as it is until an element changes something; only without one
        // is a font requested for the defaults.
        m_fontObject = baseFont ? baseFont : makeFont();
    }

    void walk(TidyNode node, int32_t depth);
    bool memoryFull() const { return m_memoryFull; }

private:
    LogicalFont* makeFont()
    {
        // Without an owner or its font manager there are no font objects, and the runs get a null
        // font unless the base font is still in force.
        if (!m_fonts)
            return nullptr;
        // setSize admits 0, which the clamp raises to 1 here.
        return m_fonts->getFont(m_font.face, m_font.family, m_font.pitch, std::clamp(m_font.size, SmallestSize, LargestSize),
            m_font.italic, m_font.underline, m_font.strikeOut, m_font.weight);
    }
    int32_t htmlSize(int64_t size) const;
    // Takes 64 bits so that callers can add to a size or multiply it without overflow; the result
    // is held between 0 and 32760.
    void setSize(int64_t size) { m_font.size = static_cast<int32_t>(std::clamp<int64_t>(size, 0, LargestSize)); }
    void applyElement(int32_t kind);
    void applyAttribute(std::string_view name, std::string_view value);
    void applyStyle(std::string_view style);
    void applyFace(std::string_view value);
    void addText(TidyNode node);

    const HtmlParseResult& m_parsed;
    RDTextDefinition& m_definition;
    RDReportDefinition* m_owner;
    FontManager* m_fonts;
    // The paragraph that takes the next text, or null when that text must open a new one. Once
    // inserted it is left to the definition and is not deleted here.
    RDParagraph* m_paragraph = nullptr;
    FontState m_font;
    // Initialised from m_font.size, so it must stay declared after m_font. It does not change
    // during the walk: headings and sizes 1 to 7 go by it, not by the size of the surrounding
    // text.
    int32_t m_baseSize;
    // The font object that matches m_font; whatever changes m_font must be followed by makeFont
    // before text is added.
    LogicalFont* m_fontObject = nullptr;
    int32_t m_alignment = RDParagraph::AlignLeft;
    bool m_rightToLeft = false;
    COLORREF m_colour = 0;
    bool m_memoryFull = false;
};

// HTML sizes 1 to 7 from the base size.
int32_t HtmlWalk::htmlSize(int64_t size) const
{
    // With a base of 200 twips, sizes 1 to 7 give 125, 167, 200, 225, 300, 400 and 600. The added
    // constants only adjust the integer division, and 64 bits keep the products from overflowing.
    const int64_t b = m_baseSize;
    switch (size) {
    case 1: return static_cast<int32_t>((5 * b + 4) / 8);
    case 2: return static_cast<int32_t>((5 * b + 3) / 6);
    case 3: return static_cast<int32_t>(b);
    case 4: return static_cast<int32_t>((9 * b + 4) / 8);
    case 5: return static_cast<int32_t>((3 * b + 1) / 2);
    case 6: return static_cast<int32_t>(2 * b);
    default: return static_cast<int32_t>(3 * b);
    }
}

void HtmlWalk::applyElement(int32_t kind)
{
    if (kind >= FirstHeading && kind < FirstHeading + 6) {
        m_font.weight = 700;
        // h1 maps to size 6 and h6 to size 1: with a base of 200, h1 gets 400, h3 gets 225 and h4
        // the base size itself.
        setSize(htmlSize(6 - (kind - FirstHeading)));
        return;
    }
    switch (kind) {
    case CentreElement: m_alignment = RDParagraph::AlignCentre; break;
    // Unlike headings, big and small work from the current size, so nested ones add up, by 40
    // twips (2 points) each.
    case BigElement: setSize(int64_t(m_font.size) + 40); break;
    case SmallElement:
        // Text of 140 twips (7 points) or less is not reduced further: 160 becomes 120, and a
        // second small inside it stays at 120.
        if (m_font.size > 140)
            setSize(int64_t(m_font.size) - 40);
        break;
    case BoldElement: m_font.weight = 700; break;
    case ItalicElement: m_font.italic = 1; break;
    case StrikeElement: m_font.strikeOut = 1; break;
    case UnderlineElement: m_font.underline = 1; break;
    default: break;
    }
}

void HtmlWalk::applyFace(std::string_view value)
{
    // Only the first name of a list is used: "Verdana,Arial" gives Verdana.
    std::string_view face = value.substr(0, value.find(','));
    // A leading double quote is removed together with the last character of the name. A lone quote
    // leaves nothing, and the current face stays.
    if (!face.empty() && face.front() == '"')
        face = face.size() >= 2 ? face.substr(1, face.size() - 2) : std::string_view();
    if (face.empty())
        return;
    const CString name = decodeUtf8(face);
    if (name.IsEmpty())
        return;
    m_font.face = name;
    // Family and pitch described the previous face, so they are reset along with the name.
    m_font.family = 0;
    m_font.pitch = 0;
}

void HtmlWalk::applyAttribute(std::string_view name, std::string_view value)
{
    switch (propertyNamed(name)) {
    case Property::Align:
        // Every value other than these three, including "left", means left alignment.
        if (equalIgnoringCase(value, "center"))
            m_alignment = RDParagraph::AlignCentre;
        else if (equalIgnoringCase(value, "right"))
            m_alignment = RDParagraph::AlignRight;
        else if (equalIgnoringCase(value, "justify"))
            m_alignment = RDParagraph::AlignJustified;
        else
            m_alignment = RDParagraph::AlignLeft;
        break;
    // Any value other than "rtl" switches back to left to right.
    case Property::Dir: m_rightToLeft = equalIgnoringCase(value, "rtl"); break;
    case Property::Face: applyFace(value); break;
    case Property::Size: {
        int64_t number = 0;
        if (!value.empty() && (value.front() == '+' || value.front() == '-')) {
            readWholeNumber(value.substr(1), number);
            // A signed size is a change in points from the current size: "+2" turns 200 twips into
            // 240. A sign without digits changes nothing, because the number is then 0.
            setSize(int64_t(m_font.size) + (value.front() == '+' ? number : -number) * 20);
        } else if (readWholeNumber(value, number) && number >= 1 && number <= 7) {
            // An unsigned size counts only from 1 to 7 and goes through the HTML scale; others
            // leave the size alone.
            setSize(htmlSize(number));
        }
        break;
    }
    case Property::Colour: readColour(value, m_colour); break;
    case Property::Style: applyStyle(value); break;
    default: break;
    }
}

void HtmlWalk::applyStyle(std::string_view style)
{
    // Takes one declaration per round, up to the next semicolon: "font-size:12pt;font-weight:bold"
    // sets 240 twips and then weight 700. A later declaration of the same property overrides an
    // earlier one.
    std::string_view rest = style;
    for (;;) {
        // Without a semicolon `end` is npos, and the substring below takes all that is left. After
        // a trailing semicolon the rest is empty, has no colon and ends the loop.
        const size_t end = rest.find(';');
        const std::string_view declaration = rest.substr(0, end);
        const size_t colon = declaration.find(':');
        // A declaration without a name or a value ends the style here.
        if (colon == std::string_view::npos || colon == 0 || colon + 1 == declaration.size())
            return;
        const std::string_view name = declaration.substr(0, colon);
        const std::string_view value = declaration.substr(colon + 1);
        switch (propertyNamed(name)) {
        case Property::Colour: readColour(value, m_colour); break;
        case Property::FontFamily: applyFace(value); break;
        // Units are not read: the number counts as points.
        case Property::FontSize: setSize(static_cast<int64_t>(numberWithDot(value) * 20)); break;
        case Property::FontStyle:
            // Other values leave the inherited italic setting as it is.
            if (equalIgnoringCase(value, "normal"))
                m_font.italic = 0;
            else if (equalIgnoringCase(value, "italic") || equalIgnoringCase(value, "oblique"))
                m_font.italic = 1;
            break;
        case Property::FontWeight: {
            int64_t number = 0;
            // "bolder" and "lighter" set fixed weights and do not depend on the inherited one. A
            // number counts only from 100 to 900; anything else keeps the current weight.
            if (equalIgnoringCase(value, "normal"))
                m_font.weight = 400;
            else if (equalIgnoringCase(value, "bold"))
                m_font.weight = 700;
            else if (equalIgnoringCase(value, "bolder"))
                m_font.weight = 900;
            else if (equalIgnoringCase(value, "lighter"))
                m_font.weight = 200;
            else if (readWholeNumber(value, number) && number >= 100 && number <= 900)
                m_font.weight = static_cast<uint16_t>(number);
            break;
        }
        default: break;
        }
        if (end == std::string_view::npos)
            return;
        rest = rest.substr(end + 1);
    }
}

void HtmlWalk::addText(TidyNode node)
{
    // A paragraph is made only when text arrives, so block elements without text leave no empty
    // paragraph behind.
    if (!m_paragraph) {
        auto* paragraph = new (std::nothrow) RDParagraph(m_owner);
        // Until it is inserted the paragraph belongs to this method and is deleted on failure;
        // deleting null, after a failed allocation, does nothing.
        if (!paragraph || !m_definition.insertParagraph(paragraph, -1)) {
            delete paragraph;
            m_memoryFull = true;
            return;
        }
        // Alignment and direction are fixed by the state at the paragraph's first text. Later text
        // in the same paragraph does not change them, even under a span with another direction.
        paragraph->setHorAlignment(m_alignment);
        paragraph->setReadingOrder(m_rightToLeft ? 1 : 0);
        m_paragraph = paragraph;
    }
    std::string bytes;
    if (!GetHtmlNodeText(m_parsed, node, bytes))
        return;
    // Line ends, form feeds and paragraph separators, written or given as
    // character references, are white space: a run holds no breaks.
    std::u16string text = decodeUtf8(bytes).str();
    // Each such character becomes one blank, so the text keeps its length.
    std::replace_if(text.begin(), text.end(),
        [](char16_t c) { return c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\u2029'; }, u' ');
    // A result that tests true counts as a failure. It only sets the flag: the walk goes on, and
    // ImportHtmlText reports it at the end.
    if (m_paragraph->appendElement(RDOwnedParagraphElement<>(
            new (std::nothrow) RDTextElement(CString(std::move(text)), m_fontObject, m_colour, 0))))
        m_memoryFull = true;
}

void HtmlWalk::walk(TidyNode node, int32_t depth)
{
    // Each level of nesting takes a stack frame, so this also bounds the recursion. The body has
    // depth 0.
    if (depth > MaxElementDepth)
        return;
    // These copies serve twice: they restore the state at the end, and `font` shows below whether
    // this node changed the font.
    const FontState font = m_font;
    LogicalFont* const fontObject = m_fontObject;
    const int32_t alignment = m_alignment;
    const bool rightToLeft = m_rightToLeft;
    const COLORREF colour = m_colour;

    int32_t kind = OtherNode;
    switch (GetHtmlNodeType(node)) {
    case HtmlNodeType::Text: kind = TextNode; break;
    case HtmlNodeType::StartTag: {
        const char* name = GetHtmlNodeName(node);
        kind = name ? elementClass(name) : OtherNode;
        break;
    }
    case HtmlNodeType::Other: break;
    }
    // Ending the paragraph both here and after the children separates an element from the text on
    // either side: text, a div with text, and text again give three paragraphs. A br has no text
    // of its own, so it just ends the current one.
    if (breaksParagraph(kind))
        m_paragraph = nullptr;
    if (kind != OtherNode) {
        // The element goes first so that its attributes can override it: an h1 with the style
        // "font-size:12pt" ends at 240 twips, not at the heading's size, but stays bold. The
        // attributes themselves apply in the order the parser gives them.
        applyElement(kind);
        for (TidyAttr attribute = GetFirstHtmlAttribute(node); attribute; attribute = GetNextHtmlAttribute(attribute))
            applyAttribute(GetHtmlAttributeName(attribute), GetHtmlAttributeValue(attribute));
        // A font is requested only when some part really changed; otherwise the inherited object
        // is used on, which also keeps the caller's base font.
        if (!(m_font.face == font.face && m_font.family == font.family && m_font.pitch == font.pitch
                && m_font.size == font.size && m_font.italic == font.italic && m_font.underline == font.underline
                && m_font.strikeOut == font.strikeOut && m_font.weight == font.weight))
            m_fontObject = makeFont();
    }
    if (kind == TextNode) {
        // Text nodes are leaves. The content of script and object elements is skipped with
        // everything in it, while unknown elements are passed through to their children.
        addText(node);
    } else if (kind != ScriptElement && kind != ObjectElement) {
        for (TidyNode child = GetFirstHtmlChild(node); child; child = GetNextHtmlSibling(child))
            walk(child, depth + 1);
    }
    if (breaksParagraph(kind))
        m_paragraph = nullptr;

    // The siblings that follow must start from the parent's format, not from what this node set.
    m_font = font;
    m_fontObject = fontObject;
    m_alignment = alignment;
    m_rightToLeft = rightToLeft;
    m_colour = colour;
}

TidyNode childElement(TidyNode parent, std::string_view name)
{
    // Looks at direct children only and returns the first start tag with that name.
    for (TidyNode child = GetFirstHtmlChild(parent); child; child = GetNextHtmlSibling(child)) {
        const char* childName = GetHtmlNodeName(child);
        if (GetHtmlNodeType(child) == HtmlNodeType::StartTag && childName && equalIgnoringCase(childName, name))
            return child;
    }
    return nullptr;
}

} // namespace

uint32_t ImportHtmlText(std::string_view html, RDTextDefinition& definition, RDReportDefinition* owner,
    LogicalFont* baseFont)
{
    // The limit is in bytes of UTF-8 for both entry points, and a text of exactly 16 MiB is still
    // accepted.
    if (html.size() > MaxHtmlSize)
        return ReportError(Status::MemoryFull);
    std::string text;
    try {
        // The parser reads to the first zero byte.
        text.assign(html.substr(0, html.find('\0')));
    } catch (const std::bad_alloc&) {
        return ReportError(Status::MemoryFull);
    }
    // Held until the function returns, so that no other import initialises, uses or shuts down the
    // library in between.
    const std::lock_guard<std::mutex> guard(importLock());
    InitTidyLibrary();
    HtmlParseResult parsed;
    // This value also stands when the parse fails or when there is no body element.
    uint32_t status = Status::MemoryFull;
    if (ParseHtmlText(text.c_str(), parsed, -1)) {
        TidyNode body = childElement(childElement(parsed.root, "html"), "body");
        if (body) {
            // Caught here, inside the parse, so that the tree is still freed and the library shut
            // down after an allocation failure. Paragraphs inserted before the failure stay in the
            // definition.
            try {
                HtmlWalk walk(parsed, definition, owner, baseFont);
                walk.walk(body, 0);
                status = walk.memoryFull() ? Status::MemoryFull : Status::Ok;
            } catch (const std::bad_alloc&) {
                status = Status::MemoryFull;
            }
        }
        // Reached only after a successful parse, and after the walk, which reads the tree by
        // reference.
        FreeParsedHtml(parsed);
    }
    DeinitTidyLibrary();
    // Success is returned directly; only failures go through ReportError.
    return status == Status::Ok ? status : ReportError(status);
}

uint32_t ImportHtmlText(const CString& html, RDTextDefinition& definition, RDReportDefinition* owner,
    LogicalFont* baseFont)
{
    // UTF-8 is needed because the walk decodes the parsed text as UTF-8. If the conversion yields
    // nothing, the string stays empty and is imported as empty HTML.
    std::string bytes;
    if (!html.IsEmpty()) {
        // The first call measures and the second converts. The last two arguments must be null for
        // CP_UTF8, which accepts no default character.
        const int needed =
            WideCharToMultiByte(CP_UTF8, 0, html.GetString(), html.GetLength(), nullptr, 0, nullptr, nullptr);
        if (needed > 0) {
            try {
                bytes.resize(static_cast<size_t>(needed));
            } catch (const std::bad_alloc&) {
                return ReportError(Status::MemoryFull);
            }
            const int written = WideCharToMultiByte(CP_UTF8, 0, html.GetString(), html.GetLength(), bytes.data(),
                needed, nullptr, nullptr);
            bytes.resize(static_cast<size_t>(std::max(written, 0)));
        }
    }
    return ImportHtmlText(std::string_view(bytes), definition, owner, baseFont);
}
