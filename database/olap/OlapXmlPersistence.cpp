/*
 * Moves OLAP views to XML and back through their IOlapPersistence interface, as a text for one
 * object, as a sequence in an archive and as a copy in memory. A chain is followed from its top
 * view down through GetOlapSourceView for as long as a view reports another view as its source.
 * Writing walks the chain twice, first to count and then to write, so both walks must stop at the
 * same view. Reading rebuilds the chain from the deepest view upwards. Copying makes no text: each
 * saved element is handed straight to a new view, and the copies are joined afterwards.
 */
#include "database/olap/OlapXmlPersistence.h"

#include "database/olap/OlapStatus.h"
#include "database/olap/OlapViewChain.h"
#include "foundation/object/CSArchive.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/utilities/XmlLibrary.h"
#include "platform/com/Bstr.h"
#include "platform/com/ClassFactory.h"

#include <libxml/parser.h>

#include <memory>
#include <vector>

namespace {

struct OlapXmlDocumentFree {
    void operator()(xmlDoc* document) const { Xml().xmlFreeDoc(document); }
};
using OlapXmlDocument = std::unique_ptr<xmlDoc, OlapXmlDocumentFree>;

// The pointer is into `text` itself, so it holds only while that string lives unchanged.
const xmlChar* xmlText(const std::string& text) { return reinterpret_cast<const xmlChar*>(text.c_str()); }

// Counts element nodes only, so text between them adds no level. The caller passes 1 for the root:
// a root with one child element gives 2. The walk stops once the limit is passed, so a deeper tree
// gives 17 and the recursion goes no further down.
int olapXmlDepthOf(const xmlNode* node, int depth)
{
    int deepest = depth;
    for (const xmlNode* child = node->children; child && deepest <= OlapMaxObjectXmlDepth; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            deepest = std::max(deepest, olapXmlDepthOf(child, depth + 1));
    }
    return deepest;
}

// A new element named as the object names itself, filled by the object.
HRESULT saveInto(IOlapPersistence* persistence, xmlDoc* document, LONG flag, xmlNode*& element)
{
    BSTR name = nullptr;
    if (const HRESULT result = persistence->getElementName(&name); FAILED(result))
        return result;
    // SysStringLen reads the stored length, and the text is copied before the BSTR is freed.
    const std::string text = CString(std::u16string(name, SysStringLen(name))).ToUtf8();
    SysFreeString(name);
    element = Xml().xmlNewDocNode(document, nullptr, xmlText(text), nullptr);
    if (!element)
        return E_OUTOFMEMORY;
    // The new element is not linked into the document's tree yet, so freeing the document would
    // not free it. On a failure it is freed here and the caller's pointer is cleared.
    if (const HRESULT result = persistence->save(element, flag, 0); FAILED(result)) {
        Xml().xmlFreeNode(element);
        element = nullptr;
        return result;
    }
    return S_OK;
}

uint32_t saveFailed()
{
    (void)ReportError(OlapStatus::SaveFailed);
    return ReportError(OlapStatus::SaveFailed);
}

uint32_t loadFailed()
{
    (void)ReportError(OlapStatus::LoadFailed);
    return ReportError(OlapStatus::LoadFailed);
}

// Recurses into the source before writing the view itself, which puts the deepest view first: for
// A over B over C the archive gets C, B, A. The test for a source is the one WriteOlapViewChain
// counts with, so the number of texts agrees with the count before them.
uint32_t writeChainViews(IOlapView* view, CSArchive& archive, int depth)
{
    LONG kind = 0;
    // The top view has depth 1, so 64 levels pass and the 65th is refused.
    if (depth > OlapMaxChainViews)
        return ReportError(OlapStatus::SaveFailed);
    if (SUCCEEDED(view->getSourceKind(&kind)) && kind == OlapSourceView) {
        ComPtr<IOlapView> source;
        if (const uint32_t status = GetOlapSourceView(view, source))
            return status;
        if (source) {
            if (const uint32_t status = writeChainViews(source.get(), archive, depth + 1))
                return status;
        }
    }
    CString xml;
    if (const uint32_t status = SaveOlapObjectXml(view, xml))
        return status;
    // The 0 tells ReadOlapViewChain that a text follows; it reads this short as `absent`.
    if (const uint32_t status = archive.writeShortSafe(0))
        return status;
    return archive.writeStringSafe(xml);
}

} // namespace

uint32_t SaveOlapObjectXml(IUnknown* object, CString& xml)
{
    auto persistence = object ? ComPtr<IOlapPersistence>::query(object, IID_IOlapPersistence) : ComPtr<IOlapPersistence>();
    if (!persistence)
        return saveFailed();
    OlapXmlDocument document(Xml().xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!document)
        return saveFailed();
    xmlNode* element = nullptr;
    if (FAILED(saveInto(persistence.get(), document.get(), 1, element)))
        return saveFailed();
    // From here the document owns the element and frees it with itself, so the later returns need
    // no cleanup for it.
    Xml().xmlDocSetRootElement(document.get(), element);
    xmlChar* text = nullptr;
    int size = 0;
    Xml().xmlDocDumpMemoryEnc(document.get(), &text, &size, "UTF-8");
    if (!text)
        return saveFailed();
    // `size` is the count of bytes dumped. The text is copied into `xml` before libxml's buffer is
    // released.
    xml = CString::FromUtf8(std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size)));
    XmlFree(text);
    return Status::Ok;
}

