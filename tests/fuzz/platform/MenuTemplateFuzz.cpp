// Reads arbitrary bytes as a menu template: with the first byte's bit 0
// clear, the rest as the RT_MENU layout; with it set, as the text form the
// build compiles. A menu that loads must write back (as the text form's
// writer writes) to bytes that load to the same items, and a text that
// reads must compile to a template that loads.
#include "platform/user/MenuTemplateText.h"
#include "platform/user/Menus.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

// The items of the loaded menu as the text form's writer takes them.
std::vector<MenuTemplateItem> menuTemplateFuzzItems(HMENU menu, int depth)
{
    std::vector<MenuTemplateItem> items;
    const int count = GetMenuItemCount(menu);
    if (count < 0 || depth > MenuTemplateMaxDepth)
        std::abort();
    for (int position = 0; position < count; ++position) {
        char16_t text[MenuTemplateMaxText + 2] = {};
        MENUITEMINFOW info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE | MIIM_SUBMENU | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = static_cast<UINT>(MenuTemplateMaxText + 2);
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(position), TRUE, &info))
            std::abort();
        MenuTemplateItem item;
        item.flags = static_cast<WORD>((info.fState & (MF_GRAYED | MF_DISABLED | MF_CHECKED)) |
                                       (info.fType & MF_SEPARATOR) | (info.hSubMenu ? MF_POPUP : 0));
        item.id = static_cast<WORD>(info.wID);
        item.text = text;
        if (info.hSubMenu)
            item.items = menuTemplateFuzzItems(info.hSubMenu, depth + 1);
        items.push_back(std::move(item));
    }
    return items;
}

bool menuTemplateFuzzSame(const std::vector<MenuTemplateItem>& a, const std::vector<MenuTemplateItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].flags != b[i].flags || a[i].id != b[i].id || a[i].text != b[i].text ||
            !menuTemplateFuzzSame(a[i].items, b[i].items))
            return false;
    return true;
}

// Loads the bytes; when they load, their items must survive a write and a second load.
void menuTemplateFuzzLoad(const BYTE* bytes, size_t size, bool mustLoad)
{
    HMENU menu = LoadMenuIndirectW(bytes, size);
    if (!menu) {
        if (mustLoad)
            std::abort();
        return;
    }
    const std::vector<MenuTemplateItem> items = menuTemplateFuzzItems(menu, 0);
    DestroyMenu(menu);
    std::vector<BYTE> written;
    if (!WriteMenuTemplate(items, written))
        std::abort();
    HMENU again = LoadMenuIndirectW(written.data(), written.size());
    if (!again || !menuTemplateFuzzSame(menuTemplateFuzzItems(again, 0), items))
        std::abort();
    DestroyMenu(again);
}

// Whether the items (a pop-up's without text count as none) stay within what a template may hold.
size_t menuTemplateFuzzCount(const std::vector<MenuTemplateItem>& items)
{
    size_t count = items.size();
    for (const MenuTemplateItem& item : items)
        count += menuTemplateFuzzCount(item.items);
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (!(data[0] & 1)) {
        menuTemplateFuzzLoad(data + 1, size - 1, false);
        return 0;
    }
    std::vector<NamedMenuTemplate> menus;
    std::string error;
    if (!ParseMenuTemplateText(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), menus, error))
        return 0;
    for (const NamedMenuTemplate& named : menus) {
        std::vector<BYTE> bytes;
        if (!WriteMenuTemplate(named.items, bytes))
            std::abort();
        menuTemplateFuzzLoad(bytes.data(), bytes.size(), menuTemplateFuzzCount(named.items) <= MenuTemplateMaxItems);
    }
    return 0;
}
