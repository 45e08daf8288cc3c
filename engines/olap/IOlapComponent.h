#pragma once
// The OLAP component's contract: the query views, their orientations and
// dimensions, members, selections and totals, the opened cube and its
// parameters, the connection-text parser, the XML persistence of views and
// cubes and the undo scopes that wrap read sequences. Objects are made by
// class id through CreateOlapComponentObject. Each interface lists its
// operations in the order of the component's method table; an object handed
// out carries one reference for the caller, a BSTR handed out is the
// caller's to free.
#include "platform/com/IUnknown.h"
#include "platform/com/Variant.h"

#include <libxml/tree.h>

// Ids of ours: class n is {6A1E00nn-5B2C-4D9E-A17F-3C21904E660B}, interface
// n the same with 0x6A1E01nn.
constexpr GUID OlapComponentGuid(uint32_t number)
{
    return {0x6A1E0000u + number, 0x5B2C, 0x4D9E, {0xA1, 0x7F, 0x3C, 0x21, 0x90, 0x4E, 0x66, 0x0B}};
}

constexpr CLSID CLSID_OlapQueryView = OlapComponentGuid(0x01);
constexpr CLSID CLSID_OlapUndoUnit = OlapComponentGuid(0x02);
constexpr CLSID CLSID_OlapConnectionParser = OlapComponentGuid(0x03);
constexpr CLSID CLSID_OlapCube = OlapComponentGuid(0x04);
constexpr CLSID CLSID_OlapUndoManager = OlapComponentGuid(0x05);
constexpr CLSID CLSID_OlapAxesExchange = OlapComponentGuid(0x07);

constexpr IID IID_IOlapView = OlapComponentGuid(0x101);
constexpr IID IID_IOlapOrientations = OlapComponentGuid(0x102);
constexpr IID IID_IOlapOrientation = OlapComponentGuid(0x103);
constexpr IID IID_IOlapDimensionList = OlapComponentGuid(0x104);
constexpr IID IID_IOlapDimension = OlapComponentGuid(0x105);
constexpr IID IID_IOlapDescriptor = OlapComponentGuid(0x106);
constexpr IID IID_IOlapMemberCollection = OlapComponentGuid(0x107);
constexpr IID IID_IOlapMemberList = OlapComponentGuid(0x108);
constexpr IID IID_IOlapMember = OlapComponentGuid(0x109);
constexpr IID IID_IOlapLevel = OlapComponentGuid(0x10A);
constexpr IID IID_IOlapSelection = OlapComponentGuid(0x10B);
constexpr IID IID_IOlapSelectedMembers = OlapComponentGuid(0x10C);
constexpr IID IID_IOlapMemberCursor = OlapComponentGuid(0x10D);
constexpr IID IID_IOlapTotals = OlapComponentGuid(0x10E);
constexpr IID IID_IOlapTotal = OlapComponentGuid(0x10F);
constexpr IID IID_IOlapCube = OlapComponentGuid(0x110);
constexpr IID IID_IOlapCubeParameters = OlapComponentGuid(0x111);
constexpr IID IID_IOlapPersistence = OlapComponentGuid(0x112);
constexpr IID IID_IOlapUndoUnit = OlapComponentGuid(0x113);
constexpr IID IID_IOlapUndoManager = OlapComponentGuid(0x114);
constexpr IID IID_IOlapConnectionParser = OlapComponentGuid(0x115);
constexpr IID IID_IOlapConnectionParts = OlapComponentGuid(0x116);
constexpr IID IID_IOlapConnectionPart = OlapComponentGuid(0x117);
constexpr IID IID_IOlapCubeDimension = OlapComponentGuid(0x118);
constexpr IID IID_IOlapLevelList = OlapComponentGuid(0x119);
constexpr IID IID_IOlapCommand = OlapComponentGuid(0x190);
constexpr IID IID_IOlapCommandList = OlapComponentGuid(0x191);

// Source kinds of a view.
constexpr LONG OlapSourceNone = 0;
constexpr LONG OlapSourceCube = 1;
constexpr LONG OlapSourceView = 2;

struct IOlapOrientations;
struct IOlapDimension;
struct IOlapMember;

