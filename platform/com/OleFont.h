#pragma once
// OLE fonts: the font object automation clients hand around, described by
// a face name, a size in points (a currency value), weight, character set
// and the three effects. Only the description is kept; it is not realised.
// A font answers IConnectionPointContainer: its IPropertyNotifySink sinks
// hear every put (OnChanged with the property's dispid). It answers
// IFontDisp as well, for late-bound clients.
#include "platform/com/Bstr.h"
#include "platform/com/IDispatch.h"
#include "platform/com/Variant.h"

constexpr IID IID_IFont = {0xBEF6E002, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
constexpr IID IID_IFontDisp = {0xBEF6E003, 0xA874, 0x101A, {0x8B, 0xBA, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The font properties' dispids: the late-bound face's members and what
// the property sinks hear.
constexpr DISPID DISPID_FONT_NAME = 0;
constexpr DISPID DISPID_FONT_SIZE = 2;
constexpr DISPID DISPID_FONT_BOLD = 3;
constexpr DISPID DISPID_FONT_ITALIC = 4;
constexpr DISPID DISPID_FONT_UNDER = 5;
constexpr DISPID DISPID_FONT_STRIKE = 6;
constexpr DISPID DISPID_FONT_WEIGHT = 7;
constexpr DISPID DISPID_FONT_CHARSET = 8;

// IFontDisp is IDispatch over the properties above, by name (Name, Size,
// Bold, Italic, Underline, Strikethrough, Weight, Charset) and by dispid;
// it reads and writes them as IFont does.
using IFontDisp = IDispatch;

// The getters fail with E_POINTER for a null out pointer; get_Name hands
// out a new string that the caller frees.
struct IFont : IUnknown {
    virtual HRESULT get_Name(BSTR* name) = 0;
    // E_INVALIDARG for a null name.
    virtual HRESULT put_Name(BSTR name) = 0;
    virtual HRESULT get_Size(CY* size) = 0;
    virtual HRESULT put_Size(CY size) = 0;
    // Bold is a weight of 700 or more; setting it sets the weight to 700 or
    // 400.
    virtual HRESULT get_Bold(BOOL* bold) = 0;
    virtual HRESULT put_Bold(BOOL bold) = 0;
    virtual HRESULT get_Italic(BOOL* italic) = 0;
    virtual HRESULT put_Italic(BOOL italic) = 0;
    virtual HRESULT get_Underline(BOOL* underline) = 0;
    virtual HRESULT put_Underline(BOOL underline) = 0;
    virtual HRESULT get_Strikethrough(BOOL* strikethrough) = 0;
    virtual HRESULT put_Strikethrough(BOOL strikethrough) = 0;
    virtual HRESULT get_Weight(SHORT* weight) = 0;
    virtual HRESULT put_Weight(SHORT weight) = 0;
    virtual HRESULT get_Charset(SHORT* charset) = 0;
    virtual HRESULT put_Charset(SHORT charset) = 0;
    // A new font with the same description and one reference.
    virtual HRESULT Clone(IFont** clone) = 0;
    // S_OK when the other font has the same description, else S_FALSE.
    virtual HRESULT IsEqual(IFont* other) = 0;

protected:
    ~IFont() = default;
};

struct FONTDESC {
    UINT cbSizeofstruct;
    LPOLESTR lpstrName;
    CY cySize; // points
    SHORT sWeight;
    SHORT sCharset;
    BOOL fItalic;
    BOOL fUnderline;
    BOOL fStrikethrough;
};

// A new font of the description with one reference, as the interface `iid`
// (IID_IFont, IID_IFontDisp, IID_IDispatch or IID_IUnknown). E_POINTER for a null description or result,
// E_INVALIDARG for a description of another size or without a name,
// E_NOINTERFACE for another interface, E_OUTOFMEMORY when none can be made.
HRESULT OleCreateFontIndirect(const FONTDESC* description, REFIID iid, void** object);
