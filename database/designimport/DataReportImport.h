#pragma once
// A new report made from a data report design: the design file read, its
// data environment found through the companion block file, the report's
// one table made from the command that feeds the report, the page margins
// set, the design's sections mapped onto the report's areas (a group for
// each group header) and each control turned into a report object.
//
// Every problem is written to a log beside the design (ImportLog); when
// anything was logged the user is shown a summary, else the log holds the
// one line "DSR Import finished successfully.".
#include "foundation/strings/MessageFormatter.h"
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <initializer_list>

class RDReportDocument;

class ImportLog {
public:
    // Opens the log file (DesignLogPath) for writing, emptied, when the
    // design file is there and the log's name holds a regular file or
    // nothing; a log that is not opened still counts and keeps its
    // messages.
    explicit ImportLog(const CString& designPath);
    ImportLog(const ImportLog&) = delete;
    ImportLog& operator=(const ImportLog&) = delete;
    // finish() when it has not run.
    ~ImportLog();

    // The string-table text `id` formatted with `arguments`, written and
    // counted.
    void logMessage(UINT id, std::initializer_list<MessageArgument> arguments = {});
    // With messages, shows the summary (a message box naming the log);
    // without, writes the success line. Closes the file.
    void finish();

    uint32_t getCount() const { return m_count; }
    const CString& getPath() const { return m_path; }
    // Everything written, the success line included.
    const CString& getText() const { return m_text; }
    bool isOpen() const { return m_open; }

private:
    void write(const CString& text);

    CString m_path;
    CString m_text;
    int m_descriptor = -1;
    bool m_open = false;
    bool m_finished = false;
    uint32_t m_count = 0;
};

// Imports the design at `designPath` into `document`, a new report, with
// the log `log` made for that path. `host` is the development environment's
// object, none here; with `readCache` the data environment is read from its
// cache file beside the design (the only way on this platform). 0, or
// 14598 when a file is missing or of the wrong kind, the cache file's open
// status, or the status of a label that could not be made.
[[nodiscard]] uint32_t ImportDataReport(RDReportDocument& document, IDispatch* host, const CString& designPath,
    bool readCache, ImportLog& log);
// The same with its own log, finished before it returns.
[[nodiscard]] uint32_t ImportDataReport(RDReportDocument& document, IDispatch* host, const CString& designPath,
    bool readCache);
