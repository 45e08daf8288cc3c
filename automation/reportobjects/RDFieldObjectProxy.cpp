/*
 * Gives automation clients access to a field object through IFieldObject. install() registers a
 * maker that wraps a model object in a proxy, and GetInterfaceHook picks the embedded part that
 * answers an interface request. The part's members check nothing themselves: they pass their
 * arguments to the enclosing proxy through outer() and return its HRESULT unchanged. They take
 * three roads: report-object methods that are told the calling interface by IID_IFieldObject, the
 * proxy's own field methods, and the field-format road, where a member number selects the option.
 */
#include "automation/reportobjects/RDFieldObjectProxy.h"

#include "automation/shared/RDFieldDefinitionProxy.h"
#include "fields/objects/RDFieldObject.h"

#include <new>

// Supplies the MFC run-time class that DECLARE_DYNAMIC promises, so IsKindOf and DYNAMIC_DOWNCAST
// work on the proxy. The second argument has to name the direct base class, or the run-time type
// chain skips a level. The dynamic form gives type information but no creation by class name;
// instances come from the maker below.
IMPLEMENT_DYNAMIC(RDFieldObjectProxy, RDReportObjectProxy)

namespace {

// Has the plain function shape that setProxyMaker stores, and returns the proxy as a CSProxy so
// the model side need not know this class. Internal linkage keeps the name local, so install() is
// the way to reach it.
CSProxy* makeFieldObjectProxy(RDFieldObject* object)
{
    // A failed allocation gives null here instead of an exception, so the caller of the maker has
    // to be ready for a null proxy. The nothrow form covers the allocation alone; an exception
    // thrown by a constructor would still pass through.
    return new (std::nothrow) RDFieldObjectProxy(object);
}

} // namespace

// The base takes the model object first; the interface parts and the font slot are then built by
// their initialisers in the class, each given this proxy as its owner. They may keep that pointer,
// but the proxy is not yet complete while they are being built.
RDFieldObjectProxy::RDFieldObjectProxy(RDFieldObject* object) : RDReportObjectProxy(object) {}

// The parts are members held by value, so they end with the proxy and an interface pointer into
// one is valid only while the proxy lives. The font slot, declared last, is destroyed first, and
// the base class goes after all the parts.
RDFieldObjectProxy::~RDFieldObjectProxy() = default;

// Has to run before the first field object is asked for its proxy, since the maker registered here
// is what produces this class. Repeated calls cost only a check of the static below.
void RDFieldObjectProxy::install()
{
    // The static's initialiser runs once, at the first call, and the language makes concurrent
    // first callers wait until it has finished. If it throws, the static stays uninitialised and
    // the next call tries again. Nothing called inside may lead back into install(), because
    // re-entering an initialisation in progress is undefined behaviour.
    static const bool installed = [] {
        (void)RDFieldObject::setProxyMaker(&makeFieldObjectProxy);
        // Field hands out the field definition's automation object.
        RDFieldDefinitionProxy::install();
        // The value carries no information; the lambda needs a result only so that a static can be
        // initialised from it. Later calls do not test it, and the cast to void below keeps the
        // compiler from reporting it as unused.
        return true;
    }();
    (void)installed;
}

// Maps an interface id to the part that implements it, asking this class before the base. The
// pointer is returned without a reference being added here, as MFC expects of this hook. A new
// interface on this proxy needs both a member part and a branch here, or QueryInterface will not
// find it.
void* RDFieldObjectProxy::GetInterfaceHook(REFIID iid)
{
    // IDispatch is answered with the IFieldObject part, so late-bound clients see the field
    // object's members and not those of a more general interface. The cast comes before the
    // conversion to void*, which drops the type: the client calls through the address returned, so
    // it must be that of the interface and not merely of the struct holding it.
    if (iid == IID_IFieldObject || iid == IID_IDispatch)
        return static_cast<IFieldObject*>(&m_xFieldObject);
    if (iid == IID_ISupportErrorInfo)
        return static_cast<ISupportErrorInfo*>(&m_xSupportErrorInfo);
    // The designer part has two bases, the interface and the CInterfacePart helper, so the cast
    // selects the interface's own address.
    if (iid == IID_IDFieldObject)
        return static_cast<IDFieldObject*>(&m_xDesignerFieldObject);
    // IUnknown is not matched above and so is left to the base. COM identity requires one and the
    // same IUnknown pointer at every request, so do not answer it from one of the parts here.
    return RDReportObjectProxy::GetInterfaceHook(iid);
}

