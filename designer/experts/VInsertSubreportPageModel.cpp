/*
 * Decides which report becomes the subreport and opens it as a sub-document of the container.
 * validate checks the current choice and opens its file or designer report; finish validates
 * again, hands the chosen document to the caller and releases the other. Until then the model can
 * hold two documents, an opened one and a wizard one. releaseAll drops both when nothing is
 * inserted; the destructor does not remove them.
 */
#include "designer/experts/VInsertSubreportPageModel.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportReimportInfo.h"
#include "report/document/RDReportDocument.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

// "Report.rpt - 01": the number has two digits at least, and goes on past
// 99 rather than take a name another subreport has.
CString insertNumberedName(const CString& base, int32_t number)
{
    std::string digits = std::to_string(number);
    if (digits.size() < 2)
        digits.insert(0, 1, '0');
    return base + u" - " + CString::FromUtf8(digits);
}

CString insertFileNameOf(const CString& path)
{
    // Both kinds of separator count and the later one wins. ReverseFind gives -1 when there is
    // none, so a bare file name comes back unchanged.
    const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

// A designer's name as a file name: letters, digits, '.', '-' and '_'
// only, never leading with a dot, at most 64 characters.
std::string insertSafeFileBase(const CString& name)
{
    std::string safe;
    // This goes by UTF-8 bytes, so a letter outside ASCII gives one underscore per byte: an e with
    // an acute accent becomes two.
    for (const char c : name.ToUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '_' || c == '.';
        safe += plain ? c : '_';
    }
    // Runs after the replacement and before the cut to 64. A name that is empty or only dots ends
    // up as "report".
    while (!safe.empty() && safe.front() == '.')
        safe.erase(0, 1);
    if (safe.size() > 64)
        safe.resize(64);
    return safe.empty() ? std::string("report") : safe;
}

// A file of a folder only this process made; both go with the object.
class InsertPrivateReportFile {
public:
    explicit InsertPrivateReportFile(const CString& name)
    {
        std::error_code error;
        std::string folder = (std::filesystem::temp_directory_path(error) / "lumora-subreport-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so folder holds the real name only after
        // this call.
        if (error || !mkdtemp(folder.data()))
            return;
        // Recorded as soon as the folder exists, so the destructor removes it even if the file
        // below cannot be made; isMade speaks for the file only.
        m_folder = folder;
        std::string file = folder + "/" + insertSafeFileBase(name) + "-XXXXXX.rpt";
        // 4 is the length of ".rpt", the ending that mkstemps must leave in place after the X's.
        const int descriptor = mkstemps(file.data(), 4);
        if (descriptor < 0)
            return;
        // Only the name is used from here on; the report is written and read by path.
        close(descriptor);
        m_file = file;
    }
    ~InsertPrivateReportFile()
    {
        // The file goes first, because rmdir fails on a folder that is not empty.
        if (!m_file.empty())
            unlink(m_file.c_str());
        if (!m_folder.empty())
            rmdir(m_folder.c_str());
    }
    // A copy would delete the same file and folder a second time, while the other object still
    // uses them.
    InsertPrivateReportFile(const InsertPrivateReportFile&) = delete;
    InsertPrivateReportFile& operator=(const InsertPrivateReportFile&) = delete;

    bool isMade() const { return !m_file.empty(); }
    CString path() const { return CString::FromUtf8(m_file); }

private:
    std::string m_folder;
    std::string m_file;
};

bool insertIsReportFile(const CString& path)
{
    std::error_code error;
    // With the error code a path that cannot be examined gives false instead of an exception.
    return !path.IsEmpty() && std::filesystem::is_regular_file(path.ToUtf8(), error);
}

} // namespace

bool SubreportNameExists(const RDReportDocument& container, const CString& name, const RDReportDocument* ignore)
{
    // The sub-documents of the top-level document are searched, even when the container is not
    // that document itself. ignore leaves out one document, so that its own name does not count as
    // taken.
    const RDReportDocument* top = container.getTopLevelReportDocument();
    for (int32_t i = 0; i < top->getSubDocumentCount(); ++i) {
        const RDReportDocument* sub = top->getSubDocument(i);
        if (sub && sub != ignore && sub->getSubreportName() == name)
            return true;
    }
    return false;
}

CString SubreportNameForPath(const RDReportDocument& container, const CString& path, const RDReportDocument* ignore)
{
    const CString base = insertFileNameOf(path);
    CString name = base;
    // The number is added to the base each time, not to the last try: with "Sales.rpt" and
    // "Sales.rpt - 01" taken, the result is "Sales.rpt - 02".
    for (int32_t number = 1; SubreportNameExists(container, name, ignore); ++number)
        name = insertNumberedName(base, number);
    return name;
}

std::vector<CString> ProjectReportDisplayNames(const std::vector<CString>& paths)
{
    std::vector<CString> names;
    if (paths.empty())
        return names;
    // The shortest folder (with its separator) among the paths; a drive
    // ("D:") counts from the last path.
    int shortest = -1;
    for (const CString& path : paths) {
        const int slash = std::max(path.ReverseFind(u'/'), path.ReverseFind(u'\\'));
        const int drive = path.GetLength() > 1 && path[1] == u':' ? 2 : 0;
        const int folder = slash + 1 - drive;
        shortest = shortest < 0 ? folder : std::min(shortest, folder);
    }
    // For "D:/a/x.rpt" and "D:/a/b/y.rpt" the folders without the drive are 3 and 5 long, so cut
    // is 3 + 2 = 5 and the names are "x.rpt" and "b/y.rpt". Only lengths are compared, not the
    // folders' text.
    const CString& last = paths.back();
    const int cut = shortest + (last.GetLength() > 1 && last[1] == u':' ? 2 : 0);
    for (const CString& path : paths)
        names.push_back(path.Mid(std::min(cut, path.GetLength())));
    return names;
}

VInsertSubreportPageModel::VInsertSubreportPageModel(RDReportDocument& container) : m_container(container) {}

VInsertSubreportPageModel::~VInsertSubreportPageModel() = default;

void VInsertSubreportPageModel::setDesigners(std::vector<InsertSubreportDesigner> designers)
{
    m_designers = std::move(designers);
    m_usesReports = false;
    // Must come after the two assignments above, since entryCount reads both. The choice is reset
    // here, so an earlier setChoice does not survive a new list.
    m_choice = entryCount() > 0 ? ProjectReport : WizardReport;
}

void VInsertSubreportPageModel::setProjectReports(std::vector<CString> paths)
{
    m_reports = std::move(paths);
    m_usesReports = true;
    m_choice = entryCount() > 0 ? ProjectReport : WizardReport;
}

int32_t VInsertSubreportPageModel::entryCount() const
{
    return static_cast<int32_t>(m_usesReports ? m_reports.size() : m_designers.size());
}

std::vector<CString> VInsertSubreportPageModel::entryNames() const
{
    if (m_usesReports)
        return ProjectReportDisplayNames(m_reports);
    std::vector<CString> names;
    for (const InsertSubreportDesigner& designer : m_designers)
        names.push_back(designer.name);
    return names;
}

void VInsertSubreportPageModel::setChoice(Choice choice)
{
    // A choice without entries is ignored and the former one stays.
    if (choice == ProjectReport && entryCount() == 0)
        return;
    m_choice = choice;
}

void VInsertSubreportPageModel::setFileName(const CString& text)
{
    CString name = text;
    name.TrimLeft();
    // The page passes the text again at each reading of its controls; without this test every
    // radio click would close the opened report.
    if (name == m_fileName)
        return;
    m_fileName = name;
    release(m_openedDocument);
    m_openedPath.Empty();
}

void VInsertSubreportPageModel::setNewName(const CString& text)
{
    m_newName = text;
    m_newName.TrimLeft();
}

void VInsertSubreportPageModel::takeWizardDocument(RDReportDocument* document)
{
    // Handing over the same document again must not release it. A null pointer just drops the one
    // held.
    if (document == m_wizardDocument)
        return;
    release(m_wizardDocument);
    m_wizardDocument = document;
    if (m_wizardDocument)
        m_wizardDocument->setSubreportName(m_newName);
}

bool VInsertSubreportPageModel::isComplete() const
{
    // Opens nothing, so validate can still refuse a choice that is complete here.
    switch (m_choice) {
    case ProjectReport:
        return true;
    case ExistingFile:
        return m_openedDocument || insertIsReportFile(m_fileName);
    case WizardReport:
        return !m_newName.IsEmpty() && m_wizardDocument;
    }
    return false;
}

VInsertSubreportPageModel::Refusal VInsertSubreportPageModel::validate(bool requireWizardReport)
{
    Refusal refusal;
    switch (m_choice) {
    case WizardReport:
        // The first failing test decides the message. The wizard's own document is ignored in the
        // name check, as it may already bear this name from an earlier call.
        if (m_newName.IsEmpty())
            refusal = {NoReportNameId, CString(), Focus::NameEdit};
        else if (SubreportNameExists(m_container, m_newName, m_wizardDocument))
            refusal = {NameTakenId, m_newName, Focus::NameEdit};
        else if (requireWizardReport && !m_wizardDocument)
            refusal = {NoWizardReportId, CString(), Focus::WizardButton};
        else if (m_wizardDocument)
            m_wizardDocument->setSubreportName(m_newName);
        break;
    case ExistingFile:
        if (m_fileName.IsEmpty())
            refusal = {NoReportFileId, CString(), Focus::FileEdit};
        else if (openReportFile(m_fileName) != 0)
            refusal = {CannotOpenFileId, CString(), Focus::FileEdit};
        break;
    case ProjectReport: {
        // Starts as a failure, so an entry out of range ends in the same refusal as a report that
        // cannot be opened.
        uint32_t status = ReportError(Status::NotSupported);
        if (m_entry >= 0 && m_entry < entryCount()) {
            const size_t entry = static_cast<size_t>(m_entry);
            status = m_usesReports ? openReportFile(m_reports[entry]) : openDesignerReport(m_designers[entry]);
        }
        if (status)
            refusal = {CannotOpenFileId, CString(), Focus::ReportList};
        break;
    }
    }
    // The refusal now tells the user what went wrong, so the error recorded on the way is cleared.
    if (refusal.refused())
        ClearCurrentError();
    return refusal;
}

RDReportDocument* VInsertSubreportPageModel::chosenDocument() const
{
    // Null as long as nothing has been opened or taken over for the current choice.
    return m_choice == WizardReport ? m_wizardDocument : m_openedDocument;
}

VInsertSubreportPageModel::Refusal VInsertSubreportPageModel::finish(RDReportDocument*& chosen)
{
    chosen = nullptr;
    Refusal refusal = validate(true);
    if (refusal.refused())
        return refusal;
    // The chosen pointer is cleared in the model without a release, so a later releaseAll leaves
    // that document in the container for the caller.
    if (m_choice == WizardReport) {
        release(m_openedDocument);
        m_openedPath.Empty();
        chosen = m_wizardDocument;
        m_wizardDocument = nullptr;
    } else {
        release(m_wizardDocument);
        chosen = m_openedDocument;
        m_openedDocument = nullptr;
        m_openedPath.Empty();
    }
    return refusal;
}

void VInsertSubreportPageModel::releaseAll()
{
    release(m_openedDocument);
    m_openedPath.Empty();
    release(m_wizardDocument);
}

void VInsertSubreportPageModel::release(RDReportDocument*& document)
{
    if (!document)
        return;
    RDReportDocument* leaving = document;
    // Cleared before the callback, so a listener that asks the model no longer finds the document,
    // yet still receives it before it is removed from the container.
    document = nullptr;
    if (onReleased)
        onReleased(leaving);
    (void)m_container.removeSubDocument(leaving);
}

uint32_t VInsertSubreportPageModel::openReportFile(const CString& path)
{
    // A report already open under this path is used again, so validate followed by finish reads
    // the file once.
    if (m_openedDocument && path == m_openedPath)
        return 0;
    // The former document goes even if the new file then fails, so after a failure no opened
    // document is left.
    release(m_openedDocument);
    m_openedPath.Empty();
    if (!insertIsReportFile(path))
        return ReportError(Status::NotSupported);
    (void)ClearCurrentError();
    auto* document = static_cast<RDReportDocument*>(m_container.newSubDocument());
    if (!document)
        return ReportError(Status::MemoryFull);
    uint32_t status = document->replaceFromFile(path);
    if (status == 0 && !document->getReportDefinition())
        status = ReportError(Status::NotSupported);
    // A subreport has no page header or footer: theirs join the report's.
    if (status == 0)
        status = document->getReportDefinition()->convertToSubreport();
    // The new document is not yet in m_openedDocument, so a failure has to take it out of the
    // container here.
    if (status) {
        (void)m_container.removeSubDocument(document);
        return status;
    }
    // The document is already among the container's sub-documents, so it is passed as the one to
    // ignore.
    document->setSubreportName(SubreportNameForPath(m_container, path, document));
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path.ToUtf8(), error);
    RDReportReimportInfo& info = document->getReimportInfo();
    // The source comes first, because setFileTime below is given getSource(). If no absolute path
    // can be formed, the path is kept as it was passed.
    info.setSource(error ? path : CString::FromUtf8(absolute.string()));
    info.setFileTime(info.getSource());
    info.setSourceStamp(document);
    m_openedDocument = document;
    m_openedPath = path;
    return 0;
}

uint32_t VInsertSubreportPageModel::openDesignerReport(const InsertSubreportDesigner& designer)
{
    // The private file gets a new name each time, so the opened report is remembered under this
    // key; otherwise each validate would save and open the designer's report again.
    const CString opened = u"designer:" + designer.name;
    if (m_openedDocument && m_openedPath == opened)
        return 0;
    // Must live until openReportFile has read the file; both file and folder are removed on
    // return.
    const InsertPrivateReportFile file(designer.name);
    if (!file.isMade() || !designer.saveReport || !designer.saveReport(file.path()))
        return ReportError(Status::NotSupported);
    const uint32_t status = openReportFile(file.path());
    if (status == 0 && m_openedDocument) {
        // openReportFile has named the subreport after the private file, so it is renamed after
        // the designer, with a number if that name is taken.
        m_openedDocument->setSubreportName(SubreportNameForPath(m_container, designer.name, m_openedDocument));
        // The private file goes now; it is no source to import again from.
        m_openedDocument->getReimportInfo().setSource(CString());
        // Replaces the private file's path, which openReportFile has just recorded.
        m_openedPath = opened;
    }
    return status;
}
