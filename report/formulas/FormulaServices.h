#pragma once
// What the report structure needs of the formula language: compiling a
// formula text of a syntax (0 the default syntax, 1 the Basic syntax) into
// its first failure, finding the fields a text refers to, and making the
// engines and variable states that a report's formula interface keeps.
//
// The formula language installs its services at start-up. Until then, and
// whenever a test installs none, the built-in services answer: they read
// string literals, comments and braced field names of both syntaxes, so a
// text compiles when its literals and braces are closed and every field it
// names exists in the report; they keep no variables.
#include "platform/mfc/core/CString.h"
#include "report/formulas/FormulaVariableUse.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSArchive;
class CSObject;
class CSRecordArchive;
class FLCustomFunctionInfo;
class FLFormulaInterface;
class FormulaDataSource;
class FormulaDefaultValue;
class FLFormulaState;
class FLFormulaVariableManager;
class FLUserFunctionManager;
class RDFieldDefinitionInterface;
class RDFieldManagerInterface;
class RDReportAlert;
class UFUsedFunctionsInUFLArray;
struct FormulaValue;

namespace FormulaStatus {
// "The matching ' for this string is missing."
constexpr uint32_t MissingSingleQuote = 29121;
// "The matching " for this string is missing."
constexpr uint32_t MissingDoubleQuote = 29122;
// "The matching } for this field name is missing."
constexpr uint32_t MissingBrace = 29123;
// "This field name is not known."
constexpr uint32_t UnknownFieldName = 29134;
// "Bad formula code.": the formula has no code that can be run.
constexpr uint32_t BadFormulaCode = 28930;
// "Bad formula result.": the value does not fit the option it sets.
constexpr uint32_t BadFormulaResult = 28931;
} // namespace FormulaStatus

// The outcome of a compile: 0, or the first failure and the characters of
// the text it lies in (start inclusive, end exclusive).
struct FormulaCompileResult {
    uint32_t status = 0;
    uint32_t start = 0;
    uint32_t end = 0;
};

// The compiler's three entries: a formula that stands on its own, one whose
// value must have a given type, and a condition.
enum class FormulaCompileEntry : uint32_t { FreeStanding = 0, ExpectedType = 1, Condition = 2 };

// A counted hold on a field, taken when made and given back when dropped;
// copies take holds of their own.
class FormulaFieldHold {
public:
    FormulaFieldHold() : m_field(nullptr) {}
    explicit FormulaFieldHold(RDFieldDefinitionInterface* field);
    FormulaFieldHold(const FormulaFieldHold& other);
    FormulaFieldHold& operator=(const FormulaFieldHold& other);
    ~FormulaFieldHold();

    // The held field; none for an empty hold.
    RDFieldDefinitionInterface* get() const { return m_field; }

private:
    RDFieldDefinitionInterface* m_field;
};

// What a successful compile found, for the formula to store in its own
// order: flags, code, value type and length, and the references.
struct FormulaCompilation {
    FormulaCompileResult result;
    uint16_t usesRecordData = 0;
    uint16_t usesSummaries = 0;
    uint16_t usesRunningTotals = 0;
    uint16_t usesPrintTimeData = 0;
    uint16_t summarizesMemoField = 0;
    uint16_t compilerFlagA = 0;
    uint16_t compilerFlagB = 0;
    uint16_t compilerFlagC = 0;
    uint16_t stringComparison = 0;
    uint16_t compilerFlagE = 0;
    uint16_t compilerFlagF = 0;
    uint16_t compilerFlagJ = 0;
    uint16_t referencesSharedVariable = 0;
    uint16_t referencesGlobalVariable = 0;
    uint16_t usesTotalPageCount = 0;
    uint16_t refersToPrintTimeField = 0;
    uint16_t usesUserFunctions = 0;
    uint16_t sharedOrGlobalVariableAssigned = 0;
    uint16_t sharedVariableAssigned = 0;
    // No code at all for an empty formula; else a u32 length and the bytes.
    bool hasCodeBuffer = false;
    std::vector<uint8_t> code;
    int32_t valueType = 0;
    uint32_t valueLength = 0;
    std::vector<RDReportAlert*> alerts;
    std::vector<RDFieldDefinitionInterface*> fields;
    // A hold on each of `fields` while the compilation lives: a field the
    // compile made for the formula (a summary, say) has no other owner
    // until the formula takes its use.
    std::vector<FormulaFieldHold> fieldHolds;
    std::vector<uint16_t> userFunctionIds;
    // A use of each formula variable the formula declares or uses.
    FormulaVariableUses variables;
    // The name of every variable the formula declares or uses, a custom
    // function's arguments and locals too (these have no use above).
    std::vector<CString> variableNames;
    // A custom function's arguments and result; none for other formulas.
    std::shared_ptr<const FLCustomFunctionInfo> customFunctionInfo;
    // The formula expert's model of a formula that is one custom-function
    // call with constant or field arguments; none for other formulas. The
    // formula keeps it as its compiler attachment.
    std::shared_ptr<CSObject> expertInfo;
};

