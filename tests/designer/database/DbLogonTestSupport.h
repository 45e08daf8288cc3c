#pragma once
// The logon sheet as the tests run it: over an in-memory connection whose
// description and request answers they script, with a probe that records
// the wizard buttons each time the sheet sets them and what the page in
// front shows whenever a wizard button or Cancel is pressed.
#include "designer/database/DbControl.h"
#include "designer/database/DbLogonPage.h"
#include "designer/database/DbLogonSheet.h"
#include "platform/controls/StandardControls.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/user/InputDriver.h"
#include "platform/user/MessageBox.h"
#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "resources/ModuleResources.h"
#include "tests/designer/database/LogonDescriptionBuilder.h"
#include "tests/support/memoryengine/MemoryConnection.h"
#include "tests/support/memoryengine/MemoryEngine.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace logontest {

// The sheet's buttons and pages, by id.
constexpr int BackButton = 12323;
constexpr int NextButton = 12324;
constexpr int FinishButton = 12325;

class DbLogonSheetProbe : public DbLogonSheet {
public:
    using DbLogonSheet::DbLogonSheet;

    struct Buttons {
        CString page;
        bool back;
        bool next;
        bool operator==(const Buttons&) const = default;
    };
    // One window of the page in front: its id, class and text.
    struct Shown {
        int id;
        std::u16string className;
        CString text;
        bool visible;
        bool enabled;
    };
    struct Look {
        CString page;
        std::vector<Shown> windows;
    };
    std::vector<Buttons> buttons;
    std::vector<Look> looks;

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override
    {
        if (message == PSM_SETWIZBUTTONS) {
            *result = Default();
            CPropertyPage* active = GetActivePage();
            Buttons state{active ? active->m_strHeaderTitle : CString(),
                ::IsWindowEnabled(GetDlgItem(BackButton)) != FALSE, ::IsWindowEnabled(GetDlgItem(NextButton)) != FALSE};
            if (buttons.empty() || !(buttons.back() == state))
                buttons.push_back(state);
            return TRUE;
        }
        if (message == WM_COMMAND
            && (LOWORD(wParam) == BackButton || LOWORD(wParam) == NextButton || LOWORD(wParam) == FinishButton
                || LOWORD(wParam) == IDCANCEL))
            looks.push_back(look());
        return DbLogonSheet::OnWndMsg(message, wParam, lParam, result);
    }

private:
    static std::u16string classOf(HWND window)
    {
        char16_t name[64] = {};
        GetClassNameW(window, name, 64);
        return name;
    }
    Look look() const
    {
        Look seen;
        CPropertyPage* active = GetActivePage();
        if (!active || !active->m_hWnd)
            return seen;
        seen.page = active->m_strHeaderTitle;
        for (HWND child = GetWindow(active->m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            seen.windows.push_back({::GetDlgCtrlID(child), classOf(child), CWnd::FromHandle(child)->GetWindowText(),
                ::IsWindowVisible(child) != FALSE, ::IsWindowEnabled(child) != FALSE});
        }
        return seen;
    }
};

class DbLogonFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        m_previousResources = AfxGetResourceHandle();
        AfxSetResourceHandle(ModuleInstanceHandle());
        GetHeadlessMessageSink().clear();
        m_engine = ComPtr<MemoryEngine>::adopt(MemoryEngine::create());
        ASSERT_EQ(m_engine->newConnection(m_connection.out()), S_OK);
        memory = AsMemoryConnection(m_connection.get());
        ASSERT_NE(memory, nullptr);
    }
    void TearDown() override
    {
        CWnd::DeleteTempMap();
        AfxSetResourceHandle(m_previousResources);
    }
    // Runs the sheet on the description with the driver reading the steps.
    INT_PTR run(DbLogonSheetProbe& sheet, IQECollection* description, const char* steps)
    {
        memory->scriptLogonDescription(description);
        InputDriver driver;
        std::istringstream script(steps);
        std::string error;
        EXPECT_TRUE(driver.readScript(script, error)) << error;
        EventSource* previous = SetEventSource(&driver);
        const INT_PTR result = sheet.DoModal();
        SetEventSource(previous);
        return result;
    }
    // The texts of the page's windows of `className`, in order.
    static std::vector<CString> textsOf(const DbLogonSheetProbe::Look& look, const std::u16string& className)
    {
        std::vector<CString> texts;
        for (const DbLogonSheetProbe::Shown& window : look.windows) {
            if (window.className == className)
                texts.push_back(window.text);
        }
        return texts;
    }
    // The names of the connection's logon properties, in order.
    std::vector<CString> connectionNames()
    {
        std::vector<CString> names;
        ComPtr<IQECollection> properties;
        EXPECT_EQ(m_connection->getLogonProperties(properties.out()), S_OK);
        LONG count = 0;
        (void)properties->getCount(&count);
        for (LONG index = 0; index < count; ++index) {
            ComPtr<IQEProperty> property;
            if (SUCCEEDED(LogonPropertyAccess::itemAt(properties.get(), index, property.out())))
                names.push_back(LogonPropertyAccess::nameOf(property.get()));
        }
        return names;
    }
    IQEConnection* connection() const { return m_connection.get(); }

    MemoryConnection* memory = nullptr;

private:
    HINSTANCE m_previousResources = nullptr;
    ComPtr<MemoryEngine> m_engine;
    ComPtr<IQEConnection> m_connection;
};

} // namespace logontest

namespace logontest {

// A property shown as a control of `type` that tells the engine `code`.
inline ComPtr<IQEProperty> control(ComPtr<IQEProperty> property, ULONG type, ULONG code = 0)
{
    add(property.get(), {number(LogonPropInfo::UiControlType, type)});
    if (code)
        add(property.get(), {number(LogonPropInfo::RequestHandler, code)});
    return property;
}

// The value the engine holds, secret or not.
inline CString heldText(IQEProperty* property)
{
    auto* held = dynamic_cast<QEPropertyValue*>(property);
    return held ? CString(held->textValue()) : CString();
}

// The first window of the look of `className` with the id, or null.
inline const DbLogonSheetProbe::Shown* shownWindow(const DbLogonSheetProbe::Look& look, const std::u16string& className,
    int id)
{
    for (const DbLogonSheetProbe::Shown& window : look.windows) {
        if (window.className == className && window.id == id)
            return &window;
    }
    return nullptr;
}

} // namespace logontest
