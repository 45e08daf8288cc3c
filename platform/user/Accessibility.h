#pragma once
// What an assistive tool learns of a window: its role, its state, its
// name and its value, as the system's accessibility interface reports a
// window's client object. The layer answers for every window from its
// text; a window answers for itself on WM_GETOBJECT with
// OBJID_QUERYPROPERTIES in lParam and wParam pointing to the properties,
// already filled with the layer's answer, which it changes, answering
// nonzero. So an edit reports its text as its value, but a password edit
// an empty value in the protected state: a password never reaches a tool.
#include "platform/user/Windows.h"

#include <string>

constexpr UINT WM_GETOBJECT = 0x003D;
// The layer's own object id: asks for the properties below, never for an object.
constexpr LPARAM OBJID_QUERYPROPERTIES = -64;

constexpr DWORD ROLE_SYSTEM_CLIENT = 0x0A;
constexpr DWORD ROLE_SYSTEM_DIALOG = 0x12;
constexpr DWORD ROLE_SYSTEM_LIST = 0x21;
constexpr DWORD ROLE_SYSTEM_STATICTEXT = 0x29;
constexpr DWORD ROLE_SYSTEM_TEXT = 0x2A;
constexpr DWORD ROLE_SYSTEM_PUSHBUTTON = 0x2B;

constexpr DWORD STATE_SYSTEM_UNAVAILABLE = 0x00000001;
constexpr DWORD STATE_SYSTEM_FOCUSED = 0x00000004;
constexpr DWORD STATE_SYSTEM_READONLY = 0x00000040;
constexpr DWORD STATE_SYSTEM_INVISIBLE = 0x00008000;
constexpr DWORD STATE_SYSTEM_PROTECTED = 0x20000000;

struct AccessibleProperties {
    DWORD role = ROLE_SYSTEM_CLIENT;
    DWORD state = 0;
    std::u16string name;
    std::u16string value;
};

// The window's properties: the layer's answer (the client role, the window
// text as the name, no value; unavailable, invisible and focused as the
// window is), then the window's own. FALSE for a handle that is no window.
BOOL GetAccessibleProperties(HWND window, AccessibleProperties* properties);
// The name a control takes from the static text before it in the z-order
// (its label), with the mnemonic marks removed; empty when there is none.
std::u16string AccessibleLabelOf(HWND control);
