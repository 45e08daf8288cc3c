/*
 * Writes a report's group tree to a file in one of the formats its page engine renders.
 * WriteGroupTreeFile first puts the run behind the supervisor, then wraps its document in a page
 * engine, asks for the bytes from the empty group path downwards and stores them. Failed rendering
 * is reported under the report's name.
 */
#include "tools/lumora/data/GroupTreeFiles.h"

#include "automation/pages/CMPageEngine.h"
#include "data/parameters/GroupPath.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "report/document/RDReportDocument.h"
#include "tools/lumora/data/ReportRun.h"
#include "tools/lumora/data/SupervisedRun.h"
#include "tools/lumora/host/ByteArrayFile.h"
#include "tools/lumora/host/ReportHost.h"

namespace {

// An array of no group numbers: the whole report.
class EmptyGroupPath {
public:
    EmptyGroupPath()
    {
        VariantInit(&value);
        value.vt = VT_ARRAY | VT_I4;
        value.parray = SafeArrayCreateVector(VT_I4, 0, 0);
    }
    ~EmptyGroupPath() { (void)VariantClear(&value); }
    EmptyGroupPath(const EmptyGroupPath&) = delete;
    EmptyGroupPath& operator=(const EmptyGroupPath&) = delete;

    VARIANT value;
};

} // namespace

int WriteGroupTreeFile(ReportRun& run, const CommandArguments& arguments, const std::string& format, int32_t depth)
{
    if (!ServeRunThroughSupervisor(run, arguments.operand(0)))
        return 1;
    auto* made = new CMPageEngine(run.document());
    made->addRefAndLock();
    const ComPtr<IPageEngine> engine = ComPtr<IPageEngine>::adopt(made->getPageEngine());
    const EmptyGroupPath root;
    // A vector of no elements is still an array, so null means that memory ran out.
    if (!root.value.parray) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(E_OUTOFMEMORY));
        return 1;
    }
    VARIANT noLimits;
    VariantInit(&noLimits);
    noLimits.vt = VT_ERROR;
    // A depth of -1 becomes the greatest number of levels. runGroups lets through nothing above
    // that number, so the cast to SHORT loses nothing.
    const auto levels = static_cast<SHORT>(depth < 0 ? GroupPath::MaxCount : depth);
    VARIANT bytes;
    VariantInit(&bytes);
    // Anything but "etf" is rendered as HTML; runGroups has already refused other formats.
    const HRESULT result = format == "etf"
        ? engine->RenderTotallerETF(root.value, 1, levels, noLimits, lmUISafeArrayType, &bytes)
        : engine->RenderTotallerHTML(root.value, 1, levels, noLimits, root.value, 0, nullptr, lmUISafeArrayType,
            &bytes);
    if (FAILED(result)) {
        ReportHostFailure(arguments.operand(0), SupervisorRequestStatus(result));
        return 1;
    }
    // The result is kept so that the bytes are released whether or not the file could be written.
    const bool written = WriteByteArrayFile(arguments.operand(1), bytes);
    (void)VariantClear(&bytes);
    return written ? 0 : 1;
}
