#pragma once
// Sinks that a test keeps on its stack and advises on connection points or
// hands out as items: each answers IUnknown and one interface and counts its
// references; the dispatch ones give no type information, and the recording
// one keeps every call it is invoked with.
#include "platform/com/IDispatch.h"

#include <functional>
#include <vector>

namespace sinktest {

// A sink of `Interface` that answers IUnknown and `iid`; its references
// start at `initialReferences` (1: the test's own).
template <typename Interface> class CountedSink : public Interface {
public:
    explicit CountedSink(const IID& iid, ULONG initialReferences = 1) : references(initialReferences), m_iid(iid) {}
    virtual ~CountedSink() = default;

    HRESULT QueryInterface(REFIID iid, void** object) override
    {
        if (iid == IID_IUnknown || iid == m_iid) {
            *object = static_cast<Interface*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++references; }
    ULONG Release() override { return --references; }

    ULONG references;

private:
    IID m_iid;
};

// A dispatch sink (dispatch-only unless `iid` names another interface) that
// gives no type information, knows no names and serves no member.
class DispatchSink : public CountedSink<IDispatch> {
public:
    explicit DispatchSink(const IID& iid = IID_IDispatch, ULONG initialReferences = 1)
        : CountedSink(iid, initialReferences)
    {
    }

    HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

// One call a dispatch-only sink received, as it arrived.
struct ReceivedEvent {
    DISPID dispid;
    WORD flags;
    std::vector<VARTYPE> types;
    // The I4 arguments' values, in the event's order.
    std::vector<LONG> numbers;
};

// A dispatch-only sink that records each call; `during` runs inside the
// call, after it is recorded; `answer` is what Invoke returns.
class RecordingDispatchSink : public DispatchSink {
public:
    HRESULT Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT*, EXCEPINFO*,
        UINT*) override
    {
        ReceivedEvent event{member, flags, {}, {}};
        // DISPPARAMS holds the arguments last first.
        for (UINT index = parameters->cArgs; index-- > 0;) {
            const VARIANT& argument = parameters->rgvarg[index];
            event.types.push_back(argument.vt);
            if (argument.vt == VT_I4)
                event.numbers.push_back(argument.lVal);
        }
        received.push_back(event);
        if (during)
            during(*parameters);
        return answer;
    }

    // The dispatch ids of the calls received, in their order.
    std::vector<DISPID> dispids() const
    {
        std::vector<DISPID> ids;
        for (const ReceivedEvent& event : received)
            ids.push_back(event.dispid);
        return ids;
    }

    std::vector<ReceivedEvent> received;
    std::function<void(DISPPARAMS&)> during;
    HRESULT answer = S_OK;
};

} // namespace sinktest
