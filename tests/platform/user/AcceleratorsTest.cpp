/*
 * Feeds keys from an InputDriver through an accelerator table to get WM_COMMAND messages, and
 * checks how tables are copied and destroyed and how keys are named from scan codes. In the
 * translation test the driver is the event source, and TranslateAcceleratorW either sends a
 * command or leaves the message to be dispatched. The window procedure collects the command
 * parameters in a file-wide vector, which is emptied before the message loop and compared after
 * it.
 */
#include "platform/user/Accelerators.h"

#include "platform/user/Dialogs.h"
#include "platform/user/InputDriver.h"
#include "platform/user/KeyNames.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<WPARAM> acceleratorsTestCommands;

LRESULT acceleratorsTestProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
        acceleratorsTestCommands.push_back(wParam);
    return DefWindowProcW(window, message, wParam, lParam);
}

// Ctrl+S and F12 share command 57603, so two keys can lead to one command. Without FVIRTKEY the
// last entry's key is a character code, matched by typed text and not by a virtual key.
constexpr ACCEL acceleratorsTestEntries[] = {
    {FVIRTKEY | FCONTROL, 'S', 57603},
    {FVIRTKEY, 0x7B, 57603},
    {FVIRTKEY | FCONTROL | FSHIFT, 'S', 57604},
    {0, 'q', 57605},
};

TEST(AcceleratorsTest, ATableIsCopiedWholeOrInPart)
{
    HACCEL table = CreateAcceleratorTableW(acceleratorsTestEntries, 4);
    ASSERT_NE(table, nullptr);
    // With no buffer the call gives the number of entries. With one it gives the number copied,
    // the smaller of the table's 4 and the room offered: 2 for 2, and 4 for 10.
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 4);
    ACCEL copy[4];
    EXPECT_EQ(CopyAcceleratorTableW(table, copy, 2), 2);
    EXPECT_EQ(copy[1].key, 0x7B);
    EXPECT_EQ(copy[1].cmd, 57603);
    EXPECT_EQ(CopyAcceleratorTableW(table, copy, 10), 4);
    EXPECT_EQ(copy[3].fVirt, 0);
    EXPECT_TRUE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 0);
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CreateAcceleratorTableW(acceleratorsTestEntries, 0), nullptr);
}

TEST(AcceleratorsTest, KeysTypedWithTheirModifiersBecomeCommands)
{
    WNDCLASSEXW windowClass;
    windowClass.lpfnWndProc = acceleratorsTestProcedure;
    windowClass.lpszClassName = u"LumoraAcceleratorsTestWindow";
    ASSERT_NE(RegisterClassExW(&windowClass), 0);
    HWND window = CreateWindowExW(0, u"LumoraAcceleratorsTestWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100,
                                  nullptr, nullptr, nullptr, nullptr);
    SetFocus(window);
    HACCEL table = CreateAcceleratorTableW(acceleratorsTestEntries, 4);
    InputDriver driver;
    EventSource* previous = SetEventSource(&driver);
    driver.key('S', false, true);
    driver.key('S', true, true);
    // No entry has S alone, so the five inputs make four commands.
    driver.key('S');
    driver.key(0x7B);
    driver.type(u"q");
    acceleratorsTestCommands.clear();
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (!TranslateAcceleratorW(window, table, &msg))
            DispatchMessageW(&msg);
    // The driver is a local, so the source must be put back before it goes out of scope.
    SetEventSource(previous);
    // The high word 1 marks a command that came from an accelerator.
    EXPECT_EQ(acceleratorsTestCommands,
              (std::vector<WPARAM>{MAKELONG(57603, 1), MAKELONG(57604, 1), MAKELONG(57603, 1), MAKELONG(57605, 1)}));
    DestroyAcceleratorTable(table);
    DestroyWindow(window);
    UnregisterClassW(u"LumoraAcceleratorsTestWindow", nullptr);
}

TEST(AcceleratorsTest, KeysAreNamedInEnglishFromOurOwnTable)
{
    struct Case {
        UINT virtualKey;
        bool extended;
        std::u16string_view name;
    };
    const Case cases[] = {
        {0x11, false, u"Ctrl"}, {0x10, false, u"Shift"}, {0x12, false, u"Alt"},   {0x7B, false, u"F12"},
        {0x2E, true, u"Del"},   {0x2E, false, u"Num Del"}, {0x24, true, u"Home"}, {0x24, false, u"Num 7"},
        {'S', false, u"S"},     {0x0D, false, u"Enter"}, {0x1B, false, u"Esc"},   {0x22, true, u"Page Down"},
    };
    for (const Case& entry : cases) {
        const UINT scan = MapVirtualKeyW(entry.virtualKey, MAPVK_VK_TO_VSC);
        ASSERT_NE(scan, 0u) << entry.virtualKey;
        char16_t name[32] = {};
        // Bits 16 to 23 carry the scan code and bit 24 the extended flag, which tells Del from Num
        // Del on the same virtual key.
        const LONG keyData = static_cast<LONG>((scan << 16) | (entry.extended ? 0x01000000u : 0));
        EXPECT_EQ(GetKeyNameTextW(keyData, name, 32), static_cast<int>(entry.name.size()));
        EXPECT_EQ(std::u16string_view(name), entry.name) << entry.virtualKey;
    }
    EXPECT_EQ(MapVirtualKeyW(0x47, MAPVK_VSC_TO_VK), 0x24u); // the cursor block's Home before the pad's 7
    EXPECT_EQ(MapVirtualKeyW('A', MAPVK_VK_TO_CHAR), static_cast<UINT>(u'A'));
    EXPECT_EQ(MapVirtualKeyW(0xFF, MAPVK_VK_TO_VSC), 0u);
    char16_t cut[3] = {};
    // A name too long for the buffer is cut: 3 units hold two letters and the terminator, and the
    // terminator is not counted.
    EXPECT_EQ(GetKeyNameTextW(static_cast<LONG>(0x3A << 16), cut, 3), 2);
    EXPECT_EQ(std::u16string_view(cut), u"Ca");
    EXPECT_EQ(GetKeyNameTextW(static_cast<LONG>(0x7F << 16), cut, 3), 0);
}

} // namespace
