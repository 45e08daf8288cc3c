/*
 * Turns page export records into HTML files, one job per handle. The init call checks the three
 * records and copies what they say into a job, which is kept in a table shared by the calls and
 * guarded by one mutex. The format call copies the job out, reads its source file, builds the HTML
 * and replaces the destination; the term call drops the job. Jobs are refused until the initialize
 * call has succeeded. Failures come back as one refusal code, including running out of memory
 * while a job is set up or formatted.
 */
#include "designer/format/BuiltInPageWriter.h"

#include "automation/pages/PageHtml.h"
#include "automation/pages/ReadFileIntoByteArray.h"
#include "automation/pages/TotallerHtml.h"
#include "data/totals/DSTotallerStream.h"
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "platform/base/BesideFiles.h"
#include "platform/images/DibBuilder.h"

#include <unistd.h>

#include <map>
#include <mutex>
#include <new>
#include <string>
#include <tuple>
#include <vector>

using images::Little16;
using images::Little32;

namespace {

constexpr int32_t BuiltInWriterRefused = 1;

// Owns copies of the texts and options, so formatting needs neither the caller's records nor their
// text handles. The toolbar fields are filled for pages and openGroupPath for totallers.
struct BuiltInPageJob {
    uint16_t kind = PageExportKind::Page;
    std::string source;
    std::string destination;
    CString baseURL;
    std::vector<uint32_t> groupPath;
    std::vector<uint32_t> openGroupPath;
    int32_t pageStyle = PageHtmlStyle::Plain;
    int32_t toolbarStyle = 0;
    bool links = false;
};

// The lock guards the three members below it.
struct BuiltInPageJobs {
    std::mutex lock;
    std::map<uint32_t, BuiltInPageJob> jobs;
    uint32_t lastHandle = 0;
    bool initialised = false;
};

BuiltInPageJobs& builtInPageJobs()
{
    static BuiltInPageJobs jobs;
    return jobs;
}

// "3-0-12" back into its numbers; false for anything else but "".
bool builtInGroupPath(const std::string& text, std::vector<uint32_t>& path)
{
    path.clear();
    if (text.empty())
        return true;
    uint64_t number = 0;
    bool digits = false;
    // Runs one step past the end so that the end closes the last number like a dash does: "3-0-12"
    // gives 3, 0 and 12.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '-') {
            // Refuses an empty part, as in "3--1", "-3" or "3-".
            if (!digits)
                return false;
            path.push_back(static_cast<uint32_t>(number));
            number = 0;
            digits = false;
        } else if (text[i] >= '0' && text[i] <= '9') {
            number = number * 10 + static_cast<uint32_t>(text[i] - '0');
            // Checked after each digit, so the 64-bit number cannot overflow: 4294967295 passes
            // and 4294967296 is refused. A refusal can leave earlier numbers in the path, so the
            // caller must discard it.
            if (number > 0xFFFFFFFFu)
                return false;
            digits = true;
        } else {
            return false;
        }
    }
    return true;
}

// The text a field names; false for a handle that is not entered, and
// for 0 unless `optional`.
bool builtInText(const uint8_t* record, size_t offset, bool optional, std::string& text)
{
    const uint32_t handle = Little32(record + offset);
    // Handle 0 means no text was given, which differs from a handle whose text is empty.
    if (!handle) {
        text.clear();
        return optional;
    }
    const std::string* found = FindPageExportText(handle);
    if (!found)
        return false;
    text = *found;
    return true;
}

// The page style the toolbar fields and the link mode of a page's options say.
int32_t builtInPageStyle(const uint8_t* options)
{
    using namespace PageExportField;
    // Frame links take precedence, whatever the toolbar fields hold.
    if (Little16(options + LinkMode) == PageExportLinkMode::FrameLinks)
        return PageHtmlStyle::Frame;
    const bool top = Little32(options + ToolbarAtTop) != 0;
    const bool bottom = Little32(options + ToolbarAtBottom) != 0;
    if (top && bottom)
        return PageHtmlStyle::Toolbar;
    if (top)
        return PageHtmlStyle::ToolbarAtTop;
    return bottom ? PageHtmlStyle::ToolbarAtBottom : PageHtmlStyle::Plain;
}

bool builtInReadJob(const uint8_t* source, const uint8_t* options, const uint8_t* destination, BuiltInPageJob& job)
{
    using namespace PageExportField;
    // The sizes written in the records are compared before other fields are read, so a record laid
    // out differently is refused.
    if (Little16(source + SourceSize) != std::tuple_size_v<PageExportSource>
        || Little16(options + OptionsSize) != std::tuple_size_v<PageExportOptions>
        || Little16(destination + DestinationSize) != std::tuple_size_v<PageExportDestination>)
        return false;
    std::string baseURL;
    std::string groupPath;
    // The group path must have a handle, though its text may be empty and then gives an empty
    // path. The base URL may be left out.
    if (!builtInText(source, SourceName, false, job.source) || !builtInText(source, SourceBaseUrl, true, baseURL)
        || !builtInText(source, SourceGroupPath, false, groupPath) || !builtInGroupPath(groupPath, job.groupPath)
        || !builtInText(destination, DestinationFile, false, job.destination))
        return false;
    job.baseURL = CString::FromUtf8(baseURL);
    job.kind = Little16(source + SourceKind);
    if (job.kind == PageExportKind::Page) {
        // The options record must be marked as the page kind too, since the fields read next
        // belong to that layout.
        if (Little16(options + OptionsIsPage) != 1)
            return false;
        job.links = Little32(options + Links) != 0;
        job.pageStyle = builtInPageStyle(options);
        // The two options are combined as flags, so either, both or neither can be set.
        job.toolbarStyle = (Little32(options + RefreshButton) ? PageHtmlStyle::RefreshButton : 0)
            | (Little32(options + SearchBox) ? PageHtmlStyle::SearchBox : 0);
        return true;
    }
    if (job.kind != PageExportKind::Totaller)
        return false;
    std::string openGroupPath;
    job.links = Little32(options + TotallerLinks) != 0;
    // An absent open group path is accepted and leaves the job's path empty.
    return builtInText(options, OpenGroupPath, true, openGroupPath)
        && builtInGroupPath(openGroupPath, job.openGroupPath);
}

