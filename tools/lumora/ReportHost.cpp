#include "tools/lumora/ReportHost.h"

#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLog.h"
#include "platform/mfc/AfxState.h"
#include "platform/mfc/CException.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tools/lumora/HostCommand.h"
#include "tools/lumora/StorageCommands.h"
#include "tools/lumora/TerminalText.h"

#include <cstdio>
#include <new>

ReportHost::ReportHost()
{
    AfxSetInstanceHandle(ModuleInstanceHandle());
    m_module.m_hInstance = AfxGetInstanceHandle();
    m_module.attachThread(nullptr);
    // As a host loading the module would have it: its settings found under
    // the module's key and its log written as they say.
    if (m_module.nameSettings())
        GetSystemDiagnosticLog().readSettings();
}

std::unique_ptr<RDReportDocument> MakeHostDocument()
{
    auto document = std::make_unique<RDReportDocument>();
    // The command line reports failures itself, once, with their status.
    document->setReportErrors(false);
    return document;
}

namespace {

// The first storage failure in the chain, when there is one.
const CSOleErrorInfo* storageCause(const CSErrorInfoRef& chain)
{
    for (const CSErrorInfo* record = chain.get(); record; record = record->getCause()) {
        if (record->IsKindOf(RUNTIME_CLASS(CSOleErrorInfo)))
            return static_cast<const CSOleErrorInfo*>(record);
    }
    return nullptr;
}

// The message of the current error or the status's own text, and the code
// it is shown with; empty when neither has a text.
std::string failureMessage(uint32_t status, uint32_t& code)
{
    const CSErrorInfoRef chain = GetCurrentError();
    CString text;
    code = chain.get() ? GetErrorMessage(chain, text) : 0;
    if (text.IsEmpty()) {
        code = status;
        text = FormatErrorMessage(status, CString());
    }
    std::string message = text.ToUtf8();
    if (message.empty()) {
        const CSOleErrorInfo* cause = storageCause(chain);
        char result[16];
        std::snprintf(result, sizeof(result), "0x%08X", cause ? static_cast<unsigned>(cause->getOleStatus()) : 0u);
        message = cause ? std::string(StorageResultText(cause->getOleStatus())) + " (" + result + ")" : "";
    }
    // A message of several lines stays one line of the standard error.
    return TerminalSafeMessage(message);
}

} // namespace

void ReportHostFailure(const std::string& file, uint32_t status)
{
    uint32_t code = 0;
    std::string message;
    try {
        message = failureMessage(status, code);
    } catch (const std::bad_alloc&) {
        message.clear();
    } catch (const CMemoryException&) {
        message.clear();
    }
    if (!code)
        code = status;
    std::fputs("lumora: ", stderr);
    if (const HostCommand* command = RunningCommand())
        std::fprintf(stderr, "%s: ", command->name);
    WriteTerminalSafe(stderr, file);
    if (message.empty() && code == Status::MemoryFull) {
        std::fprintf(stderr, ": Memory full. (%u)\n", static_cast<unsigned>(code));
        return;
    }
    std::fprintf(stderr, ": %s (%u)\n", message.empty() ? "failed" : message.c_str(), code);
}

