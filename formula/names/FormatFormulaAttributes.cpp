/*
 * Static lookups over three constant tables, with a format attribute's id being its row position
 * in the first. A format formula is identified by the name it carries: a scan turns the name into
 * an id, and the id then indexes the title or selects a dialog group. Other formula kinds are
 * looked up by use kind, either for a title loaded from the string table or for a fixed English
 * name. Nothing here keeps state between calls, and failed lookups come back as 0, an empty string
 * or the catch-all group.
 */
#include "formula/names/FormatFormulaAttributes.h"

#include "foundation/strings/CSString.h"
#include "report/fields/RDFieldDefinitionInterface.h"

#include <iterator>

namespace {

// The position of a row is its id, so a row inserted or removed in the middle renumbers every
// later attribute and puts the id ranges of AttributeGroups out of step. The explicit array bound
// rejects surplus rows at compile time, but with too few the last rows would hold null pointers
// instead of empty strings.
struct FormatAttribute {
    const char16_t* name;
    // Not unique: Back_Color (49) and Section_Back_Color (68) are both titled "Background Color",
    // so a title cannot be turned back into an id.
    const char16_t* title;
};

// Indexed by attribute id; row 0 and the two rows after the last id are
// empty. Some attributes show their name as title, two have none.
constexpr FormatAttribute FormatAttributes[LastFormatAttribute + 3] = {
    {u"", u""},
    {u"Suppress_If_Duplicate", u"Suppress If Duplicated"},
    {u"Suppress_If_Zero", u"Suppress If Zero"},
    {u"Negative_Type", u"Negatives"},
    {u"Use_Thousands_Separators", u"Use Thousands Separator"},
    {u"Use_Leading_Zero", u"Leading Zero"},
    {u"N_Decimal_Places", u"Decimals"},
    {u"Rounding_Type", u"Rounding"},
    {u"Currency_Symbol_Type", u"Enable Currency Symbol"},
    {u"Use_One_Currency_Symbol_Per_Page", u"One Currency Symbol Per Page"},
    {u"Currency_Position_Type", u"Currency Position"},
    {u"Thousand_Symbol", u"Thousands Separator"},
    {u"Decimal_Symbol", u"Decimal Separator"},
    {u"Currency_Symbol", u"Currency Symbol"},
    {u"Allow_Field_Clipping", u"Allow Field Clipping"},
    {u"Boolean_Output_Type", u"Boolean_Output_Type"},
    {u"Date_Windows_Default_Type", u"Date Type"},
    {u"Date_Order", u"Date Order"},
    {u"Year_Type", u"Year"},
    {u"Month_Type", u"Month"},
    {u"Day_Type", u"Day"},
    {u"Date_First_Separator", u"Date First Separator"},
    {u"Date_Second_Separator", u"Date Second Separator"},
    {u"Day_Of_Week_Type", u"Day Of Week Type"},
    {u"Day_Of_Week_Separator", u"Day Of Week Separator"},
    {u"Time_Base", u"12/24 Hour Clock"},
    {u"AM_PM_Type", u"AM/PM Position"},
    {u"Hour_Type", u"Hour"},
    {u"Minute_Type", u"Minute"},
    {u"Second_Type", u"Second"},
    {u"Hour_Minute_Separator", u"Hour/Minute Separator"},
    {u"Minute_Second_Separator", u"Minute/Second Separator"},
    {u"AM_String", u"AM Symbol"},
    {u"PM_String", u"PM Symbol"},
    {u"Date_Time_Order", u"Date/Time Order"},
    {u"Date_Time_Separator_String", u"Date/Time Separator"},
    {u"Word_Wrap", u"Word_Wrap"},
    {u"First_Line_Indent", u"First_Line_Indent"},
    {u"Left_Indent", u"Left_Indent"},
    {u"Right_Indent", u"Right_Indent"},
    {u"Max_N_Lines", u"Max_N_Lines"},
    {u"Left_Line_Style", u"Left Line Style"},
    {u"Right_Line_Style", u"Right Line Style"},
    {u"Top_Line_Style", u"Top Line Style"},
    {u"Bottom_Line_Style", u"Bottom Line Style"},
    {u"Tight_Horizontal", u"Tight Horizontal"},
    {u"Tight_Vertical", u""},
    {u"Drop_Shadow", u"Drop Shadow"},
    {u"Fore_Color", u"Border Color"},
    {u"Back_Color", u"Background Color"},
    {u"Line_Width", u"Line_Width"},
    {u"Fill_Style", u"Fill_Style"},
    {u"Object_Visibility", u"Suppress"},
    {u"Hor_Alignment", u"Horizontal Alignment"},
    {u"Ver_Alignment", u""},
    {u"Keep_Object_Together", u"Keep Object Together"},
    {u"Split_Adornment", u"Close Border on Page Break"},
    {u"Expand", u"Can Grow"},
    {u"Tool_Tip_Text", u"Tool Tip Text"},
    {u"Section_Visibility", u"Suppress (No Drill-Down)"},
    {u"Show_Area", u"Show_Area"},
    {u"New_Page_Before", u"New Page Before"},
    {u"New_Page_After", u"New Page After"},
    {u"Keep_Area_Or_Section_Together", u"Keep Together"},
    {u"Suppress_Blank_Section", u"Suppress Blank Section"},
    {u"Reset_Page_N_After", u"Reset Page Number After"},
    {u"Print_At_Bottom_Of_Page", u"Print At Bottom Of Page"},
    {u"Underlay_Section", u"Underlay Following Sections"},
    {u"Section_Back_Color", u"Background Color"},
    {u"Font_Color", u"Font Color"},
    {u"On_Demand_Subreport", u"On-Demand Subreport Caption"},
    {u"Era_Type", u"Era"},
    {u"Calendar_Type", u"Calendar Type"},
    {u"Date_Zero_Separator", u"Date Prefix"},
    {u"Date_Third_Separator", u"Date Suffix"},
    {u"Day_Of_Week_Position", u"Day Of Week Position"},
    {u"Hyperlink_Text", u"Hyperlink Text"},
    {u"Text_Interpretation", u"Text Interpretation"},
    {u"Day_Of_Week_Enclosure", u"Day Of Week Enclosure"},
    {u"Use_Reverse_Sign_For_Display", u"Reverse Sign For Display"},
    {u"Rotation", u"Rotation"},
    {u"Font_Size", u"Font Size"},
    {u"Font_Strikeout", u"Font Strikeout"},
    {u"Font_Underline", u"Font Underline"},
    {u"Font_Style", u"Font Style"},
    {u"Font_Name", u"Font Name"},
    {u"Subreport_Tab_Text", u"Subreport Preview Caption"},
    {u"Css_Class_Text", u"CSS Class Name"},
    {u"Chart_Color_Format_Formula", u"Chart_Color_Format_Formula"},
    {u"Display_String", u"Display String"},
    {u"Text_ReadingOrder", u"Reading Order"},
    {u"", u""},
    {u"", u""},
};

// 93 with a last id of 90: row 0, the 90 attributes and the two empty rows. It is an exclusive
// bound for the index checks below.
constexpr uint32_t RowCount = static_cast<uint32_t>(std::size(FormatAttributes));

// Rows are found by comparing `kind`, so their order carries no meaning.
struct KindTitle {
    uint32_t kind;
    uint32_t stringId;
    // Null marks a kind that has a string-table title but no fixed name.
    const char16_t* fixedName;
};

// The string-table titles, and the fixed names of the kinds that have one.
constexpr KindTitle KindTitles[] = {
    {RDFieldDefinitionInterface::RecordSelection, 23101, u"Record Selection"},
    {RDFieldDefinitionInterface::GroupSelection, 23102, u"Group Selection"},
    {RDFieldDefinitionInterface::RecordSearch, 23103, u"Record Search"},
    {RDFieldDefinitionInterface::GroupSearch, 23104, u"Group Search"},
    {RDFieldDefinitionInterface::RunningTotalCondition, 23100, u"Running Total Condition Formula"},
    {RDFieldDefinitionInterface::ViewTimeSelection, 23105, nullptr},
    {RDFieldDefinitionInterface::AlertCondition, 23106, nullptr},
    {RDFieldDefinitionInterface::AlertMessage, 23107, nullptr},
};

// Both ends are inclusive. The ranges do not overlap, so their order does not affect the result; a
// new range that overlapped an old one would make the earlier row win.
struct AttributeGroup {
    uint32_t first;
    uint32_t last;
    uint32_t group;
};

// The groups by attribute id ranges; every id not listed is in group 23.
constexpr AttributeGroup AttributeGroups[] = {
    {48, 48, 1}, {69, 69, 1}, {49, 49, 2}, {68, 68, 2}, {53, 53, 3}, {41, 44, 5}, {17, 17, 6}, {18, 18, 7},
    {19, 19, 8}, {20, 20, 9}, {23, 23, 10}, {16, 16, 11}, {25, 25, 12}, {27, 27, 13}, {28, 28, 14}, {29, 29, 15},
    {26, 26, 16}, {34, 34, 17}, {3, 3, 18}, {10, 10, 19}, {8, 8, 20}, {15, 15, 21}, {1, 2, 22}, {4, 5, 22},
    {9, 9, 22}, {14, 14, 22}, {45, 45, 22}, {47, 47, 22}, {52, 52, 22}, {55, 57, 22}, {59, 67, 22}, {79, 79, 22},
    {6, 7, 24}, {71, 71, 25}, {72, 72, 26}, {75, 75, 27}, {77, 77, 28}, {78, 78, 29}, {81, 81, 31}, {82, 82, 32},
    {83, 83, 33}, {84, 84, 34}, {85, 85, 35}, {90, 90, 36},
};

constexpr uint32_t OtherAttributesGroup = 23;

} // namespace

