#pragma once
// The menus' sample dialog (resources/dialogs/MenuSample.dlg) made
// modeless with a window object for its controls' drawing, the headless
// renderer and an input driver, and what its procedure heard: the
// drop-down button's notifications and the buttons' commands.
#include "platform/controls/Notifications.h"
#include "platform/controls/StandardControls.h"
#include "platform/gdi/HeadlessRenderer.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "widgets/buttons/CSDropDownButton.h"

#include <gtest/gtest.h>

#include <vector>

struct MenuSampleHeard {
    // (kind, value) of each drop-down notification.
    std::vector<std::pair<uint16_t, int32_t>> notices;
    // (id, code) of each WM_COMMAND.
    std::vector<std::pair<WORD, WORD>> commands;
};

inline MenuSampleHeard& menuSampleHeard()
{
    static MenuSampleHeard heard;
    return heard;
}

inline INT_PTR menuSampleProcedure(HWND, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY) {
        const auto* notice = reinterpret_cast<const CSDropDownNotification*>(lParam);
        if (notice->header.code == CSDropDownButtonNotifyCode)
            menuSampleHeard().notices.push_back({notice->kind, notice->value});
    }
    if (message == WM_COMMAND)
        menuSampleHeard().commands.push_back(
            {LOWORD(static_cast<DWORD>(wParam)), HIWORD(static_cast<DWORD>(wParam))});
    return FALSE;
}

class MenuSampleFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        menuSampleHeard() = MenuSampleHeard{};
        AfxSetResourceHandle(ModuleInstanceHandle());
        previousSource = SetEventSource(&driver);
        previousRenderer = SetWindowRenderer(&renderer);
        HINSTANCE instance = ModuleInstanceHandle();
        HRSRC found = FindResourceW(instance, u"MenuSample", RT_DIALOG);
        ASSERT_NE(found, nullptr);
        dialog = CreateDialogIndirectParamW(instance, LockResource(LoadResource(instance, found)),
                                            SizeofResource(instance, found), nullptr, menuSampleProcedure, 0);
        ASSERT_NE(dialog, nullptr);
        ShowWindow(dialog, SW_SHOW);
        ASSERT_TRUE(dialogObject.SubclassWindow(dialog));
    }
    void TearDown() override
    {
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        SetWindowRenderer(previousRenderer);
        SetEventSource(previousSource);
    }
    // Handles what waits and what the driver has, offering keys to the window objects first.
    void pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            if (!CWnd::WalkPreTranslateTree(msg))
                DispatchMessageW(&msg);
    }
    // The control's rectangle in the dialog's client coordinates.
    RECT placeOf(int id) const
    {
        RECT rect;
        GetWindowRect(GetDlgItem(dialog, id), &rect);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    InputDriver driver;
    HeadlessRenderer renderer;
    EventSource* previousSource = nullptr;
    WindowRenderer* previousRenderer = nullptr;
    HWND dialog = nullptr;
    CWnd dialogObject;
};
