/*
 * Compiles, evaluates and renames formulas for the report by choosing an environment and handing
 * the work to the compiler, interpreter or renamer. A formula whose report document has a formula
 * interface uses that one; otherwise a temporary environment over its field manager serves for the
 * length of the call. Compiling also makes the report's engines when they are missing, while
 * evaluating and renaming take the environment as it is. Evaluation wraps the data source so that
 * a format formula can read the value being shown. Nothing here serves the report until
 * installFormulaLanguage has registered the services.
 */
#include "formula/services/FormulaLanguageServices.h"

#include "formula/compiler/FLCompileRequest.h"
#include "formula/compiler/FLFormCompiler.h"
#include "formula/compiler/FLTovrinCompiler.h"
#include "formula/functions/FLFormattingContext.h"
#include "formula/functions/conversion/FLPlainValueFormatter.h"
#include "formula/interpreter/EvaluateCompiledFormula.h"
#include "formula/renamers/FieldReferenceRenaming.h"
#include "formula/services/FLFormulaEngines.h"
#include "formula/services/FieldManagerFormulaInterface.h"
#include "formula/state/FLFormulaVariableState.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/formulas/FormulaGridCellSource.h"
#include "report/formulas/FormulaValue.h"

#include <cstring>
#include <memory>
#include <new>
#include <optional>

namespace {

// Compiles `request` in `environment` through `entry`, the working
// compiler enclosed by the one that asked when the request is nested.
uint32_t compileRequest(FLFormulaInterface* environment, const FLCompileRequest& request, FormulaCompileEntry entry,
    int32_t expectedType, FormulaCompilation& compilation)
{
    std::unique_ptr<FLFormCompiler> compiler(new (std::nothrow) FLFormCompiler(environment, FLFormCompiler::active()));
    // Both a failed allocation and a failed init end as MemoryFull. The status is also put into a
    // fresh compilation, because callers here drop the returned status and read only
    // compilation.result.
    if (!compiler || !compiler->init()) {
        compilation = FormulaCompilation();
        compilation.result.status = ReportError(Status::MemoryFull);
        return compilation.result.status;
    }
    return compiler->compileThrough(entry, request, expectedType, compilation);
}

// The facade's entry for `entry`.
uint32_t compileOnFacade(FLFormulaCompiler& facade, const RDFieldDefinitionInterface& formula,
    FormulaCompileEntry entry, int32_t expectedType, FormulaCompilation& compilation)
{
    // Only the ExpectedType entry uses `expectedType`. FreeStanding leaves the switch for the
    // general compile below, as would a value outside the enumeration.
    switch (entry) {
    case FormulaCompileEntry::ExpectedType:
        return facade.compileToType(formula, expectedType, compilation);
    case FormulaCompileEntry::Condition:
        return facade.compileCondition(formula, compilation);
    case FormulaCompileEntry::FreeStanding:
        break;
    }
    return facade.compile(formula, compilation);
}

// The report's environment with its engines, made on the first compile
// that needs them; none when the formula belongs to no report.
FLFormulaInterface* environmentWithEngines(const RDFieldDefinitionInterface& formula)
{
    FLFormulaInterface* environment = FindFormulaEnvironment(formula);
    // Engines already there are kept. A failed init does not stop the compile: its error is
    // cleared, so that it is not taken for one of the formula's, and the environment is returned
    // all the same.
    if (environment && !environment->getEngines() && environment->init(0) != Status::Ok)
        ClearCurrentError();
    return environment;
}

// What CurrentFieldValue reads of the object (a field or a grid cell) a
// data source stands for.
class ShownValueContext final : public FLGridContext {
public:
    // Keeps a reference to the source, which must therefore outlive this context.
    explicit ShownValueContext(const FormulaFieldValueSource& cell) : m_cell(cell) {}

