/*
 * Remembers where a subreport came from and two separate timestamps for that source, keeps them as
 * one record, and decides from them whether an import is due. The source stamp holds a document's
 * modified date and time, while the file time holds the last write on disk; both are a day number
 * plus seconds. needsReimport looks only at the file time, so setFileTime must have run on the
 * same path for its comparison to mean anything. The two static dialog methods touch no object
 * state and only hand a chosen path back to the caller.
 */
#include "report/definition/RDReportReimportInfo.h"

#include "foundation/records/CSRecordArchive.h"
#include "foundation/strings/CSString.h"
#include "foundation/calendar/DayNumbers.h"
#include "foundation/errors/ResourceMessageBox.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/TextComparison.h"
#include "foundation/calendar/TimeOfDay.h"
#include "platform/com/OleDates.h"
#include "platform/user/FileDialogs.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDDesignerOptions.h"
#include "report/document/RDReportDocument.h"
#include "report/records/RecordFormat.h"

#include <sys/stat.h>
#include <time.h>

#include <string>

IMPLEMENT_DYNAMIC(RDReportReimportInfo, CSObject)

namespace {

constexpr const char16_t* ServerSchemes[] = {u"lxcuid:///", u"lxruid:///"};
constexpr const char16_t* ReportFileExtension = u"rpt";
constexpr UINT MissingReportStyle = MB_YESNO | MB_ICONQUESTION;

// Answers from stat alone: the file is not opened, so read permission on it plays no part.
bool fileExists(const CString& path)
{
    struct stat info {};
    return ::stat(path.ToUtf8().c_str(), &info) == 0;
}

// The file's last write as a local date and time; false when it cannot be
// found or the time cannot be put in local terms.
bool lastWriteTime(const CString& path, SYSTEMTIME& local)
{
    struct stat info {};
    if (::stat(path.ToUtf8().c_str(), &info) != 0)
        return false;
    struct tm parts {};
    if (!::localtime_r(&info.st_mtime, &parts))
        return false;
    // struct tm counts years from 1900 and months from 0: tm_year 124 with tm_mon 0 becomes 2024
    // and 1.
    local.wYear = static_cast<WORD>(parts.tm_year + 1900);
    local.wMonth = static_cast<WORD>(parts.tm_mon + 1);
    local.wDayOfWeek = static_cast<WORD>(parts.tm_wday);
    local.wDay = static_cast<WORD>(parts.tm_mday);
    local.wHour = static_cast<WORD>(parts.tm_hour);
    local.wMinute = static_cast<WORD>(parts.tm_min);
    // A leap second is counted as the last second of its minute.
    local.wSecond = static_cast<WORD>(parts.tm_sec > 59 ? 59 : parts.tm_sec);
    local.wMilliseconds = 0;
    return true;
}

// setFileTime and isFileTimeDifferent both convert through this function and secondsOf, which
// keeps the stored and the compared values in the same units.
uint32_t dayNumberOf(const SYSTEMTIME& dateTime)
{
    return static_cast<uint32_t>(
        DateToDayNumber(static_cast<int16_t>(dateTime.wYear), dateTime.wMonth, dateTime.wDay));
}

// Milliseconds are left out, so two writes within the same second compare as equal.
uint32_t secondsOf(const SYSTEMTIME& dateTime)
{
    return static_cast<uint32_t>(TimeToSeconds(dateTime.wHour, dateTime.wMinute, dateTime.wSecond));
}

} // namespace

// The manual flag is the inverse of the designer option: option on gives 0, option off gives 1.
// The option is read once, here, so changing it later does not affect existing objects.
RDReportReimportInfo::RDReportReimportInfo()
    : m_manual(GetDesignerOptions().reimportSubreportsOnFileOpen ? 0 : 1),
      m_sourceStampDate(static_cast<uint32_t>(GetCurrentDateNumber())),
      m_sourceStampTime(static_cast<uint32_t>(GetCurrentTimeSeconds()))
{
}

// Delegates to get the default flag and stamp. The file time stays 0 and 0, so an existing file
// normally counts as changed until setFileTime is called.
RDReportReimportInfo::RDReportReimportInfo(const CString& source) : RDReportReimportInfo()
{
    m_source = source;
}

// The base is built fresh rather than copied. A new field has to be added here, in operator=, and,
// if it is to be saved, in store and readRecord.
RDReportReimportInfo::RDReportReimportInfo(const RDReportReimportInfo& other)
    : CSObject(),
      m_manual(other.m_manual),
      m_source(other.m_source),
      m_sourceStampDate(other.m_sourceStampDate),
      m_sourceStampTime(other.m_sourceStampTime),
      m_fileDate(other.m_fileDate),
      m_fileTime(other.m_fileTime)
{
}

RDReportReimportInfo& RDReportReimportInfo::operator=(const RDReportReimportInfo& other)
{
    if (this != &other) {
        m_manual = other.m_manual;
        m_source = other.m_source;
        m_sourceStampDate = other.m_sourceStampDate;
        m_sourceStampTime = other.m_sourceStampTime;
        m_fileDate = other.m_fileDate;
        m_fileTime = other.m_fileTime;
    }
    return *this;
}

// The order of the writes is the record's layout and must match the reads in readRecord. Dates and
// times are cast to signed for writing and back on reading, which keeps their 32 bits unchanged.
uint32_t RDReportReimportInfo::store(CSRecordArchive& archive)
{
    if (uint32_t status = archive.beginRecord(RecordTag, RecordVersion, 2))
        return status;
    if (uint32_t status = archive.writeString(m_source))
        return status;
    if (uint32_t status = archive.writeLong(static_cast<int32_t>(m_sourceStampDate)))
        return status;
    if (uint32_t status = archive.writeLong(static_cast<int32_t>(m_sourceStampTime)))
        return status;
    if (uint32_t status = archive.writePackedWord(m_manual))
        return status;
    if (uint32_t status = archive.writeLong(static_cast<int32_t>(m_fileDate)))
        return status;
    if (uint32_t status = archive.writeLong(static_cast<int32_t>(m_fileTime)))
        return status;
    return archive.endRecord();
}