// The HTML the job asks for; false when its source does not read.
bool builtInHtml(const BuiltInPageJob& job, std::string& html)
{
    std::vector<uint8_t> bytes;
    // This call and ReadTotallerStream return nonzero on failure, whereas the page reader further
    // down returns true on success.
    if (ReadWholeFile(CString::FromUtf8(job.source), bytes))
        return false;
    if (job.kind == PageExportKind::Totaller) {
        DSTotallerStreamContent content;
        if (ReadTotallerStream(bytes.data(), bytes.size(), content))
            return false;
        TotallerHtmlRequest request;
        request.rootGroupPath = job.groupPath;
        request.openGroupPath = job.openGroupPath;
        request.drillDownLinks = job.links;
        request.baseURL = job.baseURL;
        html = TotallerStreamToHtml(content, request);
        return true;
    }
    // The page export asks for pages with wide numbers.
    lmxfpdf::EpfPageReader reader;
    lmxfpdf::EpfPage page;
    if (!reader.read(bytes.data(), bytes.size(), page))
        return false;
    PageHtmlRequest request;
    request.groupPath = job.groupPath;
    request.pageStyle = job.pageStyle;
    request.toolbarStyle = job.toolbarStyle;
    request.drillDownLinks = job.links;
    request.baseURL = job.baseURL;
    html = EncapsulatedPageToHtml(page, request);
    return true;
}

// `html` into a file beside the destination that takes its name once whole.
bool builtInWrite(const std::string& destination, const std::string& html)
{
    std::string path;
    int descriptor = -1;
    if (CreateFileBeside(destination, 0644, path, descriptor) != 0)
        return false;
    // The replacement runs only after the whole text has been written, so a failed write leaves
    // the destination as it was.
    const bool written = WriteIntoFileMade(descriptor, html.data(), html.size()) == 0
        && ReplaceWithFileMade(descriptor, path, destination) == 0;
    // Removal needs the descriptor still open, so the close comes after it on both outcomes.
    if (!written)
        RemoveFileMade(descriptor, path.c_str());
    close(descriptor);
    return written;
}

int32_t builtInInitialize(uint16_t version)
{
    if (version != PageExportVersion)
        return BuiltInWriterRefused;
    BuiltInPageJobs& jobs = builtInPageJobs();
    const std::lock_guard<std::mutex> held(jobs.lock);
    jobs.initialised = true;
    return 0;
}

// Leaves the job table as it is; jobs go one by one through the term call.
void builtInTerminate() {}

int32_t builtInInitPageExport(uint16_t version, const uint8_t* source, uint32_t, const uint8_t* options, uint32_t,
    const uint8_t* destination, uint32_t* handle)
{
    if (version != PageExportVersion || !source || !options || !destination || !handle)
        return BuiltInWriterRefused;
    try {
        BuiltInPageJob job;
        // The records are read before the lock is taken, so a refused job never touches the table
        // and uses up no handle.
        if (!builtInReadJob(source, options, destination, job))
            return BuiltInWriterRefused;
        BuiltInPageJobs& jobs = builtInPageJobs();
        const std::lock_guard<std::mutex> held(jobs.lock);
        if (!jobs.initialised)
            return BuiltInWriterRefused;
        // Handles count upwards. After 0xFFFFFFFF the counter wraps to 0, which is skipped, as are
        // handles still in use.
        do
            ++jobs.lastHandle;
        while (jobs.lastHandle == 0 || jobs.jobs.count(jobs.lastHandle));
        jobs.jobs.emplace(jobs.lastHandle, std::move(job));
        *handle = jobs.lastHandle;
        // Exceptions stop at this boundary and callers see just a return code.
        return 0;
    } catch (const std::bad_alloc&) {
        return BuiltInWriterRefused;
    }
}

int32_t builtInFormatPage(uint32_t handle)
{
    try {
        BuiltInPageJob job;
        {
            BuiltInPageJobs& jobs = builtInPageJobs();
            const std::lock_guard<std::mutex> held(jobs.lock);
            const auto found = jobs.jobs.find(handle);
            if (found == jobs.jobs.end())
                return BuiltInWriterRefused;
            // Copied so that the slow file work runs without the lock. Another thread may then end
            // this job meanwhile without affecting the run. The entry stays in the table, so a
            // handle can be formatted again until it is ended.
            job = found->second;
        }
        std::string html;
        return builtInHtml(job, html) && builtInWrite(job.destination, html) ? 0 : BuiltInWriterRefused;
    } catch (const std::bad_alloc&) {
        return BuiltInWriterRefused;
    }
}

int32_t builtInTermPageExport(uint32_t handle, uint32_t)
{
    BuiltInPageJobs& jobs = builtInPageJobs();
    const std::lock_guard<std::mutex> held(jobs.lock);
    // An unknown or already ended handle erases nothing and is refused.
    return jobs.jobs.erase(handle) ? 0 : BuiltInWriterRefused;
}

} // namespace

const PageExportEntryPoints& BuiltInPageWriterEntryPoints()
{
    // The list is positional, with the term call ahead of the format call.
    static const PageExportEntryPoints entryPoints{builtInInitialize, builtInTerminate, builtInInitPageExport,
        builtInTermPageExport, builtInFormatPage};
    return entryPoints;
}
