/*
 * Resolves condition formulas between the automation numbering and the internal one through a
 * single constant table, and reads or changes a format's formulas by it. The lookups for the
 * format classes first check the automation id against the ids their class answers, then share one
 * helper that finds the row and asks the format for the formula of its internal id. Setting a text
 * does not use those ranges: it compares the category of the row's internal id with the format's
 * own, then changes the existing formula or makes and attaches a new one. The searches are linear
 * and take the first matching row, and the table is constant, so row pointers stay valid
 * throughout the run.
 */
#include "objects/formats/shared/ConditionFormulaIdentities.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "objects/formats/shared/RDFormatOptionsBase.h"

#include <iterator>

namespace {

// The two numberings overlap, so an id means nothing without knowing which one it belongs to: 41
// is RightLineStyle as an automation id but LeftLineStyle as an internal id. Both id columns must
// stay free of duplicates, since a second row with the same id would never be reached.
constexpr ConditionFormulaIdentity Identities[] = {
    {20, u"BooleanOutputType", 15, u"Boolean_Output_Type", 21},
    {40, u"LeftLineStyle", 41, u"Left_Line_Style", 5},
    {41, u"RightLineStyle", 42, u"Right_Line_Style", 5},
    {42, u"TopLineStyle", 43, u"Top_Line_Style", 5},
    {43, u"BottomLineStyle", 44, u"Bottom_Line_Style", 5},
    {44, u"HasDropShadow", 47, u"Drop_Shadow", 22},
    {45, u"BackColor", 49, u"Back_Color", 2},
    {46, u"BorderColor", 48, u"Fore_Color", 1},
    {47, u"EnableTightHorizontal", 45, u"Tight_Horizontal", 22},
    {60, u"Suppress", 52, u"Object_Visibility", 22},
    {61, u"KeepTogether", 55, u"Keep_Object_Together", 22},
    {62, u"CloseAtPageBreak", 56, u"Split_Adornment", 22},
    {63, u"HorAlignment", 53, u"Hor_Alignment", 3},
    {64, u"CanGrow", 57, u"Expand", 22},
    {65, u"ToolTipText", 58, u"Tool_Tip_Text", 23},
    {67, u"HyperLink", 76, u"Hyperlink_Text", 23},
    {68, u"CssClass", 87, u"Css_Class_Text", 23},
    {80, u"SuppressIfDuplicated", 1, u"Suppress_If_Duplicate", 22},
    {100, u"DecimalPlaces", 6, u"N_Decimal_Places", 24},
    {101, u"RoundingType", 7, u"Rounding_Type", 24},
    {102, u"UseLeadingZero", 5, u"Use_Leading_Zero", 22},
    {103, u"NegativeType", 3, u"Negative_Type", 18},
    {104, u"CurrencySymbolType", 8, u"Currency_Symbol_Type", 20},
    {105, u"SuppressIfZero", 2, u"Suppress_If_Zero", 22},
    {106, u"ThousandsSeparators", 4, u"Use_Thousands_Separators", 22},
    {107, u"ThousandSymbol", 11, u"Thousand_Symbol", 23},
    {108, u"DecimalSymbol", 12, u"Decimal_Symbol", 23},
    {109, u"CurrencySymbol", 13, u"Currency_Symbol", 23},
    {110, u"UseOneSymbolPerPage", 9, u"Use_One_Currency_Symbol_Per_Page", 22},
    {111, u"CurrencyPositionType", 10, u"Currency_Position_Type", 19},
    {112, u"DisplayReverseSign", 79, u"Use_Reverse_Sign_For_Display", 22},
    {114, u"AllowFieldClipping", 14, u"Allow_Field_Clipping", 22},
    {120, u"YearType", 18, u"Year_Type", 7},
    {121, u"MonthType", 19, u"Month_Type", 8},
    {122, u"DayType", 20, u"Day_Type", 9},
    {123, u"DateWindowsDefaultType", 16, u"Date_Windows_Default_Type", 11},
    {124, u"DateOrder", 17, u"Date_Order", 6},
    {125, u"LeadingDayType", 23, u"Day_Of_Week_Type", 10},
    {126, u"LeadingDaySeparator", 24, u"Day_Of_Week_Separator", 23},
    {127, u"LeadingDayPosition", 75, u"Day_Of_Week_Position", 27},
    {128, u"DateFirstSeparator", 21, u"Date_First_Separator", 23},
    {129, u"DateSecondSeparator", 22, u"Date_Second_Separator", 23},
    {130, u"DateEraType", 71, u"Era_Type", 25},
    {131, u"DateCalendarType", 72, u"Calendar_Type", 26},
    {132, u"DatePrefixSeparator", 73, u"Date_Zero_Separator", 23},
    {133, u"DateSuffixSeparator", 74, u"Date_Third_Separator", 23},
    {134, u"LeadingDayEnclosure", 78, u"Day_Of_Week_Enclosure", 29},
    {140, u"DateTimeOrder", 34, u"Date_Time_Order", 17},
    {141, u"DateTimeSeparator", 35, u"Date_Time_Separator_String", 23},
    {160, u"TimeBase", 25, u"Time_Base", 12},
    {161, u"AmPmType", 26, u"AM_PM_Type", 16},
    {162, u"HourType", 27, u"Hour_Type", 13},
    {163, u"MinuteType", 28, u"Minute_Type", 14},
    {164, u"SecondType", 29, u"Second_Type", 15},
    {165, u"PmString", 33, u"PM_String", 23},
    {166, u"AmString", 32, u"AM_String", 23},
    {167, u"MinuteSecondSeparator", 31, u"Minute_Second_Separator", 23},
    {168, u"HourMinuteSeparator", 30, u"Hour_Minute_Separator", 23},
    {180, u"FontColor", 69, u"Font_Color", 1},
    {181, u"Font", 85, u"Font_Name", 35},
    {182, u"FontStyle", 84, u"Font_Style", 34},
    {183, u"FontSize", 81, u"Font_Size", 31},
    {184, u"FontStrikeOut", 82, u"Font_Strikeout", 32},
    {185, u"FontUnderLine", 83, u"Font_Underline", 33},
    {200, u"TextFormat", 77, u"Text_Interpretation", 28},
    {220, u"CaptionFormula", 70, u"On_Demand_Subreport", 23},
    {221, u"DrillDownTabTextFormula", 86, u"Subreport_Tab_Text", 23},
};

bool inRange(int32_t id, int32_t low, int32_t high)
{
    // Both ends belong to the range: with 120 and 134, the id 134 passes and 135 does not.
    return id >= low && id <= high;
}

RDFormulaFieldDefinition* lookup(const RDFormatOptionsBase& format, int32_t automationId)
{
    const ConditionFormulaIdentity* identity = FindConditionFormulaIdentity(automationId);
    // A null result covers two cases the caller cannot tell apart: the id has no row, or the
    // format has no formula for it.
    return identity ? format.getConditionFormula(identity->internalId) : nullptr;
}

} // namespace

