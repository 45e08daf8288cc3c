#include "report/document/RDReportDocument.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/RegularFiles.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/objects/RDSubreportObject.h"

namespace {

// Outside input names the source: a device or FIFO there would block or be
// read for ever, a folder holds no report.
bool isReadableRegularFile(const CString& path)
{
    const char* kind = nullptr;
    return !path.IsEmpty() && CheckRegularFile(path.ToUtf8().c_str(), kind) == 0;
}

} // namespace

bool RDReportDocument::canReimport(bool force) const
{
    if (!m_reimportInfo->hasSource())
        return false;
    if (force)
        return isReadableRegularFile(m_reimportInfo->getSource());
    return m_reimportInfo->needsReimport(0) && isReadableRegularFile(m_reimportInfo->getSource());
}

uint32_t RDReportDocument::reimportSubreport(RDSubreportObject* object, bool& reimported)
{
    reimported = false;
    if (!object || object->getSubreportDocument() != this || isTopLevel() || !m_reimportInfo->hasSource())
        return ReportError(Status::NotSupported);
    const CString source = m_reimportInfo->getSource();
    if (!isReadableRegularFile(source))
        return ReportError(Status::FileNotFound);
    RDReportDocument* main = getTopLevelReportDocument();
    auto* fresh = static_cast<RDReportDocument*>(main->newSubDocument());
    if (!fresh)
        return ReportError(Status::MemoryFull);
    // Loaded beside this document, so that a source that fails to load
    // leaves the subreport as it was.
    uint32_t status = fresh->replaceFromFile(source);
    if (status == Status::Ok && !fresh->getReportDefinition())
        status = ReportError(Status::NotSupported);
    if (status == Status::Ok)
        status = fresh->getReportDefinition()->convertToSubreport();
    if (status != Status::Ok) {
        (void)main->removeSubDocumentAndStorage(fresh);
        return status;
    }
    fresh->setSubreportName(m_subreportName);
    RDReportReimportInfo& info = fresh->getReimportInfo();
    info = *m_reimportInfo;
    info.setFileTime(source);
    object->setSubreportId(fresh->getNumber());
    main->setModified(TRUE, FALSE);
    reimported = true;
    // Last: this document goes with it.
    (void)main->removeSubDocumentAndStorage(this);
    return Status::Ok;
}
