#pragma once
// The help supplier handed to the OLAP connection dialog. It lives on the
// caller's stack: its counts never delete it.
#include "engines/olap/IOlapConnection.h"
#include "platform/com/IUnknown.h"

#include <atomic>

class OlapHelpSupplier final : public ISHelpSupplier {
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
    // The help context goes to the engine's module, which hands it to the
    // host's command-help sinks; S_FALSE without a module.
    HRESULT showHelp(DWORD helpContext) override;
    // The help of one of the component's own topic numbers, shown under
    // the designer's context id for it; the second number is not used.
    // Always S_OK: whether help could be shown is not the component's
    // business.
    HRESULT showHelpTopic(LONG topic, LONG unused);
    // The designer's help context id of a topic number; 2010000009 (the
    // general OLAP help) for a topic it has no page for.
    static DWORD mapOlapHelpTopic(LONG topic);
    // The help command a context is shown with.
    static constexpr UINT HelpContextCommand = 1;

private:
    std::atomic<ULONG> m_count{0};
};
