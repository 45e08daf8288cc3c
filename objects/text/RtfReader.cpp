/*
 * Turns RTF text into paragraphs of uniformly formatted runs in a single forward pass. The loop in
 * run() sorts each byte into a brace, a control or plain text, and keeps a stack of group states
 * whose top says where text goes and how it is formatted. Plain bytes and hex escapes are gathered
 * undecoded and turned into UTF-16 only when something ends the stretch, so whatever changes
 * formatting or adds a character directly has to flush them first. The font and colour tables are
 * filled on the way and looked up by number from later control words. Input that breaks off early
 * still gives the paragraphs read up to there.
 */
#include "objects/text/RtfReader.h"

#include "platform/nls/CodePages.h"

#include <algorithm>
#include <map>
#include <new>

namespace rtf {

namespace {

constexpr UINT DefaultCodePage = 1252;
// Control words longer than this are cut (the rest of the letters read as
// part of the word all the same), parameters longer than this many digits
// saturate.
constexpr size_t MaxWordLength = 32;
// Ten digits stay far inside int64_t, so readControl can gather them without overflow and clamp to
// 32 bits afterwards.
constexpr int MaxParameterDigits = 10;

// The code page of a font's character set; 0 keeps the document's.
UINT codePageOfCharacterSet(int32_t characterSet)
{
    switch (characterSet) {
    case 0: return 1252;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    default: return 0;
    }
}

struct FontEntry {
    std::u16string name;
    UINT codePage = 0;
};

// What a group holds: where its text goes and the properties in force.
enum class Destination { Text, Skip, FontTable, ColourTable };

// The stack entry is copied whole on "{" and dropped on "}", which is what undoes formatting at
// the end of a group. The destination is copied too, so groups nested in a skipped one are skipped
// as well.
struct GroupState {
    Destination destination = Destination::Text;
    CharacterFormat character;
    // -1 means no \f has been seen in this group or the ones around it; the default font then
    // applies.
    int32_t fontNumber = -1;
    ParagraphFormat paragraph;
    int32_t fallbackCount = 1;
    // The kind of the tab stop whose position comes next.
    TabKind pendingTab = TabKind::Left;
};

// Keeps a view of the text and a reference to the caller's vector, so both must outlive it. One
// object reads one text, since nothing is reset between runs.
class Reader {
public:
    Reader(std::string_view text, std::vector<Paragraph>& paragraphs) : m_text(text), m_paragraphs(paragraphs) {}

    ReadResult run();

private:
    // Valid only once run() has pushed the base state. The reference dangles after the next push
    // or pop of m_groups, so it must not be kept across a brace.
    GroupState& state() { return m_groups.back(); }
    UINT currentCodePage();

    void readControl();
    void applyWord(std::string_view word, bool hasParameter, int32_t parameter);
    bool applyDestination(std::string_view word);
    bool applyCharacterWord(std::string_view word, bool hasParameter, int32_t parameter);
    bool applyParagraphWord(std::string_view word, bool hasParameter, int32_t parameter);
    CharacterFormat plainFormat();
    CharacterFormat effectiveFormat();

    void addByte(unsigned char byte);
    void flushBytes();
    void addCharacter(char16_t character);
    void endParagraph();
    // The text of a font table entry, up to its ";".
    void addFontNameByte(unsigned char byte);
    void addColourTableByte(unsigned char byte);

