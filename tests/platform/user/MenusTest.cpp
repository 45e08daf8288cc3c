/*
 * Exercises menus two ways: built call by call through the Win32-style functions, and loaded from
 * a module resource or from compiled bytes. Template text goes through ParseMenuTemplateText into
 * a list of named menus, WriteMenuTemplate turns the first of them into bytes, and
 * LoadMenuIndirectW makes a live menu from those. The same bytes, cut short or altered, serve as
 * damaged input, and a table of faulty texts checks the parser's messages. Items are looked up
 * either by position or by command ID, so the flag passed decides what a number means.
 */
#include "platform/user/Menus.h"

#include "platform/kernel/BinaryResources.h"
#include "platform/user/MenuTemplateText.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The buffer starts zeroed, so a lookup that writes nothing gives back an empty string. It holds
// 63 characters and the terminator, which is enough for the texts used here.
std::u16string menusTestText(HMENU menu, UINT item, UINT flags)
{
    char16_t text[64] = {};
    GetMenuStringW(menu, item, text, 64, flags);
    return text;
}

// The text form compiled as the build compiles it.
std::vector<BYTE> menusTestCompiled(std::string_view text)
{
    std::vector<NamedMenuTemplate> menus;
    std::string error;
    EXPECT_TRUE(ParseMenuTemplateText(text, menus, error)) << error;
    std::vector<BYTE> bytes;
    // A failed EXPECT does not end the helper, so front() needs this guard: calling it on an empty
    // vector is undefined. The caller then gets an empty byte vector.
    if (!menus.empty()) {
        EXPECT_TRUE(WriteMenuTemplate(menus.front().items, bytes));
    }
    return bytes;
}

// The File pop-up has five entries by position: Open 0, the separator 1, Print 2, Ruler 3 and
// Recent 4. The separator and the nested pop-up take up positions although the text gives them no
// ID.
constexpr std::string_view menusTestSample = R"(menu Sample
  popup "&File"
    item 10 "&Open\tCtrl+O"
    separator
    item 11 "&Print" grayed
    item 12 "&Ruler" checked
    popup "&Recent"
      item 20 "one"
    end
  end
end
)";

TEST(MenusTest, ItemsAreFoundByPositionAndByCommandThroughPopups)
{
    HMENU bar = CreateMenu();
    HMENU popup = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING, 101, u"&Cut"));
    ASSERT_TRUE(AppendMenuW(popup, MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(AppendMenuW(popup, MF_STRING | MF_GRAYED, 102, u"&Paste"));
    // With MF_POPUP the ID parameter carries the submenu's handle. From here on popup belongs to
    // bar, so deleting this entry destroys it too.
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"&Edit"));
    // MF_BYCOMMAND names the item to insert before, here Paste. The order becomes Cut 0, separator
    // 1, Copy 2, Paste 3.
    ASSERT_TRUE(InsertMenuW(popup, 102, MF_BYCOMMAND, 103, u"&Copy"));

    EXPECT_EQ(GetMenuItemCount(bar), 1);
    EXPECT_EQ(GetSubMenu(bar, 0), popup);
    // An entry that opens a pop-up has no command ID, and -1 says so.
    EXPECT_EQ(GetMenuItemID(bar, 0), static_cast<UINT>(-1));
    EXPECT_EQ(GetMenuItemCount(popup), 4);
    EXPECT_EQ(GetMenuItemID(popup, 2), 103u);
    // The search starts at bar, which holds only the Edit entry, so finding 103 proves that lookup
    // by command goes down into pop-ups.
    EXPECT_EQ(menusTestText(bar, 103, MF_BYCOMMAND), u"&Copy");
    // For a pop-up entry the low byte holds the flags and the next byte the number of items
    // inside: 0x10 and 4 give 0x410.
    EXPECT_EQ(GetMenuState(bar, 0, MF_BYPOSITION), MF_POPUP | (4u << 8));
    EXPECT_EQ(GetMenuState(popup, 1, MF_BYPOSITION), MF_SEPARATOR);
    // Enabling and checking answer what was there before.
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
    EXPECT_EQ(EnableMenuItem(bar, 102, MF_BYCOMMAND | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));
    EXPECT_EQ(CheckMenuItem(popup, 0, MF_BYPOSITION | MF_CHECKED), 0u);
    EXPECT_EQ(CheckMenuItem(popup, 0, MF_BYPOSITION | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
    // Both calls answer -1 for an ID that is nowhere in the tree. That cannot be mistaken for a
    // state, since MF_ENABLED is 0.
    EXPECT_EQ(EnableMenuItem(bar, 999, MF_BYCOMMAND), -1);
    EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));

    // Taking the pop-up's item out leaves its menu; deleting destroys it.
    ASSERT_TRUE(RemoveMenu(bar, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(popup));
    // RemoveMenu left popup without a parent, so it is attached again to let DeleteMenu destroy it
    // through bar.
    ASSERT_TRUE(AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), u"&Edit"));
    ASSERT_TRUE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(popup));
    // Position 0 was the only entry and is gone, so the same call now fails on an empty bar.
    EXPECT_FALSE(DeleteMenu(bar, 0, MF_BYPOSITION));
    EXPECT_EQ(GetLastError(), ERROR_MENU_ITEM_NOT_FOUND);
    EXPECT_TRUE(DestroyMenu(bar));
    EXPECT_FALSE(IsMenu(bar));
    EXPECT_EQ(GetMenuItemCount(bar), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_MENU_HANDLE);
}

