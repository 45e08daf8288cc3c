#pragma once
// What the host's commands that open reports in this process share: the
// engine's module object, the documents they open and the line that
// reports a failure.
#include "foundation/module/PEApp.h"
#include "platform/base/HResult.h"

#include <cstdint>
#include <memory>
#include <string>

class RDReportDocument;

// The engine's module object for the documents this process opens itself:
// its thread state carries the current error and its string table the
// message texts. One lives while a command works with documents.
class ReportHost {
public:
    ReportHost();
    ReportHost(const ReportHost&) = delete;
    ReportHost& operator=(const ReportHost&) = delete;

private:
    PEApp m_module;
};

// A new document that leaves the reporting of failures to the caller.
std::unique_ptr<RDReportDocument> MakeHostDocument();

// Writes "lumora: COMMAND: FILE: <message> (<status>)" and `note` to the
// standard error: the message of the current error, or the status's own
// text, on one line: FILE escaped as TerminalSafe shows it, the message as
// TerminalSafeMessage does. Without memory for the message, "Memory full."
// is written without allocating.
void ReportHostFailure(const std::string& file, uint32_t status, const char* note = "");

// As ReportHostFailure, but said in the host's words where the engine's
// text would not tell the user what is wrong with `file`: a folder ("FILE:
// is a folder"), a FIFO or a device ("FILE: not a regular file but a
// FIFO"), a file another process has open ("FILE is in use by another
// process"), and, in the open of a report, a plain file ("FILE: not a
// report file"), in a write, an error of the disk ("cannot write FILE:
// Input/output error"). The status stays on the line.
void ReportOpenFailure(const std::string& file, uint32_t status, const char* note = "");
// A `status` of 0 stands for the current error's; `storageResult` for the
// storage failure behind `status` when the error chain holds none.
void ReportWriteFailure(const std::string& file, uint32_t status, const char* note = "",
    HRESULT storageResult = S_OK);

// Writes "lumora: COMMAND: TEXT (<status>)" and `note`: a failure the host
// says in its own words, TEXT escaped already.
void ReportFailureText(const std::string& text, uint32_t status, const char* note = "");

// The note of a command that changes a report and failed after it began:
// the report was left as it was.
constexpr const char* NothingSaved = "; nothing was saved";
