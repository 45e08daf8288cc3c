/*
 * Looks up the name and category of a format attribute, ties condition formulas to report objects
 * and fields, evaluates them, and reads or writes an optional one. The typed evaluators share one
 * path: the output is cleared, evaluateKeepingLastValue runs the formula and remembers its result
 * on it, and a converter chosen by the output type turns that result, or the default, into the
 * output. A formula without code is refused, so attaching, which compiles it, comes before
 * evaluating. Methods that can fail return a status, 0 for success.
 */
#include "fields/formulas/ConditionFormulas.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"
#include "fields/manager/RDFieldManager.h"
#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "report/formulas/ConditionFormulaEvaluators.h"
#include "report/formulas/FormulaServices.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>

namespace {

// Sizes both tables below and bounds both lookups, so a new attribute needs an entry in each
// table. A name left out at the end would be a null pointer, which NameConditionFormula would read
// through.
constexpr int32_t LastAttribute = 90;

// Indexed by attribute; 91 and 92 have no name in this system.
constexpr const char16_t* FormulaNames[LastAttribute + 1] = {
    u"",
    u"Suppress_If_Duplicate",
    u"Suppress_If_Zero",
    u"Negative_Type",
    u"Use_Thousands_Separators",
    u"Use_Leading_Zero",
    u"N_Decimal_Places",
    u"Rounding_Type",
    u"Currency_Symbol_Type",
    u"Use_One_Currency_Symbol_Per_Page",
    u"Currency_Position_Type",
    u"Thousand_Symbol",
    u"Decimal_Symbol",
    u"Currency_Symbol",
    u"Allow_Field_Clipping",
    u"Boolean_Output_Type",
    u"Date_Windows_Default_Type",
    u"Date_Order",
    u"Year_Type",
    u"Month_Type",
    u"Day_Type",
    u"Date_First_Separator",
    u"Date_Second_Separator",
    u"Day_Of_Week_Type",
    u"Day_Of_Week_Separator",
    u"Time_Base",
    u"AM_PM_Type",
    u"Hour_Type",
    u"Minute_Type",
    u"Second_Type",
    u"Hour_Minute_Separator",
    u"Minute_Second_Separator",
    u"AM_String",
    u"PM_String",
    u"Date_Time_Order",
    u"Date_Time_Separator_String",
    u"Word_Wrap",
    u"First_Line_Indent",
    u"Left_Indent",
    u"Right_Indent",
    u"Max_N_Lines",
    u"Left_Line_Style",
    u"Right_Line_Style",
    u"Top_Line_Style",
    u"Bottom_Line_Style",
    u"Tight_Horizontal",
    u"Tight_Vertical",
    u"Drop_Shadow",
    u"Fore_Color",
    u"Back_Color",
    u"Line_Width",
    u"Fill_Style",
    u"Object_Visibility",
    u"Hor_Alignment",
    u"Ver_Alignment",
    u"Keep_Object_Together",
    u"Split_Adornment",
    u"Expand",
    u"Tool_Tip_Text",
    u"Section_Visibility",
    u"Show_Area",
    u"New_Page_Before",
    u"New_Page_After",
    u"Keep_Area_Or_Section_Together",
    u"Suppress_Blank_Section",
    u"Reset_Page_N_After",
    u"Print_At_Bottom_Of_Page",
    u"Underlay_Section",
    u"Section_Back_Color",
    u"Font_Color",
    u"On_Demand_Subreport",
    u"Era_Type",
    u"Calendar_Type",
    u"Date_Zero_Separator",
    u"Date_Third_Separator",
    u"Day_Of_Week_Position",
    u"Hyperlink_Text",
    u"Text_Interpretation",
    u"Day_Of_Week_Enclosure",
    u"Use_Reverse_Sign_For_Display",
    u"Rotation",
    u"Font_Size",
    u"Font_Strikeout",
    u"Font_Underline",
    u"Font_Style",
    u"Font_Name",
    u"Subreport_Tab_Text",
    u"Css_Class_Text",
    u"Chart_Color_Format_Formula",
    u"Display_String",
    u"Text_ReadingOrder",
};

using namespace ConditionFormulaCategory;

// Indexed by attribute.
constexpr int8_t Categories[LastAttribute + 1] = {
    None,
    CommonField,                                                                        // 1
    NumericField, NumericField, NumericField, NumericField, NumericField, NumericField, // 2-7
    NumericField, NumericField, NumericField, NumericField, NumericField, NumericField, // 8-13
    NumericField,                                                                       // 14
    BooleanField,                                                                       // 15
    DateField, DateField, DateField, DateField, DateField, DateField, DateField,        // 16-22
    DateField, DateField,                                                               // 23-24
    TimeField, TimeField, TimeField, TimeField, TimeField, TimeField, TimeField,        // 25-31
    TimeField, TimeField,                                                               // 32-33
    DateTimeField, DateTimeField,                                                       // 34-35
    None, None, None, None, None,                                                       // 36-40
    Border, Border, Border, Border, Border,                                             // 41-45
    None,                                                                               // 46
    Border, Border, Border, Border, Border,                                             // 47-51
    ObjectFormat, ObjectFormat,                                                         // 52-53
    None,                                                                               // 54
    ObjectFormat, ObjectFormat, ObjectFormat, ObjectFormat,                             // 55-58
    SectionOptions, SectionOptions, SectionOptions, SectionOptions, SectionOptions,     // 59-63
    SectionOptions, SectionOptions, SectionOptions, SectionOptions, SectionOptions,     // 64-68
    FontColour,                                                                         // 69
    Subreport,                                                                          // 70
    DateField, DateField, DateField, DateField, DateField,                              // 71-75
    ObjectFormat,                                                                       // 76
    StringField,                                                                        // 77
    DateField,                                                                          // 78
    NumericField,                                                                       // 79
    None,                                                                               // 80
    FontColour, FontColour, FontColour, FontColour, FontColour,                         // 81-85
    Subreport,                                                                          // 86
    ObjectFormat,                                                                       // 87
    None,                                                                               // 88
    ObjectFormat,                                                                       // 89
    StringField,                                                                        // 90
};

// There are three outcomes: a failure, success with a result of kind None, and success with a
// value. Only the last stores a new last value on the formula.
uint32_t evaluateKeepingLastValue(RDFormulaFieldDefinition& formula, FormulaDataSource* context,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b, FormulaValue& result)
{
    result = FormulaValue();
    // This check precedes the clearing below, so a formula without code keeps whatever last value
    // it had.
    if (!formula.hasCode())
        return ReportError(FormulaStatus::BadFormulaCode, 0, formula.getFormulaName());
    // Cleared before the run, so that after a failed evaluation, or one without a value, the
    // formula does not still show an earlier result.
    formula.setLastValue(nullptr);
    const uint32_t status = GetFormulaServices().evaluateFormula(formula, context, defaultValue, a, b, result);
    // A result of kind None returns here with status 0: having no value is not an error, and there
    // is nothing to keep.
    if (status || result.kind == FormulaValue::Kind::None)
        return status;
    // The formula gets its own byte copy, apart from result, which the caller goes on to convert.
    // The nothrow form turns a failed allocation of the vector object into a null that is reported
    // as a status.
    std::unique_ptr<std::vector<uint8_t>> last(new (std::nothrow) std::vector<uint8_t>(FormulaValueBytes(result)));
    if (!last)
        return ReportError(Status::MemoryFull);
    formula.setLastValue(std::move(last));
    return 0;
}

// Evaluates, keeping the result as the last value, and converts the result
// with `convert` (result) into the output, which stays as the caller set it
// when the evaluation fails.
template <typename Convert>
uint32_t evaluateAndConvert(RDFormulaFieldDefinition& formula, FormulaDataSource* context,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b, Convert convert)
{
    FormulaValue result;
    if (uint32_t status = evaluateKeepingLastValue(formula, context, defaultValue, a, b, result))
        return status;
    // Runs for a result of kind None as well, since that also has status 0; the converter then
    // falls back on the default value it has captured.
    return convert(result);
}

} // namespace

