#include "database/olap/OlapViewChain.h"

#include "database/olap/OlapStatus.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"

uint32_t GetRootOlapView(OlapViewLink* view, OlapViewLink*& root)
{
    if (!view)
        return ReportError(OlapStatus::OpenCubeFailed);
    OlapViewLink* current = view;
    for (;;) {
        int32_t kind = 0;
        if (FAILED(current->sourceKind(kind)) || kind != OlapSourceIsView)
            break;
        OlapViewLink* source = nullptr;
        if (FAILED(current->sourceView(source)))
            return ReportError(OlapStatus::SaveFailed);
        if (!source)
            break;
        current = source;
    }
    root = current;
    return Status::Ok;
}

uint32_t AttachOlapViewSource(void* source, OlapViewLink* view, OlapViewNameCounter& counter)
{
    if (!source)
        return ReportError(OlapStatus::OpenCubeFailed);
    OlapViewLink* root = nullptr;
    if (const uint32_t status = GetRootOlapView(view, root))
        return status;
    CString name;
    if (const uint32_t status = NameOlapRootView([root](const CString& text) { return root->setName(text); }, name,
            counter))
        return status;
    if (FAILED(root->attachSource(source)))
        return ReportComError(OlapStatus::OpenCubeFailed);
    return Status::Ok;
}
