#pragma once
// The fixture of the sheet tests: the module's resources (the sample sheet
// pages and template 4104), the standard controls, a substituted face with
// pinned base units, and the process-wide dialog font and event source put
// back as they were after each test.
#include "foundation/dialogs/DialogFontSettings.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/DialogUnits.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "resources/ModuleResources.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace sheetstest {

// A face a host may set: wider and taller than the system's 8-point face.
inline constexpr const char16_t* SubstitutedFace = u"Sheets Test Face";
inline constexpr int16_t SubstitutedSize = 9;

class SheetsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
        DialogFontSettings::getInstance()->clear();
        PinDialogFontBaseUnits(u"MS Shell Dlg", 8, DialogBaseUnits{6, 13});
        PinDialogFontBaseUnits(SubstitutedFace, SubstitutedSize, DialogBaseUnits{7, 15});
    }
    void TearDown() override
    {
        DialogFontSettings::getInstance()->clear();
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
    }
    static void substitute() { DialogFontSettings::getInstance()->setFont(CString(SubstitutedFace), SubstitutedSize); }

    // Runs the sheet modally on the steps of a driver script.
    template <typename Sheet>
    static INT_PTR runModal(Sheet& sheet, const char* steps)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        INT_PTR result = sheet.DoModal();
        SetEventSource(previous);
        return result;
    }
    // The control's rectangle in the client coordinates of `window`.
    static RECT placeIn(HWND window, HWND control)
    {
        RECT rect;
        GetWindowRect(control, &rect);
        MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

private:
    HINSTANCE m_previousResources = nullptr;
};

} // namespace sheetstest