const ConditionFormulaIdentity* GetConditionFormulaIdentities(int32_t& count)
{
    // The count comes from the array itself, so an added row is included without further change.
    // The caller gets a pointer into the table and must not free it.
    count = static_cast<int32_t>(std::size(Identities));
    return Identities;
}

uint32_t GetFormatFormulaValueChoice(int32_t internalId)
{
    // Rows are searched first, so the fixed cases below are reached only by internal ids without
    // one. Internal id 53, for example, returns 3 from the HorAlignment row.
    for (const ConditionFormulaIdentity& identity : Identities) {
        if (identity.internalId == internalId)
            return identity.valueKind;
    }
    // The attributes without an automation row: the section options are
    // conditions but for the colour, and two string-field attributes.
    constexpr uint32_t conditionKind = 22;
    // The kinds 22, 2 and 23 are the ones the table also uses, as in the Suppress, BackColor and
    // ToolTipText rows; 36 occurs in no row.
    constexpr uint32_t colourKind = 2;
    constexpr uint32_t displayStringKind = 23;
    constexpr uint32_t readingOrderKind = 36;
    // These are internal ids, not the automation ids of the same numbers: internal 62 has no row
    // and gets 22 here, while automation id 62 is CloseAtPageBreak with internal id 56.
    if (internalId >= 59 && internalId <= 67)
        return conditionKind;
    switch (internalId) {
    case 68:
        return colourKind;
    case 89:
        return displayStringKind;
    case 90:
        return readingOrderKind;
    default:
        return 0;
    }
}

