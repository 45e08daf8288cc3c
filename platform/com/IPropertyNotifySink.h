#pragma once
// The sink through which an object tells a client that one of its
// properties changed or is about to change.
#include "platform/com/IDispatch.h"

constexpr IID IID_IPropertyNotifySink = {0x9BFBBC02, 0xEFF1, 0x101A, {0x84, 0xED, 0x00, 0xAA, 0x00, 0x34, 0x1D, 0x07}};

struct IPropertyNotifySink : IUnknown {
    virtual HRESULT OnChanged(DISPID member) = 0;
    // S_OK lets the change happen, S_FALSE refuses it.
    virtual HRESULT OnRequestEdit(DISPID member) = 0;

protected:
    ~IPropertyNotifySink() = default;
};
