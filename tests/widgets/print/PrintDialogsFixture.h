#pragma once
// The fixture of the print dialog tests: the module's resources, the
// standard controls, the built-in printer alone (CUPS off) and the
// headless message boxes, each put back after the test.
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/spooler/PrinterSettings.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "resources/ModuleResources.h"
#include "tests/support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace printdialogstest {

class PrintDialogsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        ResetDefaultSettings();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
        ResetDefaultSettings();
    }
    // Runs `run` (which opens a dialog modally) on the steps of a driver script.
    template <typename Run>
    static auto driven(const std::string& steps, Run run)
    {
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        auto result = run();
        SetEventSource(previous);
        return result;
    }

private:
    ScopedEnvironment m_cups{"LUMORA_CUPS", "off"};
    HINSTANCE m_previousResources = nullptr;
};

} // namespace printdialogstest
