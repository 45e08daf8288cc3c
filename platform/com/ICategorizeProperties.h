#pragma once
// How a property browser groups an object's properties: the category of
// each member id, and the names of the object's own categories.
#include "platform/com/IDispatch.h"

constexpr IID IID_ICategorizeProperties = {0x4D07FC10, 0xF931, 0x11CE, {0xB0, 0x01, 0x00, 0xAA, 0x00, 0x68, 0x84, 0xE5}};

using PROPCAT = LONG;

// The standard categories; an object's own are positive.
constexpr PROPCAT PROPCAT_Nil = -1;
constexpr PROPCAT PROPCAT_Misc = -2;
constexpr PROPCAT PROPCAT_Font = -3;
constexpr PROPCAT PROPCAT_Position = -4;
constexpr PROPCAT PROPCAT_Appearance = -5;
constexpr PROPCAT PROPCAT_Behavior = -6;
constexpr PROPCAT PROPCAT_Data = -7;
constexpr PROPCAT PROPCAT_List = -8;
constexpr PROPCAT PROPCAT_Text = -9;
constexpr PROPCAT PROPCAT_Scale = -10;
constexpr PROPCAT PROPCAT_DDE = -11;

struct ICategorizeProperties : IUnknown {
    virtual HRESULT MapPropertyToCategory(DISPID member, PROPCAT* category) = 0;
    // A null name means the browser names the category itself.
    virtual HRESULT GetCategoryName(PROPCAT category, LCID locale, BSTR* name) = 0;

protected:
    ~ICategorizeProperties() = default;
};