// The engines of one formula interface: the variable manager and the user
// function manager (the compiler and evaluator keep no state of their own
// that the report reaches).
class FormulaEngines {
public:
    virtual ~FormulaEngines() = default;
    virtual FLFormulaVariableManager* getVariableManager() const = 0;
    virtual FLUserFunctionManager* getUserFunctionManager() const = 0;
    // The variable manager's records, between the interface's records 276
    // and 277.
    [[nodiscard]] virtual uint32_t storeVariables(CSRecordArchive& archive) = 0;
    [[nodiscard]] virtual uint32_t loadVariables(CSRecordArchive& archive) = 0;
    // The variable manager of an older file's legacy form.
    [[nodiscard]] virtual uint32_t loadLegacyVariables(CSArchive& archive) = 0;
    // The user function libraries and functions the report was saved
    // using, handed over when it is opened. Engines without user functions
    // keep nothing.
    [[nodiscard]] virtual uint32_t setUsedFunctions(const UFUsedFunctionsInUFLArray&) { return 0; }
    // Appends the libraries the formulas use, with the functions used, then
    // the recorded ones of other libraries; `usesFunctions` tells whether
    // any formula uses one.
    [[nodiscard]] virtual uint32_t collectUsedFunctions(UFUsedFunctionsInUFLArray&, bool& usesFunctions) const
    {
        usesFunctions = false;
        return 0;
    }
    // A formula in use calls library function `index`, or no longer does.
    virtual void usingFunction(uint16_t) {}
    virtual void notUsingFunction(uint16_t) {}
    // One formula in use more, or less, calls any library function.
    virtual void countFormulaUsingFunctions(bool) {}
};

class FormulaServices {
public:
    virtual ~FormulaServices() = default;

    // Compiles `text` for the report whose fields `manager` holds (none: a
    // report without fields).
    virtual FormulaCompileResult compile(const CString& text, uint32_t syntax, const RDFieldManagerInterface* manager)
        = 0;
    // Compiles `formula`'s text through `entry` (with `expectedType` for
    // the typed entry) and fills `compilation`; the status is also in its
    // result. By default: compile, then the fields findFields finds; the
    // evaluation flags follow from those fields' times and kinds, the value
    // type is the expected one, boolean for a condition and the formula's
    // own otherwise, and the code is the text's length and UTF-16 units
    // (none for an empty text).
    virtual uint32_t compileFormula(const RDFieldDefinitionInterface& formula, FormulaCompileEntry entry,
        int32_t expectedType, FormulaCompilation& compilation);
    // Compiles `text` in `syntax` as it would compile in place of
    // `formula`'s own text (the formula's use kind, entry, value type and
    // name), changing nothing of the formula: a command checks a new text
    // with it before it changes anything. By default: compile of the text
    // alone.
    virtual FormulaCompileResult compileReplacementText(const RDFieldDefinitionInterface& formula,
        const CString& text, uint32_t syntax);
    // The fields that `text` names in braces, each once, in the order they
    // first appear; a name no field has is left out. A status when the
    // text cannot be read. Ownership as findField's: the field manager
    // owns the fields, each hold keeps its field for the caller, and a
    // field the search made that nobody uses goes with its hold.
    // `environment` (none allowed) is the report's formula environment,
    // which may make fields; `manager` the field manager.
    [[nodiscard]] virtual uint32_t findFields(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
        const CString& text, uint32_t syntax, std::vector<FormulaFieldHold>& fields)
        = 0;
    // The field that the field expression `text` names (a field in braces,
    // a summary, GroupName or special-value call), made when the report
    // has none yet. Ownership: the field manager owns the field; `field`
    // holds it for the caller, and a field the search made that nobody
    // uses goes when that hold does, so a caller that keeps the field
    // takes a use of its own first. `environment` (none allowed) is the
    // report's formula environment, which makes the fields; `manager` the
    // field manager. A status when the text is not one field expression;
    // by default the first field findFields finds, and 0 with an empty
    // hold when it finds none.
    [[nodiscard]] virtual uint32_t findField(FLFormulaInterface* environment, const RDFieldManagerInterface* manager,
        const CString& text, uint32_t syntax, FormulaFieldHold& field);
    // Rewrites a selection formula without the top-level "and" terms that
    // compare `first` with `second` (formula forms, such as "{?Region}"
    // and "{Orders.Region}") by "=", in either order; the other terms are
    // joined again with " and\r\n". A text without such a term comes back
    // unchanged. By default the terms are cut at the word "and" outside
    // literals, comments, braces, brackets and parentheses, and a term
    // matches when it reads "first = second" apart from blanks and case.
    [[nodiscard]] virtual uint32_t removeComparisonTerms(const CString& text, uint32_t syntax, const CString& first,
        const CString& second, CString& rewritten);
    // Rewrites the references to a field of `kind` renamed from `oldName`
    // to `newName` in the text of `formula` (its syntax, the fields of its
    // field manager): the braced forms of FieldReferenceForms. True, with
    // the whole new text in `rewritten`, when the text changed; false for
    // equal names, kinds without a form and texts without a reference. By
    // default every occurrence of the old form is replaced, found ignoring
    // case left to right, wherever it stands: string literals and comments
    // too.
    virtual bool renameFieldReferences(RDFieldDefinitionInterface& formula, const CString& oldName,
        const CString& newName, int32_t kind, CString& rewritten);
    // The renames of what formulas call or name by text, for the field
    // manager: the calls of the custom function `function` (before it
    // takes `newName`), the name argument of the alert functions for
    // `alert`, the alias argument of the grid function for a grid group's
    // `oldAlias`. Each rewrites, in `formulas` (the same formula listed
    // twice is rewritten once), only those places, and stores only the
    // texts that change. False, nothing rewritten, when the rename cannot
    // be prepared; by default nothing can be.
    virtual bool renameCustomFunctionCalls(RDFieldDefinitionInterface& function, const CString& newName,
        const std::vector<RDFieldDefinitionInterface*>& formulas);
    virtual bool renameAlertReferences(RDReportAlert& alert, const CString& newName,
        const std::vector<RDFieldDefinitionInterface*>& formulas);
    virtual bool renameGridGroupAliasReferences(const CString& oldAlias, const CString& newAlias,
        const std::vector<RDFieldDefinitionInterface*>& formulas);
    // Brings the custom functions of `manager`'s report that come from the
    // repository up to date; `changed` tells whether any changed. 0 or the
    // refresh's status; by default there is no repository: 0, unchanged.
    [[nodiscard]] virtual uint32_t refreshCustomFunctions(RDFieldManagerInterface& manager, bool& changed);
    // Whether `name` may name a new custom function of `manager`'s report
    // (none: a report without fields): 0, or the refusal reported with its
    // message; by default the rules are unknown: 14593 "Not implemented.".
    [[nodiscard]] virtual uint32_t validateCustomFunctionName(const CString& name,
        const RDFieldManagerInterface* manager);
    // The engines of `owner`, the user function manager started with
    // `argument`; none with the failure in `status`.
    virtual std::unique_ptr<FormulaEngines> createEngines(FLFormulaInterface& owner, uint32_t argument,
        uint32_t& status) = 0;
    // A new variable state of `kind` without references; none when memory
    // is short.
    virtual FLFormulaState* createFormulaState(int32_t kind) = 0;
    // Runs the compiled `formula` for the record of `context` and puts its
    // value in `value` (kind None when it yields none). `defaultValue`
    // (none allowed, used during the call only) is what the formula reads
    // as DefaultAttribute, the design value of the option it sets, in the
    // byte form of the formula's value type (FormulaValue.h); `a` and `b`
    // pass through. By default nothing can be run: 14593 "Not
    // implemented.".
    [[nodiscard]] virtual uint32_t evaluateFormula(const RDFieldDefinitionInterface& formula,
        FormulaDataSource* context, FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b, FormulaValue& value);
};

