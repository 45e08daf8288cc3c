/*
 * Exposes a text object to automation clients through ITextObject and the designer interfaces.
 * install registers a maker function, through which the text object class obtains its proxies;
 * GetInterfaceHook then picks the nested interface part for a requested id and leaves unknown ids
 * to the base class. Nearly all ITextObject members forward to the shared RDReportObjectProxy code
 * with IID_ITextObject, so the behaviour matches that of other report objects. The exceptions are
 * the kind, which is constant, the condition formulas, which are filtered by type first, and the
 * field elements, which are not implemented.
 */
#include "automation/reportobjects/RDTextObjectProxy.h"

#include "objects/text/RDTextObject.h"

#include <new>

// MFC run-time type information; the second name must stay the direct base class, or IsKindOf
// gives wrong answers.
IMPLEMENT_DYNAMIC(RDTextObjectProxy, RDReportObjectProxy)

namespace {

// The object format's formulas a text object has no use for: horizontal
// alignment (its paragraphs align themselves) and the CSS class.
constexpr int32_t horAlignmentFormula = 63;
// Both numbers are compared with the type that commonConditionFormulaType returns, so they must
// keep to its numbering.
constexpr int32_t cssClassFormula = 68;

// Has the signature setProxyMaker expects. The nothrow form gives a null proxy when memory runs
// out, instead of sending an exception through the caller.
CSProxy* makeTextObjectProxy(RDTextObject* object)
{
    return new (std::nothrow) RDTextObjectProxy(object);
}

// E_INVALIDARG (or DISP_E_TYPEMISMATCH) unless `formulaType` names a
// condition formula a text object has.
HRESULT testTextFormulaType(const VARIANT& formulaType)
{
    int32_t type = 0;
    bool border = false;
    if (const HRESULT named = RDReportObjectProxy::commonConditionFormulaType(formulaType, type, border);
        FAILED(named))
        return named;
    // The two numbers are refused only when the type is not a border formula. With border set, 63
    // or 68 passes, as it then belongs to a separate set of types.
    return !border && (type == horAlignmentFormula || type == cssClassFormula) ? E_INVALIDARG : S_OK;
}

} // namespace

// The text map is built on the base class's connection map and then gains the edit notification
// point. The qualified call bypasses an override, which matters because m_textConnectionMap is
// still under construction at that moment.
RDTextObjectProxy::RDTextObjectProxy(RDTextObject* object)
    : RDReportObjectProxy(object), m_textConnectionMap(RDReportObjectProxy::getConnectionMap())
{
    m_textConnectionMap.add(&m_xEditTextObjectNotifyConnPt);
}

RDTextObjectProxy::~RDTextObjectProxy()
{
    // Done here rather than in the base class because this class's members are still alive in this
    // body and are destroyed right after it.
    closeEditor();
}

void RDTextObjectProxy::install()
{
    // A local static is initialised once, even with several threads calling, so later calls of
    // install do not register the maker again.
    static const bool installed = [] {
        (void)RDTextObject::setProxyMaker(&makeTextObjectProxy);
        return true;
    }();
    (void)installed;
}

// Ids are tried here before the base class sees them, so this class's answers win. Each cast names
// the exact interface because the result is a void pointer: once the type is lost, a wrong base
// address could not be corrected.
void* RDTextObjectProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch leads to the same part as ITextObject, so late-bound clients such as scripts reach
    // the text object's members.
    if (iid == IID_ITextObject || iid == IID_IDispatch)
        return static_cast<ITextObject*>(&m_xTextObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    if (iid == IID_IDTextObject)
        return static_cast<IDTextObject*>(&m_xDesignerTextObject);
    if (iid == IID_IDTextObject2)
        return static_cast<IDTextObject2*>(&m_xDesignerTextObject2);
    if (iid == IID_IDEditTextObject)
        return static_cast<IDEditTextObject*>(&m_xDesignerEditTextObject);
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

// The cast is unchecked and relies on the constructor, which accepts nothing but an RDTextObject.
// A null pointer stays null.
RDTextObject* RDTextObjectProxy::getTextObject() const
{
    return static_cast<RDTextObject*>(getReportObject());
}

// The answer is fixed, yet the object is still looked up, so a proxy that has lost its object
// fails here as it does in the other members.
HRESULT RDTextObjectProxy::XTextObject::get_Kind(LMObjectKind* kind)
{
    return outer()->runGet([&] {
        if (!kind)
            return E_POINTER;
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        *kind = lmTextObject;
        return S_OK;
    });
}

// Reaches the object before testing the type, so a lost object is reported ahead of a bad formula
// type. Accepted types go on to the shared getter, which handles the output string.
HRESULT RDTextObjectProxy::XTextObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        if (const HRESULT accepted = testTextFormulaType(FormulaType); FAILED(accepted))
            return accepted;
        return outer()->getConditionFormula(IID_ITextObject, FormulaType, text);
    });
}