int32_t GetFormatFormulaCategory(int32_t attribute)
{
    // The range test comes before the indexing: 14 gives NumericField, 46 is in range but stands
    // as None in the table, and -1, 0 and 91 give None.
    return attribute >= 1 && attribute <= LastAttribute ? Categories[attribute] : None;
}

const char16_t* GetFormatFormulaName(int32_t id)
{
    // The pointer is to static text and is never null, so callers may read its first character
    // without a test and must not free it.
    return id >= 1 && id <= LastAttribute ? FormulaNames[id] : u"";
}

void NameConditionFormula(RDFormulaFieldDefinition* formula, int32_t id)
{
    if (!formula)
        return;
    // An id without a name leaves the formula's present name in place rather than blanking it.
    const char16_t* name = GetFormatFormulaName(id);
    if (name[0] != u'\0')
        formula->setName(CString(name));
}

uint32_t AttachConditionFormula(RDFormulaFieldDefinition* formula, RDReportObject* object)
{
    if (!formula)
        return 0;
    // A null object, or one that is no field object, leaves the current field as it was. For a
    // field object whose definition is of another class the cast yields null, and that null
    // becomes the current field.
    if (object && object->isFieldObject())
        formula->setCurrentField(dynamic_cast<RDFieldDefinition*>(object->getFieldDefinition()));
    // Set before the compile, so that the formula is compiled with its new owner and field already
    // in place.
    formula->setOwnerObject(object);
    return formula->compile();
}

uint32_t AttachConditionFormulaToField(RDFormulaFieldDefinition* formula, RDFieldDefinition* field)
{
    if (!formula || !field)
        return 0;
    // Unlike AttachConditionFormula, this leaves the owner object alone.
    formula->setCurrentField(field);
    return formula->compile();
}

