#pragma once
// The picture interfaces of a COM picture object: a client hands such an
// object to a report object for one instance of its picture, and the report
// object keeps the interface it answers for it. The identities are the
// standard ones; the members are those this platform's callers use: the
// picture's kind, its extent in HIMETRIC and its bitmap.
#include "platform/com/IDispatch.h"

constexpr IID IID_IPicture = {0x7BF80980, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};
constexpr IID IID_IPictureDisp = {0x7BF80981, 0xBF32, 0x101A, {0x8B, 0xBB, 0x00, 0xAA, 0x00, 0x30, 0x0C, 0xAB}};

// The picture kinds get_Type answers.
constexpr SHORT PICTYPE_NONE = 0;
constexpr SHORT PICTYPE_BITMAP = 1;

// The dispids of the late-bound face (IPictureDisp): Type, Width and Height
// read as IPicture answers them.
constexpr DISPID DISPID_PICT_TYPE = 3;
constexpr DISPID DISPID_PICT_WIDTH = 4;
constexpr DISPID DISPID_PICT_HEIGHT = 5;

struct IPicture : IUnknown {
    virtual HRESULT get_Type(SHORT* type) = 0;
    virtual HRESULT get_Width(LONG* width) = 0;
    virtual HRESULT get_Height(LONG* height) = 0;
    // The packed device-independent bitmap (info header, colours, rows),
    // owned by the picture; E_POINTER for a null argument.
    virtual HRESULT GetDib(const BYTE** bits, ULONG* size) = 0;

protected:
    ~IPicture() = default;
};

// IPictureDisp is IDispatch with the members above.
using IPictureDisp = IDispatch;
