#pragma once
// The ISupportErrorInfo part of an automation object: S_OK for the object's
// own dual interface (getDualIID), S_FALSE for every other IID. Its
// IUnknown methods take the outer object's locking references.
#include "foundation/automation/CSDualObject.h"
#include "platform/com/ErrorInfo.h"

template <class Outer> struct CSSupportErrorInfoPart final : ISupportErrorInfo, CInterfacePart<Outer> {
    explicit CSSupportErrorInfoPart(Outer* outer) : CInterfacePart<Outer>(outer) {}

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        return this->outer()->queryInterfaceAndLock(iid, object);
    }
    ULONG AddRef() override { return this->outer()->addRefAndLock(); }
    ULONG Release() override { return this->outer()->ExternalRelease(); }
    HRESULT InterfaceSupportsErrorInfo(REFIID iid) override
    {
        return iid == this->outer()->getDualIID() ? S_OK : S_FALSE;
    }
};
