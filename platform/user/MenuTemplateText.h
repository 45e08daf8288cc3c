#pragma once
// The text form of menu templates kept under resources/menus, compiled at
// build time into the RT_MENU layout (Menus.h). One directive a line;
// blank lines and lines starting with # are skipped:
//   menu NAME              starts a menu named NAME (a number is an id)
//   popup "TEXT" [FLAG ...]  starts a pop-up item; its items follow
//   item ID "TEXT" [FLAG ...]  a command
//   separator
//   end                    ends the innermost pop-up, or the menu
// FLAGs: grayed, disabled, checked. Texts are UTF-8 in double quotes, with
// \" and \\ for a quote and a backslash and \t for a tab.
#include "platform/base/WinTypes.h"

#include <string>
#include <string_view>
#include <vector>

struct MenuTemplateItem {
    // MF_POPUP, MF_SEPARATOR, MF_GRAYED, MF_DISABLED, MF_CHECKED.
    WORD flags = 0;
    WORD id = 0;
    std::u16string text;
    std::vector<MenuTemplateItem> items;
};

struct NamedMenuTemplate {
    // The resource name: an id when `isId`, else `name`.
    bool isId = false;
    WORD id = 0;
    std::u16string name;
    std::vector<MenuTemplateItem> items;
};

// Reads every menu of the text. False, with "line N: what is wrong" in
// `error`, for a line it does not understand, a menu or pop-up left open,
// an empty level, nesting past MenuTemplateMaxDepth, a text holding a NUL
// or a name used twice.
bool ParseMenuTemplateText(std::string_view text, std::vector<NamedMenuTemplate>& menus, std::string& error);
// The RT_MENU bytes of the items; false for an empty menu.
bool WriteMenuTemplate(const std::vector<MenuTemplateItem>& items, std::vector<BYTE>& bytes);
