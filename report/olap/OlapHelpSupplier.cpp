/*
 * Answers the help requests of the OLAP connection dialog by turning a topic number into a help
 * context and passing that on to the application. A topic goes through the table lookup first and
 * then takes the same path as a context given directly. The reference count is kept for COM
 * callers and has no effect on the object's lifetime.
 */
#include "report/olap/OlapHelpSupplier.h"

#include "engines/olap/IOlapConnection.h"
#include "foundation/module/PEApp.h"
#include "platform/mfc/app/CWinApp.h"

#include <utility>

namespace {

constexpr DWORD GeneralOlapHelp = 2010000009;

// Topic number and the context id it is shown under.
constexpr std::pair<LONG, DWORD> TopicContexts[] = {
    {16, 2010000000}, {17, 2010000001}, {20, 2010000002}, {1, 2010000008}, {3, 2010000010}, {15, 2010000010},
    {27, 2010000010}, {33, 2010000011}, {5, 2010000012}, {28, 2010000012}, {9, 2010000013}, {31, 2010000013},
    {32, 2010000013}, {2, 2010000014}, {30, 2010000014}, {25, 2010000015}, {23, 2010000016}, {24, 2010000017},
    {11, 2010000018}, {12, 2010000018}, {13, 2010000018}, {14, 2010000018}, {18, 2010000019}, {19, 2010000019},
    {26, 2010000020}, {29, 2010000021}, {21, 2010000022},
};

} // namespace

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
    // The exchange is retried when another thread changed the count in between. A count of 0 is
    // left alone, since a plain decrement would wrap an extra release to the largest ULONG.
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

HRESULT OlapHelpSupplier::showHelpTopic(LONG topic, LONG)
{
    (void)showHelp(mapOlapHelpTopic(topic));
    return S_OK;
}

DWORD OlapHelpSupplier::mapOlapHelpTopic(LONG topic)
{
    // Topic 16 gives 2010000000; topic 4 is not in the table and falls through to the general
    // help.
    for (const auto& [number, context] : TopicContexts) {
        if (number == topic)
            return context;
    }
    return GeneralOlapHelp;
}
