#include "platform/controls/ControlPainting.h"

#include "platform/controls/StandardControls.h"
#include "platform/gdi/Drawing.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/user/Dialogs.h"
#include "platform/user/SystemColors.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(ControlPaintingTest, TheSampleDialogsControlsArePaintedIntoTheHeadlessImage)
{
    InstallStandardControls();
    HeadlessRenderer renderer;
    WindowRenderer* previous = SetWindowRenderer(&renderer);
    HINSTANCE instance = ModuleInstanceHandle();
    HRSRC found = FindResourceW(instance, u"SampleDialog", RT_DIALOG);
    ASSERT_NE(found, nullptr);
    HWND dialog = CreateDialogIndirectParamW(instance, LockResource(LoadResource(instance, found)),
                                             SizeofResource(instance, found), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    HWND edit = GetDlgItem(dialog, 1000);
    SetWindowTextW(edit, u"Ann");
    std::filesystem::path png = std::filesystem::temp_directory_path() / "lumora-control-painting.png";
    ASSERT_TRUE(renderer.paintToPng(dialog, png.string().c_str()));
    EXPECT_GT(std::filesystem::file_size(png), 0u);
    std::filesystem::remove(png);

    HDC image = renderer.imageOf(dialog);
    RECT rect;
    GetWindowRect(edit, &rect);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(GetPixel(image, rect.right - 3, rect.bottom - 3), GetSysColor(COLOR_WINDOW)); // the edit's inside
    EXPECT_EQ(GetPixel(image, rect.left, rect.top), GetSysColor(COLOR_WINDOWTEXT));          // its frame
    EXPECT_EQ(GetPixel(image, 2, 2), GetSysColor(COLOR_3DFACE));                            // the dialog's face
    // The text is drawn: some pixel of the edit's first line is not its background.
    bool inked = false;
    for (LONG x = rect.left + 2; x < rect.left + 30 && !inked; ++x)
        for (LONG y = rect.top + 2; y < rect.top + ControlLineHeight - 2 && !inked; ++y)
            inked = GetPixel(image, x, y) != GetSysColor(COLOR_WINDOW);
    EXPECT_TRUE(inked);
    DestroyWindow(dialog);
    SetWindowRenderer(previous);
}

} // namespace
