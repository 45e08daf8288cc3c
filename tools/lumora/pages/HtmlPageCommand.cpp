/*
 * Renders one page of a report to encapsulated records, stages them in a temporary file and has
 * the page export library turn that file into an HTML page. The page comes from a supervised
 * report as a COM object whose bytes arrive in a variant. Each step runs only if the one before
 * succeeded, and the variant and the staged file are released on success and failure alike.
 */
#include "tools/lumora/pages/HtmlPageCommand.h"

#include "tools/lumora/pages/RenderedPage.h"
#include "tools/lumora/pages/SupervisedReport.h"

#include "automation/pages/RenderedFile.h"
#include "designer/format/PageExportLibrary.h"
#include "foundation/files/TemporaryFiles.h"
#include "platform/com/SafeArray.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ReportHost.h"
#include "tools/lumora/host/TerminalText.h"

#include <charconv>

namespace {

// The bytes of a VT_ARRAY | VT_UI1 rendering into a new private temporary
// file, whose path `path` takes; false, reported, when that cannot be done.
bool htmlPageStageBytes(const CommandArguments& arguments, const VARIANT& bytes, CString& path)
{
    LONG lower = 0;
    LONG upper = -1;
    void* data = nullptr;
    // The type and null tests come first because the calls after them need a real array. Locking
    // the data comes last, so no failure here leaves a lock to release.
    if (bytes.vt != (VT_ARRAY | VT_UI1) || !bytes.parray || FAILED(SafeArrayGetLBound(bytes.parray, 1, &lower))
        || FAILED(SafeArrayGetUBound(bytes.parray, 1, &upper)) || FAILED(SafeArrayAccessData(bytes.parray, &data))) {
        ReportCommandError("the rendering gave no page records");
        return false;
    }
    // Both bounds are inclusive: 0 to 9 is 10 bytes, and an upper bound below the lower gives an
    // empty file.
    const size_t size = upper >= lower ? static_cast<size_t>(upper - lower + 1) : 0;
    RenderedFile file;
    uint32_t status = file.create(u"epf");
    // Skipped when the file could not be created; the array is unlocked either way before the
    // status is looked at.
    if (!status)
        status = file.write(static_cast<const uint8_t*>(data), size);
    (void)SafeArrayUnaccessData(bytes.parray);
    if (status) {
        ReportHostFailure(arguments.operand(0), status);
        return false;
    }
    // From here the caller has to remove the file, as htmlPage() does after the export.
    path = file.keep();
    return true;
}

int htmlPage(const CommandArguments& arguments)
{
    int32_t page = 1;
    if (arguments.has("--page")) {
        const std::string& text = arguments.value("--page");
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), page);
        if (error != std::errc() || end != text.data() + text.size() || page < 1)
            return ReportUsageError("--page needs a page number of at least 1, not '" + text + "'");
    }
    SupervisedReport report;
    // Declared after the report, so the page is released before the report is destroyed.
    ComPtr<IPage> rendered;
    if (const int code = OpenRenderedPage(arguments, page, report, rendered))
        return code;
    VARIANT bytes;
    VariantInit(&bytes);
    if (const HRESULT result = rendered->RenderEPF(lmUISafeArrayType, &bytes); FAILED(result)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    CString staged;
    // The result is held while the variant is cleared, so the array is freed even when staging
    // failed.
    const bool isStaged = htmlPageStageBytes(arguments, bytes, staged);
    (void)VariantClear(&bytes);
    if (!isStaged)
        return 1;
    PageExportLibrary bridge;
    // A load failure skips the export but takes the same way out, through the file's removal and
    // the error below.
    HRESULT result = bridge.load();
    if (SUCCEEDED(result))
        result = bridge.exportPageToHtml(staged, CString::FromUtf8(arguments.operand(1)), {}, 0, 1, 0, CString());
    // Removed before the result is tested, so the staged file goes whether or not the export
    // worked.
    RemoveFileWithoutAllocating(staged);
    if (FAILED(result)) {
        ReportCommandError("the page export wrote no HTML page into %s (0x%08X)",
            TerminalSafe(arguments.operand(1)).c_str(), static_cast<unsigned>(result));
        return 1;
    }
    return 0;
}

} // namespace

const std::vector<HostCommand>& HtmlPageCommands()
{
    static const std::vector<HostCommand> commands = {
        {"html-page", "REPORT OUT", {{"--param", "NAME=VALUE", true}, {"--page", "N"}},
            "Formats the report REPORT as lumora pages does and writes page N (page 1 without --page) into OUT as "
            "an HTML page through the page export bridge: the page's encapsulated records, as lumora epf writes "
            "them, handed to the built-in HTML page writer, which places the page's texts, lines and boxes as on "
            "the page, every text escaped.",
            htmlPage, CommandOutput{.operand = 1, .inputs = {0}}, CommandDatabases::Connects},
    };
    return commands;
}
