#pragma once
// The stand-in's objects behind the component's contract. A cube object
// holds the opened cube's data; a view holds its source, its layout and one
// dimension object per dimension of the cube, which it creates when a source
// is attached; members, levels, selections and cursors stand on the cube's
// member tree of their dimension.
#include "engines/olap/IOlapComponent.h"
#include "engines/olap/IOlapConnection.h"
#include "engines/olap/IOlapDimensionLevels.h"
#include "engines/olap/OlapCubeParameters.h"
#include "engines/olap/IOlapHeadings.h"
#include "engines/olap/OlapCubeData.h"
#include "engines/olap/OlapQueryView.h"
#include "platform/com/ComObject.h"
#include "platform/com/ComPtr.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace olap {

// Hand-out helpers shared by the objects.
HRESULT HandOutText(const std::u16string& text, BSTR* out);
std::u16string TextOf(LPCOLESTR text);
// The object of a VT_DISPATCH or VT_UNKNOWN argument, null for another.
IUnknown* ObjectOf(const VARIANT& value);
// A VT_I2 or VT_I4 argument; false for another type.
bool NumberOf(const VARIANT& value, LONG& number);
// The 0-based place of a 1-based index argument in a list of `size`; false
// for another type or an index outside the list.
bool ItemIndexOf(const VARIANT& index, size_t size, size_t& at);
// `value` into `out`; E_POINTER for no out argument.
HRESULT HandOutNumber(LONG value, LONG* out);

class CubeObject final
    : public ComObject<ComInterface<IOlapCube, IID_IOlapCube, IID_IOlapCubeObject, IID_IOlapServerCube>,
          ComInterface<IOlapPersistence, IID_IOlapPersistence>,
          ComInterface<IOlapCubeParameterSetup, IID_IOlapCubeParameterSetup>,
          ComInterface<IOlapCommandList, IID_IOlapCommandList>> {
public:
    static CubeObject* create() { return new CubeObject(); }
    // Null before the cube is opened.
    const std::shared_ptr<CubeData>& data() const { return m_data; }

    HRESULT open(LPCOLESTR path, LPCOLESTR database) override;
    HRESULT getName(BSTR* name) override;
    HRESULT getParameters(IOlapCubeParameters** parameters) override;
    HRESULT getElementName(BSTR* name) override;
    HRESULT save(xmlNode* element, LONG flag, LONG reserved) override;
    HRESULT load(const xmlNode* element, LONG reserved) override;
    HRESULT addParameter(LONG type, LONG kind, const VARIANT* values, LONG count) override;
    HRESULT getWriteCount(LONG* count) override;
    // The command list (OlapCommandObjects.cpp).
    HRESULT getCount(LONG* count) override;
    HRESULT addCommand(IOlapCommand* command, LONG executed) override;
    HRESULT removeCommand(IOlapCommand* command) override;
    HRESULT clear() override;
    HRESULT markChanged(LONG flag) override;
    HRESULT undoCommand(IOlapCommand* command) override;
    HRESULT redoCommand(IOlapCommand* command) override;

private:
    CubeObject() = default;
    std::vector<ComPtr<IOlapCommand>> m_commands;
    // The commands before it are done, those from it on undone.
    size_t m_done = 0;
    std::shared_ptr<CubeData> m_data;
    std::shared_ptr<CubeParameterList> m_parameters = std::make_shared<CubeParameterList>();
};

class ViewObject;

class DimensionObject final : public ComObject<ComInterface<IOlapDimension, IID_IOlapDimension>,
                                   ComInterface<IOlapDimensionLevels, IID_IOlapDimensionLevels>> {
public:
    static DimensionObject* create(ViewObject* view, std::shared_ptr<CubeData> data, size_t index)
    {
        return new DimensionObject(view, std::move(data), index);
    }
    const std::string& name() const;
    CubeData& data() const { return *m_data; }
    size_t index() const { return m_index; }
    // The selected members, in the order they were added.
    std::vector<size_t>& selected() { return m_selected; }
    std::u16string& displaySettings() { return m_display; }
    // The view is going: the dimension no longer has one.
    void detach() { m_view = nullptr; }
    // The indexes of the members the dimension shows on an axis, in order.
    HRESULT positionMembers(std::vector<size_t>& positions);

    HRESULT getDescriptor(IOlapDescriptor** descriptor) override;
    HRESULT getSelection(IOlapSelection** selection) override;
    HRESULT getCurrentMember(IOlapMember** member) override;
    HRESULT setCurrentMember(IOlapMember* member) override;
    HRESULT getMembers(IOlapMemberCollection** members) override;
    HRESULT getOwningView(IOlapView** view) override;
    HRESULT getDisplaySettings(BSTR* settings) override;
    HRESULT setDisplaySettings(LPCOLESTR settings) override;
    HRESULT openToLevel(LONG level) override;
    HRESULT getOpenedLevel(LONG* level) override;
    HRESULT getPositionMembers(IOlapMemberList** members) override;

private:
    DimensionObject(ViewObject* view, std::shared_ptr<CubeData> data, size_t index)
        : m_view(view), m_data(std::move(data)), m_index(index)
    {
    }
    ViewObject* m_view;
    std::shared_ptr<CubeData> m_data;
    size_t m_index;
    std::vector<size_t> m_selected;
    size_t m_current = static_cast<size_t>(-1);
    // 0: every level shown.
    size_t m_openedLevel = 0;
    std::u16string m_display;
};

