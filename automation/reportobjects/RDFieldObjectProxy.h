#pragma once
// The automation object of a field object (IFieldObject, also IDispatch,
// and IDFieldObject for designer hosts), built on the report-object frame,
// which keeps IReportObject and IConnectionPointContainer. A field object
// inside a cross-tab hands out the same kind.
//
// Its members, by file: the field, its values, colour, font, alignment,
// unbound source and condition formulas (RDFieldObjectProxyField.cpp); the
// field-format road and the line spacing (RDFieldObjectProxyFormats.cpp,
// over the rows of RDFieldObjectProxyFormatMembers.h); the designer
// interface (RDFieldObjectProxyDesigner.cpp). Every put of IFieldObject
// changes the model directly and empties the document's command history;
// the designer interface runs undoable commands instead.
#include "automation/reportobjects/RDProxyFontSlot.h"
#include "automation/reportobjects/RDReportObjectProxy.h"
#include "foundation/automation/CSSupportErrorInfoPart.h"
#include "typelib/Lumora/IDFieldObject.h"
#include "typelib/Lumora/IFieldObject.h"

#include <cstdint>

class CSCommand;
class CString;
class LogicalFont;
class RDFieldFormat;
class RDFieldObject;
class RDFontColour;
struct FieldFormatMember;

class RDFieldObjectProxy : public RDReportObjectProxy {
    DECLARE_DYNAMIC(RDFieldObjectProxy)
public:
    explicit RDFieldObjectProxy(RDFieldObject* object);
    ~RDFieldObjectProxy() override;

    // Makes every field object (also one inside a cross-tab) hand out an
    // RDFieldObjectProxy. Idempotent.
    static void install();

    GUID getDualIID() const override { return IID_IFieldObject; }

    // ---- the field and its values (RDFieldObjectProxyField.cpp) ----
    // The field definition's value of the current (0), previous (1) or next
    // (2) record, as its own automation object gives it.
    HRESULT getFieldValue(VARIANT* value, int32_t which);
    // The field definition's automation object, as IDispatch.
    HRESULT getField(IDispatch** field);
    // As stored: an RGB or 0xFFFFFFFF (none). A put translates any other
    // OLE_COLOR to its RGB first.
    HRESULT getTextColor(LONG* colour);
    HRESULT putTextColor(LONG colour);
    // The same font object each time, made from the object's font at the
    // first get; a client's changes to it reach the object. The putref
    // refuses a closed section before asking the sinks, and a font the
    // report's font manager cannot take (E_INVALIDARG).
    HRESULT getFont(IFontDisp** font);
    HRESULT putFont(IFontDisp* font);
    // The object format's alignment, 0 to 4; another is 30482.
    HRESULT getHorAlignment(LMAlignment* alignment);
    HRESULT putHorAlignment(LMAlignment alignment);
    // A blank field object's formula takes `source`; another field object
    // is 31427.
    HRESULT setUnboundFieldSource(BSTR source);
    // ConditionFormula by number or option name: the border's and the
    // object format's through the shared implementation, the others here;
    // DISP_E_TYPEMISMATCH for an argument neither integer nor text.
    HRESULT getFieldConditionFormula(const VARIANT& formulaType, BSTR* text);
    HRESULT putFieldConditionFormula(const VARIANT& formulaType, BSTR text);
    // The font and colour take `options`: E_ACCESSDENIED unless the
    // section is open to changes; outside instance mode the history is
    // emptied and the change announced (hint 1020). The font sink applies
    // a client's font change through it too.
    HRESULT applyFontColour(REFIID iid, const RDFontColour& options);
    // The condition formula of one format option by its automation number
    // (20, 40 to 47, 60 to 65, 67, 68, 80, 100 to 112, 114, 120 to 134,
    // 140, 141, 160 to 168, 180 to 185, 200); E_INVALIDARG for another.
    // An option without a formula reads as an empty text.
    HRESULT getConditionFormula(int32_t type, BSTR* text);
    // Sets the formula's text (made when the option has none) on a copy of
    // the option set, which the object then takes; neither the sinks nor
    // the section are asked and the history stays.
    HRESULT setConditionFormula(int32_t type, const CString& text);
    using RDReportObjectProxy::getConditionFormula;

