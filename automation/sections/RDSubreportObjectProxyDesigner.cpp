// The designer's subreport interface (IDSubreportObject) of a subreport
// object's automation object: its link dialog, its re-import once the user
// confirmed it, and closing the subreport opened as a report of its own.
#include "automation/sections/RDSubreportObjectProxy.h"

#include "foundation/automation/AutomationResults.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDSubreportObject.h"

#include <sys/stat.h>

namespace {

// "Subreport cannot be reimported."
constexpr uint32_t designerCannotReimportString = 31440;

// False for a directory and for any path stat cannot reach, including one barred by permissions,
// so such a source is treated as missing. The path is converted to UTF-8 for stat.
bool isExistingFile(const CString& path)
{
    struct stat status {};
    return ::stat(path.ToUtf8().c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

} // namespace

// The three IUnknown members forward to the enclosing proxy, so this part has no reference count
// of its own and shares the identity and lifetime of the whole object.
HRESULT RDSubreportObjectProxy::XDesignerSubreportObject::QueryInterface(REFIID iid, void** object)
{
    return outer()->queryInterfaceAndLock(iid, object);
}

ULONG RDSubreportObjectProxy::XDesignerSubreportObject::AddRef()
{
    return outer()->addRefAndLock();
}

ULONG RDSubreportObjectProxy::XDesignerSubreportObject::Release()
{
    return outer()->ExternalRelease();
}

HRESULT RDSubreportObjectProxy::XDesignerSubreportObject::updateSubreportLinks(LONG hWnd)
{
    return outer()->formatSubreportLinks(IID_IDSubreportObject, hWnd);
}

// Settles the source first, then asks the user, then reimports. Cancelling the file question or a
// refusal by canReimport gives S_OK with a zero answer, while declining the confirmation gives
// E_ABORT.
HRESULT RDSubreportObjectProxy::XDesignerSubreportObject::ReimportSubreport(VARIANT_BOOL* pReimported)
{
    return outer()->runGet([&] {
        RDSubreportObject* object = nullptr;
        // The answer is written after reach has succeeded, so a failure returns before the pointer
        // is used here.
        if (const HRESULT result = outer()->reach(pReimported, object); FAILED(result))
            return result;
        *pReimported = 0;
        RDReportDocument* subDocument = object->getSubreportDocument();
        if (!subDocument)
            return E_POINTER;
        RDReportReimportInfo& source = subDocument->getReimportInfo();
        // A server object is not looked up on disk, as its source need not be a local file. For a
        // local source that is gone, the user may choose another.
        if (source.hasSource() && !source.isServerObject() && !isExistingFile(source.getSource())) {
            CString chosen;
            if (!RDReportReimportInfo::askForMissingReport(chosen, source.getSource()) || chosen.IsEmpty())
                return S_OK;
            // The new path is stored and the subreport marked modified before the confirmation
            // below, so it stays even when the user then answers No.
            source.setSource(chosen);
            subDocument->setModified(TRUE, FALSE);
        }
        if (!source.hasSource())
            return SetAutomationErrorFromStringId(IID_ISubreportObject, designerCannotReimportString);
        if (!subDocument->canReimport(true))
            return S_OK;
        if (MessageBoxW(nullptr, SubreportReimportQuestion().GetString(), nullptr, MB_YESNO | MB_ICONQUESTION)
            != IDYES)
            return E_ABORT;
        // The out value doubles as the result of reimport and is turned into -1 or 0 afterwards.
        if (const HRESULT made = outer()->reimport(*object, pReimported); FAILED(made))
            return made;
        // The designer's BOOL answer.
        *pReimported = *pReimported ? -1 : 0;
        return S_OK;
    });
}

// Answers whether a source is recorded, without checking that the file exists. A true answer can
// therefore still lead ReimportSubreport to ask for a missing report. A missing subreport document
// gives false, not an error.
HRESULT RDSubreportObjectProxy::XDesignerSubreportObject::canReimportSubreport(VARIANT_BOOL* answer)
{
    return outer()->runGet([&] {
        RDSubreportObject* object = nullptr;
        if (const HRESULT result = outer()->reach(answer, object); FAILED(result))
            return result;
        *answer = VARIANT_FALSE;
        RDReportDocument* subDocument = object->getSubreportDocument();
        if (subDocument && subDocument->getReimportInfo().hasSource())
            *answer = VARIANT_TRUE;
        return S_OK;
    });
}

// A subreport that is not open in the application is no error: nothing is done and the call
// succeeds.
HRESULT RDSubreportObjectProxy::XDesignerSubreportObject::closeSubreport()
{
    return outer()->runGet([&] {
        RDSubreportObject* object = nullptr;
        // Needed because reach takes an out value, though this member has none to return.
        VARIANT_BOOL unused = 0;
        if (const HRESULT result = outer()->reach(&unused, object); FAILED(result))
            return result;
        RDReportDocument* subDocument = object->getSubreportDocument();
        auto* document = static_cast<RDReportDocument*>(outer()->m_document);
        RDReportApplication* application = document ? document->getTopLevelReportDocument()->getApplication() : nullptr;
        // The application is taken from the top-level report, so nested subreports compare against
        // the same one. A subreport not joined to it is left alone.
        if (subDocument && application && subDocument->getApplication() == application) {
            application->removeReportDocument(subDocument);
            // Opened again later, it joins the application's reports again.
            subDocument->setApplication(nullptr);
        }
        return S_OK;
    });
}