    // A fallback character after \uN is being skipped.
    bool skippingFallback()
    {
        // Asking uses up one fallback character, so call this exactly once for each character or
        // control that counts as one.
        if (m_fallbackLeft <= 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    std::string_view m_text;
    size_t m_position = 0;
    std::vector<Paragraph>& m_paragraphs;
    std::vector<GroupState> m_groups;
    // The paragraph being read: its runs so far.
    Paragraph m_current;
    // True while nothing has been added since the last paragraph mark; run() uses it to decide
    // whether a last paragraph is still owed.
    bool m_currentHasMark = false;
    // Bytes of the text not yet decoded, in the code page current when
    // they came.
    std::string m_bytes;
    UINT m_bytesCodePage = DefaultCodePage;
    UINT m_documentCodePage = DefaultCodePage;
    int32_t m_defaultFont = -1;
    std::map<int32_t, FontEntry> m_fonts;
    // The number of the font being defined, or -1 between entries, when name bytes are dropped.
    int32_t m_fontEntry = -1;
    std::string m_fontNameBytes;
    int32_t m_fontEntryCharacterSet = -1;
    std::vector<uint32_t> m_colours;
    // Runs parallel to m_colours: both are pushed and cleared together, so one index serves both.
    std::vector<bool> m_automaticColours;
    uint32_t m_red = 0;
    uint32_t m_green = 0;
    uint32_t m_blue = 0;
    // Tells an empty entry from a black one: ";" alone is automatic, "\red0\green0\blue0;" is a
    // real black.
    bool m_colourGiven = false;
    int32_t m_fallbackLeft = 0;
    // A \* marks the next control word as a destination to skip unless
    // known.
    bool m_optionalDestination = false;
    // Set by "{" and cleared by the first control or text byte after it. A destination without \*
    // is recognised only while this holds; line breaks in the source leave it set.
    bool m_groupStart = false;
};

// The group's own font decides first, then the default font, then \ansicpg. A font that is not in
// the table, or whose character set maps to 0, falls through to the document's code page.
UINT Reader::currentCodePage()
{
    auto found = m_fonts.find(state().fontNumber >= 0 ? state().fontNumber : m_defaultFont);
    if (found != m_fonts.end() && found->second.codePage != 0)
        return found->second.codePage;
    return m_documentCodePage;
}

CharacterFormat Reader::plainFormat()
{
    CharacterFormat format;
    auto found = m_fonts.find(m_defaultFont);
    if (found != m_fonts.end())
        format.face = found->second.name;
    return format;
}

CharacterFormat Reader::effectiveFormat()
{
    CharacterFormat format = state().character;
    // Text before any font change is in the default font.
    if (format.face.empty() && state().fontNumber < 0) {
        auto found = m_fonts.find(m_defaultFont);
        if (found != m_fonts.end())
            format.face = found->second.name;
    }
    return format;
}

// Common entry for plain bytes, hex escapes and escaped braces, so that fallback skipping and the
// destination are handled alike for all three. A byte eaten as fallback reaches no destination,
// not even a table.
void Reader::addByte(unsigned char byte)
{
    if (skippingFallback())
        return;
    switch (state().destination) {
    case Destination::Skip:
        return;
    case Destination::FontTable:
        addFontNameByte(byte);
        return;
    case Destination::ColourTable:
        addColourTableByte(byte);
        return;
    case Destination::Text:
        break;
    }
    const UINT codePage = currentCodePage();
    // The waiting bytes came under another code page and must be decoded with it before this one
    // joins them.
    if (!m_bytes.empty() && codePage != m_bytesCodePage)
        flushBytes();
    m_bytesCodePage = codePage;
    // Kept undecoded because a double-byte character may arrive as two escapes, such as \'82\'a0
    // in code page 932, and neither half can be decoded alone.
    m_bytes.push_back(static_cast<char>(byte));
}

// Appends the decoded text in the format in force now, so callers flush before they change the
// format or pop the group. Flushing with nothing waiting does nothing.
void Reader::flushBytes()
{
    if (m_bytes.empty())
        return;
    std::u16string decoded;
    const int count = static_cast<int>(m_bytes.size());
    int needed = MultiByteToWideChar(m_bytesCodePage, 0, m_bytes.data(), count, nullptr, 0);
    // A code page the system cannot convert yields 0; the bytes are then read once more as the
    // default code page rather than lost.
    if (needed <= 0) {
        m_bytesCodePage = DefaultCodePage;
        needed = MultiByteToWideChar(m_bytesCodePage, 0, m_bytes.data(), count, nullptr, 0);
    }
    if (needed > 0) {
        decoded.resize(static_cast<size_t>(needed));
        needed = MultiByteToWideChar(m_bytesCodePage, 0, m_bytes.data(), count, decoded.data(), needed);
        decoded.resize(static_cast<size_t>(std::max(needed, 0)));
    }
    // The buffer is emptied before the characters are added, so the same bytes cannot be decoded a
    // second time.
    m_bytes.clear();
    for (char16_t character : decoded)
        addCharacter(character);
}

// Extends the last run while the format stays the same, so "{\b a}{\b b}" gives one bold run
// rather than two. Waiting bytes must be flushed first, or this character would land ahead of
// them.
void Reader::addCharacter(char16_t character)
{
    CharacterFormat format = effectiveFormat();
    if (m_current.runs.empty() || !(m_current.runs.back().format == format))
        m_current.runs.push_back(Run{std::u16string(), std::move(format)});
    m_current.runs.back().text.push_back(character);
    m_currentHasMark = false;
}

// Paragraph properties are taken at the mark, not at the start, so a \qc anywhere before \par
// centres the whole paragraph. The group's properties stay in force for the next paragraph until
// \pard or the end of the group.
void Reader::endParagraph()
{
    flushBytes();
    m_current.format = state().paragraph;
    m_current.markFormat = effectiveFormat();
    m_paragraphs.push_back(std::move(m_current));
    // A moved-from paragraph has no defined content, so a fresh one replaces it.
    m_current = Paragraph();
    m_currentHasMark = true;
}

void Reader::addFontNameByte(unsigned char byte)
{
    // The ";" completes the entry. The name is decoded only here because \fcharset, which chooses
    // its code page, may come at any point before it.
    if (byte == ';') {
        if (m_fontEntry >= 0) {
            FontEntry entry;
            entry.codePage = codePageOfCharacterSet(m_fontEntryCharacterSet);
            const UINT codePage = entry.codePage != 0 ? entry.codePage : m_documentCodePage;
            const int count = static_cast<int>(m_fontNameBytes.size());
            const int needed =
                count > 0 ? MultiByteToWideChar(codePage, 0, m_fontNameBytes.data(), count, nullptr, 0) : 0;
            if (needed > 0) {
                entry.name.resize(static_cast<size_t>(needed));
                const int written =
                    MultiByteToWideChar(codePage, 0, m_fontNameBytes.data(), count, entry.name.data(), needed);
                entry.name.resize(static_cast<size_t>(std::max(written, 0)));
            }
            // A number defined twice keeps the later entry.
            m_fonts[m_fontEntry] = std::move(entry);
        }
        m_fontNameBytes.clear();
        m_fontEntry = -1;
        m_fontEntryCharacterSet = -1;
        return;
    }
    // Face names are short; a longer one is cut.
    if (m_fontEntry >= 0 && m_fontNameBytes.size() < 256)
        m_fontNameBytes.push_back(static_cast<char>(byte));
}

void Reader::addColourTableByte(unsigned char byte)
{
    if (byte != ';')
        return;
    // Packs the components as 0x00BBGGRR, so \red255\green128\blue0 becomes 0x000080FF. Bytes
    // other than ";" carry nothing in this table; the components come through applyWord.
    m_colours.push_back(m_red | (m_green << 8) | (m_blue << 16));
    m_automaticColours.push_back(!m_colourGiven);
    m_red = m_green = m_blue = 0;
    m_colourGiven = false;
}

// Returns whether the word named a destination, and if so switches the current group to it. The
// switch ends with the group, because "}" brings back the outer state.
bool Reader::applyDestination(std::string_view word)
{
    // Destinations skipped even without \*. A word missing here is no destination, so its text is
    // kept: in "{\field{\*\fldinst ...}{\fldrslt text}}" the instruction goes and "text" stays.
    static constexpr std::string_view skipped[] = {"annotation", "atnauthor", "atnid", "author", "bkmkend",
        "bkmkstart", "buptim", "colorschememapping", "comment", "creatim", "datastore", "do", "doccomm",
        "factoidname", "filetbl", "fldinst", "footer", "footerf", "footerl", "footerr", "footnote", "ftncn",
        "ftnsep", "ftnsepc", "generator", "header", "headerf", "headerl", "headerr", "info", "keywords",
        "latentstyles", "listoverridetable", "listtable", "listtext", "mmathPr", "nonshppict", "object",
        "operator", "pict", "pn", "pntext", "pntxta", "pntxtb", "printim", "private", "revtbl", "revtim",
        "rsidtbl", "shp", "shpinst", "stylesheet", "subject", "tc", "template", "themedata", "title", "txe",
        "userprops", "xe", "xmlnstbl"};
    if (word == "fonttbl") {
        flushBytes();
        state().destination = Destination::FontTable;
        return true;
    }
    if (word == "colortbl") {
        flushBytes();
        state().destination = Destination::ColourTable;
        // A later colour table replaces the earlier one, whereas a later font table adds to or
        // overwrites entries by number.
        m_colours.clear();
        m_automaticColours.clear();
        return true;
    }
    for (std::string_view name : skipped) {
        if (word == name) {
            flushBytes();
            state().destination = Destination::Skip;
            return true;
        }
    }
    return false;
}

// Returns false for a word it does not know so that applyWord can try the paragraph words. The
// caller has already flushed, so text before the word keeps its old format.
bool Reader::applyCharacterWord(std::string_view word, bool hasParameter, int32_t parameter)
{
    CharacterFormat& format = state().character;
    // A toggle without a parameter switches on: \b and \b1 give bold, \b0 ends it.
    const bool on = !hasParameter || parameter != 0;
    if (word == "b") {
        format.bold = on;
    } else if (word == "i") {
        format.italic = on;
    } else if (word == "strike" || word == "striked") {
        format.strikeOut = on;
    } else if (word == "ul" || word == "uld" || word == "uldash" || word == "uldashd" || word == "uldashdd"
        || word == "uldb" || word == "ulhwave" || word == "ulldash" || word == "ulth" || word == "ulthd"
        || word == "ulthdash" || word == "ulthdashd" || word == "ulthdashdd" || word == "ulthldash"
        || word == "ululdbwave" || word == "ulw" || word == "ulwave") {
        format.underline = on;
    } else if (word == "ulnone") {
        format.underline = false;
    } else if (word == "v") {
        format.hidden = on;
    } else if (word == "fs") {
        // A size of 0 or one beyond any face keeps the default.
        format.halfPoints = hasParameter && parameter > 0 && parameter <= 3276 ? parameter : 24;
    } else if (word == "f") {
        if (!hasParameter)
            return true;
        state().fontNumber = parameter;
        auto found = m_fonts.find(parameter);
        if (found != m_fonts.end())
            format.face = found->second.name;
    } else if (word == "cf") {
        // The colour is copied into the format at once, so the colour table has to come before the
        // text that uses it. An index outside the table gives the automatic colour.
        const int32_t index = hasParameter ? parameter : 0;
        if (index >= 0 && static_cast<size_t>(index) < m_colours.size()) {
            format.automaticColour = m_automaticColours[static_cast<size_t>(index)];
            format.colour = m_colours[static_cast<size_t>(index)];
        } else {
            format.automaticColour = true;
            format.colour = 0;
        }
    } else if (word == "expndtw") {
        format.spacing = hasParameter ? parameter : 0;
    } else if (word == "expnd") {
        // Quarter points.
        format.spacing = hasParameter ? static_cast<int32_t>(static_cast<int64_t>(parameter) * 5) : 0;
    } else if (word == "plain") {
        // The font number goes back to the default together with the face, so that later bytes are
        // decoded in the code page that belongs to that face.
        const int32_t font = m_defaultFont;
        format = plainFormat();
        state().fontNumber = font;
    } else {
        return false;
    }
    return true;
}

// Works on the group's properties, which reach a paragraph only when endParagraph or the end of
// run() copies them. A measure given without a number counts as 0.
bool Reader::applyParagraphWord(std::string_view word, bool hasParameter, int32_t parameter)
{
    ParagraphFormat& format = state().paragraph;
    const int32_t value = hasParameter ? parameter : 0;
    if (word == "pard") {
        format = ParagraphFormat();
    } else if (word == "li") {
        format.leftIndent = value;
    } else if (word == "ri") {
        format.rightIndent = value;
    } else if (word == "fi") {
        format.firstLineIndent = value;
    } else if (word == "ql") {
        format.alignment = Alignment::Left;
    } else if (word == "qc") {
        format.alignment = Alignment::Centre;
    } else if (word == "qr") {
        format.alignment = Alignment::Right;
    } else if (word == "qj") {
        format.alignment = Alignment::Justified;
    } else if (word == "qd") {
        format.alignment = Alignment::Distributed;
    } else if (word == "sl") {
        format.lineSpacing = value;
    } else if (word == "slmult") {
        format.multipleSpacing = value != 0;
    } else if (word == "rtlpar") {
        format.rightToLeft = true;
    } else if (word == "ltrpar") {
        format.rightToLeft = false;
    } else if (word == "tqc") {
        state().pendingTab = TabKind::Centre;
    } else if (word == "tqr") {
        state().pendingTab = TabKind::Right;
    } else if (word == "tqdec") {
        state().pendingTab = TabKind::Decimal;
    } else if (word == "tx" || word == "tb") {
        // A paragraph holds at most a few dozen stops; more are dropped.
        if (format.tabs.size() < 64)
            format.tabs.push_back(Tab{value, word == "tb" ? TabKind::Bar : state().pendingTab});
        // A kind holds for one stop only: "\tqr\tx1440\tx2880" gives a right stop at 1440 and a
        // left one at 2880. It is reset even when the stop itself was dropped.
        state().pendingTab = TabKind::Left;
    } else {
        return false;
    }
    return true;
}

void Reader::applyWord(std::string_view word, bool hasParameter, int32_t parameter)
{
    const bool atGroupStart = m_groupStart;
    m_groupStart = false;
    if (word == "u" && hasParameter) {
        if (m_fallbackLeft > 0) {
            --m_fallbackLeft;
            return;
        }
        if (state().destination == Destination::Text) {
            flushBytes();
            addCharacter(static_cast<char16_t>(static_cast<uint16_t>(parameter)));
        }
        // Set for other destinations too, so that the fallback characters there are dropped in the
        // same way.
        m_fallbackLeft = state().fallbackCount;
        return;
    }
    if (skippingFallback())
        return;
    // After \* an unknown word makes the whole group skipped, whereas without \* an unknown word
    // is ignored and its text kept.
    if (m_optionalDestination) {
        m_optionalDestination = false;
        if (!applyDestination(word)) {
            flushBytes();
            state().destination = Destination::Skip;
        }
        return;
    }
    if (atGroupStart && applyDestination(word))
        return;
    GroupState& group = state();
    if (group.destination == Destination::Skip)
        return;
    // Inside the table \f names the entry being defined instead of choosing a font, and other
    // words, such as the font family, have no effect.
    if (group.destination == Destination::FontTable) {
        if (word == "f" && hasParameter)
            m_fontEntry = parameter;
        else if (word == "fcharset" && hasParameter)
            m_fontEntryCharacterSet = parameter;
        return;
    }
    if (group.destination == Destination::ColourTable) {
        const uint32_t component = static_cast<uint32_t>(std::clamp(hasParameter ? parameter : 0, 0, 255));
        if (word == "red") {
            m_red = component;
            m_colourGiven = true;
        } else if (word == "green") {
            m_green = component;
            m_colourGiven = true;
        } else if (word == "blue") {
            m_blue = component;
            m_colourGiven = true;
        }
        return;
    }
    if (word == "ansicpg" && hasParameter) {
        // A code page the system lacks, or a negative number turned into a huge one, leaves the
        // earlier setting in place.
        if (IsValidCodePage(static_cast<UINT>(parameter)))
            m_documentCodePage = static_cast<UINT>(parameter);
        return;
    }
    if (word == "deff" && hasParameter) {
        m_defaultFont = parameter;
        return;
    }
    if (word == "uc") {
        group.fallbackCount = std::clamp(hasParameter ? parameter : 1, 0, 16);
        return;
    }
    if (word == "par" || word == "sect" || word == "page" || word == "row") {
        endParagraph();
        return;
    }
    static constexpr std::pair<std::string_view, char16_t> characters[] = {{"tab", u'\t'}, {"cell", u'\t'},
        {"line", u'\v'}, {"emdash", u'\u2014'}, {"endash", u'\u2013'}, {"bullet", u'\u2022'},
        {"lquote", u'\u2018'}, {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'},
        {"emspace", u'\u2003'}, {"enspace", u'\u2002'}, {"qmspace", u'\u2005'}};
    for (const auto& [name, character] : characters) {
        if (word == name) {
            flushBytes();
            addCharacter(character);
            return;
        }
    }
    // Text waiting from before the word must be decoded and added in the old format before the
    // format changes.
    flushBytes();
    if (applyCharacterWord(word, hasParameter, parameter))
        return;
    applyParagraphWord(word, hasParameter, parameter);
}

// Reads one control and leaves m_position behind all of it. Symbols are handled here; letters form
// a word that goes to applyWord with its number.
void Reader::readControl()
{
    // At the backslash.
    ++m_position;
    if (m_position >= m_text.size())
        return;
    const unsigned char first = static_cast<unsigned char>(m_text[m_position]);
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (!letter) {
        ++m_position;
        const bool atGroupStart = m_groupStart;
        m_groupStart = false;
        switch (first) {
        case '\'': {
            auto hex = [&](size_t at) -> int {
                if (at >= m_text.size())
                    return -1;
                const char c = m_text[at];
                if (c >= '0' && c <= '9')
                    return c - '0';
                if (c >= 'a' && c <= 'f')
                    return c - 'a' + 10;
                if (c >= 'A' && c <= 'F')
                    return c - 'A' + 10;
                return -1;
            };
            const int high = hex(m_position);
            // The second digit is looked at only if the first is valid. In a broken escape the
            // backslash, the quote and a valid first digit are dropped, and reading goes on at the
            // character that did not fit.
            const int low = high >= 0 ? hex(m_position + 1) : -1;
            if (low < 0) {
                m_position = std::min(m_position + (high >= 0 ? 1 : 0), m_text.size());
                return;
            }
            m_position += 2;
            addByte(static_cast<unsigned char>(high * 16 + low));
            return;
        }
        case '*':
            // Only a \* directly after "{" counts; elsewhere it is ignored.
            if (atGroupStart)
                m_optionalDestination = true;
            return;
        case '\\':
        case '{':
        case '}':
            addByte(first);
            return;
        case '\r':
        case '\n':
            if (skippingFallback())
                return;
            // A backslash before a line break means the same as \par, but must not end a paragraph
            // from inside a table or a skipped group.
            if (state().destination == Destination::Text)
                endParagraph();
            return;
        default:
            break;
        }
        if (skippingFallback() || state().destination != Destination::Text)
            return;
        // Flushing first keeps the order: bytes read before the symbol come out before it.
        flushBytes();
        if (first == '~')
            addCharacter(u'\u00A0');
        else if (first == '_')
            addCharacter(u'\u2011');
        else if (first == '-')
            addCharacter(u'\u00AD');
        return;
    }
    const size_t wordStart = m_position;
    while (m_position < m_text.size()
        && ((m_text[m_position] >= 'a' && m_text[m_position] <= 'z')
            || (m_text[m_position] >= 'A' && m_text[m_position] <= 'Z')))
        ++m_position;
    const std::string_view word = m_text.substr(wordStart, std::min(m_position - wordStart, MaxWordLength));
    bool hasParameter = false;
    bool negative = false;
    int64_t parameter = 0;
    // The minus belongs to the word only if a digit follows; in "\b-x" it stays in place and is
    // read as text.
    if (m_position < m_text.size() && m_text[m_position] == '-' && m_position + 1 < m_text.size()
        && m_text[m_position + 1] >= '0' && m_text[m_position + 1] <= '9') {
        negative = true;
        ++m_position;
    }
    int digits = 0;
    while (m_position < m_text.size() && m_text[m_position] >= '0' && m_text[m_position] <= '9') {
        if (digits < MaxParameterDigits)
            parameter = parameter * 10 + (m_text[m_position] - '0');
        ++digits;
        hasParameter = true;
        ++m_position;
    }
    if (negative)
        parameter = -parameter;
    parameter = std::clamp<int64_t>(parameter, INT32_MIN, INT32_MAX);
    // One space ends the word and belongs to it; a second one is text. "\b  x" therefore yields "
    // x".
    if (m_position < m_text.size() && m_text[m_position] == ' ')
        ++m_position;
    // Binary data (a picture's) is no text and may hold any byte.
    if (word == "bin") {
        m_groupStart = false;
        // The length is held to what is left of the text, so a count that is too large ends the
        // reading instead of running past the end.
        if (parameter > 0)
            m_position += std::min(static_cast<size_t>(parameter), m_text.size() - m_position);
        return;
    }
    applyWord(word, hasParameter, static_cast<int32_t>(parameter));
}

ReadResult Reader::run()
{
    // A base state below the outermost group, so state() is valid even for an empty text. Depth 2
    // therefore means inside the outermost braces.
    m_groups.push_back(GroupState());
    while (m_position < m_text.size()) {
        const unsigned char c = static_cast<unsigned char>(m_text[m_position]);
        if (c == '{') {
            ++m_position;
            m_fallbackLeft = 0;
            // With the base state counted, 200 nested groups are accepted and the 201st "{" stops
            // the loop. The limit also bounds the memory taken by the copied states.
            if (static_cast<int32_t>(m_groups.size()) > MaxGroupDepth)
                break;
            flushBytes();
            m_groups.push_back(m_groups.back());
            m_groupStart = true;
            m_optionalDestination = false;
        } else if (c == '}') {
            ++m_position;
            m_fallbackLeft = 0;
            // Must come before the pop, as the waiting bytes belong to the inner group's format.
            flushBytes();
            m_groupStart = false;
            m_optionalDestination = false;
            // An entry whose ";" is missing ends with its group.
            if (state().destination == Destination::FontTable && m_fontEntry >= 0 && !m_fontNameBytes.empty())
                addFontNameByte(';');
            // The outermost group closes the text; its state is what the
            // last paragraph has.
            if (m_groups.size() <= 2)
                break;
            const Destination inner = state().destination;
            m_groups.pop_back();
            // A font entry in braces ends with its group.
            if (inner == Destination::FontTable && state().destination == Destination::FontTable)
                m_fontEntry = -1;
        } else if (c == '\\') {
            readControl();
        } else if (c == '\r' || c == '\n') {
            // Line breaks in the source only wrap the file and are not text.
            ++m_position;
        } else {
            ++m_position;
            m_groupStart = false;
            if (m_groups.size() < 2)
                continue;
            addByte(c);
        }
    }
    flushBytes();
    // What follows the last paragraph mark is the last paragraph; a mark at
    // the very end is the text's own final mark.
    if (!m_currentHasMark || m_paragraphs.empty()) {
        m_current.format = state().paragraph;
        m_current.markFormat = effectiveFormat();
        m_paragraphs.push_back(std::move(m_current));
    }
    return ReadResult::Read;
}

// Leading blanks are allowed, but a text of nothing else is not RTF.
bool startsAsRtf(std::string_view text)
{
    size_t at = 0;
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
        ++at;
    return text.substr(at, 5) == "{\\rtf";
}

} // namespace

ReadResult Read(std::string_view text, std::vector<Paragraph>& paragraphs)
{
    // Cleared before the checks, so a refused text leaves no old paragraphs behind.
    paragraphs.clear();
    if (text.size() > MaxTextSize || (!text.empty() && !startsAsRtf(text)))
        return ReadResult::NotRtf;
    try {
        Reader reader(text, paragraphs);
        return reader.run();
    } catch (const std::bad_alloc&) {
        return ReadResult::MemoryFull;
    }
}

} // namespace rtf
