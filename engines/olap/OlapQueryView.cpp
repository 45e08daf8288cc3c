/*
 * Keeps the layout of a query view and turns it into XML and back. Saving fills an element, which
 * is wrapped in a document for a single text, and a chain of views becomes a list of such texts.
 * Loading takes the same steps in reverse and checks sizes, depth, counts and duplicates on the
 * way. An element is read into a temporary view that replaces the caller's only when everything
 * has passed. Each layout change keeps a dimension on one orientation at most.
 */
#include "engines/olap/OlapQueryView.h"

#include "engines/olap/OlapXml.h"
#include "foundation/utilities/XmlLibrary.h"

#include <algorithm>

namespace olap {

using xml::attribute;
using xml::DocumentPtr;
using xml::isNamed;

namespace {

// Depth of the deepest element below node, which itself counts as depth. The walk stops once the
// limit is passed, so the recursion goes no further than one level beyond MaxViewXmlDepth. A saved
// view has depth 3: view, orientation, dimension.
int viewDepthOf(const xmlNode* node, int depth)
{
    int deepest = depth;
    for (const xmlNode* child = node->children; child && deepest <= MaxViewXmlDepth; child = child->next) {
        if (child->type == XML_ELEMENT_NODE)
            deepest = std::max(deepest, viewDepthOf(child, depth + 1));
    }
    return deepest;
}

// Returned by reference for an index out of range, so it has to outlive the call.
const std::vector<std::string> NoDimensions;

} // namespace

const std::vector<std::string>& QueryView::dimensions(int orientation) const
{
    if (orientation < Columns || orientation > Slicer)
        return NoDimensions;
    return m_orientations[static_cast<size_t>(orientation - 1)];
}

bool QueryView::moveDimension(const std::string& dimension, int orientation, int position)
{
    if (orientation < Columns || orientation > Slicer || dimension.empty())
        return false;
    // The dimension is taken off before the position is worked out, so positions count the list
    // without it. With A, B, C on one orientation, moving A to 2 gives B, A, C, and moving it to 3
    // puts it last, as only two names are left.
    for (std::vector<std::string>& list : m_orientations)
        list.erase(std::remove(list.begin(), list.end(), dimension), list.end());
    std::vector<std::string>& target = m_orientations[static_cast<size_t>(orientation - 1)];
    const size_t at = position < 1 || static_cast<size_t>(position) > target.size() ? target.size()
                                                                                      : static_cast<size_t>(position - 1);
    target.insert(target.begin() + static_cast<std::ptrdiff_t>(at), dimension);
    return true;
}

bool QueryView::exchangeDimensions(const std::string& first, const std::string& second)
{
    // The pointers into the lists stay valid because no list changes size before the swap.
    // Swapping the names in place also works across two orientations. The same name given twice
    // sets only the first pointer, so the result is false.
    std::string* a = nullptr;
    std::string* b = nullptr;
    for (std::vector<std::string>& list : m_orientations) {
        for (std::string& name : list) {
            if (name == first)
                a = &name;
            else if (name == second)
                b = &name;
        }
    }
    if (!a || !b)
        return false;
    std::swap(*a, *b);
    return true;
}

// The element should have no orientation children yet: they are appended, and loading refuses an
// index that occurs twice. On failure the element may be left partly filled.
bool SaveQueryViewElement(const QueryView& view, xmlNode* root)
{
    if (!Xml().xmlSetProp(root, xml::text("name"), xml::text(view.name.c_str())))
        return false;
    if (!Xml().xmlSetProp(root, xml::text("cube"), xml::text(view.cube.c_str())))
        return false;
    // All three orientations are written, empty ones too, and the order of the dimension elements
    // is their order in the layout.
    for (int orientation = QueryView::Columns; orientation <= QueryView::Slicer; ++orientation) {
        xmlNode* list = Xml().xmlNewChild(root, nullptr, xml::text("orientation"), nullptr);
        if (!list)
            return false;
        if (!Xml().xmlNewProp(list, xml::text("index"), xml::text(std::to_string(orientation).c_str())))
            return false;
        for (const std::string& dimension : view.dimensions(orientation)) {
            xmlNode* node = Xml().xmlNewChild(list, nullptr, xml::text("dimension"), nullptr);
            if (!node)
                return false;
            if (!Xml().xmlNewProp(node, xml::text("name"), xml::text(dimension.c_str())))
                return false;
            const auto display = view.displaySettings.find(dimension);
            if (display != view.displaySettings.end() &&
                !Xml().xmlNewProp(node, xml::text("display"), xml::text(display->second.c_str())))
                return false;
        }
    }
    return true;
}

std::string SaveQueryViewXml(const QueryView& view)
{
    DocumentPtr document(Xml().xmlNewDoc(xml::text("1.0")));
    if (!document)
        return {};
    xmlNode* root = Xml().xmlNewDocNode(document.get(), nullptr, xml::text(QueryViewElement), nullptr);
    if (!root)
        return {};
    // Until this call the document does not own the root, so freeing the document would not free
    // it.
    Xml().xmlDocSetRootElement(document.get(), root);
    if (!SaveQueryViewElement(view, root))
        return {};
    // The library allocates the text, so it is copied and then released with the library's own
    // function. It stays null when the dump fails.
    xmlChar* text = nullptr;
    int size = 0;
    Xml().xmlDocDumpMemoryEnc(document.get(), &text, &size, "UTF-8");
    if (!text)
        return {};
    std::string out(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
    XmlFree(text);
    return out;
}

bool LoadQueryViewElement(const xmlNode* root, QueryView& view)
{
    if (!root || !isNamed(root, QueryViewElement) || viewDepthOf(root, 1) > MaxViewXmlDepth)
        return false;
    // Everything is read into this view first, so a refusal halfway leaves the caller's view as it
    // was.
    QueryView read;
    read.name = attribute(root, "name");
    read.cube = attribute(root, "cube");
    std::array<bool, 3> seen{};
    for (const xmlNode* list = root->children; list; list = list->next) {
        if (list->type != XML_ELEMENT_NODE)
            continue;
        if (!isNamed(list, "orientation"))
            return false;
        const std::string index = attribute(list, "index");
        // Exactly one character from 1 to 3 is accepted, so "01" or "2 " is refused and the
        // subtraction below yields 1 to 3.
        if (index.size() != 1 || index[0] < '1' || index[0] > '3')
            return false;
        const int orientation = index[0] - '0';
        if (seen[static_cast<size_t>(orientation - 1)])
            return false;
        seen[static_cast<size_t>(orientation - 1)] = true;
        for (const xmlNode* node = list->children; node; node = node->next) {
            if (node->type != XML_ELEMENT_NODE)
                continue;
            // The count is checked before adding, so the 65th dimension of an orientation is
            // refused.
            if (!isNamed(node, "dimension") || read.dimensions(orientation).size() == MaxOrientationDimensions)
                return false;
            const std::string name = attribute(node, "name");
            // A dimension stands on one orientation only.
            for (int other = QueryView::Columns; other <= QueryView::Slicer; ++other) {
                const auto& names = read.dimensions(other);
                if (std::find(names.begin(), names.end(), name) != names.end())
                    return false;
            }
            // Position -1 appends, which keeps the document's order. An empty name fails here.
            if (!read.moveDimension(name, orientation, -1))
                return false;
            const std::string display = attribute(node, "display");
            if (display.size() > MaxDisplaySettingBytes)
                return false;
            if (!display.empty())
                read.displaySettings[name] = display;
        }
    }
    // The source is not part of the element, so the view keeps the one it had.
    read.source = view.source;
    view = std::move(read);
    return true;
}

bool LoadQueryViewXml(std::string_view text, QueryView& view)
{
    // The size limit also keeps the length within int for the parser call.
    if (text.empty() || text.size() > MaxViewXmlBytes)
        return false;
    DocumentPtr document(Xml().xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING));
    // Null means the text is malformed; a document type declaration shows up as a subset and is
    // refused.
    if (!document || document->intSubset || document->extSubset)
        return false;
    return LoadQueryViewElement(Xml().xmlDocGetRootElement(document.get()), view);
}

std::vector<std::string> SaveQueryViewChain(const QueryView& top)
{
    // Collected from the top down and written in reverse, so that loading meets each source before
    // the view that needs it. At most MaxChainViews views are followed, counted from the top.
    std::vector<const QueryView*> chain;
    for (const QueryView* view = &top; view && chain.size() < MaxChainViews; view = view->source.get())
        chain.push_back(view);
    std::vector<std::string> texts;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        texts.push_back(SaveQueryViewXml(**it));
    return texts;
}

std::shared_ptr<QueryView> LoadQueryViewChain(const std::vector<std::string>& texts)
{
    if (texts.size() > MaxChainViews)
        return nullptr;
    // Each loaded view becomes the source of the next: texts for A and B return B with A as its
    // source. One bad text drops the whole chain.
    std::shared_ptr<QueryView> previous;
    for (const std::string& text : texts) {
        auto view = std::make_shared<QueryView>();
        if (!LoadQueryViewXml(text, *view))
            return nullptr;
        view->source = previous;
        previous = std::move(view);
    }
    return previous;
}

} // namespace olap
