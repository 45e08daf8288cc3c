#pragma once
// The title a report-part link shows for the report it names: the current
// report's marker, nothing for a report on a report server, or the title
// stored in the summary information of the report file.
#include "platform/mfc/core/CString.h"

#include <cstdint>

// What an empty URI with an object name shows.
constexpr const char16_t* CurrentReportTitle = u"<Current Report>";
// A linked report file larger than this is not read for its title.
constexpr uint64_t ReportTitleFileSizeLimit = 64ull * 1024 * 1024;

// "<Current Report>" for an empty URI with an object name, empty for an
// empty URI without one or a server URI, else the file's title
// (readReportFileTitle), empty when the file cannot be read.
CString getReportPartTitle(const CString& uri, const CString& objectName);

// The title in the summary information of the report file at `path`; the
// file name (after the last "\" or "/") when the file holds no title. The
// path comes from pasted text, so only a regular file of at most
// ReportTitleFileSizeLimit bytes is read, whole, into memory and opened
// there by the bounds-checked compound-file reader; opening never waits on
// a FIFO or device. An open refused for access or a lock is tried again, at
// most StorageOpenAttempts times. False (and an empty title) when the file
// cannot be read or is not a compound file.
bool readReportFileTitle(const CString& path, CString& title);
