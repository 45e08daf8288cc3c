#pragma once
// What the host's commands that open reports in this process share: the
// engine's module object, the documents they open and the line that
// reports a failure.
#include "foundation/module/PEApp.h"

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

// Writes "lumora: COMMAND: FILE: <message> (<status>)" to the standard error: the
// message of the current error, or the status's own text, on one line:
// FILE escaped as TerminalSafe shows it, the message as TerminalSafeMessage
// does. Without memory for the message, "Memory full." is written without
// allocating.
void ReportHostFailure(const std::string& file, uint32_t status);