const ConditionFormulaIdentity* FindConditionFormulaIdentity(int32_t automationId)
{
    for (const ConditionFormulaIdentity& identity : Identities) {
        if (identity.automationId == automationId)
            return &identity;
    }
    return nullptr;
}

HRESULT ConditionFormulaIdFromName(const CString& name, int32_t& id)
{
    for (const ConditionFormulaIdentity& identity : Identities) {
        // The whole option name must match, apart from case: "fontsize" gives 183, but the formula
        // name "Font_Size" is not looked at and ends in E_INVALIDARG.
        if (name.CompareNoCase(CString(identity.optionName)) == 0) {
            id = identity.automationId;
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

RDFormulaFieldDefinition* LookupBooleanConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    return automationId == 20 ? lookup(format, automationId) : nullptr;
}

RDFormulaFieldDefinition* LookupCommonConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    return automationId == 80 ? lookup(format, automationId) : nullptr;
}

RDFormulaFieldDefinition* LookupNumericConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    // The numeric ids have a gap: 112 and 114 pass, while 113 is turned away before the table is
    // searched.
    if (!inRange(automationId, 100, 112) && automationId != 114)
        return nullptr;
    return lookup(format, automationId);
}

RDFormulaFieldDefinition* LookupDateConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    // The bounds are separate from the table. A new date row with id 135 would be found by
    // FindConditionFormulaIdentity, yet this lookup would still return null until the range is
    // widened.
    return inRange(automationId, 120, 134) ? lookup(format, automationId) : nullptr;
}

RDFormulaFieldDefinition* LookupTimeConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    return inRange(automationId, 160, 168) ? lookup(format, automationId) : nullptr;
}

RDFormulaFieldDefinition* LookupDateTimeConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    // The combined date and time options have their own pair of ids, lying between the date range
    // and the time range, so neither of those lookups answers them.
    return inRange(automationId, 140, 141) ? lookup(format, automationId) : nullptr;
}

RDFormulaFieldDefinition* LookupStringConditionFormula(const RDFormatOptionsBase& format, int32_t automationId)
{
    return automationId == 200 ? lookup(format, automationId) : nullptr;
}

uint32_t SetConditionFormulaText(RDFormatOptionsBase& format, int32_t automationId, const CString& text,
    RDFieldManager* fields)
{
    const ConditionFormulaIdentity* identity = FindConditionFormulaIdentity(automationId);
    const int32_t category = format.getConditionCategory();
    // The row must be tested first, as the category check reads its internal id. A format of
    // category 0 is refused whatever the id. The 0 returned here is the same as for success, so a
    // caller cannot see that the text was ignored.
    if (!identity || category == 0 || GetFormatFormulaCategory(identity->internalId) != category)
        return 0;
    const uint32_t syntax = RDFormulaFieldDefinition::defaultSyntaxOfUseKind(RDFormulaFieldDefinition::FormatFormula);
    RDFormulaFieldDefinition* formula = format.getConditionFormula(identity->internalId);
    if (formula) {
        formula->setFormulaText(text, syntax);
        // The formula is attached again although the format already has it, so that the setter
        // binds the default value for the changed text too.
        format.setConditionFormula(formula, identity->internalId);
        return 0;
    }
    // On success the call fills in the null formula pointer. A nonzero status leaves before
    // anything is attached, so the format stays as it was.
    if (uint32_t status
        = CreateConditionFormulaField(fields, text, identity->valueKind, identity->internalId, nullptr, formula))
        return status;
    // Creation takes the text without a syntax, so it is set again together with one. This comes
    // before attaching, so the setter sees the finished formula; the release must come after it,
    // or the formula could lose its last use before the format holds one.
    formula->setFormulaText(text, syntax);
    format.setConditionFormula(formula, identity->internalId);
    // The format holds its own use now; the one made with the formula goes.
    formula->releaseUse();
    return 0;
}