    // ---- the field format (RDFieldObjectProxyFormats.cpp) ----
    // The object takes `format`: E_ACCESSDENIED unless the section is open
    // to changes; the history is emptied first (its failure returned,
    // nothing changed); with `leaveSystemDefaults` the format stops
    // following the system defaults; outside instance mode the change is
    // announced (hint 1018).
    HRESULT applyFieldFormat(RDFieldFormat& format, bool leaveSystemDefaults);
    // The option of a format member (RDFieldObjectProxyFormatMembers.h),
    // from the object's current field format; flags as VARIANT_TRUE or
    // VARIANT_FALSE.
    HRESULT getFormatOption(DISPID dispid, BSTR* value);
    template <typename Number> HRESULT getFormatOption(DISPID dispid, Number* value)
    {
        int32_t number = 0;
        const HRESULT read = getFormatNumber(dispid, value, number);
        if (SUCCEEDED(read))
            *value = static_cast<Number>(number);
        return read;
    }
    // A put of a format member by the row's rules.
    HRESULT putFormatOption(DISPID dispid, BSTR value);
    template <typename Number> HRESULT putFormatOption(DISPID dispid, Number value)
    {
        return putFormatNumber(dispid, static_cast<int32_t>(value));
    }
    HRESULT getLineSpacing(double* spacing);
    HRESULT getLineSpacingType(LMLineSpacingType* type);
    HRESULT setLineSpacing(double spacing, int32_t type);

protected:
    void* GetInterfaceHook(REFIID iid) override;
    // The font and colour take the client's font, under the automation
    // mutex: the change comes from outside any call of ours.
    HRESULT applyClientFont(int32_t slot, LogicalFont& font) override;
    // The font object a reset of the object's font drops.
    RDProxyFontSlot* getFontSlot() override { return &m_font; }

private:
    struct XFieldObject final : RDReportObjectPart<RDFieldObjectProxy, IFieldObject> {
        using RDReportObjectPart::RDReportObjectPart;
        HRESULT get_Name(BSTR* value) override;
        HRESULT put_Name(BSTR value) override;
        HRESULT get_Kind(LMObjectKind* value) override;
        HRESULT get_Left(LONG* value) override;
        HRESULT put_Left(LONG value) override;
        HRESULT get_Top(LONG* value) override;
        HRESULT put_Top(LONG value) override;
        HRESULT get_Width(LONG* value) override;
        HRESULT put_Width(LONG value) override;
        HRESULT get_Height(LONG* value) override;
        HRESULT put_Height(LONG value) override;
        HRESULT get_LeftLineStyle(LMLineStyle* value) override;
        HRESULT put_LeftLineStyle(LMLineStyle value) override;
        HRESULT get_RightLineStyle(LMLineStyle* value) override;
        HRESULT put_RightLineStyle(LMLineStyle value) override;
        HRESULT get_TopLineStyle(LMLineStyle* value) override;
        HRESULT put_TopLineStyle(LMLineStyle value) override;
        HRESULT get_BottomLineStyle(LMLineStyle* value) override;
        HRESULT put_BottomLineStyle(LMLineStyle value) override;
        HRESULT get_EnableTightHorizontal(VARIANT_BOOL* value) override;
        HRESULT put_EnableTightHorizontal(VARIANT_BOOL value) override;
        HRESULT get_HasDropShadow(VARIANT_BOOL* value) override;
        HRESULT put_HasDropShadow(VARIANT_BOOL value) override;
        HRESULT get_BackColor(LONG* value) override;
        HRESULT put_BackColor(LONG value) override;
        HRESULT get_BorderColor(LONG* value) override;
        HRESULT put_BorderColor(LONG value) override;
        HRESULT get_Parent(ISection** value) override;
        HRESULT get_Suppress(VARIANT_BOOL* value) override;
        HRESULT put_Suppress(VARIANT_BOOL value) override;
        HRESULT get_CloseAtPageBreak(VARIANT_BOOL* value) override;
        HRESULT put_CloseAtPageBreak(VARIANT_BOOL value) override;
        HRESULT get_KeepTogether(VARIANT_BOOL* value) override;
        HRESULT put_KeepTogether(VARIANT_BOOL value) override;
        HRESULT get_TextColor(LONG* value) override;
        HRESULT put_TextColor(LONG value) override;
        HRESULT get_Font(IFontDisp** value) override;
        HRESULT putref_Font(IFontDisp* value) override;
        HRESULT get_Field(IDispatch** value) override;
        HRESULT get_HorAlignment(LMAlignment* value) override;
        HRESULT put_HorAlignment(LMAlignment value) override;
        HRESULT get_Value(VARIANT* value) override;
        HRESULT get_CanGrow(VARIANT_BOOL* value) override;
        HRESULT put_CanGrow(VARIANT_BOOL value) override;
        HRESULT get_SuppressIfDuplicated(VARIANT_BOOL* value) override;
        HRESULT put_SuppressIfDuplicated(VARIANT_BOOL value) override;
        HRESULT get_UseSystemDefaults(VARIANT_BOOL* value) override;
        HRESULT put_UseSystemDefaults(VARIANT_BOOL value) override;
        HRESULT get_SuppressIfZero(VARIANT_BOOL* value) override;
        HRESULT put_SuppressIfZero(VARIANT_BOOL value) override;
        HRESULT get_NegativeType(LMNegativeType* value) override;
        HRESULT put_NegativeType(LMNegativeType value) override;
        HRESULT get_ThousandsSeparators(VARIANT_BOOL* value) override;
        HRESULT put_ThousandsSeparators(VARIANT_BOOL value) override;
        HRESULT get_UseLeadingZero(VARIANT_BOOL* value) override;
        HRESULT put_UseLeadingZero(VARIANT_BOOL value) override;
        HRESULT get_DecimalPlaces(SHORT* value) override;
        HRESULT put_DecimalPlaces(SHORT value) override;
        HRESULT get_RoundingType(LMRoundingType* value) override;
        HRESULT put_RoundingType(LMRoundingType value) override;
        HRESULT get_ThousandSymbol(BSTR* value) override;
        HRESULT put_ThousandSymbol(BSTR value) override;
        HRESULT get_DecimalSymbol(BSTR* value) override;
        HRESULT put_DecimalSymbol(BSTR value) override;
        HRESULT get_CurrencySymbolType(LMCurrencySymbolType* value) override;
        HRESULT put_CurrencySymbolType(LMCurrencySymbolType value) override;
        HRESULT get_UseOneSymbolPerPage(VARIANT_BOOL* value) override;
        HRESULT put_UseOneSymbolPerPage(VARIANT_BOOL value) override;
        HRESULT get_CurrencyPositionType(LMCurrencyPositionType* value) override;
        HRESULT put_CurrencyPositionType(LMCurrencyPositionType value) override;
        HRESULT get_CurrencySymbol(BSTR* value) override;
        HRESULT put_CurrencySymbol(BSTR value) override;
        HRESULT get_BooleanOutputType(LMBooleanOutputType* value) override;
        HRESULT put_BooleanOutputType(LMBooleanOutputType value) override;
        HRESULT get_DateWindowsDefaultType(LMDateWindowsDefaultType* value) override;
        HRESULT put_DateWindowsDefaultType(LMDateWindowsDefaultType value) override;
        HRESULT get_DateOrder(LMDateOrder* value) override;
        HRESULT put_DateOrder(LMDateOrder value) override;
        HRESULT get_YearType(LMYearType* value) override;
        HRESULT put_YearType(LMYearType value) override;
        HRESULT get_MonthType(LMMonthType* value) override;
        HRESULT put_MonthType(LMMonthType value) override;
        HRESULT get_DayType(LMDayType* value) override;
        HRESULT put_DayType(LMDayType value) override;
        HRESULT get_LeadingDayType(LMLeadingDayType* value) override;
        HRESULT put_LeadingDayType(LMLeadingDayType value) override;
        HRESULT get_LeadingDaySeparator(BSTR* value) override;
        HRESULT put_LeadingDaySeparator(BSTR value) override;
        HRESULT get_DateFirstSeparator(BSTR* value) override;
        HRESULT put_DateFirstSeparator(BSTR value) override;
        HRESULT get_DateSecondSeparator(BSTR* value) override;
        HRESULT put_DateSecondSeparator(BSTR value) override;
        HRESULT get_TimeBase(LMTimeBase* value) override;
        HRESULT put_TimeBase(LMTimeBase value) override;
        HRESULT get_AmPmType(LMAmPmType* value) override;
        HRESULT put_AmPmType(LMAmPmType value) override;
        HRESULT get_HourType(LMHourType* value) override;
        HRESULT put_HourType(LMHourType value) override;
        HRESULT get_MinuteType(LMMinuteType* value) override;
        HRESULT put_MinuteType(LMMinuteType value) override;
        HRESULT get_SecondType(LMSecondType* value) override;
        HRESULT put_SecondType(LMSecondType value) override;
        HRESULT get_PmString(BSTR* value) override;
        HRESULT put_PmString(BSTR value) override;
        HRESULT get_AmString(BSTR* value) override;
        HRESULT put_AmString(BSTR value) override;
        HRESULT get_MinuteSecondSeparator(BSTR* value) override;
        HRESULT put_MinuteSecondSeparator(BSTR value) override;
        HRESULT get_HourMinuteSeparator(BSTR* value) override;
        HRESULT put_HourMinuteSeparator(BSTR value) override;
        HRESULT get_MaxNumberOfLines(SHORT* value) override;
        HRESULT put_MaxNumberOfLines(SHORT value) override;
        HRESULT get_PreviousValue(VARIANT* value) override;
        HRESULT get_NextValue(VARIANT* value) override;
        HRESULT get_LeadingDayPosition(LMLeadingDayPosition* value) override;
        HRESULT put_LeadingDayPosition(LMLeadingDayPosition value) override;
        HRESULT get_DateEraType(LMDateEraType* value) override;
        HRESULT put_DateEraType(LMDateEraType value) override;
        HRESULT get_DateCalendarType(LMDateCalendarType* value) override;
        HRESULT put_DateCalendarType(LMDateCalendarType value) override;
        HRESULT get_DatePrefixSeparator(BSTR* value) override;
        HRESULT put_DatePrefixSeparator(BSTR value) override;
        HRESULT get_DateSuffixSeparator(BSTR* value) override;
        HRESULT put_DateSuffixSeparator(BSTR value) override;
        HRESULT SetUnboundFieldSource(BSTR source) override;
        HRESULT get_DisplayReverseSign(VARIANT_BOOL* value) override;
        HRESULT put_DisplayReverseSign(VARIANT_BOOL value) override;
        HRESULT get_ZeroValueString(BSTR* value) override;
        HRESULT put_ZeroValueString(BSTR value) override;
        HRESULT get_CharacterSpacing(LONG* value) override;
        HRESULT put_CharacterSpacing(LONG value) override;
        HRESULT get_LineSpacing(double* value) override;
        HRESULT get_LineSpacingType(LMLineSpacingType* value) override;
        HRESULT SetLineSpacing(double spacing, LMLineSpacingType type) override;
        HRESULT get_TextRotationAngle(LMRotationAngle* value) override;
        HRESULT put_TextRotationAngle(LMRotationAngle value) override;
        HRESULT get_FirstLineIndent(LONG* value) override;
        HRESULT put_FirstLineIndent(LONG value) override;
        HRESULT get_LeftIndent(LONG* value) override;
        HRESULT put_LeftIndent(LONG value) override;
        HRESULT get_RightIndent(LONG* value) override;
        HRESULT put_RightIndent(LONG value) override;
        HRESULT get_TextFormat(LMTextFormat* value) override;
        HRESULT put_TextFormat(LMTextFormat value) override;
        HRESULT get_ConditionFormula(VARIANT FormulaType, BSTR* text) override;
        HRESULT put_ConditionFormula(VARIANT FormulaType, BSTR text) override;
        HRESULT get_CssClass(BSTR* value) override;
        HRESULT put_CssClass(BSTR value) override;
        HRESULT get_HyperlinkType(LMHyperlinkType* value) override;
        HRESULT put_HyperlinkType(LMHyperlinkType value) override;
        HRESULT get_HyperlinkText(BSTR* value) override;
        HRESULT put_HyperlinkText(BSTR value) override;
    };

