#pragma once
// A module object for foundation tests: the per-thread state (and with it
// the current error) and the module's own string table need one. The
// constructing thread is attached; the destructor detaches it. Other
// threads attach on first use and call detachThread before they end.
#include "foundation/module/CSModule.h"
#include "platform/mfc/core/AfxState.h"
#include "resources/ModuleResources.h"

class TestModule : public CSModule {
public:
    static constexpr GUID Libid = {0x6A1D2E40, 0x3B7C, 0x4F19, {0x9E, 0x52, 0x71, 0x0C, 0xD4, 0x8B, 0x26, 0xF3}};

    explicit TestModule(const char16_t* appName = u"Lumora Test") : CSModule(u"")
    {
        AfxSetInstanceHandle(ModuleInstanceHandle());
        m_hInstance = AfxGetInstanceHandle();
        m_pszAppName = appName;
        attachThread(nullptr);
    }

    void getResourceDLLPrefix(CString& prefix) const override { prefix = u"lumdesign_res_"; }
    GUID getLIBID() const override { return Libid; }
};
