#pragma once
// The root of the component interfaces: interface lookup and a reference
// count that deletes the object when it drops to zero.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"

constexpr IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IUnknown {
    // Sets *object to the interface `iid` with a reference added, or to
    // null with E_NOINTERFACE.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    // Objects are deleted through Release only.
    ~IUnknown() = default;
};