uint32_t LoadOlapObjectXml(IUnknown* object, const CString& xml)
{
    const std::string text = xml.ToUtf8();
    // The size is checked before parsing, which also keeps the cast to int below within range. An
    // empty text fails here, which is how a view stored without a text is refused.
    if (text.empty() || text.size() > OlapMaxObjectXmlBytes)
        return loadFailed();
    // XML_PARSE_NONET keeps the parser off the network; the other two flags stop libxml from
    // printing its own messages, since the failure is reported by status.
    OlapXmlDocument document(Xml().xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // A DOCTYPE gives the document a subset, so its presence alone refuses the text, before any of
    // it reaches the object.
    if (!document || document->intSubset || document->extSubset)
        return loadFailed();
    const xmlNode* first = Xml().xmlDocGetRootElement(document.get());
    if (!first || olapXmlDepthOf(first, 1) > OlapMaxObjectXmlDepth)
        return loadFailed();
    auto persistence = object ? ComPtr<IOlapPersistence>::query(object, IID_IOlapPersistence) : ComPtr<IOlapPersistence>();
    if (!persistence || FAILED(persistence->load(first, 0)))
        return loadFailed();
    return Status::Ok;
}

uint32_t WriteOlapViewChain(IOlapView* top, CSArchive& archive)
{
    if (!top)
        return ReportError(OlapStatus::OpenCubeFailed);
    // Starts at 1 for the top view, and each source found adds one.
    int16_t count = 1;
    for (ComPtr<IOlapView> view(top);;) {
        LONG kind = 0;
        if (FAILED(view->getSourceKind(&kind)) || kind != OlapSourceView)
            break;
        ComPtr<IOlapView> source;
        if (const uint32_t status = GetOlapSourceView(view.get(), source))
            return status;
        if (!source)
            break;
        // Reached only when a further source exists, so a chain of 64 is written and one of 65 is
        // refused before anything goes into the archive. It also ends the walk if the sources form
        // a loop.
        if (count == static_cast<int16_t>(OlapMaxChainViews))
            return ReportError(OlapStatus::SaveFailed);
        ++count;
        view = source;
    }
    if (const uint32_t status = archive.writeShortSafe(count))
        return status;
    return writeChainViews(top, archive, 1);
}

uint32_t ReadOlapViewChain(ComPtr<IOlapView>& top, CSArchive& archive)
{
    uint16_t count = 0;
    if (const uint32_t status = archive.readWordSafe(count))
        return status;
    // Checked before any view is created, so a damaged count cannot start a long run of them.
    if (count > OlapMaxChainViews)
        return ReportError(OlapStatus::LoadFailed);
    ComPtr<IOlapView> previous;
    for (uint16_t i = 0; i < count; ++i) {
        ComPtr<IOlapView> view;
        if (const uint32_t status = CreateOlapQueryView(view))
            return status;
        int16_t absent = 1;
        CString xml;
        if (const uint32_t status = archive.readShortSafe(absent))
            return status;
        // Any value but 0 means no text was stored: none is read, `xml` stays empty and the load
        // below fails.
        if (absent == 0) {
            if (const uint32_t status = archive.readStringSafe(xml))
                return status;
        }
        if (const uint32_t status = LoadOlapObjectXml(view.get(), xml))
            return status;
        // The deepest view comes first, so the view read before this one is its source.
        if (previous) {
            if (const uint32_t status = AttachOlapViewSource(previous.get(), view.get()))
                return status;
        }
        previous = view;
    }
    // Set only at the end; an early return leaves the caller's pointer as it was.
    top = previous;
    return Status::Ok;
}

uint32_t CloneOlapViewChain(IOlapView* top, ComPtr<IOlapView>& copy, IUnknown* cube)
{
    OlapXmlDocument document(Xml().xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    if (!document || !top)
        return ReportError(OlapStatus::SaveFailed);
    // Ordered from the top down: the first entry copies `top`, the last copies the deepest view.
    std::vector<ComPtr<IOlapView>> copies;
    for (ComPtr<IOlapView> view(top); view;) {
        if (copies.size() == OlapMaxChainViews)
            return ReportError(OlapStatus::SaveFailed);
        auto persistence = ComPtr<IOlapPersistence>::query(view.get(), IID_IOlapPersistence);
        xmlNode* element = nullptr;
        if (!persistence || FAILED(saveInto(persistence.get(), document.get(), 0, element)))
            return ReportError(OlapStatus::SaveFailed);
        // The element belongs to the document until the document goes.
        Xml().xmlAddChild(reinterpret_cast<xmlNode*>(document.get()), element);
        ComPtr<IOlapView> made;
        if (FAILED(CreateOlapComponentObject(CLSID_OlapQueryView, CLSCTX_INPROC_SERVER, IID_IOlapView,
                reinterpret_cast<void**>(made.out()))))
            return ReportError(OlapStatus::LoadFailed);
        auto madePersistence = ComPtr<IOlapPersistence>::query(made.get(), IID_IOlapPersistence);
        // Loads from the element just saved, which stays valid because the document outlives the
        // loop.
        if (!madePersistence || FAILED(madePersistence->load(element, 0)))
            return ReportError(OlapStatus::LoadFailed);
        // Happens before the loop can end normally, so `copies` holds at least one view below;
        // `size() - 1`, `front()` and `back()` depend on that.
        copies.push_back(made);
        LONG kind = 0;
        if (FAILED(view->getSourceKind(&kind)) || kind != OlapSourceView)
            break;
        ComPtr<IOlapView> source;
        if (const uint32_t status = GetOlapSourceView(view.get(), source))
            return status;
        view = source;
    }
    // Bottom up, so that each view's source has its dimensions when it is
    // attached.
    for (size_t i = copies.size() - 1; i > 0; --i) {
        if (const uint32_t status = AttachOlapViewSource(copies[i].get(), copies[i - 1].get()))
            return status;
    }
    // The deepest copy is the chain's root now.
    if (const uint32_t status = AttachOlapViewSource(cube, copies.back().get()))
        return status;
    copy = copies.front();
    return Status::Ok;
}
