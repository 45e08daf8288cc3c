/*
 * Turns the current formula error into one printable line, or reports memory exhaustion as the
 * command's own failure; both clear the current error.
 */
#include "tools/lumora/formulas/FormulaCommandErrors.h"

#include "formula/errors/FLFormulaErrorInfo.h"
#include "foundation/errors/ErrorReporting.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <cstdio>

std::string DescribeFormulaError(uint32_t status)
{
    // Held until the text is built, because the record points into this chain.
    const CSErrorInfoRef chain = GetCurrentError();
    const FLFormulaErrorInfo* record = AsFormulaErrorInfo(chain.get());
    std::string text = std::to_string(status) + " ";
    if (record) {
        text += std::to_string(record->getStart()) + " " + std::to_string(record->getEnd()) + " "
            + TerminalSafeMessage(record->getMessage().ToUtf8());
    } else {
        // No formula position is known here, so both offsets are written as 0.
        text += "0 0 " + TerminalSafeMessage(FormatErrorMessage(status, CString()).ToUtf8());
    }
    (void)ClearCurrentError();
    return text;
}

int RefuseFormulaCommandForMemory()
{
    (void)ClearCurrentError();
    ReportCommandError("Memory full. (14594)");
    return 1;
}