struct IOlapView : IUnknown {
    // Attaches a view or a cube (VT_DISPATCH or VT_UNKNOWN); the two numbers
    // are 2 and 2, `options` empty and `reserved` null.
    virtual HRESULT attachSource(const VARIANT& source, LONG first, LONG second, const VARIANT& options,
        void* reserved) = 0;
    // VT_EMPTY when the view has no source, else the source in punkVal.
    virtual HRESULT getSource(VARIANT* source) = 0;
    virtual HRESULT getOrientations(IOlapOrientations** orientations) = 0;
    virtual HRESULT getSourceKind(LONG* kind) = 0;
    virtual HRESULT getName(BSTR* name) = 0;
    // E_INVALIDARG when another view of the component has that name.
    virtual HRESULT setName(LPCOLESTR name) = 0;
    // Moves `dimension` (VT_DISPATCH or VT_UNKNOWN) to `orientation` (VT_I2,
    // 1 to 3) at `position` (1-based, -1 after the last).
    virtual HRESULT moveDimension(const VARIANT& dimension, const VARIANT& orientation, LONG position) = 0;
    virtual HRESULT exchangeDimensions(const VARIANT& first, const VARIANT& second) = 0;

protected:
    ~IOlapView() = default;
};

struct IOlapOrientation;
struct IOlapDimensionList;
struct IOlapTotals;

// Index 1 the columns, 2 the rows, 3 the slicer (VT_I2 or VT_I4).
struct IOlapOrientations : IUnknown {
    virtual HRESULT getItem(const VARIANT& index, IOlapOrientation** orientation) = 0;

protected:
    ~IOlapOrientations() = default;
};

struct IOlapOrientation : IUnknown {
    virtual HRESULT getDimensions(IOlapDimensionList** dimensions) = 0;
    virtual HRESULT setSuppressEmpty(VARIANT_BOOL suppress) = 0;
    virtual HRESULT getTotals(IOlapTotals** totals) = 0;

protected:
    ~IOlapOrientation() = default;
};

struct IOlapDimensionList : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapDimension** dimension) = 0;

protected:
    ~IOlapDimensionList() = default;
};

struct IOlapDescriptor;
struct IOlapSelection;
struct IOlapMemberCollection;

struct IOlapDimension : IUnknown {
    virtual HRESULT getDescriptor(IOlapDescriptor** descriptor) = 0;
    virtual HRESULT getSelection(IOlapSelection** selection) = 0;
    // The member the slicer uses now.
    virtual HRESULT getCurrentMember(IOlapMember** member) = 0;
    virtual HRESULT setCurrentMember(IOlapMember* member) = 0;
    virtual HRESULT getMembers(IOlapMemberCollection** members) = 0;
    // The same interface pointer as the view that holds the dimension.
    virtual HRESULT getOwningView(IOlapView** view) = 0;
    // An XML text or an empty text.
    virtual HRESULT getDisplaySettings(BSTR* settings) = 0;
    virtual HRESULT setDisplaySettings(LPCOLESTR settings) = 0;

protected:
    ~IOlapDimension() = default;
};

struct IOlapCubeDimension;

// Text 1 the caption, text 2 the name, text 3 the identifying text; the
// related object is the cube the dimension comes from.
struct IOlapDescriptor : IUnknown {
    virtual HRESULT getText1(BSTR* text) = 0;
    virtual HRESULT getText2(BSTR* text) = 0;
    virtual HRESULT getText3(BSTR* text) = 0;
    // The dimension as the cube describes it, whichever view shows it.
    virtual HRESULT getCubeDimension(IOlapCubeDimension** dimension) = 0;
    virtual HRESULT getRelatedObject(IUnknown** object) = 0;

protected:
    ~IOlapDescriptor() = default;
};

struct IOlapMemberList;

struct IOlapMemberCollection : IUnknown {
    // The name of the dimension the members belong to.
    virtual HRESULT getDimensionName(BSTR* name) = 0;
    // Fails when no member has that name (its identifying text or its path).
    virtual HRESULT getMember(LPCOLESTR name, IOlapMember** member) = 0;
    virtual HRESULT getMemberList(IOlapMemberList** list) = 0;

protected:
    ~IOlapMemberCollection() = default;
};

struct IOlapMemberList : IUnknown {
    // VT_I2 or VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapMember** member) = 0;
    virtual HRESULT getCount(LONG* count) = 0;

protected:
    ~IOlapMemberList() = default;
};