// Linear scan that builds a temporary string for each row it compares. "Font_Color" gives 69,
// while "font_color" gives 0.
uint32_t FindFormatFormulaIndex(const CString& name)
{
    // Without this test an empty name would equal the empty row 91 and be returned as a
    // valid-looking id.
    if (name.IsEmpty())
        return 0;
    for (uint32_t index = 1; index < RowCount; ++index) {
        if (name == CString(FormatAttributes[index].name))
            return index;
    }
    return 0;
}

CString GetFormatFormulaTitle(uint32_t index)
{
    // An empty result does not prove the id unknown, since 46 and 54 are real attributes without a
    // title; GetFormatFormulaName tells them apart. The upper bound keeps the read inside the
    // table.
    return index > 0 && index < RowCount ? CString(FormatAttributes[index].title) : CString();
}

CString GetFormatFormulaName(uint32_t index)
{
    return index > 0 && index < RowCount ? CString(FormatAttributes[index].name) : CString();
}

// A format formula takes two steps, name to id and id to title. A name that is no attribute gives
// id 0, which in turn gives an empty title.
CString GetFormulaTitle(const RDFieldDefinitionInterface& formula)
{
    const uint32_t kind = formula.getUseKind();
    // Handled before the loop because KindTitles has no row for this kind; its title depends on
    // the formula's name, not on the kind alone.
    if (kind == RDFieldDefinitionInterface::FormatFormula)
        return GetFormatFormulaTitle(FindFormatFormulaIndex(formula.getName()));
    for (const KindTitle& title : KindTitles) {
        if (title.kind != kind)
            continue;
        CSString text;
        // The string is loaded anew on each call. A failed load ends the search with an empty
        // title and does not fall back to fixedName.
        return text.loadStringSafe(title.stringId) ? CString(text) : CString();
    }
    return CString();
}

CString GetFormulaKindName(uint32_t kind)
{
    for (const KindTitle& title : KindTitles) {
        // The two view-time and alert cases with a null fixedName fail this test, so the loop runs
        // out and they get the empty string like an unlisted kind.
        if (title.kind == kind && title.fixedName)
            return CString(title.fixedName);
    }
    return CString();
}

// The id is not range-checked: 0 and anything above 90 land in the catch-all group too.
uint32_t GetFormatAttributeGroup(uint32_t attribute)
{
    for (const AttributeGroup& range : AttributeGroups) {
        // Attribute 62 (New_Page_After) falls in 59 to 67 and gives group 22, whereas 58
        // (Tool_Tip_Text) lies between 55 to 57 and 59 to 67, matches no range and gives 23.
        if (attribute >= range.first && attribute <= range.last)
            return range.group;
    }
    return OtherAttributesGroup;
}