uint32_t RDReportReimportInfo::readRecord(CSRecordArchive& archive)
{
    uint16_t version = RecordVersion;
    uint32_t length = 0;
    if (uint32_t status = archive.findRecord(RecordTag, version, RecordFormat::StopTag, length))
        return status;
    CString source;
    int32_t stampDate = 0;
    int32_t stampTime = 0;
    uint32_t manual = 0;
    int32_t fileDate = 0;
    int32_t fileTime = 0;
    if (uint32_t status = archive.readString(source))
        return status;
    if (uint32_t status = archive.readLong(stampDate))
        return status;
    if (uint32_t status = archive.readLong(stampTime))
        return status;
    if (uint32_t status = archive.readPackedWord(manual))
        return status;
    if (uint32_t status = archive.readLong(fileDate))
        return status;
    if (uint32_t status = archive.readLong(fileTime))
        return status;
    // Checked before the assignments below, because a record that ends badly must leave the
    // members as they were, just like a failed field.
    if (uint32_t status = archive.endRecordRead())
        return status;
    m_source = source;
    m_sourceStampDate = static_cast<uint32_t>(stampDate);
    m_sourceStampTime = static_cast<uint32_t>(stampTime);
    m_manual = manual;
    m_fileDate = static_cast<uint32_t>(fileDate);
    m_fileTime = static_cast<uint32_t>(fileTime);
    return Status::Ok;
}

bool RDReportReimportInfo::isServerObject() const
{
    for (const char16_t* scheme : ServerSchemes) {
        if (StringStartsWith(m_source.GetString(), scheme, false))
            return true;
    }
    return false;
}

void RDReportReimportInfo::setSourceStamp(RDReportDocument* document)
{
    const CSDoc* base = document;
    m_sourceStampDate = static_cast<uint32_t>(base->getModifiedDate());
    m_sourceStampTime = static_cast<uint32_t>(base->getModifiedTime());
}

// One differing half is enough, so the same time on another day counts as different.
bool RDReportReimportInfo::isSourceStampDifferent(uint32_t date, uint32_t time) const
{
    return date != m_sourceStampDate || time != m_sourceStampTime;
}

void RDReportReimportInfo::setFileTime(const CString& path)
{
    SYSTEMTIME written;
    if (lastWriteTime(path, written)) {
        m_fileDate = dayNumberOf(written);
        m_fileTime = secondsOf(written);
    } else {
        // The old values are not kept: when the file turns up again, its real time will normally
        // differ from 0 and 0 and be seen as a change.
        m_fileDate = 0;
        m_fileTime = 0;
    }
}

// Tests for inequality, not for a newer time, so a source replaced by an older copy also counts as
// changed.
bool RDReportReimportInfo::isFileTimeDifferent(const SYSTEMTIME& dateTime) const
{
    return dayNumberOf(dateTime) != m_fileDate || secondsOf(dateTime) != m_fileTime;
}

// Neither the source stamp nor the file time is updated here; setSourceStamp and setFileTime do
// that.
bool RDReportReimportInfo::loadSource(RDReportDocument* document) const
{
    CSDoc* base = document;
    return base->openByPath(m_source.GetString(), 0) != FALSE;
}

// The order of the tests matters. A server object is settled first, as its URI is no path to stat,
// and is due whenever the manual flag is 0, whatever the mode. ModeIfSourceExists comes before the
// manual test, so in that mode an existing file is due even when the flag is 1.
bool RDReportReimportInfo::needsReimport(int32_t mode) const
{
    if (!hasSource())
        return false;
    if (isServerObject())
        return m_manual == 0;
    if (mode == ModeIfSourceExists)
        return fileExists(m_source);
    if (m_manual == 1 || !fileExists(m_source))
        return false;
    SYSTEMTIME written;
    // Also covers a file that disappears after the existence test above.
    if (!lastWriteTime(m_source, written))
        return false;
    // With a stored time of 09:00:00 and a file written at 09:00:05 the same day, the seconds
    // differ by 5 and the answer is true.
    return isFileTimeDifferent(written);
}

bool RDReportReimportInfo::browseForReport(CString& path)
{
    CSString filter;
    filter.loadStringSafe(ReportFileFilterId);
    FileDialogRequest request;
    request.saving = false;
    request.filter = filter.GetString();
    request.defaultExtension = ReportFileExtension;
    request.flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST;
    std::u16string chosen;
    // A cancelled dialog and an empty name are treated alike. `path` is written only after this
    // test, so the caller's value survives both.
    if (!GetHostFileDialogSink()->showFileDialog(request, chosen) || chosen.empty())
        return false;
    path = CString(chosen.c_str());
    return true;
}

bool RDReportReimportInfo::askForMissingReport(CString& chosen, const CString& path)
{
    // Emptied first so that both early returns leave it empty. `chosen` and `path` must be
    // different objects, or the message would lose the path it names.
    chosen.Empty();
    const int answer = MessageBoxFromResources(DialogCaptionId, MissingReportTextId, MissingReportStyle, {path});
    if (answer == IDNO)
        return false;
    CString browsed;
    if (!browseForReport(browsed))
        return false;
    chosen = browsed;
    return true;
}