    uint32_t getFieldValue(FLFieldDataValue& value, bool& hasValue) override
    {
        hasValue = false;
        int32_t type = -1;
        const void* bytes = nullptr;
        // A source with nothing to show is no failure: the status stays Ok and `hasValue` says
        // that there is no value. The same holds for a type that ReadFieldDataValue cannot read.
        if (!m_cell.getFormattedValue(type, bytes) || !bytes)
            return Status::Ok;
        hasValue = ReadFieldDataValue(type, bytes, value);
        return Status::Ok;
    }
    bool comesFromGridGroup(CString& groupName) override { return m_cell.comesFromGridGroup(groupName); }

private:
    const FormulaFieldValueSource& m_cell;
};

} // namespace

// `value` is reset and given its type before the type is checked, so after a false return it holds
// `valueType` and otherwise defaults. `bytes` must not be null and must hold as many bytes as the
// type reads.
bool ReadFieldDataValue(int32_t valueType, const void* bytes, FLFieldDataValue& value)
{
    // Copies the bytes instead of casting the pointer, so `bytes` need not be aligned for the
    // type. The type of `held` sets size and sign: the byte 0xFF reads as -1 for value type 0 and
    // as 255 for type 1.
    const auto read = [bytes](auto held, size_t at = 0) {
        std::memcpy(&held, static_cast<const uint8_t*>(bytes) + at, sizeof held);
        return held;
    };
    value = FLFieldDataValue();
    value.valueType = valueType;
    switch (valueType) {
    case 0:
        value.number = read(int8_t{});
        return true;
    case 1:
        value.number = read(uint8_t{});
        return true;
    case 2:
        value.number = read(int16_t{});
        return true;
    case 3:
        value.number = read(uint16_t{});
        return true;
    case 4:
        value.number = read(int32_t{});
        return true;
    case 5:
        value.number = read(uint32_t{});
        return true;
    case 6:
    case 7:
        value.number = read(double{});
        return true;
    case 8:
        // A boolean takes two bytes here, and any value but zero is true.
        value.boolean = read(uint16_t{}) != 0;
        return true;
    case 9:
        value.date = read(uint32_t{});
        return true;
    case 10:
        value.time = read(uint32_t{});
        return true;
    case 11:
    case 12:
    case 13:
        // The length is not passed, so the UTF-16 text must end with a null character.
        value.text = CString(static_cast<const char16_t*>(bytes));
        return true;
    case 15:
        // Eight bytes in all: the date in the first four, the time in the four from offset 4.
        value.date = read(uint32_t{});
        value.time = read(uint32_t{}, 4);
        return true;
    default:
        return false;
    }
}

// Each step may be missing: a formula without a definition, or a definition without a document,
// gives null, and callers then use an environment over the field manager.
FLFormulaInterface* FindFormulaEnvironment(const RDFieldDefinitionInterface& formula)
{
    const RDReportDefinition* definition = formula.getReportDefinition();
    const RDReportDocument* document = definition ? definition->getDocument() : nullptr;
    return document ? document->getFormulaInterface() : nullptr;
}

// The text belongs to no formula, so no report is looked up: only the fields and custom functions
// of `manager` are known to it. A failure is found in the result's status.
FormulaCompileResult FormulaLanguageServices::compile(const CString& text, uint32_t syntax,
    const RDFieldManagerInterface* manager)
{
    FieldManagerFormulaInterface environment(manager);
    FormulaCompilation compilation;
    (void)compileRequest(&environment, FLCompileRequest::ofText(text, syntax), FormulaCompileEntry::FreeStanding, 0,
        compilation);
    return compilation.result;
}

uint32_t FormulaLanguageServices::compileFormula(const RDFieldDefinitionInterface& formula,
    FormulaCompileEntry entry, int32_t expectedType, FormulaCompilation& compilation)
{
    // The report's environment comes first, since it has the engines in which variables are
    // declared. The fallback below lives on the stack, so neither it nor the facade may be kept
    // after the call.
    if (FLFormulaInterface* environment = environmentWithEngines(formula)) {
        FLFormulaCompiler facade(environment);
        return compileOnFacade(facade, formula, entry, expectedType, compilation);
    }
    FieldManagerFormulaInterface environment(formula.getFieldManagerInterface());
    FLFormulaCompiler facade(&environment);
    return compileOnFacade(facade, formula, entry, expectedType, compilation);
}