TEST(MenusTest, ItemInformationIsReadAndWrittenByItsMask)
{
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 7, u"&Properties"));
    MENUITEMINFOW info;
    info.fMask = MIIM_STRING;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &info));
    // The count includes the ampersand but no terminator: one character plus the ten of
    // "Properties".
    EXPECT_EQ(info.cch, 11u); // the length alone, asked with no buffer
    char16_t shortBuffer[5] = {};
    info.dwTypeData = shortBuffer;
    // On input cch is the size of the buffer with its terminator, so 5 leaves room for the four
    // characters "&Pro". It must be set again here because the previous call wrote the text length
    // into it.
    info.cch = 5;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 7, FALSE, &info));
    EXPECT_EQ(std::u16string(shortBuffer), u"&Pro");

    // Owner-drawn with data: the old MIIM_TYPE leaves the text alone.
    MENUITEMINFOW change;
    change.fMask = MIIM_TYPE | MIIM_DATA | MIIM_STATE;
    change.fType = MFT_OWNERDRAW;
    change.fState = MFS_CHECKED;
    change.dwItemData = 0x1234;
    ASSERT_TRUE(SetMenuItemInfoW(menu, 0, TRUE, &change));
    MENUITEMINFOW read;
    // Fields are filled according to this mask, so a second structure is used to show that the
    // values come from the menu and not from change.
    read.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STATE | MIIM_ID;
    ASSERT_TRUE(GetMenuItemInfoW(menu, 0, TRUE, &read));
    EXPECT_EQ(read.fType, MFT_OWNERDRAW);
    EXPECT_EQ(read.fState, MFS_CHECKED);
    EXPECT_EQ(read.dwItemData, 0x1234u);
    EXPECT_EQ(read.wID, 7u);
    EXPECT_EQ(menusTestText(menu, 0, MF_BYPOSITION), u"&Properties");

    MENUITEMINFOW added;
    added.fMask = MIIM_ID | MIIM_STRING;
    added.wID = 8;
    added.dwTypeData = const_cast<LPWSTR>(u"&Open");
    // Inserting by position 0 puts Open in front and moves Properties to position 1. Its ID stays
    // 7.
    ASSERT_TRUE(InsertMenuItemW(menu, 0, TRUE, &added));
    EXPECT_EQ(GetMenuItemID(menu, 0), 8u);
    EXPECT_EQ(GetMenuItemID(menu, 1), 7u);
    EXPECT_FALSE(GetMenuItemInfoW(menu, 5, TRUE, &read));
    DestroyMenu(menu);
}