// Shows the pattern of the members shared with other report objects: the implementation sits in
// the proxy, and IID_IFieldObject tells it through which interface the call came. Keep the id in
// step with the part, since the compiler accepts any other interface id as well.
HRESULT RDFieldObjectProxy::XFieldObject::get_Name(BSTR* value)
{
    return outer()->getName(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_Name(BSTR value)
{
    return outer()->putName(IID_IFieldObject, value);
}

// Read only: there is no matching put, as a report object's kind is not something a client changes
// through this interface.
HRESULT RDFieldObjectProxy::XFieldObject::get_Kind(LMObjectKind* value)
{
    return outer()->getKind(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_Left(LONG* value)
{
    return outer()->getLeft(IID_IFieldObject, value);
}

// Position and size are four separate properties with no combined setter. A client that moves and
// resizes an object makes up to four calls, each a change of its own with its own HRESULT, so an
// early one may hold when a later one fails.
HRESULT RDFieldObjectProxy::XFieldObject::put_Left(LONG value)
{
    return outer()->putLeft(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_Top(LONG* value)
{
    return outer()->getTop(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_Top(LONG value)
{
    return outer()->putTop(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_Width(LONG* value)
{
    return outer()->getWidth(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_Width(LONG value)
{
    return outer()->putWidth(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_Height(LONG* value)
{
    return outer()->getHeight(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_Height(LONG value)
{
    return outer()->putHeight(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_LeftLineStyle(LMLineStyle* value)
{
    return outer()->getLeftLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_LeftLineStyle(LMLineStyle value)
{
    return outer()->putLeftLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_RightLineStyle(LMLineStyle* value)
{
    return outer()->getRightLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_RightLineStyle(LMLineStyle value)
{
    return outer()->putRightLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_TopLineStyle(LMLineStyle* value)
{
    return outer()->getTopLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_TopLineStyle(LMLineStyle value)
{
    return outer()->putTopLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_BottomLineStyle(LMLineStyle* value)
{
    return outer()->getBottomLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_BottomLineStyle(LMLineStyle value)
{
    return outer()->putBottomLineStyle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_EnableTightHorizontal(VARIANT_BOOL* value)
{
    return outer()->getEnableTightHorizontal(IID_IFieldObject, value);
}

// The flag is passed on as it came. VARIANT_TRUE is -1, not 1, and a client may send other nonzero
// values; nothing is normalised at this level.
HRESULT RDFieldObjectProxy::XFieldObject::put_EnableTightHorizontal(VARIANT_BOOL value)
{
    return outer()->putEnableTightHorizontal(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_HasDropShadow(VARIANT_BOOL* value)
{
    return outer()->getHasDropShadow(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_HasDropShadow(VARIANT_BOOL value)
{
    return outer()->putHasDropShadow(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_BackColor(LONG* value)
{
    return outer()->getBackColor(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_BackColor(LONG value)
{
    return outer()->putBackColor(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_BorderColor(LONG* value)
{
    return outer()->getBorderColor(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_BorderColor(LONG value)
{
    return outer()->putBorderColor(IID_IFieldObject, value);
}

// Yields an interface pointer, not a plain value: under COM rules the client owns the reference it
// receives and releases it.
HRESULT RDFieldObjectProxy::XFieldObject::get_Parent(ISection** value)
{
    return outer()->getParent(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_Suppress(VARIANT_BOOL* value)
{
    return outer()->getSuppress(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_Suppress(VARIANT_BOOL value)
{
    return outer()->putSuppress(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CloseAtPageBreak(VARIANT_BOOL* value)
{
    return outer()->getCloseAtPageBreak(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CloseAtPageBreak(VARIANT_BOOL value)
{
    return outer()->putCloseAtPageBreak(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_KeepTogether(VARIANT_BOOL* value)
{
    return outer()->getKeepTogether(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_KeepTogether(VARIANT_BOOL value)
{
    return outer()->putKeepTogether(IID_IFieldObject, value);
}

// From here on the field-specific members drop the interface id, since their implementation
// belongs to this proxy class alone. The value is a signed LONG, so the stored 0xFFFFFFFF, meaning
// no colour, reaches a client as -1.
HRESULT RDFieldObjectProxy::XFieldObject::get_TextColor(LONG* value)
{
    return outer()->getTextColor(value);
}

// Takes an OLE_COLOR in a signed LONG, so a system colour such as 0x80000005 arrives as the
// negative number -2147483643. It must not be rejected for its sign; the proxy translates it to an
// RGB.
HRESULT RDFieldObjectProxy::XFieldObject::put_TextColor(LONG value)
{
    return outer()->putTextColor(value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_Font(IFontDisp** value)
{
    return outer()->getFont(value);
}

// Assigned by reference only: there is no put_Font beside it, so Visual Basic clients need the Set
// form of assignment.
HRESULT RDFieldObjectProxy::XFieldObject::putref_Font(IFontDisp* value)
{
    return outer()->putFont(value);
}

// Relies on the second half of install(): the field definition has its own proxy kind, which must
// be registered for its automation object to be made.
HRESULT RDFieldObjectProxy::XFieldObject::get_Field(IDispatch** value)
{
    return outer()->getField(value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_HorAlignment(LMAlignment* value)
{
    return outer()->getHorAlignment(value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_HorAlignment(LMAlignment value)
{
    return outer()->putHorAlignment(value);
}

// Shares one implementation with get_PreviousValue and get_NextValue further down; only the record
// constant differs. All three are read only.
HRESULT RDFieldObjectProxy::XFieldObject::get_Value(VARIANT* value)
{
    return outer()->getFieldValue(value, RDFieldDefinitionProxy::CurrentRecord);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CanGrow(VARIANT_BOOL* value)
{
    return outer()->getCanGrow(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CanGrow(VARIANT_BOOL value)
{
    return outer()->putCanGrow(IID_IFieldObject, value);
}

// Start of the numbered road: the member number alone tells the proxy which option is meant, and
// the type of `value` picks the overload. A numeric type goes through the template, which reads an
// int32_t and stores it in `value` only on success, so a failed read leaves the client's variable
// untouched by the template.
HRESULT RDFieldObjectProxy::XFieldObject::get_SuppressIfDuplicated(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x7b, value);
}

// The template widens the flag to int32_t, so VARIANT_TRUE travels as -1. The number must equal
// the getter's, or a put would change one option while the get reads another.
HRESULT RDFieldObjectProxy::XFieldObject::put_SuppressIfDuplicated(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x7b, value);
}

// The numbers do not follow the order of the members: this one is 0x7d, while SuppressIfZero below
// it is 0x7c. Check the number itself when adding or moving members, not the neighbour's.
HRESULT RDFieldObjectProxy::XFieldObject::get_UseSystemDefaults(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x7d, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_UseSystemDefaults(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x7d, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_SuppressIfZero(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x7c, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_SuppressIfZero(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x7c, value);
}

// For an enumeration the template casts to and from int32_t without a range check, so any refusal
// of an unlisted value has to come from the proxy's handling of this member number.
HRESULT RDFieldObjectProxy::XFieldObject::get_NegativeType(LMNegativeType* value)
{
    return outer()->getFormatOption(0x7e, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_NegativeType(LMNegativeType value)
{
    return outer()->putFormatOption(0x7e, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_ThousandsSeparators(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x7f, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_ThousandsSeparators(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x7f, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_UseLeadingZero(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x80, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_UseLeadingZero(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x80, value);
}

// SHORT and VARIANT_BOOL are the same C++ type, so this call and the flag getters use the same
// template instance. The compiler cannot tell a count from a flag; whether 1 means one or true
// rests on the member number alone.
HRESULT RDFieldObjectProxy::XFieldObject::get_DecimalPlaces(SHORT* value)
{
    return outer()->getFormatOption(0x81, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DecimalPlaces(SHORT value)
{
    return outer()->putFormatOption(0x81, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_RoundingType(LMRoundingType* value)
{
    return outer()->getFormatOption(0x82, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_RoundingType(LMRoundingType value)
{
    return outer()->putFormatOption(0x82, value);
}

// A BSTR selects the text overload, which wins over the template because it matches exactly
// without being one. The client owns the returned string and frees it with SysFreeString.
HRESULT RDFieldObjectProxy::XFieldObject::get_ThousandSymbol(BSTR* value)
{
    return outer()->getFormatOption(0x83, value);
}

// The parameter has to stay a BSTR: a pointer to const characters would select the numeric
// template, whose static_cast from a pointer to int32_t does not compile. The string stays the
// caller's property, as for any COM input argument.
HRESULT RDFieldObjectProxy::XFieldObject::put_ThousandSymbol(BSTR value)
{
    return outer()->putFormatOption(0x83, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DecimalSymbol(BSTR* value)
{
    return outer()->getFormatOption(0x84, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DecimalSymbol(BSTR value)
{
    return outer()->putFormatOption(0x84, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CurrencySymbolType(LMCurrencySymbolType* value)
{
    return outer()->getFormatOption(0x85, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CurrencySymbolType(LMCurrencySymbolType value)
{
    return outer()->putFormatOption(0x85, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_UseOneSymbolPerPage(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x86, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_UseOneSymbolPerPage(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x86, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CurrencyPositionType(LMCurrencyPositionType* value)
{
    return outer()->getFormatOption(0x87, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CurrencyPositionType(LMCurrencyPositionType value)
{
    return outer()->putFormatOption(0x87, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CurrencySymbol(BSTR* value)
{
    return outer()->getFormatOption(0x88, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CurrencySymbol(BSTR value)
{
    return outer()->putFormatOption(0x88, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_BooleanOutputType(LMBooleanOutputType* value)
{
    return outer()->getFormatOption(0x89, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_BooleanOutputType(LMBooleanOutputType value)
{
    return outer()->putFormatOption(0x89, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateWindowsDefaultType(LMDateWindowsDefaultType* value)
{
    return outer()->getFormatOption(0x8a, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateWindowsDefaultType(LMDateWindowsDefaultType value)
{
    return outer()->putFormatOption(0x8a, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateOrder(LMDateOrder* value)
{
    return outer()->getFormatOption(0x8b, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateOrder(LMDateOrder value)
{
    return outer()->putFormatOption(0x8b, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_YearType(LMYearType* value)
{
    return outer()->getFormatOption(0x8c, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_YearType(LMYearType value)
{
    return outer()->putFormatOption(0x8c, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_MonthType(LMMonthType* value)
{
    return outer()->getFormatOption(0x8d, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_MonthType(LMMonthType value)
{
    return outer()->putFormatOption(0x8d, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DayType(LMDayType* value)
{
    return outer()->getFormatOption(0x8e, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DayType(LMDayType value)
{
    return outer()->putFormatOption(0x8e, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_LeadingDayType(LMLeadingDayType* value)
{
    return outer()->getFormatOption(0x8f, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_LeadingDayType(LMLeadingDayType value)
{
    return outer()->putFormatOption(0x8f, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_LeadingDaySeparator(BSTR* value)
{
    return outer()->getFormatOption(0x90, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_LeadingDaySeparator(BSTR value)
{
    return outer()->putFormatOption(0x90, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateFirstSeparator(BSTR* value)
{
    return outer()->getFormatOption(0x91, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateFirstSeparator(BSTR value)
{
    return outer()->putFormatOption(0x91, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateSecondSeparator(BSTR* value)
{
    return outer()->getFormatOption(0x92, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateSecondSeparator(BSTR value)
{
    return outer()->putFormatOption(0x92, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_TimeBase(LMTimeBase* value)
{
    return outer()->getFormatOption(0x93, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_TimeBase(LMTimeBase value)
{
    return outer()->putFormatOption(0x93, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_AmPmType(LMAmPmType* value)
{
    return outer()->getFormatOption(0x94, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_AmPmType(LMAmPmType value)
{
    return outer()->putFormatOption(0x94, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_HourType(LMHourType* value)
{
    return outer()->getFormatOption(0x95, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_HourType(LMHourType value)
{
    return outer()->putFormatOption(0x95, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_MinuteType(LMMinuteType* value)
{
    return outer()->getFormatOption(0x96, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_MinuteType(LMMinuteType value)
{
    return outer()->putFormatOption(0x96, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_SecondType(LMSecondType* value)
{
    return outer()->getFormatOption(0x97, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_SecondType(LMSecondType value)
{
    return outer()->putFormatOption(0x97, value);
}

// The afternoon text has the lower number, 0x98, and the morning text 0x99. Both are BSTR, so
// swapping them would compile and show up only in the formatted times.
HRESULT RDFieldObjectProxy::XFieldObject::get_PmString(BSTR* value)
{
    return outer()->getFormatOption(0x98, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_PmString(BSTR value)
{
    return outer()->putFormatOption(0x98, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_AmString(BSTR* value)
{
    return outer()->getFormatOption(0x99, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_AmString(BSTR value)
{
    return outer()->putFormatOption(0x99, value);
}

// Here too the pair runs against the expected order: minute-second is 0x9a and hour-minute 0x9b,
// again with equal types.
HRESULT RDFieldObjectProxy::XFieldObject::get_MinuteSecondSeparator(BSTR* value)
{
    return outer()->getFormatOption(0x9a, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_MinuteSecondSeparator(BSTR value)
{
    return outer()->putFormatOption(0x9a, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_HourMinuteSeparator(BSTR* value)
{
    return outer()->getFormatOption(0x9b, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_HourMinuteSeparator(BSTR value)
{
    return outer()->putFormatOption(0x9b, value);
}

// Ends the first run of numbers, 0x7b to 0x9c, which is 123 to 156 in decimal and has no gaps. The
// later format members continue at 0x18f and at 0x1f1, so the set must not be treated as one
// continuous range.
HRESULT RDFieldObjectProxy::XFieldObject::get_MaxNumberOfLines(SHORT* value)
{
    return outer()->getFormatOption(0x9c, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_MaxNumberOfLines(SHORT value)
{
    return outer()->putFormatOption(0x9c, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_PreviousValue(VARIANT* value)
{
    return outer()->getFieldValue(value, RDFieldDefinitionProxy::PreviousRecord);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_NextValue(VARIANT* value)
{
    return outer()->getFieldValue(value, RDFieldDefinitionProxy::NextRecord);
}

// Second run of numbers, 0x18f to 0x193 (399 to 403), with five options that complete the date
// members above.
HRESULT RDFieldObjectProxy::XFieldObject::get_LeadingDayPosition(LMLeadingDayPosition* value)
{
    return outer()->getFormatOption(0x18f, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_LeadingDayPosition(LMLeadingDayPosition value)
{
    return outer()->putFormatOption(0x18f, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateEraType(LMDateEraType* value)
{
    return outer()->getFormatOption(0x190, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateEraType(LMDateEraType value)
{
    return outer()->putFormatOption(0x190, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateCalendarType(LMDateCalendarType* value)
{
    return outer()->getFormatOption(0x191, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateCalendarType(LMDateCalendarType value)
{
    return outer()->putFormatOption(0x191, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DatePrefixSeparator(BSTR* value)
{
    return outer()->getFormatOption(0x192, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DatePrefixSeparator(BSTR value)
{
    return outer()->putFormatOption(0x192, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_DateSuffixSeparator(BSTR* value)
{
    return outer()->getFormatOption(0x193, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DateSuffixSeparator(BSTR value)
{
    return outer()->putFormatOption(0x193, value);
}

// A method and not a property, so the source is write only through this member; there is no
// matching getter for it here.
HRESULT RDFieldObjectProxy::XFieldObject::SetUnboundFieldSource(BSTR source)
{
    return outer()->setUnboundFieldSource(source);
}

// Third run of numbers. It goes from 0x1f1 to 0x1f3 and resumes at 0x1f8 with the indents; the
// members in between, line spacing and rotation, call methods of their own.
HRESULT RDFieldObjectProxy::XFieldObject::get_DisplayReverseSign(VARIANT_BOOL* value)
{
    return outer()->getFormatOption(0x1f1, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_DisplayReverseSign(VARIANT_BOOL value)
{
    return outer()->putFormatOption(0x1f1, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_ZeroValueString(BSTR* value)
{
    return outer()->getFormatOption(0x1f2, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_ZeroValueString(BSTR value)
{
    return outer()->putFormatOption(0x1f2, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CharacterSpacing(LONG* value)
{
    return outer()->getFormatOption(0x1f3, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CharacterSpacing(LONG value)
{
    return outer()->putFormatOption(0x1f3, value);
}

// Cannot use the numbered road: that carries an int32_t, and a spacing of 1.5 would come back as
// 1.
HRESULT RDFieldObjectProxy::XFieldObject::get_LineSpacing(double* value)
{
    return outer()->getLineSpacing(value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_LineSpacingType(LMLineSpacingType* value)
{
    return outer()->getLineSpacingType(value);
}

// Sets the amount and its type in one call, as neither has a put of its own. A client that wants
// to change only one of them reads the other first and passes it back.
HRESULT RDFieldObjectProxy::XFieldObject::SetLineSpacing(double spacing, LMLineSpacingType type)
{
    return outer()->setLineSpacing(spacing, type);
}

// Returns to the shared report-object road with the interface id, although the text members around
// it are field-format options.
HRESULT RDFieldObjectProxy::XFieldObject::get_TextRotationAngle(LMRotationAngle* value)
{
    return outer()->getTextRotationAngle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_TextRotationAngle(LMRotationAngle value)
{
    return outer()->putTextRotationAngle(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_FirstLineIndent(LONG* value)
{
    return outer()->getFormatOption(0x1f8, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_FirstLineIndent(LONG value)
{
    return outer()->putFormatOption(0x1f8, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_LeftIndent(LONG* value)
{
    return outer()->getFormatOption(0x1f9, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_LeftIndent(LONG value)
{
    return outer()->putFormatOption(0x1f9, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_RightIndent(LONG* value)
{
    return outer()->getFormatOption(0x1fa, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_RightIndent(LONG value)
{
    return outer()->putFormatOption(0x1fa, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_TextFormat(LMTextFormat* value)
{
    return outer()->getFormatOption(0x1fb, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_TextFormat(LMTextFormat value)
{
    return outer()->putFormatOption(0x1fb, value);
}

// A property with an argument: `FormulaType` chooses the formula at run time, by number or by
// option name. The VARIANT arrives by value but is passed on by reference, so its contents are not
// copied, and as an input argument it stays the caller's to clear.
HRESULT RDFieldObjectProxy::XFieldObject::get_ConditionFormula(VARIANT FormulaType, BSTR* text)
{
    return outer()->getFieldConditionFormula(FormulaType, text);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_ConditionFormula(VARIANT FormulaType, BSTR text)
{
    return outer()->putFieldConditionFormula(FormulaType, text);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_CssClass(BSTR* value)
{
    return outer()->getCssClass(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_CssClass(BSTR value)
{
    return outer()->putCssClass(IID_IFieldObject, value);
}

// Type and text of the hyperlink are separate properties, so setting up a link takes two calls.
// Between them the object holds the new half of one beside the old half of the other.
HRESULT RDFieldObjectProxy::XFieldObject::get_HyperlinkType(LMHyperlinkType* value)
{
    return outer()->getHyperlinkType(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_HyperlinkType(LMHyperlinkType value)
{
    return outer()->putHyperlinkType(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::get_HyperlinkText(BSTR* value)
{
    return outer()->getHyperlinkText(IID_IFieldObject, value);
}

HRESULT RDFieldObjectProxy::XFieldObject::put_HyperlinkText(BSTR value)
{
    return outer()->putHyperlinkText(IID_IFieldObject, value);
}
