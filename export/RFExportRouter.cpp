/*
 * Runs one export job: a format library produces output items, which are buffered in spools and
 * then handed as files to a destination library. CreateExportRouter starts the format instance,
 * then the destination instance, and flags each start so that the destructor ends just what was
 * started, in reverse order. runExport prepares a supervisor and is called again until it reports
 * done, while writeItem and seekItem fill the spools. deliverItems then turns the spools into
 * files and calls the destination. A process-wide table under a mutex maps job numbers to live
 * routers for the callbacks.
 */
#include "export/RFExportRouter.h"

#include "data/sources/manager/DSEngineDataSourceManager.h"
#include "export/ExportStatusCodes.h"
#include "export/RFRoutedDataSource.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/base/Utf.h"
#include "platform/kernel/TempFolders.h"
#include "export/records/ExportRecordContext.h"
#include "export/supervisor/RFExportSupervisor.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportOptions.h"
#include "report/document/RDReportDocument.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <new>

namespace {

// writeItem's answer for an item that is not open.
constexpr int32_t ItemNotReady = 6;

std::mutex jobsLock;
// Callers hold jobsLock. The map is allocated once and never destroyed, so a router deleted while
// static objects are torn down can still unregister itself.
std::map<uint32_t, RFExportRouter*>& liveJobs()
{
    static auto* jobs = new std::map<uint32_t, RFExportRouter*>();
    return *jobs;
}
uint32_t nextJob = 0;

uint32_t registerJob(RFExportRouter* router)
{
    std::lock_guard guard(jobsLock);
    // Zero is skipped because jobHandle uses it for "not registered", and numbers still in use are
    // skipped after the counter wraps. With job 1 live, a counter at 4294967295 passes 0 and 1 and
    // settles on 2 if that is free.
    do {
        ++nextJob;
    } while (nextJob == 0 || liveJobs().count(nextJob));
    liveJobs()[nextJob] = router;
    return nextJob;
}

void unregisterJob(uint32_t job)
{
    std::lock_guard guard(jobsLock);
    liveJobs().erase(job);
}

bool writeAll(int file, const std::vector<uint8_t>& bytes)
{
    size_t done = 0;
    // write may take fewer bytes than offered: of 10 bytes with 4 accepted, the next call offers 6
    // from offset 4. An empty vector skips the loop and succeeds.
    while (done < bytes.size()) {
        const ssize_t written = ::write(file, bytes.data() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += static_cast<size_t>(written);
    }
    return true;
}

// The name the destination asked for item `index`, if any.
bool askedName(const XRObjectTable* table, uint32_t info, size_t index, std::u16string& name)
{
    const exportlibs::RecordView record(exportlibs::ResolveBlock(table, info));
    if (!record.valid())
        return false;
    std::vector<uint32_t> names;
    const uint32_t count = record.u(XR_DestinationInfo_nameCount, 2);
    // The index must lie below the count the record states: with nameCount 2, item 2 has no asked
    // name and delivery takes a scratch file for it.
    if (index >= count || !exportlibs::ResolveHandleArray(table, record.u(XR_DestinationInfo_names, 4), count, names))
        return false;
    bool present = false;
    // An absent or empty string counts as no name. Callers should read `name` only after true.
    return exportlibs::ResolveWideString(table, names[index], name, &present) && present && !name.empty();
}

} // namespace

int32_t RFExportRouter::cancel(uint16_t flag)
{
    // Stored first, so isCancelled sees the flag even when no data source is attached. In that
    // case the flag itself is returned, otherwise 0.
    exportCancelled = flag;
    if (!dataSource)
        return flag;
    dataSource->setCancelled(flag != 0, true);
    dataSource->setPromptOnCancel(false);
    return 0;
}

RFExportRouter::RFExportRouter() : RFRecordRouter(nullptr, nullptr, nullptr) {}

RFExportRouter::~RFExportRouter()
{
    recordContext.reset();
    // completed is set once the destination has accepted the files, so a router dropped before
    // that, after a failed delivery for instance, ends its libraries with 1.
    const uint32_t cancelled = completed ? 0 : 1;
    // The destination ends first because its record was built with the format instance, which must
    // still exist here. The started flags keep an instance whose init failed from being ended.
    if (destinationStarted && destinationLibrary)
        (void)destinationLibrary->termExportDestination(destinationInstance, cancelled);
    // With no ready flags left, a write to a buffered item while the format instance ends gets
    // ItemNotReady and does not reach a spool.
    m_itemReady.clear();
    // The supervisor before the format instance ends: its job belongs to it.
    m_supervisor.reset();
    if (formatStarted && formatLibrary)
        (void)formatLibrary->termExportFormat(formatInstance, cancelled);
    // Removed only after both instances have ended, since a library may use the files until then.
    // Files under names the destination asked for are not temporary and stay.
    for (const auto& file : files.files) {
        if (file->temporary && file->name)
            ::unlink(ToUtf8(*file->name).c_str());
    }
    // Comes last, so a callback made during either term call above still finds its job.
    if (jobHandle)
        unregisterJob(jobHandle);
}

RFExportRouter* RFExportRouter::fromJobHandle(uint32_t job)
{
    // The lock covers the lookup only. The pointer lasts no longer than the router, so the caller
    // must know that the router outlives its use.
    std::lock_guard guard(jobsLock);
    const auto found = liveJobs().find(job);
    return found == liveJobs().end() ? nullptr : found->second;
}

// This and the four entries below are passed on as plain function pointers, so they are static and
// find their router through the job number. An unknown or already unregistered number gets
// XR_BAD_ARGUMENT.
int32_t RFExportRouter::intermediateFileCallback1(uint32_t job, uint32_t)
{
    return fromJobHandle(job) ? XR_NOT_HANDLED : XR_BAD_ARGUMENT;
}

int32_t RFExportRouter::intermediateFileCallback2(uint32_t job, uint32_t)
{
    return fromJobHandle(job) ? XR_NOT_HANDLED : XR_BAD_ARGUMENT;
}

int32_t RFExportRouter::intermediateFileCallback3(uint32_t job, uint32_t)
{
    return fromJobHandle(job) ? XR_NOT_HANDLED : XR_BAD_ARGUMENT;
}

int32_t RFExportRouter::intermediateFileCallback4(uint32_t job, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return fromJobHandle(job) ? XR_NOT_HANDLED : XR_BAD_ARGUMENT;
}

int32_t RFExportRouter::intermediateFileCallback5(uint32_t job, uint32_t, uint32_t, uint32_t, uint32_t)
{
    return fromJobHandle(job) ? XR_NOT_HANDLED : XR_BAD_ARGUMENT;
}

uint16_t RFExportRouter::checkCancelled()
{
    // The process's request to stop (Ctrl-C) ends a page export between two
    // pages, as it ends the reading of records.
    if (isCancelled())
        return 1;
    if (!pumpMessages || !document)
        return 0;
    // Processing messages may run a handler that calls cancel, which is why the flag is read again
    // afterwards.
    document->pumpMessages();
    return exportCancelled ? 1 : 0;
}

void RFExportRouter::openItems()
{
    // Spools, positions and ready flags run parallel to `items`, so this must follow the reading
    // of the items. A second call drops the bytes written so far.
    m_itemSpools.clear();
    for (size_t i = 0; i < items.size(); ++i)
        m_itemSpools.push_back(std::make_unique<ExportItemSpool>());
    m_itemPositions.assign(items.size(), 0);
    m_itemReady.assign(items.size(), 1);
}

std::vector<uint8_t> RFExportRouter::itemBytes(size_t item) const
{
    return item < m_itemSpools.size() ? m_itemSpools[item]->bytes() : std::vector<uint8_t>();
}

int32_t RFExportRouter::writeItem(uint16_t item, uint16_t length, uint16_t* written, const uint8_t* buffer)
{
    // The order of the tests decides the answer: an unknown item, or one the format writes itself,
    // is a bad argument even when the items are closed.
    if (item >= items.size() || items[item].writtenByFormat)
        return XR_BAD_ARGUMENT;
    if (item >= m_itemReady.size() || !m_itemReady[item])
        return ItemNotReady;
    if (length > 0 && !buffer)
        return XR_BAD_ARGUMENT;
    uint32_t& at = m_itemPositions[item];
    // Positions are 32-bit, so the sum is formed in 64 bits: at 4294967290 a write of 5 still
    // fits, while one of 10 would reach 4294967300 and is refused before the spool is touched. On
    // failure neither the position nor `written` changes.
    if (static_cast<uint64_t>(at) + length > UINT32_MAX || !m_itemSpools[item]->write(at, buffer, length))
        return XR_DISK_FULL;
    at += length;
    if (written)
        *written = length;
    return XR_OK;
}

int32_t RFExportRouter::seekItem(uint16_t item, uint16_t origin, int32_t offset, uint32_t* position)
{
    if (item >= items.size() || items[item].writtenByFormat || item >= m_itemPositions.size())
        return XR_BAD_ARGUMENT;
    // Computed in 64 bits so that a result outside the 32-bit range is caught and not wrapped.
    // From the end of a 100-byte item, offset -20 gives 80, while -120 gives -20 and is refused. A
    // position past the end is accepted.
    int64_t base = 0;
    if (origin == 1)
        base = m_itemPositions[item];
    else if (origin == 2)
        base = static_cast<int64_t>(m_itemSpools[item]->size());
    else if (origin != 0)
        return XR_BAD_ARGUMENT;
    const int64_t target = base + offset;
    if (target < 0 || target > UINT32_MAX)
        return XR_BAD_ARGUMENT;
    m_itemPositions[item] = static_cast<uint32_t>(target);
    if (position)
        *position = m_itemPositions[item];
    return XR_OK;
}

uint32_t RFExportRouter::deliver(const std::vector<std::vector<uint8_t>>& itemBytes)
{
    // The vector travels as an untyped pointer and the lambda casts it back, so both types must
    // change together. An item beyond the end of the vector gets an empty file.
    return deliverItems(&itemBytes, [](const void* items, size_t i, int file) {
        const auto& bytes = *static_cast<const std::vector<std::vector<uint8_t>>*>(items);
        return writeAll(file, i < bytes.size() ? bytes[i] : std::vector<uint8_t>());
    });
}

uint32_t RFExportRouter::deliverItems(const void* itemSource, ItemWriter write, ItemPlacer place)
{
    // The list is rebuilt with one entry per item, in item order, so an entry's index stays the
    // item's number. That is why items the format writes itself get an entry too.
    files.files.clear();
    for (size_t i = 0; i < items.size(); ++i) {
        auto file = std::make_unique<IntermediateFile>();
        if (items[i].writtenByFormat) {
            file->released = 1;
            if (items[i].fileName)
                file->name = std::make_unique<std::u16string>(*items[i].fileName);
            files.files.push_back(std::move(file));
            continue;
        }
        std::u16string name;
        std::string path;
        int handle = -1;
        bool placed = false;
        if (askedName(infoTable, destinationInfo, i, name)) {
            path = ToUtf8(name);
            // An existing file of that name is emptied before anything is written. A missing
            // folder is not created and makes the open fail.
            handle = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        } else {
            std::string folder;
            TempFolderFailure failure;
            if (!EngineTempFolderPath(TempFileUse::Scratch, folder, failure))
                return ReportError(Status::AccessDenied, 0, CString(FromUtf8(failure.problem)));
            path = folder + "/exportXXXXXX";
            // The placer is tried for scratch files only and spares copying the bytes. If it
            // declines, it must leave the XXXXXX pattern in `path` intact, because mkstemp needs
            // it and writes the final name into the same buffer.
            placed = place && place(itemSource, i, path);
            if (!placed)
                handle = ::mkstemp(path.data());
            file->temporary = 1;
        }
        if (handle < 0 && !placed)
            return ReportError(Status::AccessDenied, 0, CString(FromUtf8(path)));
        file->name = std::make_unique<std::u16string>(FromUtf8(path));
        file->ready = 1;
        const bool ok = placed || write(itemSource, i, handle);
        if (handle >= 0)
            ::close(handle);
        file->ready = 0;
        // Joins the list before the result is tested, so the destructor also removes a temporary
        // file that was only partly written.
        files.files.push_back(std::move(file));
        if (!ok)
            return ReportError(Status::DiskFull, 0, CString(FromUtf8(path)));
    }
    // One handle serves the router until it is deleted. It must exist before the record below,
    // which carries it.
    if (!jobHandle)
        jobHandle = registerJob(this);
    const IntermediateFileEntries entries{intermediateFileCallback1, intermediateFileCallback2,
        intermediateFileCallback3, intermediateFileCallback4, intermediateFileCallback5};
    uint32_t record = 0;
    if (CreateIntermediateFilesRecord(filesTable, &record, files, jobHandle, entries) != XR_OK)
        return ReportError(Status::MemoryFull);
    const int32_t result = destinationLibrary->exportToDestination(destinationInstance, filesTable.table(), record);
    if (result == XR_CANCELLED)
        return ReportError(Status::UserCancelled);
    if (result != XR_OK)
        return ReportError(
            ExportStatus::DestinationFailed, 0, CString(destinationLibrary->getErrorText(destinationInstance).c_str()));
    completed = true;
    return Status::Ok;
}

namespace {

// The kinds whose data source is checked for changes before the job.
constexpr uint32_t CheckedExportKinds[] = {1, 5, 2, 6, 7};

std::unique_ptr<RFExportSupervisor> makeJobSupervisor(RFExportRouter& router)
{
    const bool pages = router.exportKind == 2 || router.exportKind == 7;
    std::unique_ptr<RFExportSupervisor> supervisor;
    if (pages) {
        auto* pageSupervisor = new (std::nothrow)
            RFPageExportSupervisor(router.formatInstance, &router, router.getDocument(), router.exportDataSource);
        // The pages are handed over only once the supervisor exists; after a failed allocation the
        // router still owns them.
        if (pageSupervisor && router.pageSource)
            pageSupervisor->setPageSource(std::move(router.pageSource));
        supervisor.reset(pageSupervisor);
    } else
        supervisor.reset(new (std::nothrow) RFMainExportSupervisor(
            router.formatInstance, &router, router.getDocument(), router.exportDataSource));
    if (supervisor) {
        supervisor->recordWindow = router.recordWindow;
        supervisor->groupDepthLimit = router.recordContext ? router.recordContext->groupDepthLimit : 0;
        supervisor->showProgress = router.pumpMessages;
    }
    return supervisor;
}

} // namespace

void RFExportRouter::setReport(
    RDReportDocument* reportDocument, DSDataSource* source, std::unique_ptr<ExportPageSource> pages)
{
    // The document and the data source stay borrowed; only the pages become the router's own.
    // Preparation in runExport reads all three, so this has to be called before the first step.
    document = reportDocument;
    exportDataSource = source;
    pageSource = std::move(pages);
}

uint32_t RFExportRouter::runExport(uint32_t parentWindow, uint16_t& done, uint32_t* stopFlag)
{
    // Cleared first, so that an early error is not taken for a finished job.
    done = 0;
    // While data still has to be read, the document's views leave their
    // pages alone; they take them up again when this step returns.
    struct PagesSuspended {
        RDReportDocument* document = nullptr;
        ~PagesSuspended()
        {
            if (document)
                document->invalidatePages(true);
        }
    } suspended;
    if (!m_jobPrepared) {
        if (exportKind == 3 || exportKind == 4)
            return ReportError(Status::NotSupported);
        if (document && (document->lacksSavedRecords() || (exportDataSource && !exportDataSource->isReadComplete()))) {
            document->invalidatePages(false);
            // Arms the destructor of `suspended`, so the views take up their pages on each return
            // below, errors included, and not before the first job step has run.
            suspended.document = document;
        }
        // The data must still be the report's; a report save checks its
        // saved data too. The check may make the data source anew, so it
        // comes before the supervisor that works on it.
        if (std::find(std::begin(CheckedExportKinds), std::end(CheckedExportKinds), exportKind)
                != std::end(CheckedExportKinds)
            && document && exportDataSource) {
            if (auto* manager = dynamic_cast<DSEngineDataSourceManager*>(document->getDataSourceManager())) {
                // The check works on a local copy, so exportDataSource keeps its value when the
                // check fails.
                DSDataSource* source = exportDataSource;
                if (const uint32_t status = manager->checkForDataSourceChanges(source, exportKind == 6))
                    return status;
                exportDataSource = source;
            }
        }
        m_supervisor = (m_makeSupervisor ? m_makeSupervisor : makeJobSupervisor)(*this);
        if (!m_supervisor)
            return ReportError(Status::MemoryFull);
        if (progressView)
            m_supervisor->setProgressView(std::move(progressView));
        if (const uint32_t status = m_supervisor->initialize())
            return ReportError(status == XR_NO_MEMORY ? Status::MemoryFull : status);
        // Set only after initialize succeeded; the same call then goes on to the first job step,
        // and later calls skip the preparation.
        m_jobPrepared = 1;
    }
    if (const uint32_t status = m_supervisor->runJob(parentWindow, done, stopFlag))
        return status;
    // Success with `done` still 0 means that work remains and the caller has to call again.
    if (!done)
        return Status::Ok;
    if (exportKind == 6) {
        if (const uint32_t status = saveReportIntoFirstItem()) {
            // runJob has already set `done`. Clearing it marks the failed save as a failure before
            // the end, so runExportStep cancels the job.
            done = 0;
            return status;
        }
    }
    // Closes the items before delivery, so writeItem can no longer change the bytes being handed
    // over.
    m_itemReady.assign(m_itemReady.size(), 0);
    using Spools = std::vector<std::unique_ptr<ExportItemSpool>>;
    const uint32_t delivered = deliverItems(
        &m_itemSpools,
        [](const void* items, size_t i, int file) {
            const auto& spools = *static_cast<const Spools*>(items);
            // An item without a spool counts as written and keeps its empty file.
            return i >= spools.size() || spools[i]->copyTo(file);
        },
        [](const void* items, size_t i, std::string& path) {
            const auto& spools = *static_cast<const Spools*>(items);
            return i < spools.size() && spools[i]->nameAs(path);
        });
    // The supervisor goes whatever delivery returned, while m_jobPrepared stays 1, so callers must
    // make no further step once `done` is set.
    m_supervisor.reset();
    return delivered;
}

uint32_t RFExportRouter::runExportStep(uint32_t parentWindow)
{
    uint16_t done = 0;
    const uint32_t status = runExport(parentWindow, done, nullptr);
    // A failed delivery returns with `done` set and does not raise the cancel word; an error in
    // preparation, a job step or the report save does.
    if (status != Status::Ok && !done)
        exportCancelled = 1;
    return status;
}

uint32_t RFExportRouter::saveReportIntoFirstItem()
{
    if (!document || m_itemSpools.empty())
        return ReportError(Status::NotSupported);
    std::string folder;
    TempFolderFailure failure;
    if (!EngineTempFolderPath(TempFileUse::Scratch, folder, failure))
        return ReportError(Status::AccessDenied, 0, CString(FromUtf8(failure.problem)));
    std::string path = folder + "/saveXXXXXX";
    // Creates the file to reserve a unique name. The descriptor is closed at once because saveAs
    // takes a path.
    const int handle = ::mkstemp(path.data());
    if (handle < 0)
        return ReportError(Status::AccessDenied, 0, CString(FromUtf8(path)));
    ::close(handle);
    RDReportDefinition* definition = document->getReportDefinition();
    RDReportOptions* options = definition ? &definition->getReportOptions() : nullptr;
    const uint16_t verify = options ? options->getVerifyOnEveryPrint() : 0;
    // Switched off for this save alone; the old value is put back below whether the save succeeded
    // or not.
    if (options)
        options->setVerifyOnEveryPrint(0);
    const CString ownPath = document->GetPathName();
    const std::u16string target = FromUtf8(path);
    uint32_t status = document->saveAs(target.c_str(), 0x1000);
    if (options)
        options->setVerifyOnEveryPrint(verify);
    // The scratch file is deleted below, so a document that took over its path during the save
    // gets its own path back.
    if (ownPath.GetLength() > 0 && document->GetPathName() != ownPath)
        document->SetPathName(ownPath.GetString(), FALSE);
    if (status == Status::Ok) {
        std::vector<uint8_t> saved;
        const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        uint8_t buffer[65536];
        ssize_t got = 0;
        while (file >= 0 && (got = ::read(file, buffer, sizeof buffer)) > 0)
            saved.insert(saved.end(), buffer, buffer + got);
        // A failed open leaves `got` at 0, which looks like the end of the file, so both values
        // are tested. The spool is cleared only after the whole file was read; a read error thus
        // leaves the first item's earlier bytes alone.
        if (file < 0 || got < 0)
            status = ReportError(Status::AccessDenied, 0, CString(FromUtf8(path)));
        else if (!m_itemSpools[0]->clear() || !m_itemSpools[0]->write(0, saved.data(), saved.size()))
            status = ReportError(Status::DiskFull, 0, CString(FromUtf8(path)));
        if (file >= 0)
            ::close(file);
    }
    ::unlink(path.c_str());
    return status;
}

std::u16string LibraryStem(const CString& path)
{
    std::u16string name(path.GetString());
    // In "libs/abc.so" the slash at index 4 leaves "abc.so", and dropping the last three units
    // gives "abc".
    if (const size_t slash = name.rfind(u'/'); slash != std::u16string::npos)
        name.erase(0, slash + 1);
    // The length must exceed 3, so a file named just ".so" keeps its name. The match is
    // case-sensitive: ".SO" stays.
    if (name.size() > 3 && name.compare(name.size() - 3, 3, u".so") == 0)
        name.erase(name.size() - 3);
    return name;
}

uint32_t ExportKindOf(uint32_t libraryVersion, uint32_t kindWord, const std::u16string& libraryName, uint32_t formatIndex)
{
    // From 0x800 on the entry's word decides and the file name is ignored: word 3 gives 6, while
    // word 4 falls to 1. Neither branch returns 3 or 4, the kinds runExport refuses.
    if (libraryVersion >= 0x800) {
        switch (kindWord) {
        case 0:
            return 0;
        case 2:
            return 2;
        case 3:
            return 6;
        case 9:
            return 5;
        case 10:
            return 7;
        default:
            return 1;
        }
    }
    std::u16string lower(libraryName);
    // Folds A to Z only, whatever the locale. "XPFLM" therefore matches, giving 6 for format 0 and
    // 1 for format 1.
    for (char16_t& unit : lower) {
        if (unit >= u'A' && unit <= u'Z')
            unit = static_cast<char16_t>(unit - u'A' + u'a');
    }
    if (lower == u"xpflm")
        return formatIndex == 0 ? 6 : 1;
    if (lower == u"xpfrdef" && formatIndex == 0)
        return 0;
    return 1;
}

std::unique_ptr<RFExportRouter> CreateExportRouter(const ExportEntryArguments& arguments, uint32_t& status)
{
    status = Status::Ok;
    if (!arguments.formatLibrary || !arguments.formatEntry || !arguments.destinationLibrary
        || !arguments.destinationEntry) {
        status = ReportError(Status::NotSupported);
        return nullptr;
    }
    // From here on a failure only sets the status and returns null; the router's destructor then
    // ends whichever instances were started.
    std::unique_ptr<RFExportRouter> router(new (std::nothrow) RFExportRouter());
    if (!router) {
        status = ReportError(Status::MemoryFull);
        return nullptr;
    }
    router->formatLibrary = arguments.formatLibrary;
    router->destinationLibrary = arguments.destinationLibrary;
    router->reportTable = arguments.reportTable;
    if (arguments.reportSubjects) {
        try {
            router->reportSubjects = *arguments.reportSubjects;
        } catch (const std::bad_alloc&) {
            status = ReportError(Status::MemoryFull);
            return nullptr;
        }
    }
    // How the job runs, from the chosen format entry (a shorter entry's
    // missing fields read as 0) or, for an older library, its file name.
    const exportlibs::RecordView entry(
        exportlibs::ResolveBlock(arguments.formatEntry->table, arguments.formatEntry->handle));
    // Only the low 16 bits are compared: 0x00010800 counts as 0x0800.
    const uint32_t version = arguments.formatLibrary->getVersion() & 0xFFFF;
    // An entry that cannot be resolved reads as word 1, which gives kind 1 for a library of
    // version 0x800 or above.
    router->exportKind = ExportKindOf(version, entry.valid() ? entry.u(XR_FormatEntry_exportKind, 2) : 1,
        LibraryStem(arguments.formatLibrary->getPath()), arguments.formatEntry->index);
    if (version >= 0x800 && entry.valid()) {
        router->pageExportFlags = entry.u(XR_FormatEntry_pageExportFlags, 4);
        router->encapsulationWord = static_cast<uint16_t>(entry.u(XR_FormatEntry_encapsulation, 2));
        router->printerUse = static_cast<uint16_t>(entry.u(XR_FormatEntry_printerUse, 2));
    }
    int32_t result = arguments.formatLibrary->initExportFormat(arguments.parentWindow, arguments.reportTable,
        arguments.reportRecord, arguments.formatEntry->index, arguments.formatOptions, &router->formatInstance,
        &router->itemTable, &router->outputItems);
    if (result == XR_CANCELLED) {
        status = ReportError(Status::UserCancelled);
        return nullptr;
    }
    if (result != XR_OK) {
        status = ReportError(ExportStatus::ExportFailed, 0, CString(arguments.formatLibrary->getErrorText(0).c_str()));
        return nullptr;
    }
    router->formatStarted = true;
    if (!ReadOutputItems(router->itemTable, router->outputItems, router->items)) {
        status = ReportError(ExportStatus::ExportFailed, Status::NotSupported);
        return nullptr; // the router ends the format instance
    }
    router->openItems();
    const std::u16string lastFolder = arguments.lastExportFolder ? *arguments.lastExportFolder : std::u16string();
    // The record carries the format instance and its items, so it can be built only after the
    // format's init, and it must be ready before the destination's init, which receives it.
    if (CreateDestinationRecord(router->destinationRecordTable, &router->destinationRecord,
            arguments.formatEntry->index, router->formatInstance, router->items, lastFolder, arguments.report)
        != XR_OK) {
        status = ReportError(Status::MemoryFull);
        return nullptr;
    }
    result = arguments.destinationLibrary->initExportDestination(arguments.parentWindow,
        arguments.destinationEntry->index, arguments.destinationOptions, router->destinationRecordTable.table(),
        router->destinationRecord, &router->destinationInstance, &router->infoTable, &router->destinationInfo);
    if (result != XR_OK) {
        status = result == XR_CANCELLED ? ReportError(Status::UserCancelled)
                                        : ReportError(ExportStatus::ExportFailed, 0,
                                              CString(arguments.destinationLibrary->getErrorText(0).c_str()));
        return nullptr;
    }
    // Set before the info block is checked, so a destination that returned too short a block is
    // still ended.
    router->destinationStarted = true;
    const exportlibs::RecordView info(exportlibs::ResolveBlock(router->infoTable, router->destinationInfo));
    if (!info.valid() || info.size() < XR_DESTINATION_INFO_SIZE) {
        status = ReportError(ExportStatus::ExportFailed, Status::NotSupported);
        return nullptr;
    }
    std::u16string first;
    if (arguments.lastExportFolder && askedName(router->infoTable, router->destinationInfo, 0, first)) {
        // "/tmp/out/a.txt" gives "/tmp/out"; a name without a slash leaves the previous folder as
        // it was.
        const size_t slash = first.rfind(u'/');
        if (slash != std::u16string::npos)
            *arguments.lastExportFolder = first.substr(0, slash);
    }
    return router;
}