TEST(MenusTest, TheDropDownMenuResourceHoldsTheReportPartChoices)
{
    // The resource's top level holds one pop-up to look into, and the choices are inside it. They
    // have their own IDs, so they can be found by position or by command.
    HMENU menu = LoadMenuW(ModuleInstanceHandle(), MAKEINTRESOURCEW(16927));
    ASSERT_NE(menu, nullptr);
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    EXPECT_EQ(GetMenuItemID(popup, 0), 40022u);
    EXPECT_EQ(menusTestText(popup, 40023, MF_BYCOMMAND), u"Design View Report Part");
    EXPECT_EQ(menusTestText(popup, 2, MF_BYPOSITION), u"Preview Report Part");
    DestroyMenu(menu);
    // The next ID has no menu resource. The load gives null and the last error tells that the name
    // was not found.
    EXPECT_EQ(LoadMenuW(ModuleInstanceHandle(), MAKEINTRESOURCEW(16928)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NAME_NOT_FOUND);
}

TEST(MenusTest, TheTextFormLoadsWithItsFlagsSeparatorsAndNestedPopups)
{
    std::vector<BYTE> bytes = menusTestCompiled(menusTestSample);
    HMENU menu = LoadMenuIndirectW(bytes.data(), bytes.size());
    ASSERT_NE(menu, nullptr);
    HMENU file = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(file), 5);
    EXPECT_EQ(menusTestText(file, 10, MF_BYCOMMAND), u"&Open\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(file, 11, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(file, 12, MF_BYCOMMAND), MF_CHECKED);
    // Recent is the fifth entry, so its submenu is at position 4, and "one" is the first item
    // inside it.
    EXPECT_EQ(GetMenuItemID(GetSubMenu(file, 4), 0), 20u);
    DestroyMenu(menu);
}

TEST(MenusTest, DamagedTemplatesAreRefused)
{
    const std::vector<BYTE> good = menusTestCompiled(menusTestSample);
    // Every cut of a good template is short of its end marks or its texts' terminators.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_EQ(LoadMenuIndirectW(good.data(), size), nullptr) << size;
    std::vector<BYTE> version = good;
    // The template begins with a version word followed by an offset word, both zero here. A low
    // byte of 1 makes the version 1, and the rest of the bytes stay as they were.
    version[0] = 1;
    EXPECT_EQ(LoadMenuIndirectW(version.data(), version.size()), nullptr);
    // Pop-ups nested one deeper than the limit.
    std::vector<BYTE> deep{0, 0, 0, 0};
    // The loop runs to the limit inclusive and so nests MenuTemplateMaxDepth + 1 pop-ups. Each
    // record is a flags word, the text "x" and its terminator, six bytes without an ID. MF_END
    // marks each as the last entry of its level.
    for (int level = 0; level <= MenuTemplateMaxDepth; ++level)
        deep.insert(deep.end(), {static_cast<BYTE>(MF_POPUP | MF_END), 0, u'x', 0, 0, 0});
    // The innermost item closes the template properly, so nesting is the one thing wrong with it.
    // Unlike a pop-up, a plain item has an ID word between its flags and its text.
    deep.insert(deep.end(), {static_cast<BYTE>(MF_END), 0, 1, 0, u'y', 0, 0, 0});
    EXPECT_EQ(LoadMenuIndirectW(deep.data(), deep.size()), nullptr);
    // More items than the limit, none of them the last.
    std::vector<BYTE> many{0, 0, 0, 0};
    // Also inclusive, so one item more than MenuTemplateMaxItems is written. Each takes eight
    // bytes: flags 0, ID 1, "z" and the terminator.
    for (size_t item = 0; item <= MenuTemplateMaxItems; ++item)
        many.insert(many.end(), {0, 0, 1, 0, u'z', 0, 0, 0});
    EXPECT_EQ(LoadMenuIndirectW(many.data(), many.size()), nullptr);
    EXPECT_EQ(LoadMenuIndirectW(nullptr, 8), nullptr);
}

TEST(MenusTest, TheTextFormNamesTheLineOfAFault)
{
    struct Case {
        std::string_view text;
        std::string_view error;
    };
    // The last text needs its explicit length of 26 (7 for the first line, 15 for the second, 4
    // for the third). Built from the bare literal, the view would stop at the NUL and test an
    // unclosed text instead. A menu still open at the end of the text is reported without a line
    // number.
    const Case cases[] = {
        {"item 1 \"a\"\n", "line 1: \"item\" outside a menu"},
        {"menu M\n  item x \"a\"\nend\n", "line 2: an item is ID \"TEXT\" and its flags"},
        {"menu M\n  item 1 \"a\" bold\nend\n", "line 2: an item is ID \"TEXT\" and its flags"},
        {"menu M\n  popup \"a\n", "line 2: a text is not closed"},
        {"menu M\nend\n", "line 2: a menu or pop-up without items"},
        {"menu M\n  item 1 \"a\"\n", "a menu is left open"},
        {"menu M\n  item 1 \"a\"\nend\nmenu M\n", "line 4: the menu M is there twice"},
        {"menu M\n  wibble\nend\n", "line 2: \"wibble\" is not understood"},
        {std::string_view("menu M\n  item 1 \"a\0b\"\nend\n", 26), "line 2: a text holds a NUL character"},
    };
    for (const Case& entry : cases) {
        std::vector<NamedMenuTemplate> menus;
        std::string error;
        EXPECT_FALSE(ParseMenuTemplateText(entry.text, menus, error)) << entry.text;
        EXPECT_EQ(error, entry.error) << entry.text;
        EXPECT_TRUE(menus.empty());
    }
}

} // namespace
