#pragma once
// The automation object of a report object and the frame every report
// object's automation object is built on. A report object whose kind has no
// automation object of its own hands out this plain one (IReportObject, also
// IDispatch); the kinds derive from it and keep its parts.
//
// The proxy holds its model object by plain pointer; the model's destructor
// clears it (the proxy is then an orphan: every member answers E_POINTER, and
// the last Release deletes it). Its IPropertyNotifySink connection point
// (through IConnectionPointContainer) asks the sinks before every put
// (requestEdit; a veto makes the put answer S_OK with nothing changed) and
// tells them of changes made by other roads (fireOnChanged).
//
// Writing a kind's proxy:
//   - derive from RDReportObjectProxy, pass the model object to its
//     constructor; add a static install() that sets the model class's proxy
//     maker (RDThing::setProxyMaker) to a function making the proxy with
//     new (std::nothrow), and call it beside RDReportObjectProxy::install;
//   - override getDualIID with the kind's dual interface, and GetInterfaceHook
//     answering that IID and IID_IDispatch with the kind's dual part and
//     IID_ISupportErrorInfo with its own CSSupportErrorInfoPart, then the
//     base's hook (which keeps IReportObject and IConnectionPointContainer);
//   - make the dual part an RDReportObjectPart<Kind, IThing>; a member shared
//     with IReportObject is one line calling the shared implementation with
//     the kind's IID:  return outer()->getLeft(IID_IThing, left);
//   - a member of the kind's own runs in the frame:
//         return outer()->runGet([&] { ... });           // a get or a method
//         return outer()->runPut(dispid, [&] { ... });   // a put
//     and inside reaches the model with reachObject (E_POINTER for an orphan),
//     tests the section with testSection before changing anything, applies
//     border and object-format copies with applyAdornment/applyObjectFormat,
//     and reports statuses with SetAutomationErrorFromStatus(IID_IThing, ...);
//   - a kind that hands out a font object keeps an RDProxyFontSlot member
//     (RDProxyFontSlot.h), answers getFontSlot with it, attaches the font it
//     hands out, and overrides applyClientFont when the font reaches its
//     model another way than the default.
#include "foundation/automation/AutomationMutex.h"
#include "foundation/automation/CSConnectionPoint.h"
#include "foundation/automation/CSProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "platform/com/ICategorizeProperties.h"
#include "platform/com/IPropertyNotifySink.h"
#include "typelib/Lumora/IDReportObject.h"
#include "typelib/Lumora/IReportObject.h"
#include "typelib/Lumora/LMRotationAngle.h"

#include <cstdint>

class CSCommand;
class LogicalFont;
class RDProxyFontSlot;
class RDAdornmentType;
class RDReportDocument;
class RDReportObject;
class RDReportObjectFormat;
struct ISection;

// The dispid of a report object's Name, and the one some clients ask it by.
constexpr DISPID ReportObjectNameMember = -800;
constexpr DISPID ReportObjectClientNameMember = static_cast<DISPID>(0x80010000);

// A report-object proxy's dual part: a client's dispid 0x80010000 is the
// object's name on every part.
template <class Outer, class Interface> struct RDReportObjectPart : CSDualPart<Outer, Interface> {
    using CSDualPart<Outer, Interface>::CSDualPart;

    HRESULT Invoke(DISPID member, REFIID iid, LCID locale, WORD flags, DISPPARAMS* parameters, VARIANT* result,
        EXCEPINFO* exception, UINT* argumentError) override
    {
        return CSDualPart<Outer, Interface>::Invoke(member == ReportObjectClientNameMember ? ReportObjectNameMember
                                                                                          : member,
            iid, locale, flags, parameters, result, exception, argumentError);
    }

protected:
    ~RDReportObjectPart() = default;
};

class RDReportObjectProxy : public CSProxy {
    DECLARE_DYNAMIC(RDReportObjectProxy)
public:
    explicit RDReportObjectProxy(RDReportObject* object);

