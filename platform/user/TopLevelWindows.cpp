#include "platform/user/TopLevelWindows.h"

#include "platform/user/WindowGeometry.h"
#include "platform/user/WindowState.h"
#include "platform/user/Windows.h"

#include <array>
#include <string_view>

namespace {

constexpr DWORD topLevelToolWindowStyle = 0x00000080; // WS_EX_TOOLWINDOW

struct TopLevelClassKind {
    std::u16string_view className;
    TopLevelKind kind;
};

// The system's classes whose top-level windows are no plain popups. Class names compare without case.
constexpr TopLevelClassKind topLevelClassKinds[] = {
    {u"#32768", TopLevelKind::Menu},
    {u"combolbox", TopLevelKind::DropDownList},
    {u"#32770", TopLevelKind::Dialog},
};

std::u16string topLevelLowerClassName(HWND window)
{
    std::array<char16_t, 64> name{};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    std::u16string lower(name.data(), static_cast<size_t>(length > 0 ? length : 0));
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z')
            c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

TopLevelKind topLevelKindOf(HWND window, DWORD style, DWORD exStyle)
{
    const std::u16string name = topLevelLowerClassName(window);
    for (const TopLevelClassKind& entry : topLevelClassKinds)
        if (name == entry.className)
            return entry.kind;
    if (exStyle & topLevelToolWindowStyle)
        return TopLevelKind::ToolWindow;
    return (style & WS_POPUP) ? TopLevelKind::Popup : TopLevelKind::Overlapped;
}

} // namespace

bool IsTopLevelWindow(HWND window)
{
    return IsWindow(window) && !(GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
}

TopLevelProperties TopLevelPropertiesOf(HWND window)
{
    TopLevelProperties properties;
    if (!IsWindow(window))
        return properties;
    const auto style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    const auto exStyle = static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE));
    properties.kind = topLevelKindOf(window, style, exStyle);
    std::u16string title(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    title.resize(static_cast<size_t>(GetWindowTextW(window, title.data(), static_cast<int>(title.size()))));
    properties.title = std::move(title);
    GetWindowRect(window, &properties.rect);
    // A top-level window's parent is its owner; a child named as owner stands for its top-level window.
    if (HWND owner = GetParent(window))
        properties.owner = GetAncestor(owner, GA_ROOT);
    properties.shown = IsWindowVisible(window) != FALSE;
    properties.modal = properties.owner && !IsWindowEnabled(properties.owner);
    properties.resizable = (style & WS_THICKFRAME) != 0;
    const bool listLike = properties.kind == TopLevelKind::Menu || properties.kind == TopLevelKind::DropDownList;
    properties.decorated = !listLike && ((style & WS_CAPTION) == WS_CAPTION || !(style & WS_POPUP));
    return properties;
}
