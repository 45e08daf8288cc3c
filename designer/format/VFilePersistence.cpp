/*
 * Loads and saves a report file named by a path. Both load routes first open and check the file
 * through OpenReportFileForReading, then read it by a name derived from the open descriptor, so
 * the file checked is the file loaded. The real path is put on the document or its re-import
 * record afterwards. Saving goes the other way, through the document's own save, and the document
 * takes the new path after that succeeds.
 */
#include "designer/format/VFilePersistence.h"

#include "foundation/document/CSDoc.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/base/RegularFiles.h"
#include "platform/mfc/files/AfxOwnedDescriptor.h"
#include "platform/mfc/files/AfxReplaceFile.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDReportDocTemplate.h"
#include "report/document/RDReportDocument.h"

#include <filesystem>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The report file `path` names, open while `descriptor` lives, and a name
// through which a load reads that very file.
struct OpenedReportFile {
    AfxOwnedDescriptor descriptor;
    CString readablePath;
};

uint32_t openReportFile(const CString& path, OpenedReportFile& opened)
{
    return OpenReportFileForReading(path, opened.descriptor.value, opened.readablePath);
}

} // namespace

// Both results are reset first, so a failure leaves -1 and an empty name. On success the
// descriptor passes to the caller and must stay open for as long as the returned name is used.
uint32_t OpenReportFileForReading(const CString& path, int& descriptor, CString& readablePath)
{
    descriptor = -1;
    readablePath.Empty();
    if (path.IsEmpty())
        return ReportError(Status::FileNotFound);
    int error = 0;
    const char* kind = nullptr;
    const int fd = OpenRegularFile(path.ToUtf8().c_str(), error, kind);
    if (fd < 0)
        return ReportError(Status::FileNotFound);
    struct stat status;
    // The size is taken from the open descriptor, not the path, so it belongs to the file that
    // will be read. A file of exactly 1073741824 bytes passes and one byte more is refused.
    if (::fstat(fd, &status) != 0 || status.st_size > VFilePersistence::MaxReportFileSize) {
        ::close(fd);
        return ReportError(Status::FileNotFound);
    }
    descriptor = fd;
    readablePath = AfxDescriptorPath(fd);
    return 0;
}

std::unique_ptr<RDReportDocument> VFilePersistence::createDocument()
{
    // Lives until the function returns, because the load below reads through a name that depends
    // on this descriptor.
    OpenedReportFile file;
    if (openReportFile(m_path, file))
        return nullptr;
    RDReportDocTemplate* documentTemplate = RDReportDocTemplate::getTemplate();
    std::unique_ptr<RDReportDocument> document(documentTemplate ? documentTemplate->createDocument(0) : nullptr);
    if (!document) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    if (document->openDocument(file.readablePath, CSDoc::OpenReadWrite, FALSE) != 0)
        return nullptr;
    // The document was opened under the descriptor's name, which means nothing once the file is
    // closed, so the real path replaces it here.
    document->SetPathName(m_path, getAddToRecentFiles() != 0);
    return document;
}

RDReportDocument* VFilePersistence::openAsSubDocument(RDReportDocument& parent)
{
    OpenedReportFile file;
    if (openReportFile(m_path, file))
        return nullptr;
    auto* document = static_cast<RDReportDocument*>(parent.newSubDocument());
    if (!document) {
        (void)ReportError(Status::MemoryFull);
        return nullptr;
    }
    uint32_t status = 0;
    {
        const WaitCursorScope wait;
        status = document->replaceFromFile(file.readablePath);
    }
    // A load can report success and still yield no report definition; that counts as a failure
    // too, so the clean-up below covers it.
    if (status == 0 && !document->getReportDefinition())
        status = ReportError(Status::NotSupported);
    // The sub-document already belongs to the parent, so it is taken out there rather than deleted
    // here.
    if (status) {
        (void)parent.removeSubDocumentAndStorage(document);
        return nullptr;
    }
    // The source is the user's path rather than the descriptor's name, so that a later re-import
    // can find the file again.
    RDReportReimportInfo& info = document->getReimportInfo();
    info.setSource(m_path);
    info.setFileTime(m_path);
    info.setSourceStamp(document);
    return document;
}

bool VFilePersistence::saveDocument(RDReportDocument& document, bool keepBackup, bool adoptPath)
{
    // The document's save keeps the old file whole until the new one takes
    // its name, so there is always a copy to fall back on: a backup of its
    // own would only be a second way of keeping it.
    (void)keepBackup;
    const uint32_t status = adoptPath ? document.saveToFile(m_path, getSaveFlags()) : document.saveCopyToFile(m_path);
    if (status)
        return false;
    if (adoptPath) {
        // The path changes before the notification, so whoever handles the hint already sees the
        // new one.
        document.SetPathName(m_path, getAddToRecentFiles() != 0);
        document.fireChange(nullptr, SavedUnderNewPathHint, nullptr);
    }
    return true;
}

std::unique_ptr<VFilePersistence> BrowseForReportFile()
{
    CString chosen;
    if (!RDReportReimportInfo::browseForReport(chosen))
        return nullptr;
    // Whatever the host's dialog allowed, a name in a folder that is not
    // there names no report file.
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(chosen.ToUtf8()).parent_path();
    // A bare name such as "a.rpt" has an empty parent folder and passes. The error-code overload
    // answers false instead of throwing when the folder cannot be examined.
    if (!folder.empty() && !std::filesystem::is_directory(folder, error))
        return nullptr;
    // An allocation failure gives null, which the caller sees just like a cancel.
    auto persistence = std::unique_ptr<VFilePersistence>(new (std::nothrow) VFilePersistence(chosen));
    if (persistence)
        persistence->setKind(u"rpt");
    return persistence;
}
