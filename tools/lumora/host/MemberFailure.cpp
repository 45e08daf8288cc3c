/*
 * Builds one error line from the failed member's name, its result code and the text of the
 * thread's COM error object, made fit for a terminal, and writes it through ReportCommandError.
 */
#include "tools/lumora/host/MemberFailure.h"

#include "platform/com/ErrorInfo.h"
#include "tools/lumora/host/HostCommand.h"
#include "tools/lumora/host/TerminalText.h"

#include <string_view>

void ReportMemberFailure(const std::string& file, const char* what, HRESULT result)
{
    std::string detail;
    IErrorInfo* info = nullptr;
    if (GetErrorInfo(0, &info) == S_OK && info) {
        BSTR description = nullptr;
        if (SUCCEEDED(info->GetDescription(&description)) && description && *description)
            detail = ": " + TerminalSafe(std::u16string_view(description, SysStringLen(description)));
        // Also reached with a null description, which SysFreeString accepts.
        SysFreeString(description);
        info->Release();
    }
    ReportCommandError("%s: %s failed%s (0x%08X)", TerminalSafe(file).c_str(), what, detail.c_str(),
        static_cast<unsigned>(result));
}