// A refused type returns before the shared putter runs, so no formula is changed.
HRESULT RDTextObjectProxy::XTextObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->runGet([&] {
        RDReportObject* object = nullptr;
        if (const HRESULT reached = outer()->reachObject(object); FAILED(reached))
            return reached;
        if (const HRESULT accepted = testTextFormulaType(FormulaType); FAILED(accepted))
            return accepted;
        return outer()->putConditionFormula(IID_ITextObject, FormulaType, text);
    });
}

// Returns at once without touching the output pointer, so a client must look at the result before
// using it.
HRESULT RDTextObjectProxy::XTextObject::get_FieldElements(IDispatch**)
{
    return E_NOTIMPL;
}

// From here on the members only forward. Passing IID_ITextObject rather than IID_IReportObject
// makes errors raised by the shared code name the interface the client really used.
HRESULT RDTextObjectProxy::XTextObject::get_Name(BSTR* name)
{
    return outer()->getName(IID_ITextObject, name);
}

HRESULT RDTextObjectProxy::XTextObject::put_Name(BSTR name)
{
    return outer()->putName(IID_ITextObject, name);
}

HRESULT RDTextObjectProxy::XTextObject::get_Left(LONG* left)
{
    return outer()->getLeft(IID_ITextObject, left);
}

HRESULT RDTextObjectProxy::XTextObject::put_Left(LONG left)
{
    return outer()->putLeft(IID_ITextObject, left);
}

HRESULT RDTextObjectProxy::XTextObject::get_Top(LONG* top)
{
    return outer()->getTop(IID_ITextObject, top);
}

HRESULT RDTextObjectProxy::XTextObject::put_Top(LONG top)
{
    return outer()->putTop(IID_ITextObject, top);
}

HRESULT RDTextObjectProxy::XTextObject::get_Width(LONG* width)
{
    return outer()->getWidth(IID_ITextObject, width);
}

HRESULT RDTextObjectProxy::XTextObject::put_Width(LONG width)
{
    return outer()->putWidth(IID_ITextObject, width);
}

HRESULT RDTextObjectProxy::XTextObject::get_Height(LONG* height)
{
    return outer()->getHeight(IID_ITextObject, height);
}

// The shared minimum applies: a height under 60 is refused unless isDrawingObject says otherwise.
HRESULT RDTextObjectProxy::XTextObject::put_Height(LONG height)
{
    return outer()->putHeight(IID_ITextObject, height);
}

