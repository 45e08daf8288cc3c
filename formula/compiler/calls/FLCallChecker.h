#pragma once
// The checking of one function call: the common steps (the function name,
// the custom-function restriction, the checking of the arguments) and the
// family rules they dispatch to by function id, one file per family:
// argument counting and the letter checks (CallArguments.cpp), the
// ordinary functions' signatures (OrdinaryFunctions.cpp), ToText and InStr
// (TextFunctionRules.cpp), the named constants (NamedConstants.cpp), the
// functions a custom function may not call (CustomFunctionRestrictions.cpp),
// the evaluation-time and record functions (RecordFunctions.cpp), the
// special values (SpecialFieldCalls.cpp), the summaries (SummaryCalls.cpp),
// GroupName and the alerts (GroupNameAndAlertCalls.cpp), custom and
// user-library functions (ExternalFunctionCalls.cpp) and the format-formula
// functions (FormatFormulaCalls.cpp). Every rule raises exactly one
// error through the compiler and returns false, or succeeds; the arguments
// are typed by the type checker's rules.
#include "formula/compiler/FLFormCompiler.h"
#include "formula/compiler/FLTypeChecker.h"
#include "formula/tree/NodeSlot.h"

#include <cstdint>
#include <vector>

class RDAreaPair;
class RDFormulaFieldDefinitionBase;

class RDFieldDefinition;

// Whether `field` is the group name of a grid's row or column group.
bool IsGridGroupName(const RDFieldDefinition* field);
// The field whose value CurrentFieldValue reads when a formula formats
// `field`: the field itself, or for a grid's group name the field the
// group is on (none when the grid gives none).
const RDFieldDefinition* FormattedValueField(const RDFieldDefinition* field);

// Whether a custom function may call the built-in function `id`.
bool MayCallInCustomFunction(uint32_t id);

// The value of the named constant `id` (not times 100); false for an id
// that names no constant.
bool FindNamedConstantValue(uint32_t id, double& value);

class FLCallChecker {
public:
    // Checks the call in `call` by the rules of `checker`, for its compiler.
    FLCallChecker(FLTypeChecker& checker, NodeSlot call);
    bool check();
    // The calls that name report fields only (summaries, GroupName, special
    // values, and CurrentDate and CurrentTime as the print date and time);
    // 29238 at the function name for any other.
    bool checkFieldProducing();

    // The letters of the argument checks.
    enum class Letter {
        Number,
        Currency,
        NumberOrCurrency,
        Boolean,
        DateOrDateTime,
        TimeOrDateTime,
        String,
        AnyScalar,
        NumberOrCurrencyArray,
        DateArray,
        NumberArray,
        StringArray,
    };

private:
    // One argument: its slot and the node an error about its being one too
    // many lies at (the list cell that begins with it).
    struct Argument {
        NodeSlot slot;
        FLParseTreeNode* cell;
        FLParseTreeNode* node() const { return slot.get(); }
        FLValueType type() const { return slot.get()->getValueType(); }
    };

    // Common steps (CallArguments.cpp).
    // Checks the function name (of type 8, else 29238) and reads its id.
    bool checkName(uint32_t& id);
    bool checkArguments(uint32_t id);
    // Between `required` and `most` arguments: 29216 at the first one too
    // many, 29217 at the call.
    bool countArguments(size_t required, size_t most);
    bool checkLetter(Letter letter, const Argument& argument);
    bool tooMany(size_t index);
    bool notEnough();
    // Gives the call its type; always true.
    bool result(FLValueType type);
    bool dispatch(uint32_t id);

    // Ordinary functions (OrdinaryFunctions.cpp).
    bool checkBySignature(uint32_t id, bool& found);
    bool checkRemainder();
    bool checkVDB();
    bool checkFVSchedule();
    bool checkBoundTest(uint32_t id);
    bool checkDateConversion(uint32_t id);
    bool checkDateTimeConversion();
    bool checkDateTest();
    bool checkToNumber(uint32_t id);
    bool checkUBound();
    bool checkIsBusinessDay();
    bool checkColor();
    bool checkChoose();
    bool checkIIf();
    bool checkSwitch();
    bool checkMakeArray();
    // Gives the values of `values` one common type, converting each to it.
    bool unify(const std::vector<size_t>& values, FLValueType& common);

    // ToText and InStr (TextFunctionRules.cpp).
    bool checkToText();
    bool checkInStr();

    // Named constants (NamedConstants.cpp).
    bool checkNamedConstant(uint32_t id);

    // Evaluation time and record state (RecordFunctions.cpp).
    bool checkEvaluationTime(uint32_t id);
    bool checkEvaluateAfter();
    bool checkPreviousOrNext(uint32_t id);
    bool checkNullTest(uint32_t id);
    bool checkPrintState(uint32_t id);
    // The single field argument of a record function: 29208 otherwise.
    bool fieldArgument(RDFieldDefinitionInterface*& field);
    // The call becomes a node of `kind` of `type`, the function name its
    // first child and the argument its second.
    bool becomeKind(uint32_t kind, FLValueType type);

    // Special values (SpecialFieldCalls.cpp).
    bool checkSpecialField(uint32_t id);
    // The call becomes a reference to `field`, then typed by the field rule.
    bool becomeFieldReference(RDFieldDefinition* field);

    // Summaries (SummaryCalls.cpp).
    bool checkSummary(uint32_t id);
    bool checkArraySummary(uint32_t id);
    // The field argument at `index`, which must be a field the report can
    // summarize (29207), numeric when `numeric` (29206).
    bool summarizedField(size_t index, bool numeric, RDFieldDefinitionInterface*& field);
    // The group level of the condition field at `index` (with the condition
    // after it when `withCondition`); the grand-total level when there is
    // no argument there.
    bool groupLevel(size_t index, bool withCondition, const RDAreaPair*& level);
    // A percentage summary is one of the summary at `percentageOf`.
    bool createSummary(int32_t operation, const RDAreaPair* level, RDFieldDefinitionInterface* field,
        RDFieldDefinitionInterface* second, int32_t n, bool percentage, const RDAreaPair* percentageOf);

    // GroupName and the alert functions (GroupNameAndAlertCalls.cpp).
    bool checkGroupName();
    bool checkAlertCall(uint32_t id);

    // Custom functions and user-library functions (ExternalFunctionCalls.cpp).
    bool checkCustomFunctionCall();
    bool checkUserLibraryCall();

    // Format formulas (FormatFormulaCalls.cpp).
    bool checkDefaultAttribute();
    bool checkCurrentFieldValue();
    bool checkGridRowColumnValue();
    // The formula being compiled as a formula definition; none for a bare
    // text.
    const RDFormulaFieldDefinitionBase* formulaDefinition() const;
    // Gives the call the formula type of a field's value type: 29228 for a
    // blob.
    bool typeByFieldValue(int32_t valueType);

    FLTypeChecker& m_checker;
    FLFormCompiler& m_compiler;
    NodeSlot m_slot;
    FLParseTreeNode* m_call;
    std::vector<Argument> m_arguments;
};
