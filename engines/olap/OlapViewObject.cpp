// The stand-in's query view, its orientation collection, orientations and
// dimension lists, and the names its views hold.
#include "engines/olap/OlapStandInObjects.h"

#include "platform/com/Bstr.h"
#include "platform/mfc/core/CString.h"

#include <algorithm>
#include <new>
#include <set>

namespace olap {

namespace {

// The names that views of the component hold now.
std::set<std::u16string>& viewNames()
{
    // One set for the whole process. setName enters and removes names and the destructor removes
    // the last one. The empty name is not entered, so any number of views can be unnamed.
    static std::set<std::u16string> names;
    return names;
}

// Hands out an object the caller must release: the reference is added here. A null object sets the
// out argument to null and returns E_FAIL.
template <class Interface> HRESULT handOut(Interface* object, Interface** out)
{
    if (!out)
        return E_POINTER;
    if (object)
        object->AddRef();
    *out = object;
    return object ? S_OK : E_FAIL;
}

// A snapshot: it holds its own references to the dimensions, so later moves in the view do not
// change a list already handed out.
class DimensionList final : public ComObject<ComInterface<IOlapDimensionList, IID_IOlapDimensionList>> {
public:
    explicit DimensionList(std::vector<ComPtr<DimensionObject>> dimensions) : m_dimensions(std::move(dimensions)) {}
    HRESULT getCount(LONG* count) override
    {
        if (!count)
            return E_POINTER;
        *count = static_cast<LONG>(m_dimensions.size());
        return S_OK;
    }
    HRESULT getItem(const VARIANT& index, IOlapDimension** dimension) override
    {
        LONG number = 0;
        if (!dimension)
            return E_POINTER;
        *dimension = nullptr;
        // Index 1 is the first dimension. Zero must be refused, since number - 1 would wrap when
        // cast to size_t.
        if (!NumberOf(index, number) || number < 1 || static_cast<size_t>(number) > m_dimensions.size())
            return E_INVALIDARG;
        return handOut<IOlapDimension>(m_dimensions[static_cast<size_t>(number - 1)].get(), dimension);
    }

private:
    std::vector<ComPtr<DimensionObject>> m_dimensions;
};

// One orientation of a view. It stores only the index and reads the view's layout at each call, so
// it follows later moves. The reference taken in the constructor keeps the view alive as long as
// this object.
class Orientation final : public ComObject<ComInterface<IOlapOrientation, IID_IOlapOrientation>,
                              ComInterface<IOlapOrientationState, IID_IOlapOrientationState>> {
public:
    Orientation(ViewObject* view, int index) : m_view(view), m_index(index) { m_view->AddRef(); }
    ~Orientation() override { m_view->Release(); }
    HRESULT getDimensions(IOlapDimensionList** dimensions) override
    {
        if (!dimensions)
            return E_POINTER;
        *dimensions = nullptr;
        // The dimension objects may not exist yet or may belong to an earlier cube. Without a cube
        // at the end of the chain this fails and the list stays null.
        if (const HRESULT result = m_view->ensureDimensions(); FAILED(result))
            return result;
        std::vector<ComPtr<DimensionObject>> list;
        for (const std::string& name : m_view->names(m_index)) {
            if (DimensionObject* dimension = m_view->dimension(name))
                list.emplace_back(dimension);
        }
        *dimensions = new (std::nothrow) DimensionList(std::move(list));
        return *dimensions ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT setSuppressEmpty(VARIANT_BOOL) override { return S_OK; }
    // Totals, filter and sort list belong to the view, so two orientation objects with the same
    // index hand out the same ones.
    HRESULT getTotals(IOlapTotals** totals) override { return handOut(m_view->totals(m_index), totals); }
    HRESULT getFilter(IOlapFilter** filter) override { return handOut(m_view->filter(m_index), filter); }
    HRESULT getSortList(IOlapSortList** sorts) override { return handOut(m_view->sortList(m_index), sorts); }

private:
    ViewObject* m_view;
    int m_index;
};

// Holds a reference to its view, while the view keeps none back, so the two do not keep each other
// alive.
class Orientations final : public ComObject<ComInterface<IOlapOrientations, IID_IOlapOrientations>> {
public:
    explicit Orientations(ViewObject* view) : m_view(view) { m_view->AddRef(); }
    ~Orientations() override { m_view->Release(); }
    HRESULT getItem(const VARIANT& index, IOlapOrientation** orientation) override
    {
        LONG number = 0;
        if (!orientation)
            return E_POINTER;
        *orientation = nullptr;
        if (!NumberOf(index, number) || number < QueryView::Columns || number > QueryView::Slicer)
            return E_INVALIDARG;
        *orientation = new (std::nothrow) Orientation(m_view, static_cast<int>(number));
        return *orientation ? S_OK : E_OUTOFMEMORY;
    }

private:
    ViewObject* m_view;
};

// Null when the argument holds no object or one that is not a dimension of this component. The
// pointer is borrowed from the argument.
DimensionObject* dimensionOf(const VARIANT& value)
{
    return dynamic_cast<DimensionObject*>(ObjectOf(value));
}

} // namespace

// The created objects arrive with one reference, which adopt takes over without adding another.
ViewObject::ViewObject() : m_fields(ComPtr<IOlapFields>::adopt(CreateFields()))
{
    for (ComPtr<IOlapTotals>& totals : m_totals)
        totals = ComPtr<IOlapTotals>::adopt(CreateTotals());
    for (ComPtr<IOlapFilter>& filter : m_filters)
        filter = ComPtr<IOlapFilter>::adopt(CreateFilter());
    for (ComPtr<IOlapSortList>& sorts : m_sorts)
        sorts = ComPtr<IOlapSortList>::adopt(CreateSortList());
}

HRESULT ViewObject::getFields(IOlapFields** fields) { return handOut(m_fields.get(), fields); }

ViewObject::~ViewObject()
{
    // Frees the name for other views.
    if (!m_name.empty())
        viewNames().erase(m_name);
    // A client may still hold a dimension object after the view has gone. Its pointer to the view
    // is not counted, so it has to be cleared here.
    for (ComPtr<DimensionObject>& dimension : m_dimensions)
        dimension->detach();
}

// The returned pointer is borrowed from the view, with no reference added.
DimensionObject* ViewObject::dimension(const std::string& name) const
{
    for (const ComPtr<DimensionObject>& dimension : m_dimensions) {
        if (dimension->name() == name)
            return dimension.get();
    }
    return nullptr;
}

// Needs m_data to be set. The new layout and objects are built aside and replace the old ones at
// the end, so running out of memory in the loops leaves the view's layout and objects as they
// were.
HRESULT ViewObject::makeDimensions(const ViewObject* sourceView)
{
    std::vector<ComPtr<DimensionObject>> made;
    QueryView layout;
    layout.name = m_layout.name;
    layout.cube = m_data->description().name;
    const auto& dimensions = m_data->description().dimensions;
    // True when the new layout already has the name; this is what gives an earlier source of the
    // layout precedence over a later one.
    auto placed = [&](const std::string& name) {
        for (int orientation = QueryView::Columns; orientation <= QueryView::Slicer; ++orientation) {
            const auto& names = layout.dimensions(orientation);
            if (std::find(names.begin(), names.end(), name) != names.end())
                return true;
        }
        return false;
    };
    try {
        // The saved layout first, then the source view's, then rows for the
        // first dimension, columns for the second and the slicer for the rest.
        for (const QueryView* from : {static_cast<const QueryView*>(&m_layout), sourceView ? &sourceView->m_layout : nullptr}) {
            if (!from)
                continue;
            for (int orientation = QueryView::Columns; orientation <= QueryView::Slicer; ++orientation) {
                for (const std::string& name : from->dimensions(orientation)) {
                    // Names the cube lacks are dropped, as happens when a layout was saved for
                    // another cube.
                    if (m_data->description().findDimension(name) && !placed(name))
                        layout.moveDimension(name, orientation, -1);
                }
            }
        }
        for (size_t i = 0; i < dimensions.size(); ++i) {
            if (!placed(dimensions[i].name)) {
                // Without any earlier layout, dimensions A, B, C and D give A on rows, B on
                // columns, and C and D on the slicer.
                const int orientation = i == 0 ? QueryView::Rows : i == 1 ? QueryView::Columns : QueryView::Slicer;
                layout.moveDimension(dimensions[i].name, orientation, -1);
            }
            // Objects are made in the cube's order, so the place in m_dimensions equals the
            // dimension's index in the description, whatever the layout is.
            auto dimension = ComPtr<DimensionObject>::adopt(DimensionObject::create(this, m_data, i));
            // A loaded setting, else the one the dimension had, else the
            // source view's.
            if (const auto saved = m_layout.displaySettings.find(dimensions[i].name);
                saved != m_layout.displaySettings.end())
                dimension->displaySettings() = CString::FromUtf8(saved->second).str();
            else if (DimensionObject* old = this->dimension(dimensions[i].name))
                dimension->displaySettings() = old->displaySettings();
            else if (DimensionObject* inherited = sourceView ? sourceView->dimension(dimensions[i].name) : nullptr)
                dimension->displaySettings() = inherited->displaySettings();
            made.push_back(std::move(dimension));
        }
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    // Clients may still hold the replaced objects, which must no longer refer to this view.
    for (ComPtr<DimensionObject>& dimension : m_dimensions)
        dimension->detach();
    m_dimensions = std::move(made);
    // The new layout carries no display settings: from here on the dimension objects hold them,
    // and save collects them again.
    m_layout = std::move(layout);
    return S_OK;
}

// Walks down the sources until it meets a cube. It looks at this view and up to MaxChainViews
// below it, 65 views in all, which matches the longest chain attachSource accepts below a view. A
// cube that is not opened gives null as well.
std::shared_ptr<CubeData> ViewObject::data() const
{
    size_t steps = 0;
    for (const ViewObject* view = this; view && steps <= MaxChainViews; ++steps) {
        if (const auto* cube = dynamic_cast<const CubeObject*>(view->m_source.get()))
            return cube->data();
        view = dynamic_cast<const ViewObject*>(view->m_source.get());
    }
    return nullptr;
}

// Called before the dimension objects are used, because the cube may have been attached further
// down the chain after this view got its source. With no cube in reach it fails and leaves the
// existing objects alone.
HRESULT ViewObject::ensureDimensions()
{
    std::shared_ptr<CubeData> data = this->data();
    if (!data)
        return E_FAIL;
    // Compares the pointers, not the contents: the same data object means the dimensions are
    // current, so repeated calls keep the objects clients hold.
    if (data == m_data)
        return S_OK;
    // makeDimensions reads m_data, so the new data goes in first and the old is kept to be put
    // back on failure.
    std::shared_ptr<CubeData> previous = std::move(m_data);
    m_data = std::move(data);
    auto* sourceView = dynamic_cast<ViewObject*>(m_source.get());
    // The source view goes first because its layout and display settings are inherited. Its
    // failure is ignored; this view then inherits whatever layout the source has.
    if (sourceView)
        (void)sourceView->ensureDimensions();
    if (const HRESULT result = makeDimensions(sourceView); FAILED(result)) {
        m_data = std::move(previous);
        return result;
    }
    return S_OK;
}

HRESULT ViewObject::attachSource(const VARIANT& source, LONG, LONG, const VARIANT&, void*)
{
    IUnknown* object = ObjectOf(source);
    if (!object)
        return E_INVALIDARG;
    const auto* sourceView = dynamic_cast<ViewObject*>(object);
    if (sourceView) {
        // A view may not take its data from itself or from a view above it.
        size_t steps = 0;
        // Walks from the new source downwards. Meeting this view would close a loop, and a 65th
        // view below is one more than data() would reach.
        for (const ViewObject* below = sourceView; below;
             below = dynamic_cast<const ViewObject*>(below->m_source.get())) {
            if (below == this || ++steps > MaxChainViews)
                return E_INVALIDARG;
        }
    } else if (!dynamic_cast<CubeObject*>(object) || !dynamic_cast<CubeObject*>(object)->data()) {
        return E_INVALIDARG;
    }
    // The old source is kept until the dimensions are made. Moving it out holds its reference, so
    // it can be put back.
    ComPtr<IUnknown> previous = std::move(m_source);
    const LONG previousKind = m_sourceKind;
    m_source = ComPtr<IUnknown>(object);
    m_sourceKind = sourceView ? OlapSourceView : OlapSourceCube;
    // A chain without a cube yet makes its dimensions once one is attached.
    if (const HRESULT result = ensureDimensions(); FAILED(result) && this->data()) {
        // Reached only when the chain has a cube and making the dimensions failed.
        // ensureDimensions has already put its data back, so source and data match again.
        m_source = std::move(previous);
        m_sourceKind = previousKind;
        return result;
    }
    return S_OK;
}

HRESULT ViewObject::getSource(VARIANT* source)
{
    if (!source)
        return E_POINTER;
    // The variant is initialised without being cleared, so the caller must pass one that owns
    // nothing. It stays empty when there is no source.
    VariantInit(source);
    if (m_source) {
        m_source->AddRef();
        source->vt = VT_UNKNOWN;
        source->punkVal = m_source.get();
    }
    return S_OK;
}

HRESULT ViewObject::getOrientations(IOlapOrientations** orientations)
{
    if (!orientations)
        return E_POINTER;
    *orientations = new (std::nothrow) Orientations(this);
    return *orientations ? S_OK : E_OUTOFMEMORY;
}

HRESULT ViewObject::getSourceKind(LONG* kind)
{
    if (!kind)
        return E_POINTER;
    *kind = m_sourceKind;
    return S_OK;
}

HRESULT ViewObject::getName(BSTR* name) { return HandOutText(m_name, name); }

// Gives the view a name that no other view holds, or none for an empty text. Setting the current
// name again succeeds early, as the check for names in use would otherwise find the view's own.
HRESULT ViewObject::setName(LPCOLESTR name)
{
    const std::u16string text = TextOf(name);
    if (text == m_name)
        return S_OK;
    std::set<std::u16string>& names = viewNames();
    if (!text.empty() && names.count(text))
        return E_INVALIDARG;
    try {
        // The new name is entered before the old one is removed, so a failed insertion leaves the
        // view holding its old name.
        if (!text.empty())
            names.insert(text);
        if (!m_name.empty())
            names.erase(m_name);
        m_name = text;
        m_layout.name = CString(text.c_str()).ToUtf8();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT ViewObject::moveDimension(const VARIANT& dimension, const VARIANT& orientation, LONG position)
{
    DimensionObject* moved = dimensionOf(dimension);
    LONG index = 0;
    // Comparing the object and not just its name refuses a dimension of another view, and one this
    // view has since replaced, even if the names are equal.
    if (!moved || this->dimension(moved->name()) != moved || !NumberOf(orientation, index))
        return E_INVALIDARG;
    // An orientation outside 1 to 3 is refused by the layout. A position below 1 or past the end
    // appends.
    return m_layout.moveDimension(moved->name(), static_cast<int>(index), static_cast<int>(position)) ? S_OK
                                                                                                      : E_INVALIDARG;
}

HRESULT ViewObject::exchangeDimensions(const VARIANT& first, const VARIANT& second)
{
    DimensionObject* a = dimensionOf(first);
    DimensionObject* b = dimensionOf(second);
    // The same identity check as in moveDimension, for both arguments.
    if (!a || !b || dimension(a->name()) != a || dimension(b->name()) != b)
        return E_INVALIDARG;
    return m_layout.exchangeDimensions(a->name(), b->name()) ? S_OK : E_INVALIDARG;
}

HRESULT ViewObject::getElementName(BSTR* name) { return HandOutText(u"lmwQueryView", name); }

HRESULT ViewObject::save(xmlNode* element, LONG, LONG)
{
    if (!element)
        return E_POINTER;
    (void)ensureDimensions();
    try {
        // Settings are added to a copy. Left in m_layout, they would win over the objects' newer
        // settings the next time makeDimensions runs.
        QueryView saved = m_layout;
        for (const ComPtr<DimensionObject>& dimension : m_dimensions) {
            // The copy may still hold loaded settings when no dimension objects exist yet; an
            // empty setting of an object adds nothing.
            if (!dimension->displaySettings().empty())
                saved.displaySettings[dimension->name()] = CString(dimension->displaySettings().c_str()).ToUtf8();
        }
        return SaveQueryViewElement(saved, element) ? S_OK : E_OUTOFMEMORY;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT ViewObject::load(const xmlNode* element, LONG)
{
    QueryView read;
    // Read into a separate view, so an element that is refused changes neither the name nor the
    // layout.
    if (!element || !LoadQueryViewElement(element, read))
        return E_INVALIDARG;
    // A view keeps a saved name only while no other view holds it; the root
    // of a chain is named again when its source is attached.
    const std::u16string name = CString::FromUtf8(read.name).str();
    // When another view holds the saved name, this view keeps its own and the layout is loaded all
    // the same. The name is written back into the read layout because that layout replaces
    // m_layout next.
    if (FAILED(setName(name.c_str())))
        read.name = CString(m_name.c_str()).ToUtf8();
    m_layout = std::move(read);
    // With a cube at hand the objects are made again from the loaded layout at once. Otherwise the
    // layout waits in m_layout until ensureDimensions finds a cube.
    if (m_data)
        return makeDimensions(dynamic_cast<ViewObject*>(m_source.get()));
    return S_OK;
}

} // namespace olap