    // Its IUnknown is the object's.
    struct XDesignerFieldObject final : IDFieldObject, CInterfacePart<RDFieldObjectProxy> {
        using CInterfacePart::CInterfacePart;
        HRESULT QueryInterface(REFIID iid, void** object) override;
        ULONG AddRef() override;
        ULONG Release() override;
        // Groupable: summarizable, neither memo nor blob nor graphic.
        HRESULT canBeSummarized(LONG* answer) override;
        // Summarizable and numeric.
        HRESULT canBeSubtotalled(LONG* answer) override;
        HRESULT canBeGrandTotalled(LONG* answer) override;
        // The design view's text: the field's name with "ShowFields" on,
        // else a sample value in the object's formats.
        HRESULT getFieldFormattedName(BSTR* text) override;
        HRESULT isSummaryField(LONG* answer) override;
        // The host's summary editor; its command runs undoable. A cancelled
        // editor changes nothing.
        HRESULT editSummaryField() override;
        // Any value type but blob and the graphic and object types.
        HRESULT canHighlight(LONG* answer) override;
        // The host's highlighting dialog; on OK its items replace the
        // object's by an undoable command.
        HRESULT changeHighlight() override;
        HRESULT isFieldObjectInCrossTab(LONG* answer) override;
        // The cross-tab's ICrossTabObject; E_INVALIDARG outside one.
        HRESULT getFieldObjectInCrossTabParent(IDispatch** crossTab) override;
        // E_INVALIDARG without `answer`.
        HRESULT isPercentageSummaryField(LONG* answer) override;
        // The number-format toolbar commands (LMFieldFormatCommandID) on
        // the numeric sub-format (the currency one for a currency field),
        // as one undoable command that also stops the system defaults.
        HRESULT setNumericFieldFormat(LMFieldFormatCommandID command) override;
    };

    // 1 or 0 into `out` by `body(object, field)` (0 without a field).
    template <typename Body> HRESULT askField(LONG* out, Body&& body);
    // Runs the command (null: E_OUTOFMEMORY) through the document, asking
    // first when it cannot be undone.
    HRESULT runDesignerCommand(CSCommand* command);
    HRESULT getFormatNumber(DISPID dispid, const void* out, int32_t& number);
    HRESULT putFormatNumber(DISPID dispid, int32_t value);
    // The model object and its current field format, complete, for a read
    // or a put; E_POINTER for an orphan, 14596 for an object without one.
    HRESULT reachFieldFormat(RDFieldObject*& object, const RDFieldFormat*& format);
    HRESULT putPatternOption(const FieldFormatMember& member, int32_t number, const CString* text);
    HRESULT putUseSystemDefaults(bool on);
    HRESULT putDateWindowsDefaultType(int32_t type);

    XFieldObject m_xFieldObject{this};
    CSSupportErrorInfoPart<RDFieldObjectProxy> m_xSupportErrorInfo{this};
    XDesignerFieldObject m_xDesignerFieldObject{this};
    RDProxyFontSlot m_font{*this};
};
