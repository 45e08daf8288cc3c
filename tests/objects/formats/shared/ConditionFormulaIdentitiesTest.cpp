/*
 * Checks the table that ties each automation id to an option name, an internal id, a formula name
 * and a value kind, and then the formula texts built for highlighting conditions and colours. The
 * expected rows are restated in this file, so the table is compared with an independent copy and
 * not with itself. The same rows then drive the lookups by id and by name. The later tests compare
 * finished condition texts character by character, or compile them with the built-in formula
 * services to show that they still parse.
 */
#include "objects/formats/shared/ConditionFormulaIdentities.h"

#include "fields/formulas/ConditionFormulas.h"
#include "fields/objects/HighlightingItem.h"
#include "fields/objects/HighlightingValue.h"
#include "objects/formats/shared/HighlightingConditions.h"
#include "report/formulas/FormulaServices.h"
#include "tests/report/ReportTestSupport.h"

#include <iterator>
#include <string>

using namespace reporttest;

namespace {

// One expected table row, its fields in the order of the initialisers below. The two ids have the
// same type, so swapping them in a row compiles and shows up only as a failed comparison.
struct Row {
    // The key of both lookups: FindConditionFormulaIdentity takes it and
    // ConditionFormulaIdFromName gives it back. The rows rise by this number, with gaps.
    int32_t automationId;
    const char16_t* optionName;
    // A second numbering that does not run in step with the automation ids: 45 goes with 49, but
    // 46 with 48. GetFormatFormulaName and GetFormatFormulaCategory take this number, so passing
    // them an automation id would ask about a different formula.
    int32_t internalId;
    const char16_t* formulaName;
    // Many rows share a kind, 22 for both Suppress and CanGrow, so it cannot serve to find a row.
    uint32_t valueKind;
};

// The table as the format options base states it, row by row.
const Row StatedRows[] = {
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

// Converts through the pointer, so the result ends at the first null character. Returning a
// std::u16string makes EXPECT_EQ compare characters, where two bare char16_t pointers would be
// compared by address.
std::u16string text(const CString& value)
{
    return std::u16string(static_cast<const char16_t*>(value));
}

class ConditionFormulaIdentitiesTest : public ReportTest {};

// Rows are paired by index, so their order is checked along with their contents. A row added to
// the table has to be stated above at the same position, or the rows after it fail as well.
TEST_F(ConditionFormulaIdentitiesTest, EveryRowIsTheStatedOne)
{
    int32_t count = 0;
    const ConditionFormulaIdentity* rows = GetConditionFormulaIdentities(count);
    // This has to stop the test, not just record a failure: the loop runs to the table's own
    // count, and a longer table would make it read past the end of StatedRows.
    ASSERT_EQ(count, static_cast<int32_t>(std::size(StatedRows)));
    for (int32_t i = 0; i < count; ++i) {
        const Row& stated = StatedRows[i];
        // Every row fails on the same source lines, so the trace is what tells which row a failure
        // belongs to.
        SCOPED_TRACE(stated.automationId);
        EXPECT_EQ(rows[i].automationId, stated.automationId);
        EXPECT_EQ(std::u16string(rows[i].optionName), std::u16string(stated.optionName));
        EXPECT_EQ(rows[i].internalId, stated.internalId);
        EXPECT_EQ(std::u16string(rows[i].formulaName), std::u16string(stated.formulaName));
        EXPECT_EQ(rows[i].valueKind, stated.valueKind);
        // The formula name is the one the formula language gives the id,
        // and some format class holds it.
        EXPECT_EQ(std::u16string(GetFormatFormulaName(stated.internalId)), std::u16string(stated.formulaName));
        EXPECT_NE(GetFormatFormulaCategory(stated.internalId), 0);
        // Addresses are compared, so the lookup must return the element of the table itself and
        // not an equal copy. Two rows with the same automation id would fail here too, as the
        // lookup can return only one of them.
        EXPECT_EQ(FindConditionFormulaIdentity(stated.automationId), &rows[i]);
    }
}

// Each name is looked up in lower case, "cangrow" for CanGrow, which a search that respects case
// would miss. The failing cases follow after the loop.
TEST_F(ConditionFormulaIdentitiesTest, NamesGiveTheirAutomationIdWithoutRegardToCase)
{
    for (const Row& stated : StatedRows) {
        SCOPED_TRACE(stated.automationId);
        CString lower(stated.optionName);
        lower.MakeLower();
        // No row has the id -1, so a call that returns S_OK without writing the id still fails the
        // comparison.
        int32_t id = -1;
        EXPECT_EQ(ConditionFormulaIdFromName(lower, id), S_OK);
        EXPECT_EQ(id, stated.automationId);
    }
    // A failed lookup must leave the caller's variable as it was. No row has the automation id 7,
    // so an id taken from the table by mistake would show.
    int32_t id = 7;
    EXPECT_EQ(ConditionFormulaIdFromName(CString(u"ZeroValueString"), id), E_INVALIDARG);
    EXPECT_EQ(id, 7);
    // These ids lie right beside ids that exist: 48 follows 47, 66 falls between 65 and 67, 81
    // follows 80, and 113 falls between 112 and 114. A lookup that settled for the nearest row
    // would fail here.
    for (int32_t unnamed : {48, 66, 81, 113})
        EXPECT_EQ(FindConditionFormulaIdentity(unnamed), nullptr) << unnamed;
}

TEST_F(ConditionFormulaIdentitiesTest, HighlightingTextsFollowTheOperator)
{
    struct Case {
        int32_t operatorCode;
        const char16_t* expected;
    };
    // Codes 0 to 5 compare with the first value, 6 uses both values as a range, and 7 negates that
    // range. The codes 8 and -1 have no comparison and leave the bare field text.
    const Case cases[] = {
        {0, u"Amount = 5"},
        {1, u"Amount <> 5"},
        {2, u"Amount < 5"},
        {3, u"Amount <= 5"},
        {4, u"Amount > 5"},
        {5, u"Amount >= 5"},
        {6, u"Amount in 5 to 12.5"},
        {7, u"not(Amount in 5 to 12.5)"},
        {8, u"Amount"},
        {-1, u"Amount"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operatorCode);
        // The constructor takes the number times a hundred, so 500 reads as 5 and 1250 as 12.5.
        // The zero flag keeps the fraction; with a flag of 1 the second text would be 12.
        const HighlightingNumberValue five(500, 0);
        const HighlightingNumberValue twelveAndAHalf(1250, 0);
        // Both values are passed whatever the operator is, so the codes up to 5 also show that an
        // unneeded second value leaves no trace in the text.
        const CString condition = BuildHighlightingConditionText(c.operatorCode, CString(u"Amount"), nullptr,
            five.getFormulaText(), twelveAndAHalf.getFormulaText());
        EXPECT_EQ(text(condition), std::u16string(c.expected));
    }
}

// Unlike the plain builder used above, the item puts a null test in front and joins it with "and".
// The field appears as {@Total} in both halves, so the test and the comparison concern the same
// formula.
TEST_F(ConditionFormulaIdentitiesTest, AFieldItemTestsForNullBeforeComparing)
{
    TestReport report;
    RDFormulaFieldDefinition* total = report.addFormula(u"Total", u"1");
    FieldHighlightingItem item(total);
    item.operatorCode = 4;
    // This helper takes the number as it reads, -2 for -2, whereas the HighlightingNumberValue
    // constructor wants it times a hundred.
    item.setFirstValue(MakeHighlightingNumber(-2));
    const CString condition = GetHighlightingConditionText(item, nullptr);
    EXPECT_EQ(text(condition), std::u16string(u"not isNull({@Total}) and {@Total} > -2"));
}

TEST_F(ConditionFormulaIdentitiesTest, TextValuesAreQuotedSoThatTheConditionStillCompiles)
{
    const char16_t* values[] = {u"plain", u"say \"hi\"", u"it's", u"\"'\"'", u"", u"{@Total}"};
    for (const char16_t* value : values) {
        SCOPED_TRACE(text(CString(value)).size());
        const HighlightingStringValue literal(CString(value), 0);
        // Operator 6 places the literal twice, on either side of "to", so one that ended early
        // would also upset the text that follows it.
        const CString condition = BuildHighlightingConditionText(6, CString(u"Name"), nullptr,
            literal.getFormulaText(), literal.getFormulaText());
        // The built-in services read literals of the default syntax: a text
        // that ends a literal early, or a brace read as a field, fails.
        EXPECT_EQ(GetBuiltInFormulaServices().compile(condition, 0, nullptr).status, 0u) << text(condition).size();
    }
    // The inner quote is doubled and the whole is put in quotes, so the three characters of the
    // value become six.
    const HighlightingStringValue quoted(CString(u"a\"b"), 0);
    EXPECT_EQ(text(quoted.getFormulaText()), std::u16string(u"\"a\"\"b\""));
}

TEST_F(ConditionFormulaIdentitiesTest, ColourWordsBecomeTheirFormulaText)
{
    struct Case {
        uint32_t colour;
        uint16_t isDefault;
        const char16_t* expected;
    };
    // Bit 25 is decisive: with it set the result is DefaultAttribute, even when bit 26 is set too.
    // Bit 26 alone gives NoColor. Other words are written as an unsigned decimal: 0xF1FFFFFF has
    // both bits clear, so its high bits stay in the number and it becomes 4060086271 instead of a
    // negative value.
    const Case cases[] = {
        {0x00FF0000, 0, u"16711680"},
        {0, 0, u"0"},
        {1u << 26, 0, u"NoColor"},
        {1u << 25, 1, u"DefaultAttribute"},
        {(1u << 25) | (1u << 26), 1, u"DefaultAttribute"},
        {0xFFFFFFFF, 1, u"DefaultAttribute"},
        {0xF1FFFFFF, 0, u"4060086271"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colour);
        // Neither expected result is 7, so the call must write the flag in both cases; leaving it
        // alone when the colour is no default would fail.
        uint16_t isDefault = 7;
        CString formula;
        ColourFormulaText(c.colour, isDefault, formula);
        EXPECT_EQ(isDefault, c.isDefault);
        EXPECT_EQ(text(formula), std::u16string(c.expected));
    }
}

} // namespace
