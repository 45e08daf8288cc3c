#pragma once
// The enumerator of automation collections: For Each walks a collection
// through it, a few variants at a time.
#include "platform/com/Variant.h"

constexpr IID IID_IEnumVARIANT = {0x00020404, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

struct IEnumVARIANT : IUnknown {
    // Fills up to `count` variants from the current position and moves past
    // them; S_FALSE when fewer were left. `fetched` may be null only when
    // `count` is 1.
    virtual HRESULT Next(ULONG count, VARIANT* items, ULONG* fetched) = 0;
    // Moves past `count` items; S_FALSE when fewer were left.
    virtual HRESULT Skip(ULONG count) = 0;
    virtual HRESULT Reset() = 0;
    // A new enumerator over the same items.
    virtual HRESULT Clone(IEnumVARIANT** clone) = 0;

protected:
    ~IEnumVARIANT() = default;
};
