/*
 * Follows views inwards through their sources, and saves or rebuilds such a chain.
 * GetOlapItemObject and GetOlapSourceView make one step; GetRootOlapView and
 * SaveOlapViewChainTexts repeat it until a view's source is of another kind or absent. Saving
 * reverses the walk so that the root's text comes first, the order LoadOlapViewChainTexts needs to
 * attach each view to one already loaded.
 */
#include "database/olap/OlapViewChain.h"

#include "database/olap/OlapStatus.h"
#include "database/olap/OlapXmlPersistence.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "platform/com/ClassFactory.h"
#include "platform/com/IDispatch.h"

uint32_t GetOlapItemObject(IOlapView* view, ComPtr<IUnknown>& object)
{
    object = ComPtr<IUnknown>();
    if (!view)
        return ReportError(Status::NotSupported);
    VARIANT source;
    VariantInit(&source);
    if (FAILED(view->getSource(&source)))
        return ReportError(OlapStatus::SaveFailed);
    // A variant of another type leaves `object` empty with status Ok. The pointer has to be taken
    // before VariantClear releases the variant's reference.
    if (source.vt == VT_UNKNOWN || source.vt == VT_DISPATCH)
        object = ComPtr<IUnknown>(source.vt == VT_UNKNOWN ? source.punkVal : source.pdispVal);
    VariantClear(&source);
    return Status::Ok;
}

uint32_t GetOlapSourceView(IOlapView* view, ComPtr<IOlapView>& source)
{
    ComPtr<IUnknown> object;
    if (const uint32_t status = GetOlapItemObject(view, object))
        return status;
    source = object ? ComPtr<IOlapView>::query(object.get(), IID_IOlapView) : ComPtr<IOlapView>();
    // No source at all is a normal end of the chain; a source that is not a view is a failure.
    if (object && !source)
        return ReportError(OlapStatus::SaveFailed);
    return Status::Ok;
}

uint32_t GetRootOlapView(IOlapView* view, ComPtr<IOlapView>& root)
{
    if (!view)
        return ReportError(OlapStatus::OpenCubeFailed);
    ComPtr<IOlapView> current(view);
    for (;;) {
        LONG kind = 0;
        if (FAILED(current->getSourceKind(&kind)) || kind != OlapSourceView)
            break;
        ComPtr<IOlapView> source;
        if (const uint32_t status = GetOlapSourceView(current.get(), source))
            return status;
        if (!source)
            break;
        current = source;
    }
    root = current;
    return Status::Ok;
}

uint32_t AttachOlapViewSource(IUnknown* source, IOlapView* view, OlapViewNameCounter& counter)
{
    if (!source)
        return ReportError(OlapStatus::OpenCubeFailed);
    // The source is bound at the far end of the chain, which is `view` itself only when its source
    // is not a view.
    ComPtr<IOlapView> root;
    if (const uint32_t status = GetRootOlapView(view, root))
        return status;
    CString name;
    if (const uint32_t status = NameOlapRootView(
            [&root](const CString& text) { return root->setName(text.GetString()); }, name, counter))
        return status;
    VARIANT argument;
    VariantInit(&argument);
    argument.vt = VT_UNKNOWN;
    // Borrowed without a reference of its own, so this variant must not be given to VariantClear.
    argument.punkVal = source;
    VARIANT options;
    VariantInit(&options);
    if (FAILED(root->attachSource(argument, 2, 2, options, nullptr)))
        return ReportComError(OlapStatus::OpenCubeFailed);
    return Status::Ok;
}

uint32_t CreateOlapQueryView(ComPtr<IOlapView>& view)
{
    view = ComPtr<IOlapView>();
    if (FAILED(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
            reinterpret_cast<void**>(view.out()))))
        return ReportError(OlapStatus::OpenCubeFailed);
    return Status::Ok;
}

uint32_t SaveOlapViewChainTexts(IUnknown* viewpoint, uint16_t most, std::vector<CString>& texts)
{
    std::vector<ComPtr<IOlapView>> chain;
    auto view = viewpoint ? ComPtr<IOlapView>::query(viewpoint, IID_IOlapView) : ComPtr<IOlapView>();
    if (!view)
        return ReportError(OlapStatus::SaveFailed);
    while (view) {
        // Checked before adding, so with `most` at 3 a fourth view fails. It also ends a walk
        // whose sources form a loop.
        if (chain.size() >= most)
            return ReportError(OlapStatus::SaveFailed);
        chain.push_back(view);
        LONG kind = 0;
        // GetRootOlapView stops quietly here, but a saved chain would be cut short, so this is a
        // failure.
        if (FAILED(view->getSourceKind(&kind)))
            return ReportError(OlapStatus::SaveFailed);
        if (kind != OlapSourceView)
            break;
        ComPtr<IOlapView> source;
        if (uint32_t status = GetOlapSourceView(view.get(), source))
            return status;
        view = source;
    }
    texts.clear();
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) {
        CString text;
        if (uint32_t status = SaveOlapObjectXml(at->get(), text))
            return status;
        texts.push_back(text);
    }
    return 0;
}

uint32_t LoadOlapViewChainTexts(const std::vector<CString>& texts, ComPtr<IOlapView>& viewpoint)
{
    ComPtr<IOlapView> previous;
    // Texts A, B, C give view A without a source, B attached to A and C attached to B, and C is
    // returned. No texts give an empty `viewpoint` with 0; a failure leaves it unchanged.
    for (const CString& text : texts) {
        ComPtr<IOlapView> view;
        if (uint32_t status = CreateOlapQueryView(view))
            return status;
        if (uint32_t status = LoadOlapObjectXml(view.get(), text))
            return status;
        if (previous)
            if (uint32_t status = AttachOlapViewSource(previous.get(), view.get()))
                return status;
        previous = view;
    }
    viewpoint = previous;
    return 0;
}
