/*
 * Answers what an assistive tool asks about a window by filling in defaults from the window's text
 * and state, then letting the window amend them through a message. A control's label is found
 * separately, from the static window just before it, read with the same text helper.
 */
#include "platform/user/Accessibility.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"

namespace {

std::u16string accessibleText(HWND window)
{
    // One extra unit holds the terminator; the resize after it cuts the buffer to what was really
    // copied.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

bool accessibleClassIs(HWND window, std::u16string_view name)
{
    char16_t className[32] = {};
    int length = GetClassNameW(window, className, 32);
    if (length != static_cast<int>(name.size()))
        return false;
    for (size_t i = 0; i < name.size(); ++i) {
        // Only a to z is folded, so the comparison does not depend on the locale.
        char16_t a = className[i] >= u'a' && className[i] <= u'z' ? static_cast<char16_t>(className[i] - 32)
                                                                   : className[i];
        char16_t b = name[i] >= u'a' && name[i] <= u'z' ? static_cast<char16_t>(name[i] - 32) : name[i];
        if (a != b)
            return false;
    }
    return true;
}

} // namespace

BOOL GetAccessibleProperties(HWND window, AccessibleProperties* properties)
{
    if (!properties || !IsWindow(window))
        return FALSE;
    *properties = AccessibleProperties{};
    properties->name = accessibleText(window);
    if (!IsWindowEnabled(window))
        properties->state |= STATE_SYSTEM_UNAVAILABLE;
    if (!IsWindowVisible(window))
        properties->state |= STATE_SYSTEM_INVISIBLE;
    if (GetFocus() == window)
        properties->state |= STATE_SYSTEM_FOCUSED;
    // Sent last, so that the window's own answer overrides the defaults; the message's result is
    // not looked at.
    SendMessageW(window, WM_GETOBJECT, reinterpret_cast<WPARAM>(properties), OBJID_QUERYPROPERTIES);
    return TRUE;
}

std::u16string AccessibleLabelOf(HWND control)
{
    HWND before = GetWindow(control, GW_HWNDPREV);
    if (!before || !accessibleClassIs(before, u"Static"))
        return std::u16string();
    std::u16string label;
    std::u16string text = accessibleText(before);
    // "R&&D &Name" becomes "R&D Name"; a lone mark at the very end is dropped.
    for (size_t i = 0; i < text.size(); ++i) {
        // "&&" is one ampersand; a single one marks the mnemonic.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        label += text[i];
    }
    return label;
}
