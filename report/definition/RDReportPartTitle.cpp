/*
 * Finds the title to show for a report-part link, from the link's texts alone or from the report
 * file it names. A file is read whole into memory and opened there as a compound storage, so the
 * file on disk is held open only while it is copied. The title comes from the summary information,
 * with the file name as the fallback.
 */
#include "report/definition/RDReportPartTitle.h"

#include "foundation/files/OpenStorageWithRetry.h"
#include "foundation/propsets/CSSummaryInfo.h"
#include "platform/com/ComPtr.h"
#include "platform/kernel/GlobalMemory.h"
#include "platform/storage/StorageApi.h"
#include "report/definition/RDReportPartLinks.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// Errors that may pass when another process lets go of the file; others, such as a missing file,
// end the attempts at once.
bool isRetriedOpenError(int error)
{
    return error == EACCES || error == EAGAIN || error == EBUSY || error == ETXTBSY;
}

// A descriptor of the file, opened without waiting for a writer or a
// device; -1 when it cannot be opened.
int openWithoutBlocking(const std::string& path)
{
    for (int attempt = 0; attempt < StorageOpenAttempts; ++attempt) {
        // O_NONBLOCK keeps the open from hanging on a FIFO without a writer; readRegularFile then
        // rejects what is not a regular file.
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (descriptor >= 0 || !isRetriedOpenError(errno))
            return descriptor;
        // No pause after the last attempt, as nothing follows it.
        if (attempt + 1 < StorageOpenAttempts)
            std::this_thread::sleep_for(std::chrono::milliseconds(StorageRetryPauseMilliseconds));
    }
    return -1;
}

// The whole regular file in a new global block; null for anything else,
// a file over the limit or one that cannot be read whole.
HGLOBAL readRegularFile(const CString& path)
{
    const int descriptor = openWithoutBlocking(path.ToUtf8());
    if (descriptor < 0)
        return nullptr;
    struct stat status = {};
    HGLOBAL block = nullptr;
    // The checks use the open descriptor, not the path, so they concern the very file that is
    // read. The size is tested before it decides the allocation.
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0
        && static_cast<uint64_t>(status.st_size) <= ReportTitleFileSizeLimit)
        block = GlobalAlloc(GMEM_MOVEABLE, static_cast<size_t>(status.st_size));
    if (block) {
        auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
        const auto size = static_cast<size_t>(status.st_size);
        size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(descriptor, bytes + done, size - done);
            if (got < 0 && errno == EINTR)
                continue;
            // An end of file here means the file shrank after its size was taken; the partial
            // block is then freed below.
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        GlobalUnlock(block);
        if (done != size) {
            GlobalFree(block);
            block = nullptr;
        }
    }
    ::close(descriptor);
    return block;
}

CString fileNameOf(const CString& path)
{
    // Takes the later of the two separators, so "a/b\c.rpt" gives "c.rpt"; with neither, both
    // searches give -1 and the whole path is the name.
    const int32_t separator = std::max(path.ReverseFind(u'\\'), path.ReverseFind(u'/'));
    return separator < 0 ? path : path.Mid(separator + 1);
}

} // namespace

bool readReportFileTitle(const CString& path, CString& title)
{
    // Clears the result first so that each failure leaves it empty; path and title must therefore
    // be different strings.
    title.Empty();
    HGLOBAL block = readRegularFile(path);
    if (!block)
        return false;
    ComPtr<ILockBytes> bytes;
    // TRUE hands the block to the lock bytes, which free it on their last release; only when the
    // call fails is it still ours to free.
    if (FAILED(CreateILockBytesOnHGlobal(block, TRUE, bytes.out()))) {
        GlobalFree(block);
        return false;
    }
    ComPtr<IStorage> storage;
    // Write access concerns only the copy in memory.
    if (FAILED(StgOpenStorageOnILockBytes(
            bytes.get(), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0, storage.out())))
        return false;
    CSSummaryInfo summary;
    if (!summary.loadFromStorage(storage.get()) || !summary.getTitle(title) || title.IsEmpty())
        title = fileNameOf(path);
    return true;
}

CString getReportPartTitle(const CString& uri, const CString& objectName)
{
    if (uri.IsEmpty())
        return objectName.IsEmpty() ? CString() : CString(CurrentReportTitle);
    if (isReportServerURI(uri))
        return CString();
    CString title;
    // The result can be ignored because a failed read leaves the title empty, which is what is
    // returned then.
    readReportFileTitle(uri, title);
    return title;
}