HRESULT RDTextObjectProxy::XTextObject::get_LeftLineStyle(LMLineStyle* style)
{
    return outer()->getLeftLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::put_LeftLineStyle(LMLineStyle style)
{
    return outer()->putLeftLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::get_RightLineStyle(LMLineStyle* style)
{
    return outer()->getRightLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::put_RightLineStyle(LMLineStyle style)
{
    return outer()->putRightLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::get_TopLineStyle(LMLineStyle* style)
{
    return outer()->getTopLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::put_TopLineStyle(LMLineStyle style)
{
    return outer()->putTopLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::get_BottomLineStyle(LMLineStyle* style)
{
    return outer()->getBottomLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::put_BottomLineStyle(LMLineStyle style)
{
    return outer()->putBottomLineStyle(IID_ITextObject, style);
}

HRESULT RDTextObjectProxy::XTextObject::get_HasDropShadow(VARIANT_BOOL* shadow)
{
    return outer()->getHasDropShadow(IID_ITextObject, shadow);
}

HRESULT RDTextObjectProxy::XTextObject::put_HasDropShadow(VARIANT_BOOL shadow)
{
    return outer()->putHasDropShadow(IID_ITextObject, shadow);
}

HRESULT RDTextObjectProxy::XTextObject::get_BackColor(LONG* colour)
{
    return outer()->getBackColor(IID_ITextObject, colour);
}

HRESULT RDTextObjectProxy::XTextObject::put_BackColor(LONG colour)
{
    return outer()->putBackColor(IID_ITextObject, colour);
}

HRESULT RDTextObjectProxy::XTextObject::get_BorderColor(LONG* colour)
{
    return outer()->getBorderColor(IID_ITextObject, colour);
}

HRESULT RDTextObjectProxy::XTextObject::put_BorderColor(LONG colour)
{
    return outer()->putBorderColor(IID_ITextObject, colour);
}

HRESULT RDTextObjectProxy::XTextObject::get_Parent(ISection** section)
{
    return outer()->getParent(IID_ITextObject, section);
}

HRESULT RDTextObjectProxy::XTextObject::get_Suppress(VARIANT_BOOL* suppress)
{
    return outer()->getSuppress(IID_ITextObject, suppress);
}

// Overrides a suppress formula as well as the fixed value, so a client that wants to keep the
// condition must not put this member.
HRESULT RDTextObjectProxy::XTextObject::put_Suppress(VARIANT_BOOL suppress)
{
    return outer()->putSuppress(IID_ITextObject, suppress);
}

HRESULT RDTextObjectProxy::XTextObject::get_CloseAtPageBreak(VARIANT_BOOL* close)
{
    return outer()->getCloseAtPageBreak(IID_ITextObject, close);
}

HRESULT RDTextObjectProxy::XTextObject::put_CloseAtPageBreak(VARIANT_BOOL close)
{
    return outer()->putCloseAtPageBreak(IID_ITextObject, close);
}

HRESULT RDTextObjectProxy::XTextObject::get_KeepTogether(VARIANT_BOOL* keep)
{
    return outer()->getKeepTogether(IID_ITextObject, keep);
}

HRESULT RDTextObjectProxy::XTextObject::put_KeepTogether(VARIANT_BOOL keep)
{
    return outer()->putKeepTogether(IID_ITextObject, keep);
}

HRESULT RDTextObjectProxy::XTextObject::get_CanGrow(VARIANT_BOOL* canGrow)
{
    return outer()->getCanGrow(IID_ITextObject, canGrow);
}

// Removes a can-grow formula, if there is one, along with setting the flag.
HRESULT RDTextObjectProxy::XTextObject::put_CanGrow(VARIANT_BOOL canGrow)
{
    return outer()->putCanGrow(IID_ITextObject, canGrow);
}

HRESULT RDTextObjectProxy::XTextObject::get_TextRotationAngle(LMRotationAngle* angle)
{
    return outer()->getTextRotationAngle(IID_ITextObject, angle);
}

// Accepts just the enumeration's three angles; the shared code maps them to 0, 90 and 270 degrees.
HRESULT RDTextObjectProxy::XTextObject::put_TextRotationAngle(LMRotationAngle angle)
{
    return outer()->putTextRotationAngle(IID_ITextObject, angle);
}

HRESULT RDTextObjectProxy::XTextObject::get_CssClass(BSTR* cssClass)
{
    return outer()->getCssClass(IID_ITextObject, cssClass);
}

// The fixed class can be put here although this interface refuses the class's condition formula.
HRESULT RDTextObjectProxy::XTextObject::put_CssClass(BSTR cssClass)
{
    return outer()->putCssClass(IID_ITextObject, cssClass);
}

HRESULT RDTextObjectProxy::XTextObject::get_HyperlinkType(LMHyperlinkType* type)
{
    return outer()->getHyperlinkType(IID_ITextObject, type);
}

// Field-value kinds need an object that shows a text field; without one the shared code returns
// E_INVALIDARG and changes nothing.
HRESULT RDTextObjectProxy::XTextObject::put_HyperlinkType(LMHyperlinkType type)
{
    return outer()->putHyperlinkType(IID_ITextObject, type);
}

HRESULT RDTextObjectProxy::XTextObject::get_HyperlinkText(BSTR* text)
{
    return outer()->getHyperlinkText(IID_ITextObject, text);
}

// Stores the given text literally, so formula source passed in here is not evaluated as a formula.
HRESULT RDTextObjectProxy::XTextObject::put_HyperlinkText(BSTR text)
{
    return outer()->putHyperlinkText(IID_ITextObject, text);
}
