// Telling the user that a document could not be opened or saved: storage
// failures get the prompt that names their cause.
#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "platform/mfc/app/CWinApp.h"
#include "platform/mfc/core/AfxStrings.h"
#include "platform/mfc/core/CException.h"
#include "platform/storage/interfaces/StorageErrors.h"
#include "platform/user/MessageBox.h"

namespace {

// One storage result with the message to show while loading and the one to show while saving. The
// two differ for denied access and for share or lock violations.
struct OleResultPrompt {
    HRESULT result;
    UINT loading;
    UINT saving;
};

constexpr OleResultPrompt oleResultPrompts[] = {
    {STG_E_FILENOTFOUND, AFX_IDP_FAILED_INVALID_PATH, AFX_IDP_FAILED_INVALID_PATH},
    {STG_E_PATHNOTFOUND, AFX_IDP_FAILED_INVALID_PATH, AFX_IDP_FAILED_INVALID_PATH},
    {STG_E_ACCESSDENIED, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {STG_E_SHAREVIOLATION, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {STG_E_LOCKVIOLATION, AFX_IDP_FAILED_ACCESS_READ, AFX_IDP_FAILED_ACCESS_WRITE},
    {STG_E_WRITEFAULT, AFX_IDP_FAILED_IO_ERROR_WRITE, AFX_IDP_FAILED_IO_ERROR_WRITE},
    {STG_E_READFAULT, AFX_IDP_FAILED_IO_ERROR_READ, AFX_IDP_FAILED_IO_ERROR_READ},
    {STG_E_MEDIUMFULL, AFX_IDP_FAILED_DISK_FULL, AFX_IDP_FAILED_DISK_FULL},
};

// Limit in characters for a text taken from the exception; ownMessage cuts longer ones.
constexpr int longestOwnMessage = 255;

// Returns the table's prompt for the result, or 0 when it has none. STG_E_ACCESSDENIED gives
// AFX_IDP_FAILED_ACCESS_WRITE when saving and AFX_IDP_FAILED_ACCESS_READ when loading.
UINT promptForResult(HRESULT result, BOOL saving)
{
    for (const OleResultPrompt& entry : oleResultPrompts) {
        if (entry.result == result)
            return saving ? entry.saving : entry.loading;
    }
    return 0;
}

// The exception's own text, as its error record shows it, else the
// record's detail ("OLE Error 0x...").
CString ownMessage(const CException& exception)
{
    CString text;
    const CSErrorInfoRef chain = ErrorRecordFromException(&exception);
    (void)GetErrorMessage(chain, text);
    if (text.IsEmpty() && chain.get())
        text = chain.get()->getDetail();
    if (text.GetLength() > longestOwnMessage)
        text.Truncate(longestOwnMessage);
    return text;
}

} // namespace

void CSDoc::ReportSaveLoadException(LPCWSTR path, CException* exception, BOOL saving, UINT defaultPrompt)
{
    // Anything but an OLE exception goes to the framework's report, a null exception included.
    // After this test the cast to COleException below is valid.
    if (!exception || !exception->IsKindOf(RUNTIME_CLASS(COleException))) {
        COleDocument::ReportSaveLoadException(path, exception, saving, defaultPrompt);
        return;
    }
    const HRESULT result = static_cast<const COleException*>(exception)->m_sc;
    UINT prompt = promptForResult(result, saving);
    CString message;
    // A result outside the table is shown with the exception's own text where it has one. The
    // caller's default prompt is the fallback.
    if (!prompt) {
        prompt = defaultPrompt;
        message = ownMessage(*exception);
    }
    // The message is still empty when the table had a prompt or when the exception had no text.
    // Either way the prompt is filled with the file's title.
    if (message.IsEmpty())
        AfxFormatString1(message, prompt, AfxGetFileTitle(path));
    const CWinApp* application = AfxGetApp();
    const CString caption = application ? application->m_pszAppName : CString();
    MessageBoxW(nullptr, message, caption, MB_OK | MB_ICONEXCLAMATION);
}
