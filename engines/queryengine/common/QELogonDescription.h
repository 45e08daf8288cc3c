#pragma once
// The logon property description an engine's connection hands out
// (IQELogonDescription.h), made from the connection's logon properties: one
// tab of the properties its driver asks for, the advanced tab of them all,
// the caption and the page opened first. A secret value is never copied.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQELogonDescription.h"

#include <optional>
#include <string>
#include <vector>

// One property of the logon tab.
struct QELogonField {
    // The logon property whose value it shows (ignoring case).
    std::u16string name;
    std::u16string displayName;
    std::u16string description;
    LONG type = QELogonTypeText;
    // 0: as the type says.
    LONG controlType = 0;
    std::u16string fileBrowseFilter;
    // Secret whatever its value: a password.
    bool secret = false;
    // A boolean's value as the connection takes it (a default the
    // connection holds no property for): shown in place of the property's.
    std::optional<bool> flag;
};

// The description of `logonProperties` under `caption`, with the tab
// `tabName` of `fields` first.
[[nodiscard]] HRESULT BuildLogonDescription(const std::u16string& caption, const std::u16string& tabName,
    const std::vector<QELogonField>& fields, IQECollection* logonProperties, IQECollection** description);

// The answer of a connection none of whose properties asks for requests:
// an empty update list, E_INVALIDARG as IQELogonDescription says.
[[nodiscard]] HRESULT AnswerLogonRequest(const VARIANT& code, IQECollection* description, IQECollection** updates);
