#include "platform/user/MenuTemplateText.h"

#include "platform/base/Utf.h"
#include "platform/user/TemplateTextTokens.h"
#include "platform/user/Menus.h"

#include <charconv>
#include <optional>

namespace {

struct MenuTemplateFlagName {
    std::string_view name;
    WORD value;
};

constexpr MenuTemplateFlagName menuTemplateFlagNames[] = {
    {"grayed", MF_GRAYED}, {"disabled", MF_DISABLED}, {"checked", MF_CHECKED}};

std::optional<WORD> menuTemplateNumber(const std::string& token)
{
    unsigned value = 0;
    auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (token.empty() || error != std::errc() || end != token.data() + token.size() || value > 0xFFFF)
        return std::nullopt;
    return static_cast<WORD>(value);
}

bool menuTemplateIsText(const std::string& token)
{
    return !token.empty() && token[0] == '"';
}

// The flags after an item's text; none for a word that is no flag.
std::optional<WORD> menuTemplateFlags(const std::vector<std::string>& tokens, size_t from)
{
    WORD flags = 0;
    for (size_t i = from; i < tokens.size(); ++i) {
        bool known = false;
        for (const MenuTemplateFlagName& flag : menuTemplateFlagNames)
            if (flag.name == tokens[i]) {
                flags = static_cast<WORD>(flags | flag.value);
                known = true;
            }
        if (!known)
            return std::nullopt;
    }
    return flags;
}

void menuTemplateWriteWord(std::vector<BYTE>& bytes, WORD value)
{
    bytes.push_back(static_cast<BYTE>(value & 0xFF));
    bytes.push_back(static_cast<BYTE>(value >> 8));
}

void menuTemplateWriteLevel(const std::vector<MenuTemplateItem>& items, std::vector<BYTE>& bytes)
{
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuTemplateItem& item = items[i];
        WORD flags = item.flags;
        if (i + 1 == items.size())
            flags = static_cast<WORD>(flags | MF_END);
        menuTemplateWriteWord(bytes, flags);
        if (!(item.flags & MF_POPUP))
            menuTemplateWriteWord(bytes, item.id);
        for (char16_t unit : item.text)
            menuTemplateWriteWord(bytes, unit);
        menuTemplateWriteWord(bytes, 0);
        if (item.flags & MF_POPUP)
            menuTemplateWriteLevel(item.items, bytes);
    }
}

} // namespace

bool ParseMenuTemplateText(std::string_view text, std::vector<NamedMenuTemplate>& menus, std::string& error)
{
    std::vector<NamedMenuTemplate> read;
    // The levels open now: the menu's own, then each pop-up's.
    std::vector<std::vector<MenuTemplateItem>*> open;
    size_t number = 0;
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        ++number;
        std::optional<std::vector<std::string>> tokens = TemplateTextTokens(line);
        if (!tokens)
            return fail("a text is not closed");
        if (tokens->empty() || (*tokens)[0][0] == '#')
            continue;
        const std::string& directive = (*tokens)[0];
        if (directive == "menu") {
            if (!open.empty() || tokens->size() != 2)
                return fail("a menu starts only outside another, with a name");
            NamedMenuTemplate made;
            if (std::optional<WORD> id = menuTemplateNumber((*tokens)[1])) {
                made.isId = true;
                made.id = *id;
            } else {
                made.name = FromUtf8((*tokens)[1]);
            }
            for (const NamedMenuTemplate& other : read)
                if (other.isId == made.isId && other.id == made.id && other.name == made.name)
                    return fail("the menu " + (*tokens)[1] + " is there twice");
            read.push_back(std::move(made));
            open.push_back(&read.back().items);
            continue;
        }
        if (open.empty())
            return fail("\"" + directive + "\" outside a menu");
        if (directive == "end") {
            if (tokens->size() != 1)
                return fail("end takes nothing");
            if (open.back()->empty())
                return fail("a menu or pop-up without items");
            open.pop_back();
            continue;
        }
        MenuTemplateItem item;
        if (directive == "separator" && tokens->size() == 1) {
            item.flags = MF_SEPARATOR;
        } else if (directive == "item" && tokens->size() >= 3 && menuTemplateIsText((*tokens)[2])) {
            std::optional<WORD> id = menuTemplateNumber((*tokens)[1]);
            std::optional<WORD> flags = menuTemplateFlags(*tokens, 3);
            if (!id || !flags)
                return fail("an item is ID \"TEXT\" and its flags");
            item.id = *id;
            item.flags = *flags;
            item.text = FromUtf8(std::string_view((*tokens)[2]).substr(1));
        } else if (directive == "popup" && tokens->size() >= 2 && menuTemplateIsText((*tokens)[1])) {
            std::optional<WORD> flags = menuTemplateFlags(*tokens, 2);
            if (!flags)
                return fail("a pop-up is \"TEXT\" and its flags");
            if (static_cast<int>(open.size()) > MenuTemplateMaxDepth)
                return fail("pop-ups nested too deep");
            item.flags = static_cast<WORD>(*flags | MF_POPUP);
            item.text = FromUtf8(std::string_view((*tokens)[1]).substr(1));
        } else {
            return fail("\"" + directive + "\" is not understood");
        }
        if (item.text.size() > MenuTemplateMaxText)
            return fail("a text past " + std::to_string(MenuTemplateMaxText) + " units");
        // The template ends a text at its first NUL: one inside would cut the item short.
        if (item.text.find(u'\0') != std::u16string::npos)
            return fail("a text holds a NUL character");
        const bool popup = (item.flags & MF_POPUP) != 0;
        open.back()->push_back(std::move(item));
        if (popup)
            open.push_back(&open.back()->back().items);
    }
    if (!open.empty()) {
        error = "a menu is left open";
        return false;
    }
    for (NamedMenuTemplate& made : read)
        menus.push_back(std::move(made));
    return true;
}

bool WriteMenuTemplate(const std::vector<MenuTemplateItem>& items, std::vector<BYTE>& bytes)
{
    if (items.empty())
        return false;
    bytes.clear();
    // The header: version 0, items straight after it.
    menuTemplateWriteWord(bytes, 0);
    menuTemplateWriteWord(bytes, 0);
    menuTemplateWriteLevel(items, bytes);
    return true;
}