    // Makes every report object without an automation object of its own
    // kind hand out an RDReportObjectProxy, and installs the model's
    // property notifier. Idempotent.
    static void install();
    // The automation kind of `object`, by its kind queries; 0 for an object
    // of no known kind.
    static LMObjectKind kindOf(const RDReportObject& object);

    GUID getDualIID() const override { return IID_IReportObject; }
    const CSConnectionMap* getConnectionMap() const override { return &m_connectionMap; }
    // The object; none for an orphan.
    RDReportObject* getReportObject() const;

    // ---- the frame ----
    // `body` with the automation mutex held.
    template <typename Body> HRESULT runGet(Body&& body)
    {
        const AutomationLock lock;
        return body();
    }
    // A put: with the mutex held the sinks are asked for `dispid` first; a
    // veto answers S_OK without running `body`.
    template <typename Body> HRESULT runPut(DISPID dispid, Body&& body)
    {
        const AutomationLock lock;
        if (!requestEdit(dispid))
            return S_OK;
        return body();
    }
    // The model object into `object` and its document into `document`:
    // E_POINTER for an orphan.
    HRESULT reachObject(RDReportObject*& object) const;
    HRESULT reachObject(RDReportObject*& object, RDReportDocument*& document) const;

    // Every sink's OnRequestEdit in connection order; false (veto) at the
    // first answer other than S_OK.
    bool requestEdit(DISPID dispid);
    // Every sink's OnChanged in connection order; false at the first answer
    // other than S_OK, whose later sinks are not told.
    bool fireOnChanged(DISPID dispid);

    // The bits of a section's flag word that open its objects to changes: the
    // document is editable, respectively the section is formatted in
    // instance mode.
    static constexpr uint32_t EditableSection = 0x1;
    static constexpr uint32_t InstanceSection = 0x4;
    static constexpr uint32_t ChangeableSection = EditableSection | InstanceSection;
    // E_ACCESSDENIED unless the flag word of the section holding `object`
    // has one of `accepted`'s bits.
    static HRESULT testSection(const RDReportObject& object, uint32_t accepted = ChangeableSection);

    // The error of string `stringId`, its "%1s" filled with the report's
    // file name (its title while it has none).
    HRESULT failWithString(REFIID iid, uint32_t stringId) const;

    // The object takes the border options: moved right and down when the
    // border now sticks out of the section, the section grown (hint 1000,
    // not for lines and boxes) to the new outer bottom, the bounds change
    // announced (hint 1003) and the document marked modified.
    HRESULT applyAdornment(REFIID iid, const RDAdornmentType& border);
    // The object takes the object format; unless in instance mode the change
    // is announced (hint 1021) and the document marked modified.
    HRESULT applyObjectFormat(REFIID iid, const RDReportObjectFormat& format);
    // What follows a change of the object format made by the model's own
    // operations: the history cleared, then, unless in instance mode, the
    // change announced (hint 1021) and the document marked modified.
    HRESULT announceObjectFormat(REFIID iid, RDReportObject& object, RDReportDocument& document);

    // A client changed the font object of font slot `slot` (RDProxyFontSlot)
    // into `font`: a text object takes it for its whole text (announced with
    // hint 1021, the document marked modified, the history kept), any other
    // object that shows text as its text's font. Kinds override it to apply
    // the font their own way.
    virtual HRESULT applyClientFont(int32_t slot, LogicalFont& font);
    // The slot of the font object a field or text proxy hands out; none in
    // the base. The model's font resets empty it.
    virtual RDProxyFontSlot* getFontSlot() { return nullptr; }

