#pragma once
// The help supplier handed to the OLAP connection dialog. It lives on the
// caller's stack: its counts never delete it.
#include "platform/com/IUnknown.h"

#include <atomic>

class OlapHelpSupplier final : public IUnknown {
public:
    OlapHelpSupplier() = default;
    OlapHelpSupplier(const OlapHelpSupplier&) = delete;
    OlapHelpSupplier& operator=(const OlapHelpSupplier&) = delete;

    // Itself for IUnknown and the help-supplier interface; E_INVALIDARG for
    // a null out pointer.
    HRESULT QueryInterface(REFIID iid, void** object) override;
    ULONG AddRef() override;
    // Lowers the count unless it is 0; never deletes.
    ULONG Release() override;

private:
    std::atomic<ULONG> m_count{0};
};