struct IOlapLevel;

struct IOlapMember : IUnknown {
    // Afterwards the object stands for its parent; a top member stays.
    virtual HRESULT stepUp(LONG* ignored) = 0;
    // The member (and, with 1, nothing more) as a set a selection takes.
    virtual HRESULT getRelatedSet(LONG kind, IUnknown** set) = 0;
    virtual HRESULT getLevel(IOlapLevel** level) = 0;
    // The identifying text, the path of the member's level values.
    virtual HRESULT getIdentifier(BSTR* text) = 0;
    // The value of the member's own level.
    virtual HRESULT getName(BSTR* text) = 0;
    // The caption: the name, or "(none)" for an empty value.
    virtual HRESULT getCaption(BSTR* text) = 0;

protected:
    ~IOlapMember() = default;
};

struct IOlapLevel : IUnknown {
    // 0 for the dimension's top level.
    virtual HRESULT getNumber(LONG* number) = 0;
    virtual HRESULT getName(BSTR* name) = 0;

protected:
    ~IOlapLevel() = default;
};

struct IOlapLevelList;

struct IOlapCubeDimension : IUnknown {
    virtual HRESULT getName(BSTR* name) = 0;
    // Its levels, the top level first.
    virtual HRESULT getLevels(IOlapLevelList** levels) = 0;

protected:
    ~IOlapCubeDimension() = default;
};

struct IOlapLevelList : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // VT_I2 or VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapLevel** level) = 0;

protected:
    ~IOlapLevelList() = default;
};

struct IOlapSelectedMembers;

struct IOlapSelection : IUnknown {
    virtual HRESULT getSelectedMembers(IOlapSelectedMembers** members) = 0;
    // Expands (1) or collapses (-1) the member named (VT_BSTR).
    virtual HRESULT expand(const VARIANT& member, LONG reserved, LONG direction) = 0;
    // Adds the member named (VT_BSTR); `missing` is VT_EMPTY when it was
    // taken, else the name back.
    virtual HRESULT addByName(const VARIANT& member, VARIANT* missing) = 0;
    // Adds a member or a related set (VT_DISPATCH or VT_UNKNOWN).
    virtual HRESULT add(const VARIANT& object) = 0;
    virtual HRESULT selectAll() = 0;
    virtual HRESULT clear() = 0;
    // Collapses every member back to the dimension's top: the selection
    // holds the top level's members only.
    virtual HRESULT reset() = 0;
    // Drills one level down from `level` (0 the top): the children of every
    // selected member of that level are selected beside it.
    virtual HRESULT drillDown(LONG level) = 0;

protected:
    ~IOlapSelection() = default;
};

struct IOlapMemberCursor;

struct IOlapSelectedMembers : IUnknown {
    virtual HRESULT getCursor(IOlapMemberCursor** cursor) = 0;

protected:
    ~IOlapSelectedMembers() = default;
};

struct IOlapMemberCursor : IUnknown {
    virtual HRESULT isAtEnd(VARIANT_BOOL* end) = 0;
    virtual HRESULT moveNext(LONG* ignored) = 0;
    virtual HRESULT getLevelNumber(LONG* number) = 0;
    // The member the cursor stands on.
    virtual HRESULT getMember(IOlapMember** member) = 0;

protected:
    ~IOlapMemberCursor() = default;
};

struct IOlapTotal;

struct IOlapTotals : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // `expression` is empty and `reserved` 0.
    virtual HRESULT add(LPCOLESTR name, LONG type, LONG kind, LPCOLESTR expression, LONG reserved,
        IOlapTotal** total) = 0;
    // VT_I4, 1-based.
    virtual HRESULT getItem(const VARIANT& index, IOlapTotal** total) = 0;

protected:
    ~IOlapTotals() = default;
};

struct IOlapTotal : IUnknown {
    virtual HRESULT getKind(LONG* kind) = 0;
    // Leaves the collection, which closes up.
    virtual HRESULT remove() = 0;

protected:
    ~IOlapTotal() = default;
};

struct IOlapCubeParameters;

struct IOlapCube : IUnknown {
    // Opens the cube description at `path` over the database file
    // `database`.
    virtual HRESULT open(LPCOLESTR path, LPCOLESTR database) = 0;
    virtual HRESULT getName(BSTR* name) = 0;
    virtual HRESULT getParameters(IOlapCubeParameters** parameters) = 0;

protected:
    ~IOlapCube() = default;
};

