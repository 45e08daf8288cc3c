/*
 * Parses line-based dialog text into NamedDialogTemplate values. ParseDialogTemplateText has
 * TemplateTextTokens cut each line into words and picks a branch by the first one; `open` records
 * whether a dialog is under way, and the directives inside it fill the last entry of `read`. The
 * helpers turn single words into numbers, styles, places and classes, and report a bad word
 * through an empty optional or false, which the parser turns into an error with the line number.
 */
#include "platform/user/DialogTemplateText.h"

#include "platform/base/Utf.h"
#include "platform/user/TemplateTextTokens.h"
#include "platform/user/Dialogs.h"
#include "platform/user/Windows.h"

#include <charconv>
#include <optional>

namespace {

struct TemplateStyleName {
    std::string_view name;
    DWORD value;
};

constexpr TemplateStyleName templateStyleNames[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED}, {"WS_POPUP", WS_POPUP},       {"WS_CHILD", WS_CHILD},
    {"WS_VISIBLE", WS_VISIBLE},       {"WS_DISABLED", WS_DISABLED}, {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_CAPTION", WS_CAPTION},       {"WS_BORDER", WS_BORDER},     {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},       {"WS_SYSMENU", WS_SYSMENU},   {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},       {"DS_MODALFRAME", DS_MODALFRAME}, {"DS_SETFONT", DS_SETFONT},
    {"DS_FIXEDSYS", DS_FIXEDSYS},     {"DS_SHELLFONT", DS_SHELLFONT}, {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT}, {"SS_SIMPLE", SS_SIMPLE}, {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON}, {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON}, {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    // The undo and redo drop-down's.
    {"LBS_NOTIFY", LBS_NOTIFY}, {"LBS_MULTIPLESEL", LBS_MULTIPLESEL}, {"LBS_NOINTEGRALHEIGHT", LBS_NOINTEGRALHEIGHT}, {"SS_SUNKEN", SS_SUNKEN},
    {"WS_EX_CLIENTEDGE", WS_EX_CLIENTEDGE}, {"WS_EX_CONTROLPARENT", WS_EX_CONTROLPARENT},
    // The combo box kinds of the list sample (the controls' values; this layer lies below them).
    {"CBS_DROPDOWN", 0x0002}, {"CBS_DROPDOWNLIST", 0x0003}};

// The order matters: a name's index added to firstClassOrdinal is its ordinal, so "Static" at
// index 2 gives 0x0082. itemClassName in Dialogs.cpp maps the same ordinals back to names.
constexpr std::string_view templateClassNames[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
constexpr WORD firstClassOrdinal = 0x0080;

std::optional<long> templateNumber(const std::string& token)
{
    bool hex = token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X');
    const char* begin = token.data() + (hex ? 2 : 0);
    long value = 0;
    auto [end, error] = std::from_chars(begin, token.data() + token.size(), value, hex ? 16 : 10);
    // The whole word has to be used up: "0x80" gives 128, while "12px" stops at the p and gives
    // nothing. A value that does not fit a long is refused as well.
    if (error != std::errc() || end != token.data() + token.size() || token.empty())
        return std::nullopt;
    return value;
}

// Names are tried first and compared with case. A word that matches none of them may still be a
// number, so a style missing from the table can be written by its value.
std::optional<DWORD> templateStyle(const std::string& token)
{
    for (const TemplateStyleName& known : templateStyleNames)
        if (known.name == token)
            return known.value;
    std::optional<long> number = templateNumber(token);
    return number && *number >= 0 && *number <= 0xFFFFFFFFL ? std::optional<DWORD>(static_cast<DWORD>(*number))
                                                            : std::nullopt;
}

bool isText(const std::string& token)
{
    // A word written in quotes keeps its opening quote as a mark, which tells the text "5" from
    // the number 5. textOf takes the mark off again.
    return !token.empty() && token[0] == '"';
}

std::u16string textOf(const std::string& token)
{
    return FromUtf8(std::string_view(token).substr(1));
}

// Four numbers from `first` on, as a place in dialog units.
bool templatePlace(const std::vector<std::string>& tokens, size_t first, SHORT* values)
{
    for (size_t i = 0; i < 4; ++i) {
        std::optional<long> number = first + i < tokens.size() ? templateNumber(tokens[first + i]) : std::nullopt;
        if (!number || *number < -32768 || *number > 32767)
            return false;
        values[i] = static_cast<SHORT>(*number);
    }
    return true;
}

// A name outside the table is kept as text, for a class registered by name. The comparison minds
// case, so "button" is stored as text and not as 0x0080.
DialogName templateClass(const std::string& name)
{
    for (size_t i = 0; i < std::size(templateClassNames); ++i)
        if (templateClassNames[i] == name)
            return DialogName::fromOrdinal(static_cast<WORD>(firstClassOrdinal + i));
    return DialogName::fromText(FromUtf8(name));
}

} // namespace

bool ParseDialogTemplateText(std::string_view text, std::vector<NamedDialogTemplate>& templates, std::string& error)
{
    // Collected apart from `templates`, so a failure on any line leaves the caller's vector as it
    // was.
    std::vector<NamedDialogTemplate> read;
    bool open = false;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (!text.empty()) {
        ++number;
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Moves on before the line is parsed, so the `continue` statements below cannot repeat it.
        // Without a final newline `end` is npos: the line takes the rest and the text becomes
        // empty.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::optional<std::vector<std::string>> tokens = TemplateTextTokens(line);
        if (!tokens)
            return fail("a text is not closed");
        if (tokens->empty() || (*tokens)[0][0] == '#')
            continue;
        const std::vector<std::string>& words = *tokens;
        const std::string& directive = words[0];
        if (directive == "dialog") {
            if (open)
                return fail("\"dialog\" inside a dialog");
            if (words.size() != 2 || isText(words[1]))
                return fail("\"dialog\" needs a name");
            NamedDialogTemplate named;
            std::optional<long> id = templateNumber(words[1]);
            named.isId = id.has_value();
            if (id && (*id < 1 || *id > 0xFFFF))
                return fail("a dialog id runs from 1 to 65535");
            named.id = id ? static_cast<WORD>(*id) : 0;
            named.name = id ? std::u16string() : FromUtf8(words[1]);
            // Parsed values are compared, so "dialog 7" and "dialog 0x7" count as the same id. The
            // check covers the dialogs of this text, not those already in `templates`.
            for (const NamedDialogTemplate& earlier : read)
                if (earlier.isId == named.isId && earlier.id == named.id && earlier.name == named.name)
                    return fail("the dialog \"" + words[1] + "\" is there twice");
            read.push_back(std::move(named));
            open = true;
            continue;
        }
        if (!open)
            return fail("\"" + directive + "\" outside a dialog");
        // The reference stays valid for the rest of this pass, because `read` grows in the
        // "dialog" branch alone, and that one has already gone on to the next line.
        DialogTemplateDescription& description = read.back().description;
        if (directive == "end" && words.size() == 1) {
            open = false;
        } else if (directive == "extended" && words.size() == 1) {
            description.extended = true;
        } else if (directive == "style" || directive == "exstyle") {
            DWORD& target = directive == "style" ? description.style : description.exStyle;
            for (size_t i = 1; i < words.size(); ++i) {
                std::optional<DWORD> style = templateStyle(words[i]);
                if (!style)
                    return fail("unknown style \"" + words[i] + "\"");
                // Or-ing lets several lines add up and keeps the DS_SETFONT of an earlier "font"
                // line.
                target |= *style;
            }
        } else if (directive == "place") {
            SHORT values[4];
            if (words.size() != 5 || !templatePlace(words, 1, values))
                return fail("\"place\" needs X Y CX CY");
            description.x = values[0];
            description.y = values[1];
            description.cx = values[2];
            description.cy = values[3];
        } else if (directive == "title" && words.size() == 2 && isText(words[1])) {
            description.title = textOf(words[1]);
        } else if (directive == "font") {
            std::optional<long> size = words.size() == 3 ? templateNumber(words[1]) : std::nullopt;
            if (!size || *size < 1 || *size > 0xFFFF || !isText(words[2]))
                return fail("\"font\" needs SIZE \"FACE\"");
            description.style |= DS_SETFONT;
            description.font.pointSize = static_cast<WORD>(*size);
            description.font.face = textOf(words[2]);
        } else if (directive == "control") {
            DialogItem item;
            SHORT values[4];
            std::optional<long> id = words.size() >= 8 ? templateNumber(words[2]) : std::nullopt;
            // The eight words are the directive, class, id, title and four numbers. A shorter line
            // leaves `id` empty, which stops the condition before words[1] and words[3] are
            // indexed. The id is held to 16 bits, the width of the classic field, in the extended
            // layout too.
            if (!id || *id < 0 || *id > 0xFFFF || isText(words[1]) || !isText(words[3]) ||
                !templatePlace(words, 4, values))
                return fail("\"control\" needs CLASS ID \"TITLE\" X Y CX CY");
            item.windowClass = templateClass(words[1]);
            item.id = static_cast<DWORD>(*id);
            item.title = DialogName::fromText(textOf(words[3]));
            item.x = values[0];
            item.y = values[1];
            item.cx = values[2];
            item.cy = values[3];
            item.style = WS_CHILD | WS_VISIBLE;
            // Styles start at index 8. They add to WS_CHILD and WS_VISIBLE, so a line cannot take
            // either away.
            for (size_t i = 8; i < words.size(); ++i) {
                std::optional<DWORD> style = templateStyle(words[i]);
                if (!style)
                    return fail("unknown style \"" + words[i] + "\"");
                item.style |= *style;
            }
            description.items.push_back(std::move(item));
        } else {
            return fail("unknown directive \"" + directive + "\"");
        }
    }
    if (open) {
        error = "the dialog \"" + ToUtf8(read.back().name) + "\" has no \"end\"";
        return false;
    }
    templates.insert(templates.end(), read.begin(), read.end());
    return true;
}