class ViewObject final
    : public ComObject<ComInterface<IOlapView, IID_IOlapView>, ComInterface<IOlapPersistence, IID_IOlapPersistence>,
          ComInterface<IOlapViewFields, IID_IOlapViewFields>> {
public:
    static ViewObject* create() { return new ViewObject(); }
    // The cube's data that the chain below reaches, null while the chain
    // has no cube.
    std::shared_ptr<CubeData> data() const;
    // Makes the dimension objects again when the cube below has changed.
    HRESULT ensureDimensions();
    // The dimension of that name, null when the view has none.
    DimensionObject* dimension(const std::string& name) const;
    // The names on orientation 1 to 3.
    const std::vector<std::string>& names(int orientation) const { return m_layout.dimensions(orientation); }
    // Totals of orientation 1 to 3.
    IOlapTotals* totals(int orientation) const { return m_totals[static_cast<size_t>(orientation - 1)].get(); }
    // Filter and sort list of orientation 1 to 3.
    IOlapFilter* filter(int orientation) const { return m_filters[static_cast<size_t>(orientation - 1)].get(); }
    IOlapSortList* sortList(int orientation) const { return m_sorts[static_cast<size_t>(orientation - 1)].get(); }

    HRESULT attachSource(const VARIANT& source, LONG first, LONG second, const VARIANT& options,
        void* reserved) override;
    HRESULT getSource(VARIANT* source) override;
    HRESULT getOrientations(IOlapOrientations** orientations) override;
    HRESULT getSourceKind(LONG* kind) override;
    HRESULT getName(BSTR* name) override;
    HRESULT setName(LPCOLESTR name) override;
    HRESULT moveDimension(const VARIANT& dimension, const VARIANT& orientation, LONG position) override;
    HRESULT exchangeDimensions(const VARIANT& first, const VARIANT& second) override;
    HRESULT getElementName(BSTR* name) override;
    HRESULT save(xmlNode* element, LONG flag, LONG reserved) override;
    HRESULT load(const xmlNode* element, LONG reserved) override;
    HRESULT getFields(IOlapFields** fields) override;

private:
    ViewObject();
    ~ViewObject() override;
    // Makes the dimension objects of the cube, laid out as the saved layout
    // says where it names them and as the source's layout otherwise.
    HRESULT makeDimensions(const ViewObject* sourceView);

    std::u16string m_name;
    ComPtr<IUnknown> m_source;
    LONG m_sourceKind = OlapSourceNone;
    // The data the dimension objects were made from.
    std::shared_ptr<CubeData> m_data;
    QueryView m_layout;
    std::vector<ComPtr<DimensionObject>> m_dimensions;
    std::array<ComPtr<IOlapTotals>, 3> m_totals;
    std::array<ComPtr<IOlapFilter>, 3> m_filters;
    std::array<ComPtr<IOlapSortList>, 3> m_sorts;
    ComPtr<IOlapFields> m_fields;
};

// The component's other objects.
IOlapTotals* CreateTotals();
IOlapMember* CreateMember(DimensionObject* dimension, size_t member);
IOlapUndoUnit* CreateUndoUnit();
IOlapUndoManager* CreateUndoManager();
// A command that swaps the rows and columns of its view.
IOlapCommand* CreateAxesExchange();
IOlapConnectionParser* CreateConnectionParser();
IOlapFilter* CreateFilter();
IOlapSortList* CreateSortList();
IOlapFields* CreateFields();
IOlapHeading* CreateHeading();
IUnknown* CreateConnection();
IUnknown* CreateLogonAgent();
IUnknown* CreateServerObject();
IUnknown* CreateConnectionDialog();
IUnknown* CreateViewpointFactory();
IUnknown* CreateCellSet();
// The member index of a member object of the stand-in; false for another.
bool MemberIndexOf(IUnknown* object, const DimensionObject* dimension, size_t& member);

} // namespace olap
