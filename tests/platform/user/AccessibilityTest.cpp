/*
 * Asks GetAccessibleProperties for the role, name, value and state of real windows, above all of a
 * password edit, whose text must not come out in the answer. An edit takes its name from the
 * static before it, so the password test makes each label just ahead of its edit. SetUp installs
 * the standard controls before any are created and makes the parent that holds them; TearDown
 * destroys that parent and unregisters its class.
 */
#include "platform/user/Accessibility.h"

#include "platform/controls/StandardControls.h"
#include "platform/mfc/windows/CWnd.h"
#include "platform/user/WindowState.h"

#include <gtest/gtest.h>

namespace {

// A label and an edit after it, the way a dialog template places them.
class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InstallStandardControls();
        WNDCLASSEXW parentClass;
        parentClass.lpfnWndProc = DefWindowProcW;
        parentClass.lpszClassName = u"LumoraAccessibilityTestParent";
        ASSERT_NE(RegisterClassExW(&parentClass), 0);
        parent = CreateWindowExW(0, u"LumoraAccessibilityTestParent", u"Logon", WS_POPUP | WS_VISIBLE, 0, 0, 300,
                                 100, nullptr, nullptr, nullptr, nullptr);
    }
    // The children go with their parent, and a class can be unregistered only once none of its
    // windows is left.
    void TearDown() override
    {
        DestroyWindow(parent);
        EXPECT_TRUE(UnregisterClassW(u"LumoraAccessibilityTestParent", nullptr));
    }
    HWND make(LPCWSTR className, LPCWSTR text, DWORD style)
    {
        return CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 20, parent, nullptr,
                               nullptr, nullptr);
    }
    HWND parent = nullptr;
};

TEST_F(AccessibilityTest, APasswordEditNeverShowsItsTextWhileAPlainEditGivesIt)
{
    // A single ampersand marks the access key and is dropped from the name; a doubled one stands
    // for one, giving "User & role:".
    make(u"Static", u"&User && role:", 0);
    HWND user = make(u"Edit", u"ann", 0);
    make(u"Static", u"&Password:", 0);
    HWND password = make(u"Edit", u"s3cret", ES_PASSWORD);
    // Sets up the focused bit checked below: the password edit must report it and the plain edit
    // must not.
    SetFocus(password);

    AccessibleProperties plain;
    ASSERT_TRUE(GetAccessibleProperties(user, &plain));
    EXPECT_EQ(plain.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(plain.name, u"User & role:");
    EXPECT_EQ(plain.value, u"ann");
    EXPECT_EQ(plain.state & (STATE_SYSTEM_PROTECTED | STATE_SYSTEM_FOCUSED), 0u);

    AccessibleProperties hidden;
    ASSERT_TRUE(GetAccessibleProperties(password, &hidden));
    EXPECT_EQ(hidden.role, ROLE_SYSTEM_TEXT);
    EXPECT_EQ(hidden.name, u"Password:"); // its label, never its own text
    EXPECT_EQ(hidden.value, u"");
    EXPECT_EQ(hidden.state & (STATE_SYSTEM_PROTECTED | STATE_SYSTEM_FOCUSED),
              STATE_SYSTEM_PROTECTED | STATE_SYSTEM_FOCUSED);
    // A window object subclassing it hands the query on to the edit.
    {
        // The edit outlives this object: it is queried again after the block.
        CWnd object;
        ASSERT_TRUE(object.SubclassWindow(password));
        AccessibleProperties subclassed;
        ASSERT_TRUE(GetAccessibleProperties(password, &subclassed));
        EXPECT_EQ(subclassed.value, u"");
        EXPECT_EQ(subclassed.name, u"Password:");
        EXPECT_TRUE(subclassed.state & STATE_SYSTEM_PROTECTED);
    }
    // Turned into a plain edit, its text is its value again.
    SetWindowLongPtrW(password, GWL_STYLE, GetWindowLongW(password, GWL_STYLE) & ~static_cast<LONG>(ES_PASSWORD));
    ASSERT_TRUE(GetAccessibleProperties(password, &hidden));
    EXPECT_EQ(hidden.value, u"s3cret");
}

TEST_F(AccessibilityTest, OtherWindowsAnswerWithTheirTextAndState)
{
    AccessibleProperties properties;
    // Plays a leftover from an earlier query, so the empty value below shows that the call
    // overwrites what the structure held.
    properties.value = u"stale";
    ASSERT_TRUE(GetAccessibleProperties(parent, &properties));
    EXPECT_EQ(properties.role, ROLE_SYSTEM_CLIENT);
    EXPECT_EQ(properties.name, u"Logon");
    EXPECT_EQ(properties.value, u"");
    HWND first = make(u"Edit", u"x", 0); // no label before it
    EnableWindow(first, FALSE);
    ShowWindow(first, SW_HIDE);
    ASSERT_TRUE(GetAccessibleProperties(first, &properties));
    EXPECT_EQ(properties.name, u"");
    EXPECT_EQ(properties.state & (STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE),
              STATE_SYSTEM_UNAVAILABLE | STATE_SYSTEM_INVISIBLE);
    DestroyWindow(first);
    // A destroyed window and a null result pointer both make the call fail, rather than succeed
    // with empty properties.
    EXPECT_FALSE(GetAccessibleProperties(first, &properties));
    EXPECT_FALSE(GetAccessibleProperties(parent, nullptr));
}

} // namespace
