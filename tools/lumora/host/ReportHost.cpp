#include "tools/lumora/host/ReportHost.h"

#include "data/parameters/DSReportParameters.h"
#include "report/datasources/ReportParameterSet.h"
#include "report/views/VSViewState.h"
#include "report/views/VSViewStateController.h"

#include "foundation/errors/CSErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/logging/DiagnosticLog.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "report/document/RDReportDocument.h"
#include "resources/ModuleResources.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/StorageCommands.h"
#include "tools/lumora/host/TerminalText.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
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

namespace {

// A failure to save that the document would show in a box, which the host
// turns off, becomes the current error instead: saving in place reports
// its failure only so, and the host's line would have nothing to say.
class HostReportDocument : public RDReportDocument {
public:
    void ReportSaveLoadException(LPCWSTR path, CException* exception, BOOL saving, UINT defaultPrompt) override
    {
        if (saving && exception)
            (void)ErrorCodeFromException(exception);
        RDReportDocument::ReportSaveLoadException(path, exception, saving, defaultPrompt);
    }
};

} // namespace

namespace {

// The state of a view the host would show: the parameter set a report
// file brought with its saved data, kept so that the report saves it
// again. It holds its set; its data is whatever the document's data
// sources hold.
class HostViewState final : public VSViewState {
public:
    explicit HostViewState(ReportParameterSet* set) : m_set(set) {}
    ~HostViewState() override { delete m_set; }
    HostViewState(const HostViewState&) = delete;
    HostViewState& operator=(const HostViewState&) = delete;
    CSDoc* getDocument() const override { return m_set ? m_set->getDocument() : nullptr; }
    ReportParameterSet* getReportParameters() const override { return m_set; }
    bool isComplete() const override { return true; }
    bool hasData() const override { return true; }
    bool ensureDataSource() override { return true; }
    bool isInUse() const override { return false; }
    bool isHeldByPageGenerator() const override { return false; }

private:
    ReportParameterSet* m_set;
};

VSViewState* makeHostViewState(ReportParameterSet* set)
{
    auto* state = new (std::nothrow) HostViewState(set);
    if (!state)
        delete set;
    return state;
}

} // namespace

std::unique_ptr<RDReportDocument> MakeHostDocument()
{
    // The parameter sets saved with a report's data come back as view
    // states of their own.
    static const bool viewStates =
        (VSViewStateController::setViewStateMaker(&makeHostViewState), DSReportParameters::installLoaders(), true);
    (void)viewStates;
    std::unique_ptr<RDReportDocument> document = std::make_unique<HostReportDocument>();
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

enum class FailedUse { Other, OpeningReport, Writing };

bool isShareConflict(uint32_t status, HRESULT result)
{
    return status == Status::SharingViolation || status == Status::LockViolation ||
           result == STG_E_SHAREVIOLATION || result == STG_E_LOCKVIOLATION;
}

// The storage layer tells a full disk and a refused write from the rest,
// which the system reports as input/output errors: a write fault, or a
// result without a status of its own (14530 "Dos error.").
bool isDiskError(uint32_t status, HRESULT result)
{
    return status == Status::FileExceptionBase + CFileException::hardIO || status == Status::DosError ||
           result == STG_E_WRITEFAULT;
}

// The host's words for what is wrong with `file`, with the file in them;
// empty where the engine's text says it.
std::string hostText(const std::string& file, uint32_t status, FailedUse use, HRESULT storageResult)
{
    if (use == FailedUse::Other)
        return {};
    const std::string shown = TerminalSafe(file);
    if (const std::string kind = NonRegularFileText(file); !kind.empty())
        return shown + ": " + kind;
    const CSErrorInfoRef chain = GetCurrentError();
    if (const CSOleErrorInfo* cause = storageCause(chain))
        storageResult = cause->getOleStatus();
    if (isShareConflict(status, storageResult))
        return shown + " is in use by another process";
    if (use == FailedUse::OpeningReport && status == Status::InvalidReportSchema)
        return shown + ": not a report file";
    if (use == FailedUse::Writing && isDiskError(status, storageResult))
        return "cannot write " + shown + ": " + std::strerror(EIO);
    return {};
}

void writeFailure(const std::string& file, uint32_t status, FailedUse use, const char* note, HRESULT storageResult)
{
    uint32_t code = 0;
    std::string message;
    std::string ownText;
    try {
        message = failureMessage(status, code);
        ownText = hostText(file, status, use, storageResult);
    } catch (const std::bad_alloc&) {
        message.clear();
        ownText.clear();
    } catch (const CMemoryException&) {
        message.clear();
        ownText.clear();
    }
    if (!code)
        code = status;
    if (!ownText.empty()) {
        ReportFailureText(ownText, code, note);
        return;
    }
    std::fputs("lumora: ", stderr);
    if (const HostCommand* command = RunningCommand())
        std::fprintf(stderr, "%s: ", command->name);
    WriteTerminalSafe(stderr, file);
    if (message.empty() && code == Status::MemoryFull) {
        std::fprintf(stderr, ": Memory full. (%u)%s\n", static_cast<unsigned>(code), note);
        return;
    }
    std::fprintf(stderr, ": %s (%u)%s\n", message.empty() ? "failed" : message.c_str(), code, note);
}

} // namespace

void ReportHostFailure(const std::string& file, uint32_t status, const char* note)
{
    writeFailure(file, status, FailedUse::Other, note, S_OK);
}

void ReportFailureText(const std::string& text, uint32_t status, const char* note)
{
    ReportCommandError("%s (%u)%s", text.c_str(), static_cast<unsigned>(status), note);
}

void ReportOpenFailure(const std::string& file, uint32_t status, const char* note)
{
    writeFailure(file, status, FailedUse::OpeningReport, note, S_OK);
}

void ReportWriteFailure(const std::string& file, uint32_t status, const char* note, HRESULT storageResult)
{
    // A save that fails may leave its status in the error chain alone.
    if (!status)
        status = GetCurrentError().getCode();
    writeFailure(file, status, FailedUse::Writing, note, storageResult);
}