    // ---- the members every report object's interfaces share ----
    // Each runs in the frame; `iid` is the interface the call came through
    // and goes into the error information.
    HRESULT getName(REFIID iid, BSTR* name);
    // Only in design (not instance mode alone); empty or taken: 31410.
    HRESULT putName(REFIID iid, BSTR name);
    HRESULT getKind(REFIID iid, LMObjectKind* kind);
    // Left and Top are the outer rectangle's edges (the border's overhang
    // counts); the puts move the object keeping its size.
    HRESULT getLeft(REFIID iid, LONG* left);
    HRESULT putLeft(REFIID iid, LONG left);
    HRESULT getTop(REFIID iid, LONG* top);
    HRESULT putTop(REFIID iid, LONG top);
    // Without the border; at least 60 (lines and boxes any height).
    HRESULT getWidth(REFIID iid, LONG* width);
    HRESULT putWidth(REFIID iid, LONG width);
    HRESULT getHeight(REFIID iid, LONG* height);
    HRESULT putHeight(REFIID iid, LONG height);
    // 0 to 4, else 30478.
    HRESULT getLeftLineStyle(REFIID iid, LMLineStyle* style);
    HRESULT putLeftLineStyle(REFIID iid, LMLineStyle style);
    HRESULT getRightLineStyle(REFIID iid, LMLineStyle* style);
    HRESULT putRightLineStyle(REFIID iid, LMLineStyle style);
    HRESULT getTopLineStyle(REFIID iid, LMLineStyle* style);
    HRESULT putTopLineStyle(REFIID iid, LMLineStyle style);
    HRESULT getBottomLineStyle(REFIID iid, LMLineStyle* style);
    HRESULT putBottomLineStyle(REFIID iid, LMLineStyle style);
    HRESULT getEnableTightHorizontal(REFIID iid, VARIANT_BOOL* enabled);
    HRESULT putEnableTightHorizontal(REFIID iid, VARIANT_BOOL enabled);
    HRESULT getHasDropShadow(REFIID iid, VARIANT_BOOL* shadow);
    HRESULT putHasDropShadow(REFIID iid, VARIANT_BOOL shadow);
    // 0xFFFFFFFF is no colour; other values are translated to an RGB.
    HRESULT getBackColor(REFIID iid, LONG* colour);
    HRESULT putBackColor(REFIID iid, LONG colour);
    HRESULT getBorderColor(REFIID iid, LONG* colour);
    HRESULT putBorderColor(REFIID iid, LONG colour);
    HRESULT getParent(REFIID iid, ISection** section);
    HRESULT getSuppress(REFIID iid, VARIANT_BOOL* suppress);
    HRESULT putSuppress(REFIID iid, VARIANT_BOOL suppress);
    HRESULT getCloseAtPageBreak(REFIID iid, VARIANT_BOOL* close);
    HRESULT putCloseAtPageBreak(REFIID iid, VARIANT_BOOL close);
    HRESULT getKeepTogether(REFIID iid, VARIANT_BOOL* keep);
    HRESULT putKeepTogether(REFIID iid, VARIANT_BOOL keep);
    HRESULT getCanGrow(REFIID iid, VARIANT_BOOL* canGrow);
    HRESULT putCanGrow(REFIID iid, VARIANT_BOOL canGrow);
    HRESULT getCssClass(REFIID iid, BSTR* cssClass);
    HRESULT putCssClass(REFIID iid, BSTR cssClass);
    // 0 to 8, else 30483; 3 is stored as 2; 4 and 5 need a field object of a
    // string or memo field, whose formula becomes the hyperlink's text.
    HRESULT getHyperlinkType(REFIID iid, LMHyperlinkType* type);
    HRESULT putHyperlinkType(REFIID iid, LMHyperlinkType type);
    HRESULT getHyperlinkText(REFIID iid, BSTR* text);
    HRESULT putHyperlinkText(REFIID iid, BSTR text);
    HRESULT getTextRotationAngle(REFIID iid, LMRotationAngle* angle);
    HRESULT putTextRotationAngle(REFIID iid, LMRotationAngle angle);
    // The border's (40 to 47) and the object format's (60 to 65, 67, 68)
    // condition formulas, by number or option name. The put asks no sink;
    // it changes the options as their own puts do (section test, history,
    // announcement).
    HRESULT getConditionFormula(REFIID iid, const VARIANT& formulaType, BSTR* text);
    HRESULT putConditionFormula(REFIID iid, const VARIANT& formulaType, BSTR text);

