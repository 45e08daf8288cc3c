#pragma once
// The class information an object gives of itself: the type information of
// its coclass, and for objects whose members change while they live (a
// report with its sections), that of a coclass made at run time with a
// cookie that changes with it.
#include "platform/com/ObjectInterfaceIds.h"
#include "platform/com/TypeInfo.h"

struct IProvideClassInfo : IUnknown {
    virtual HRESULT GetClassInfo(ITypeInfo** typeInfo) = 0;

protected:
    ~IProvideClassInfo() = default;
};

struct IProvideDynamicClassInfo : IProvideClassInfo {
    // Either output may be null: with a null `typeInfo` only the cookie is
    // written.
    virtual HRESULT GetDynamicClassInfo(ITypeInfo** typeInfo, DWORD* cookie) = 0;
    virtual HRESULT FreezeShape() = 0;

protected:
    ~IProvideDynamicClassInfo() = default;
};