FormulaCompileResult FormulaLanguageServices::compileReplacementText(const RDFieldDefinitionInterface& formula,
    const CString& text, uint32_t syntax)
{
    // The request starts as the formula's own, so that everything but text and syntax, the entry
    // included, is what the formula itself would compile with. The formula is not changed, and its
    // present value type is passed as the expected type.
    FLCompileRequest request = FLCompileRequest::of(formula);
    request.text = text;
    request.syntax = syntax;
    FormulaCompilation compilation;
    if (FLFormulaInterface* environment = environmentWithEngines(formula)) {
        (void)compileRequest(environment, request, request.entry(), formula.getValueType(), compilation);
        return compilation.result;
    }
    FieldManagerFormulaInterface environment(formula.getFieldManagerInterface());
    (void)compileRequest(&environment, request, request.entry(), formula.getValueType(), compilation);
    return compilation.result;
}

std::unique_ptr<FormulaEngines> FormulaLanguageServices::createEngines(FLFormulaInterface& owner, uint32_t argument,
    uint32_t& status)
{
    return CreateFormulaEngines(owner, argument, status);
}

FLFormulaState* FormulaLanguageServices::createFormulaState(int32_t kind)
{
    return CreateFormulaState(kind);
}

// `value` is reset before anything can fail, so a refused call leaves no earlier result in it.
uint32_t FormulaLanguageServices::evaluateFormula(const RDFieldDefinitionInterface& formula,
    FormulaDataSource* context, FormulaDefaultValue* defaultValue, uint32_t a, uint32_t b, FormulaValue& value)
{
    value = FormulaValue();
    // The grid cell is two objects, which 32-bit arguments cannot name: it
    // comes as the data source instead.
    if (a != 0 || b != 0)
        return ReportError(Status::NotSupported);
    FormulaEvaluationSettings settings;
    FLFormulaInterface* environment = FindFormulaEnvironment(formula);
    // Without a report environment strings are compared without regard to case.
    settings.caseSensitive = environment && environment->isCaseSensitive();
    settings.defaultValue = defaultValue;
    // The value shown, and the grid cell, come with the data source that
    // stands for the object being formatted.
    std::optional<ShownValueContext> shownContext;
    // The cast gives null for a null context as well as for one of another kind; the formula then
    // runs without a grid context. The wrapper is kept in the optional outside this block because
    // `settings` points to it until the evaluation returns.
    if (auto* shown = dynamic_cast<FormulaFieldValueSource*>(context)) {
        settings.gridContext = &shownContext.emplace(*shown);
        // The cell is looked for only on a source that also gives a shown value, so a field's
        // source sets the grid context but no grid selector.
        if (auto* cell = dynamic_cast<FormulaGridCellSource*>(shown))
            settings.gridSelector = cell->getGridCell();
    }
    return EvaluateCompiledFormula(formula, context, settings, value);
}

// Uses the report's environment without making engines for it. `rewritten` receives the new text,
// and the result is the renamer's own answer.
bool FormulaLanguageServices::renameFieldReferences(RDFieldDefinitionInterface& formula, const CString& oldName,
    const CString& newName, int32_t kind, CString& rewritten)
{
    if (FLFormulaInterface* environment = FindFormulaEnvironment(formula))
        return RenameFieldReferences(environment, &formula, formula.getFormulaText(), formula.getSyntax(), oldName,
            newName, kind, rewritten);
    FieldManagerFormulaInterface environment(formula.getFieldManagerInterface());
    return RenameFieldReferences(&environment, &formula, formula.getFormulaText(), formula.getSyntax(), oldName,
        newName, kind, rewritten);
}

void installFormulaLanguage()
{
    // Made on the first call and kept until the process ends, because only its address is
    // registered. A later call registers the same object again.
    static FormulaLanguageServices services;
    SetFormulaServices(&services);
    InstallPlainValueFormatter();
}
