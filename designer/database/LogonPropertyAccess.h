#pragma once
// The reads and writes through which the logon dialogs reach a connection's
// logon property description (IQELogonDescription.h): children found by
// name, values read and written only in the form their type code names.
// Nothing here keeps a reference beyond the call; a null item answers
// E_INVALIDARG.
#include "engines/queryengine/IQECollection.h"
#include "foundation/containers/CSStringArray.h"

// The children that describe a property's user interface, and the messages
// a request carries. "UI_Message_SeletionChanged" is spelt as drivers send it.
namespace LogonPropInfo {
inline constexpr const char16_t* DialogCaption = u"PropInfo_DialogCaption";
inline constexpr const char16_t* Tab = u"PropInfo_Tab";
inline constexpr const char16_t* AdvanceTab = u"PropInfo_AdvanceTab";
inline constexpr const char16_t* ActivePage = u"PropInfo_ActivePage";
inline constexpr const char16_t* TabProperties = u"PropInfo_TabProperties";
inline constexpr const char16_t* RequestHandler = u"PropInfo_RequestHandler";
inline constexpr const char16_t* UiControlType = u"PropInfo_UiControlType";
inline constexpr const char16_t* ListValues = u"PropInfo_ListValues";
inline constexpr const char16_t* FileBrowseFilter = u"PropInfo_FileBrowseFilter";
inline constexpr const char16_t* FileBrowseInitDir = u"PropInfo_FileBrowseInitDir";
inline constexpr const char16_t* UpdateMessageType = u"PropInfo_UpdateMessageType";
inline constexpr const char16_t* UpdateToValue = u"PropInfo_UpdateToValue";

inline constexpr const char16_t* ButtonClick = u"UI_Message_ButtonClick";
inline constexpr const char16_t* SelectionChanged = u"UI_Message_SeletionChanged";
inline constexpr const char16_t* DoubleClick = u"UI_Message_DoubleClick";
inline constexpr const char16_t* DropDown = u"UI_Message_DropDown";
} // namespace LogonPropInfo

// The value-type codes and options bits of the description.
constexpr LONG LogonTypeNumber = 5;
constexpr LONG LogonTypeBoolean = 8;
constexpr LONG LogonTypeTextList = 11;
constexpr LONG LogonOptionReadOnly = 0x1;
constexpr LONG LogonOptionSecret = 0x8;

// What an update asks (PropInfo_UpdateMessageType).
enum LogonUpdateType : ULONG {
    LogonUpdateChoices = 1,
    LogonUpdateShow = 2,
    LogonUpdateEnable = 3,
    LogonUpdateActivate = 4,
    LogonUpdateValue = 5,
    LogonUpdateTabProperties = 6,
    LogonUpdateRebuild = 7,
};

class LogonPropertyAccess {
public:
    // The child `name` of `item`; with `deep`, when it has none, the first
    // in depth-first order below its children (64 levels at most). The
    // status of the last lookup.
    static HRESULT findProperty(IQEProperty* item, const char16_t* name, IQEProperty** child, bool deep);
    // The item of `collection` at `position` (VT_I4), or the one named
    // `name` (VT_BSTR); DISP_E_BADINDEX past the end.
    static HRESULT itemAt(IQECollection* collection, LONG position, IQEProperty** item);
    static HRESULT itemNamed(IQECollection* collection, const char16_t* name, IQEProperty** item);
    // The children of `item`.
    static HRESULT childrenOf(IQEProperty* item, IQECollection** children);

    static HRESULT getBoolValue(IQEProperty* item, short& value);
    static HRESULT getUIntValue(IQEProperty* item, ULONG& value);
    static HRESULT getStringValue(IQEProperty* item, CString& text);
    static HRESULT setStringValue(IQEProperty* item, const CString& text);
    static HRESULT setBoolValue(IQEProperty* item, short value);
    static HRESULT getListValues(IQEProperty* item, CSStringArray& texts);
    static ULONG getControlType(IQEProperty* property);

    // The name, and the display name falling back to it when empty or unreadable.
    static CString nameOf(IQEProperty* item);
    static CString labelOf(IQEProperty* item);
    static LONG optionsOf(IQEProperty* item);
    static LONG typeOf(IQEProperty* item);
    // Replaces the child named `name` of `item` by `child` (remove by name, add).
    static HRESULT replaceChild(IQEProperty* item, const char16_t* name, IQEProperty* child);
    static HRESULT removeChild(IQEProperty* item, const char16_t* name);

private:
    // findProperty looking `depth` levels below the children at most.
    static HRESULT findBelow(IQEProperty* item, const char16_t* name, IQEProperty** child, int depth);
};