// The services in force: the installed ones, else the built-in ones.
FormulaServices& GetFormulaServices();
// Installs `services` (not owned; none: the built-in ones again) and
// returns the previous installation (none for the built-in ones).
FormulaServices* SetFormulaServices(FormulaServices* services);
// The built-in services, for services that add to them.
FormulaServices& GetBuiltInFormulaServices();

// A name a formula text gives in braces, and where it stands.
struct FormulaFieldName {
    CString name;
    uint32_t start = 0;
    uint32_t end = 0;
};
// The braced names of `text`, in order, read the way both syntaxes share:
// string literals (a doubled quote stands for itself) and comments are
// skipped. The default syntax (0) quotes with ' and " and comments with
// "//"; the Basic syntax (1) quotes with " alone and comments with '. The
// result holds the first reason the text cannot be read: an unclosed
// quote or brace.
FormulaCompileResult ScanFormulaFieldNames(const CString& text, uint32_t syntax, std::vector<FormulaFieldName>& names);

// The braced forms in which formulas name a field of `kind` that is
// renamed: "{" + old + "." and "{" + new + "." for kind 0 (a table alias,
// the start of a database field's name), "{@old}" and "{@new}" for kind 1
// (formula), and the same with "?" (5, parameter), "#" (9, running total)
// and "%" (10, SQL expression). False, forms untouched, for other kinds.
bool FieldReferenceForms(int32_t kind, const CString& oldName, const CString& newName, CString& oldForm,
    CString& newForm);

// The field of the report whose formula name (prefix included, without
// braces) equals `name` without regard to case; none when there is none.
RDFieldDefinitionInterface* FindFieldByFormulaName(const RDFieldManagerInterface* manager, const CString& name);
// What the formula lexer asks the environment for: the field manager's
// findFieldForFormula (a field by its formula name, or, for "!" and a
// name, the custom function of that name; a bare name never finds a
// custom function).
RDFieldDefinitionInterface* FindFieldForFormulaLexer(const RDFieldManagerInterface* manager, const CString& name);
