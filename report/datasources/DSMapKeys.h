#pragma once
// The interfaces through which the map model, the data engine and the map
// bridge meet: IMapStyle (a map style's values for outside components),
// and IMapInterface (the bridge's own COM face), which takes map instances
// as their IMapKey. Methods are in their virtual-table order after
// IUnknown's.
#include "platform/com/Bstr.h"
#include "platform/com/IUnknown.h"
#include "platform/gdi/GdiTypes.h"
#include "report/datasources/IMapKey.h"

#include <cstdint>

// {5267D2EF-A839-41AE-A9BD-8308C9BA11A2}
constexpr IID IID_IMapStyle = {0x5267D2EF, 0xA839, 0x41AE, {0xA9, 0xBD, 0x83, 0x08, 0xC9, 0xBA, 0x11, 0xA2}};
// {7262DDBF-5ADB-4EC1-B844-015662966440}
constexpr IID IID_IMapInterface = {0x7262DDBF, 0x5ADB, 0x4EC1, {0xB8, 0x44, 0x01, 0x56, 0x62, 0x96, 0x64, 0x40}};

// A get answers E_POINTER without its out pointer; strings come as a new
// BSTR, numbers widened to 32 bits. A put refuses a value outside the
// field's range with E_INVALIDARG.
struct IMapStyle : IUnknown {
    virtual HRESULT getStyleText(BSTR* text) = 0;
    virtual HRESULT putStyleText(const char16_t* text) = 0;
    virtual HRESULT getKind(int32_t* value) = 0;
    virtual HRESULT putKind(uint16_t value) = 0;
    virtual HRESULT getRangeMethod(int32_t* value) = 0;
    virtual HRESULT putRangeMethod(uint16_t value) = 0;
    virtual HRESULT getRangeCount(int32_t* value) = 0;
    virtual HRESULT putRangeCount(uint16_t value) = 0;
    virtual HRESULT getRangeOption(int32_t* value) = 0;
    virtual HRESULT putRangeOption(int16_t value) = 0;
    virtual HRESULT getEndColour(int32_t* value) = 0;
    virtual HRESULT putEndColour(uint32_t value) = 0;
    virtual HRESULT getStartColour(int32_t* value) = 0;
    virtual HRESULT putStartColour(uint32_t value) = 0;
    virtual HRESULT getKindOneFlag(int32_t* value) = 0;
    virtual HRESULT putKindOneFlag(uint16_t value) = 0;
    virtual HRESULT getKindThreeSize(int32_t* value) = 0;
    virtual HRESULT putKindThreeSize(uint16_t value) = 0;
    virtual HRESULT getKindThreeOption(int32_t* value) = 0;
    virtual HRESULT putKindThreeOption(int16_t value) = 0;
    virtual HRESULT getKindFourSize(int32_t* value) = 0;
    virtual HRESULT putKindFourSize(uint16_t value) = 0;
    virtual HRESULT getPanelShown(int32_t* value) = 0;
    virtual HRESULT putPanelShown(int16_t value) = 0;
    virtual HRESULT getPanelStyle(int32_t* value) = 0;
    virtual HRESULT putPanelStyle(uint16_t value) = 0;
    virtual HRESULT getPanelText1(BSTR* text) = 0;
    virtual HRESULT putPanelText1(const char16_t* text) = 0;
    virtual HRESULT getPanelText2(BSTR* text) = 0;
    virtual HRESULT putPanelText2(const char16_t* text) = 0;
    virtual HRESULT getPanelTextsUsed(int32_t* value) = 0;
    virtual HRESULT putPanelTextsUsed(int16_t value) = 0;
};

// Rectangles are left, top, right, bottom in device units.
struct IMapInterface : IUnknown {
    virtual HRESULT DrawMap(HDC dc, RECT rect, IMapKey* key) = 0;
    virtual HRESULT DrawLegend(HDC dc, RECT rect, IMapKey* key) = 0;
    virtual HRESULT PrepareMap(IMapKey* key) = 0;
    virtual HRESULT RenderPictures(HDC dc, int32_t cx, int32_t cy) = 0;
    virtual HRESULT GetCurrentKey(IMapKey** key) = 0;
    virtual HRESULT GetTooltip(int32_t x, int32_t y, RECT rect, BSTR* text, int32_t* found) = 0;
    virtual HRESULT GetLayoutRect(HDC dc, RECT rect, IMapKey* key, RECT* out) = 0;
    virtual HRESULT GetOption(int32_t* value) = 0;
    virtual HRESULT SetOption(int32_t value) = 0;
};
