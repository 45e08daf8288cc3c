#pragma once
// A property-notify sink that records every OnChanged it hears and never
// vetoes; its reference count shows who holds it.
#include "platform/com/IPropertyNotifySink.h"

#include <vector>

class RecordingNotifySink final : public IPropertyNotifySink {
public:
    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid != IID_IUnknown && iid != IID_IPropertyNotifySink) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        *object = static_cast<IPropertyNotifySink*>(this);
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }
    HRESULT OnChanged(DISPID member) override
    {
        changed.push_back(member);
        return S_OK;
    }
    HRESULT OnRequestEdit(DISPID) override { return S_OK; }

    ULONG references = 1;
    std::vector<DISPID> changed;
};