    // The border (true) or object-format (false) formula type a condition
    // formula argument names: E_INVALIDARG for a number or name outside
    // those sets, DISP_E_TYPEMISMATCH for a variant of another type. Kinds
    // that accept more types test their own first.
    static HRESULT commonConditionFormulaType(const VARIANT& formulaType, int32_t& type, bool& border);

    // ---- the designer's side (RDReportObjectProxyDesigner*.cpp) ----
    // Runs `command` (none: E_OUTOFMEMORY) through the document's executor,
    // which confirms one that cannot be undone; a failing status carries
    // `iid`.
    HRESULT runDesignerCommand(REFIID iid, CSCommand* command);
    // The subreport link dialog on the object, its command run; statuses
    // carry `iid`. E_INVALIDARG for an object that is no subreport.
    HRESULT formatSubreportLinks(REFIID iid, LONG hWnd);

protected:
    void* GetInterfaceHook(REFIID iid) override;

private:
    class XPropertyNofityConnPt final : public CSConnectionPoint {
    public:
        using CSConnectionPoint::CSConnectionPoint;
        GUID GetIID() const override { return IID_IPropertyNotifySink; }
    };

    struct XReportObject final : RDReportObjectPart<RDReportObjectProxy, IReportObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* name) override;
        HRESULT put_Name(BSTR name) override;
        HRESULT get_Kind(LMObjectKind* kind) override;
        HRESULT get_Left(LONG* left) override;
        HRESULT put_Left(LONG left) override;
        HRESULT get_Top(LONG* top) override;
        HRESULT put_Top(LONG top) override;
        HRESULT get_Width(LONG* width) override;
        HRESULT put_Width(LONG width) override;
        HRESULT get_Height(LONG* height) override;
        HRESULT put_Height(LONG height) override;
        HRESULT get_LeftLineStyle(LMLineStyle* style) override;
        HRESULT put_LeftLineStyle(LMLineStyle style) override;
        HRESULT get_RightLineStyle(LMLineStyle* style) override;
        HRESULT put_RightLineStyle(LMLineStyle style) override;
        HRESULT get_TopLineStyle(LMLineStyle* style) override;
        HRESULT put_TopLineStyle(LMLineStyle style) override;
        HRESULT get_BottomLineStyle(LMLineStyle* style) override;
        HRESULT put_BottomLineStyle(LMLineStyle style) override;
        HRESULT get_EnableTightHorizontal(VARIANT_BOOL* enabled) override;
        HRESULT put_EnableTightHorizontal(VARIANT_BOOL enabled) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* shadow) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL shadow) override;
        HRESULT get_BackColor(LONG* colour) override;
        HRESULT put_BackColor(LONG colour) override;
        HRESULT get_BorderColor(LONG* colour) override;
        HRESULT put_BorderColor(LONG colour) override;
        HRESULT get_Parent(ISection** section) override;
        HRESULT get_Suppress(VARIANT_BOOL* suppress) override;
        HRESULT put_Suppress(VARIANT_BOOL suppress) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* close) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL close) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* keep) override;
        HRESULT put_KeepTogether(VARIANT_BOOL keep) override;
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* cssClass) override;
        HRESULT put_CssClass(BSTR cssClass) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* type) override;
        HRESULT put_HyperlinkType(LMHyperlinkType type) override;
        HRESULT get_HyperlinkText(BSTR* text) override;
        HRESULT put_HyperlinkText(BSTR text) override;
    };

    // The designer's report-object interface. Its IUnknown is the object's.
    struct XDesignerReportObject final : IDReportObject, CInterfacePart<RDReportObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        HRESULT getFullRect(LONG* Left, LONG* Top, LONG* Right, LONG* Bottom) override;
        HRESULT getContentRect(LONG* Left, LONG* Top, LONG* Right, LONG* Bottom) override;
        // By an undoable command; a section argument that is no section
        // object of this library is E_INVALIDARG.
        HRESULT changeObjectBounds(LONG Left, LONG Top, LONG Right, LONG Bottom, ISection* pEndSection, LONG endX,
            LONG endY) override;
        // The Format Editor of the object's kind; after OK its command runs
        // and the sinks hear of every option that changed, and of the
        // position and size. S_OK whatever the user chose.
        HRESULT formatObject(LONG hWnd) override;
        // Nothing is drawn for a report without a printer.
        HRESULT drawObject(LONG hDC, SHORT num, SHORT den, LONG xOffset, LONG yOffset) override;
        // By an undoable command; the new section must be a section object
        // of this library (E_INVALIDARG otherwise).
        HRESULT moveObject(ISection* pNewSection, LONG newXOffset, LONG newYOffset, ISection* pNewEndSection,
            LONG newXEndOffset, LONG newYEndOffset) override;
        // 1 or 0.
        HRESULT canMove(VARIANT_BOOL* answer) override;
        HRESULT canResize(VARIANT_BOOL* answer) override;
        // Straight on the model: no test, no history cleared, no record.
        HRESULT setLineBoxWidth(LONG Width) override;
        HRESULT setLineBoxHeight(LONG Height) override;
        HRESULT setLineBoxTop(LONG Top) override;
        // The experts of a chart, respectively a cross-tab: E_INVALIDARG
        // for an object of another kind.
        HRESULT formatChart(LONG hWnd) override;
        HRESULT formatCrossTab(LONG hWnd) override;
        HRESULT formatSubreport(LONG hWnd) override;
        // Field objects only: E_INVALIDARG for another kind.
        HRESULT getAlignment(LMAlignment* alignment) override;
        // Field and text objects only: E_INVALIDARG for another kind.
        HRESULT getFont(IFontDisp** font) override;
        HRESULT setAlignment(LMAlignment alignment) override;
        HRESULT setFont(IFontDisp* pDispFont) override;
        // A direction outside 0 to 3 is E_INVALIDARG.
        HRESULT canMoveObjectOrder(LMObjectMoveDirection direction, VARIANT_BOOL* answer) override;
        HRESULT moveObjectOrder(LMObjectMoveDirection direction) override;
        // The object's height when it has no text baseline.
        HRESULT getObjectBaseline(LONG* baseline) override;
        HRESULT copyToClipboard() override;
        HRESULT getToolTipText(BSTR* text) override;
        // VARIANT_TRUE or VARIANT_FALSE.
        HRESULT isConnectedToRepository(VARIANT_BOOL* connected) override;
        HRESULT disconnectRepository() override;
    };
    // The property browser's categories of every report-object interface.
    struct XCategorizeProperties final : ICategorizeProperties, CInterfacePart<RDReportObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Always S_OK; without the automation mutex.
        HRESULT MapPropertyToCategory(DISPID member, PROPCAT* category) override;
        // The names of categories 100 to 106; a null name for any other.
        HRESULT GetCategoryName(PROPCAT category, LCID locale, BSTR* name) override;
    };

    XPropertyNofityConnPt m_xPropertyNofityConnPt{static_cast<CSCOMObject*>(this)};
    CSConnectionMap m_connectionMap;
    XReportObject m_xReportObject{this};
    CSSupportErrorInfoPart<RDReportObjectProxy> m_xSupportErrorInfo{this};
    XCategorizeProperties m_xCategorizeProperties{this};
    XDesignerReportObject m_xDesignerReportObject{this};
};

// The automation interface `iid` of `object` with a reference, made now
// when the object has none yet (the plain one for kinds without their own).
HRESULT QueryReportObjectInterface(RDReportObject& object, REFIID iid, void** result);
