#pragma once
// What a connection answers beside IQEConnection for a logon dialog: the
// description of its logon properties, from which the dialog makes its tabs
// and controls, and the requests the dialog sends when a control asks for
// one.
//
// The description is a collection of properties: the tabs in order, each
// with the child "PropInfo_Tab" (type 8, VT_BOOL: shown) or
// "PropInfo_AdvanceTab", and "PropInfo_TabProperties", whose children are
// the tab's properties; then "PropInfo_DialogCaption" (text) and
// "PropInfo_ActivePage" (type 5, VT_UI4). A property holds the connection's
// value, its type code, and its attributes (bit 0 read-only, bit 3 secret);
// a secret value is never copied into the description, which holds it
// empty and write-only. A property may carry "PropInfo_UiControlType"
// (type 5) and "PropInfo_FileBrowseFilter" (text).
#include "platform/com/IDispatch.h"

struct IQECollection;

// The type codes of a description's values.
constexpr LONG QELogonTypeNumber = 5;
constexpr LONG QELogonTypeBoolean = 8;
constexpr LONG QELogonTypeText = 10;
// The control type of a file-browse property.
constexpr LONG QELogonControlFileBrowse = 7;

struct IQELogonDescription : IUnknown {
    // A new description of the connection's logon properties as they stand.
    virtual HRESULT getLogonPropertyDescription(IQECollection** description) = 0;
    // The engine's answer to request `code` (VT_I4) sent with the dialog's
    // message `message` ("UI_Message_ButtonClick" …) over `description`:
    // an update list, a collection of updates, empty when nothing changes.
    // E_INVALIDARG for a code that is not VT_I4 or a missing description.
    virtual HRESULT handleLogonRequest(const VARIANT& code, LPCOLESTR message, IQECollection* description,
        IQECollection** updates) = 0;

protected:
    ~IQELogonDescription() = default;
};
