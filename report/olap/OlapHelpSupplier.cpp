#include "report/olap/OlapHelpSupplier.h"

#include "engines/olap/IOlapConnection.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/app/CWinApp.h"

HRESULT OlapHelpSupplier::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_INVALIDARG;
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_ISHelpSupplier)
        return E_NOINTERFACE;
    *object = this;
    AddRef();
    return S_OK;
}

ULONG OlapHelpSupplier::AddRef() { return ++m_count; }

ULONG OlapHelpSupplier::Release()
{
    ULONG count = m_count.load();
    while (count != 0 && !m_count.compare_exchange_weak(count, count - 1)) {
    }
    return count == 0 ? 0 : count - 1;
}

HRESULT OlapHelpSupplier::showHelp(DWORD helpContext)
{
    auto* module = dynamic_cast<PEApp*>(AfxGetApp());
    if (!module)
        return S_FALSE;
    module->WinHelp(helpContext, HelpContextCommand);
    return S_OK;
}
