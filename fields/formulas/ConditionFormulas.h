#pragma once
// Condition formulas of formats: formula fields of use kind 6 that compute
// one format option per record. Format attributes are numbered 1 to 90 and
// named by the formula language's format-formula table; each belongs to the
// category of the format class that holds its formula. This file binds such
// a formula to its report object and field, evaluates it into the option's
// type and keeps the legacy form of an optional formula. A formula keeps
// its last value in the byte form of report/formulas/FormulaValue.h.
#include "platform/mfc/core/CString.h"
#include "report/formulas/FormulaValue.h"

#include <cstdint>
#include <vector>

class CSArchive;
class CSObject;
class FormulaDataSource;
class FormulaDefaultValue;
class RDFieldDefinition;
class RDFieldManager;
class RDFormulaFieldDefinition;
class RDReportObject;

// The format classes that hold condition formulas.
namespace ConditionFormulaCategory {
constexpr int32_t None = 0;
constexpr int32_t SectionOptions = 1;
constexpr int32_t Border = 2;
constexpr int32_t FontColour = 3;
constexpr int32_t ObjectFormat = 4;
constexpr int32_t Subreport = 5;
constexpr int32_t CommonField = 6;
constexpr int32_t StringField = 7;
constexpr int32_t NumericField = 8;
constexpr int32_t BooleanField = 9;
constexpr int32_t DateField = 10;
constexpr int32_t TimeField = 11;
constexpr int32_t DateTimeField = 12;
} // namespace ConditionFormulaCategory

// The category of the class that holds the formula of `attribute`; 0 for
// attributes no class answers for and for numbers outside 1 to 90.
int32_t GetFormatFormulaCategory(int32_t attribute);
// The name a condition formula of internal id `id` carries; empty for 0,
// for ids without a name and for ids of 91 and above.
const char16_t* GetFormatFormulaName(int32_t id);
// Gives `formula` the name of `id` when the id has one (formats do so after
// attaching a formula they read); nothing for a null formula.
void NameConditionFormula(RDFormulaFieldDefinition* formula, int32_t id);

// Binds `formula` to `object`: the owner object becomes `object` (also
// when it is null), a field object gives its field as the current field,
// and the formula is compiled. 0 for a null formula, else the compile's.
[[nodiscard]] uint32_t AttachConditionFormula(RDFormulaFieldDefinition* formula, RDReportObject* object);
// Sets the formula's current field and compiles it; 0 without doing
// anything when either is null.
[[nodiscard]] uint32_t AttachConditionFormulaToField(RDFormulaFieldDefinition* formula, RDFieldDefinition* field);
// A new condition formula of `manager` for internal id `conditionId`:
// provisionally named "???" (named after the id when it has a name), of
// format value class `valueKind`, whose current field is `owner`'s field
// and whose owner object is `owner` (none allowed). The caller receives it
// with one use and `text` in the default syntax. 14594 when it cannot be
// made, 14596 without a manager.
[[nodiscard]] uint32_t CreateConditionFormulaField(RDFieldManager* manager, const CString& text, uint32_t valueKind,
    int32_t conditionId, RDReportObject* owner, RDFormulaFieldDefinition*& formula);

// Evaluates `formula` against `context` through the formula services and
// keeps the result as its last value (none when it yields none); 28930
// when it has no valid code.
[[nodiscard]] uint32_t EvaluateConditionFormula(RDFormulaFieldDefinition& formula, FormulaDataSource* context,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);

// The typed evaluators: the output is set to zero (empty), the formula is
// evaluated, and its result, or else `defaultValue`'s value, is converted
// by the conversions of report/formulas/ConditionFormulaEvaluators.h. No
// value at all leaves the output at zero and answers 0. A value that does
// not fit (a number not whole after the division by 100 or outside the
// accepted range, a value of another kind) reports 28931 and leaves the
// output at zero.
//
// Whole numbers from `low` up to, not including, low + count.
[[nodiscard]] uint32_t evaluateAsEnumeration(RDFormulaFieldDefinition& formula, FormulaDataSource* context,
    uint16_t count, int16_t low, int32_t& value, FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
// The same from 0.
[[nodiscard]] uint32_t evaluateAsIndex(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t count,
    int32_t& value, FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
[[nodiscard]] uint32_t evaluateAsWord(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
[[nodiscard]] uint32_t evaluateAsLong(RDFormulaFieldDefinition& formula, FormulaDataSource* context, int32_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
[[nodiscard]] uint32_t evaluateAsDword(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint32_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
// Any number, unchanged (still x 100).
[[nodiscard]] uint32_t evaluateAsNumber(RDFormulaFieldDefinition& formula, FormulaDataSource* context, double& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
// A boolean's word, 1 or 0 (a number: whether it is not zero).
[[nodiscard]] uint32_t evaluateAsFlag(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint16_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
// The first byte of that word.
[[nodiscard]] uint32_t evaluateAsByte(RDFormulaFieldDefinition& formula, FormulaDataSource* context, uint8_t& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);
[[nodiscard]] uint32_t evaluateAsString(RDFormulaFieldDefinition& formula, FormulaDataSource* context, CString& value,
    FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b);

// The legacy form of an optional formula (or any optional field): a word,
// 1 when the field is given, then its identity. The first failure.
[[nodiscard]] uint32_t WriteOptionalObject(CSArchive& archive, const RDFieldDefinition* field);
// Reads that form; a 0 word leaves `slot` as it is, otherwise the identity
// is found or made through `manager`'s self-describing reader and put into
// `slot` as one use with `dependant` registered. The reader's errors.
[[nodiscard]] uint32_t ReadOptionalObject(CSArchive& archive, RDFieldDefinition*& slot, RDFieldManager* manager,
    CSObject* dependant);