struct IOlapCubeParameters : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    virtual HRESULT getItem(const VARIANT& index, IUnknown** parameter) = 0;

protected:
    ~IOlapCubeParameters() = default;
};

// A view or cube written into and read back from an XML element.
struct IOlapPersistence : IUnknown {
    virtual HRESULT getElementName(BSTR* name) = 0;
    // `flag` is 1 when one object is saved for a report, 0 when a chain is
    // copied; `reserved` is 0.
    virtual HRESULT save(xmlNode* element, LONG flag, LONG reserved) = 0;
    virtual HRESULT load(const xmlNode* element, LONG reserved) = 0;

protected:
    ~IOlapPersistence() = default;
};

// A unit that an undo scope opens and closes on the undo manager.
struct IOlapUndoUnit : IUnknown {
    // How many scopes are open inside this one.
    virtual HRESULT getDepth(LONG* depth) = 0;

protected:
    ~IOlapUndoUnit() = default;
};

// The component's undo manager records the scopes opened on it, nested.
struct IOlapUndoManager : IUnknown {
    virtual HRESULT open(IOlapUndoUnit* unit) = 0;
    // E_INVALIDARG when `unit` is not the innermost open scope.
    virtual HRESULT close(IOlapUndoUnit* unit, BOOL commit) = 0;
    // The scopes open now, and the deepest nesting seen.
    virtual HRESULT getOpenCount(LONG* count) = 0;
    virtual HRESULT getDeepestNesting(LONG* depth) = 0;
    // How many scopes were closed, committed or not.
    virtual HRESULT getClosedCount(LONG* count) = 0;

protected:
    ~IOlapUndoManager() = default;
};

// A change of a view that the component takes back and makes again
// (CLSID_OlapAxesExchange swaps the view's rows and columns).
struct IOlapCommand : IUnknown {
    // The view the command changes, given before it first runs.
    virtual HRESULT setTarget(IUnknown* view) = 0;
    virtual HRESULT execute() = 0;
    virtual HRESULT undo() = 0;
    virtual HRESULT redo() = 0;

protected:
    ~IOlapCommand() = default;
};

// The cube's list of the commands run on its views, the last done first to
// be undone. Answered by the cube object a connection attaches.
struct IOlapCommandList : IUnknown {
    virtual HRESULT getCount(LONG* count) = 0;
    // Takes a reference on the command, appended after the commands still
    // done (those undone are dropped); `executed` 1 when it has run already,
    // else the list runs it.
    virtual HRESULT addCommand(IOlapCommand* command, LONG executed) = 0;
    virtual HRESULT removeCommand(IOlapCommand* command) = 0;
    virtual HRESULT clear() = 0;
    // A change made without a command: the commands before it can no
    // longer be taken back, and are dropped.
    virtual HRESULT markChanged(LONG flag) = 0;
    // E_INVALIDARG unless `command` is the last done (the first undone).
    virtual HRESULT undoCommand(IOlapCommand* command) = 0;
    virtual HRESULT redoCommand(IOlapCommand* command) = 0;

protected:
    ~IOlapCommandList() = default;
};

struct IOlapConnectionParts;

struct IOlapConnectionParser : IUnknown {
    virtual HRESULT setText(LPCOLESTR text) = 0;
    virtual HRESULT getParts(IOlapConnectionParts** parts) = 0;

protected:
    ~IOlapConnectionParser() = default;
};

struct IOlapConnectionPart;

struct IOlapConnectionParts : IUnknown {
    // By key (VT_BSTR), ignoring case; fails when the key is absent.
    virtual HRESULT getPart(const VARIANT& key, IOlapConnectionPart** part) = 0;

protected:
    ~IOlapConnectionParts() = default;
};

struct IOlapConnectionPart : IUnknown {
    virtual HRESULT getValue(BSTR* value) = 0;

protected:
    ~IOlapConnectionPart() = default;
};

// A new object of the component's class `clsid` answering `iid`;
// REGDB_E_CLASSNOTREG for a class that is not the component's. Made through
// the component's class factories, in-process only.
HRESULT CreateOlapComponentObject(REFCLSID clsid, DWORD context, REFIID iid, void** object);
