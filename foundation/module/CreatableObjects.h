#pragma once
// The module's six creatable objects: the object names under which they are
// registered and their class ids. The classes themselves live in the report
// and automation subsystems, each with its class factory.
#include "platform/base/Guid.h"
#include "typelib/Lumora/Application.h"
#include "typelib/Lumora/Report.h"

namespace CreatableClsid {
// The type library names these two with their coclasses.
constexpr CLSID Report = CLSID_Report;
constexpr CLSID Application = CLSID_Application;
constexpr CLSID ParameterValue = {0x56457D62, 0x58C5, 0x45B1, {0xBB, 0xEF, 0x04, 0x98, 0x57, 0xB3, 0xC1, 0x7F}};
constexpr CLSID ParameterValues = {0xB7539C93, 0xF935, 0x41C2, {0x98, 0x02, 0xA4, 0xC4, 0x53, 0x8B, 0xD4, 0xDE}};
constexpr CLSID ParameterValueInfo = {0x837AFA08, 0xC064, 0x491E, {0x89, 0xED, 0x54, 0x0E, 0x3C, 0x46, 0xC7, 0xB1}};
constexpr CLSID ParameterValueInfos = {0xF0AFE85F, 0x10B2, 0x431F, {0x9F, 0x84, 0x29, 0xD5, 0x14, 0xA4, 0xA0, 0xC7}};
} // namespace CreatableClsid

struct CreatableObject {
    const char16_t* objectName;
    CLSID clsid;
};

// In the order they are registered and unregistered.
inline constexpr CreatableObject CreatableObjects[] = {
    {u"Report", CreatableClsid::Report},
    {u"Application", CreatableClsid::Application},
    {u"ParameterValue", CreatableClsid::ParameterValue},
    {u"ParameterValues", CreatableClsid::ParameterValues},
    {u"ParameterValueInfo", CreatableClsid::ParameterValueInfo},
    {u"ParameterValueInfos", CreatableClsid::ParameterValueInfos},
};

// The automation prefix and version of every registered ProgID:
// prefix.object name.version.
inline constexpr const char16_t* AutomationPrefix = u"LumoraDesignRunTime";
inline constexpr const char16_t* AutomationVersion = u"10";