uint32_t CreateConditionFormulaField(RDFieldManager* manager, const CString& text, uint32_t valueKind,
    int32_t conditionId, RDReportObject* owner, RDFormulaFieldDefinition*& formula)
{
    // Cleared first, so each failure below hands the caller null.
    formula = nullptr;
    if (!manager)
        return ReportError(Status::NotSupported);
    // Without an owner, or with one that is no field object, the formula starts with no current
    // field.
    RDFieldDefinition* currentField = owner && owner->isFieldObject()
        ? dynamic_cast<RDFieldDefinition*>(owner->getFieldDefinition())
        : nullptr;
    auto* made = new (std::nothrow) RDFormulaFieldDefinition(manager, CString(u"???"),
        RDFormulaFieldDefinition::FormatFormula, valueKind, CString(GetFormatFormulaName(conditionId)), currentField,
        owner);
    // One branch serves both a failed allocation and a refusal by the manager, as deleting null
    // does nothing. The manager must not hold on to a field it refused, since that field is
    // destroyed here.
    if (!made || !manager->addField(made)) {
        delete made;
        return ReportError(Status::MemoryFull);
    }
    // The caller's use is counted once the manager has taken the field, so no failure path has to
    // give it back.
    made->addUse();
    made->setFormulaText(text, RDFormulaFieldDefinition::DefaultSyntax);
    formula = made;
    return 0;
}

uint32_t EvaluateConditionFormula(RDFormulaFieldDefinition& formula, FormulaDataSource* context,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    // The value itself is dropped; what remains for the caller is the status and the last value
    // kept on the formula.
    FormulaValue result;
    return evaluateKeepingLastValue(formula, context, defaultValue, a, b, result);
}

uint32_t evaluateAsEnumeration(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t count,
    int16_t low, int32_t& value, FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    // Zeroed before the evaluation because evaluateAndConvert returns without converting when that
    // fails, and the caller would otherwise go on with an old value. The evaluators below treat
    // their own outputs the same way.
    value = 0;
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        // With low 1 and count 4 the accepted whole numbers are 1, 2, 3 and 4; evaluateAsIndex
        // with count 4 accepts 0 to 3.
        return ConditionResultAsEnumeration(formula, result, defaultValue, count, low, value);
    });
}

uint32_t evaluateAsIndex(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t count,
    int32_t& value, FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    return evaluateAsEnumeration(formula, context, count, 0, value, defaultValue, a, b);
}

uint32_t evaluateAsWord(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    value = 0;
    // The converter captures by reference, which holds because evaluateAndConvert calls it before
    // returning and keeps no copy.
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        return ConditionResultAsWord(formula, result, defaultValue, value);
    });
}

uint32_t evaluateAsLong(RDFormulaFieldDefinition& formula, FormulaDataSource* context, int32_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    value = 0;
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        return ConditionResultAsLong(formula, result, defaultValue, value);
    });
}

uint32_t evaluateAsDword(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint32_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    value = 0;
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        return ConditionResultAsDword(formula, result, defaultValue, value);
    });
}

uint32_t evaluateAsNumber(RDFormulaFieldDefinition& formula, FormulaDataSource* context, double& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    value = 0;
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        // There is no division by 100 here: a formula result of 12.5 reaches the caller as 1250.
        return ConditionResultAsNumber(formula, result, defaultValue, value);
    });
}

uint32_t evaluateAsFlag(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    value = 0;
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        // A numeric result is reduced to whether it is zero, so 5 becomes 1.
        return ConditionResultAsFlag(formula, result, defaultValue, value);
    });
}

uint32_t evaluateAsByte(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint8_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    value = 0;
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        return ConditionResultAsByte(formula, result, defaultValue, value);
    });
}

uint32_t evaluateAsString(RDFormulaFieldDefinition& formula, FormulaDataSource* context, CString& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b)
{
    // Empty text plays the part of zero here: a formula with neither value nor default gives an
    // empty string, not the caller's old one.
    value = CString();
    return evaluateAndConvert(formula, context, defaultValue, a, b, [&](const FormulaValue& result) {
        return ConditionResultAsString(formula, result, defaultValue, value);
    });
}

uint32_t WriteOptionalObject(CSArchive& archive, const RDFieldDefinition* field)
{
    // The cast picks the 16-bit width that ReadOptionalObject reads back. A null field is the word
    // 0 and nothing more, so the two methods must change together.
    if (uint32_t status = archive.writeWordSafe(static_cast<uint16_t>(field ? 1 : 0)))
        return status;
    return field ? field->writeIdentity(archive) : 0;
}

uint32_t ReadOptionalObject(CSArchive& archive, RDFieldDefinition*& slot, RDFieldManager* manager, CSObject* dependant)
{
    uint16_t present = 0;
    if (uint32_t status = archive.readWordSafe(present))
        return status;
    // Any word other than 0 counts as present.
    if (present == 0)
        return 0;
    // Tested only now, so an absent field can be read without a manager. When a field is present,
    // its word has already been consumed by the time this fails.
    if (!manager)
        return ReportError(Status::NotSupported);
    // Loaded into a local first, so a failed load leaves slot untouched.
    RDFieldDefinition* field = nullptr;
    if (uint32_t status = manager->loadFieldDefinitionRef(archive, nullptr, field))
        return status;
    AssignFieldDefinitionRef(slot, field, dependant, 0);
    return 0;
}
