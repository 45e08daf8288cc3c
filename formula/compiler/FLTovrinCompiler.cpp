/*
 * Connects a formula environment to the compilers that do the work. Creating a facade first
 * invalidates the code of the environment's formulas; each later request then builds a working
 * compiler, runs one entry of it and destroys it. The facade itself keeps only the environment and
 * its initialised mark between requests.
 */
#include "formula/compiler/FLTovrinCompiler.h"

#include "fields/formulas/RDFormulaFieldDefinitionBase.h"
#include "formula/compiler/FLFormCompiler.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "report/formulas/FLFormulaInterface.h"
#include "report/formulas/FormulaServices.h"

#include <memory>
#include <new>

IMPLEMENT_DYNAMIC(FLTovrinCompiler, CSObject)
IMPLEMENT_DYNAMIC(FLFormulaCompiler, FLTovrinCompiler)

namespace {

uint32_t markUncompiled(RDFieldDefinitionInterface* formula, void*)
{
    // A definition of another kind is passed over and still answers 0, since init takes any other
    // result as a failure.
    if (auto* definition = dynamic_cast<RDFormulaFieldDefinitionBase*>(formula ? formula->asFieldDefinition() : nullptr))
        definition->invalidateCode();
    return 0;
}

// Runs `entry` on a working compiler made for `environment`; a nested
// request (a referenced formula compiled on demand) is enclosed by the
// compiler that asked for it.
template <typename Entry>
uint32_t onWorkingCompiler(FLFormulaInterface* environment, FormulaCompilation& compilation, Entry entry)
{
    // The compiler active at this moment is passed as the encloser, so it must be read before the
    // new one starts work. The unique_ptr frees the working compiler on every way out, including
    // an exception from `entry`.
    std::unique_ptr<FLFormCompiler> compiler(new (std::nothrow) FLFormCompiler(environment, FLFormCompiler::active()));
    if (!compiler || !compiler->init()) {
        // Clears whatever the caller's record held, so that an earlier result cannot be taken for
        // this one's; the status is both stored and returned.
        compilation = FormulaCompilation();
        compilation.result.status = ReportError(Status::MemoryFull);
        return compilation.result.status;
    }
    return entry(*compiler);
}

} // namespace

uint32_t FLTovrinCompiler::init()
{
    // A facade without an environment has nothing to invalidate and still counts as initialised.
    // When the walk fails, the mark stays unset.
    if (m_environment) {
        if (const uint32_t status = m_environment->forEachFormula(markUncompiled, nullptr))
            return status;
    }
    m_initialised = 1;
    return 0;
}

uint32_t FLFormulaCompiler::compileToType(const RDFieldDefinitionInterface& formula, int32_t fieldType,
    FormulaCompilation& compilation)
{
    // The lambda's references are used only before this call returns, so capturing the caller's
    // arguments by reference is enough.
    return onWorkingCompiler(m_environment, compilation, [&](FLFormCompiler& compiler) {
        return compiler.compileToType(FLCompileRequest::of(formula), fieldType, compilation);
    });
}

uint32_t FLFormulaCompiler::compile(const RDFieldDefinitionInterface& formula, FormulaCompilation& compilation)
{
    return onWorkingCompiler(m_environment, compilation, [&](FLFormCompiler& compiler) {
        return compiler.compile(FLCompileRequest::of(formula), compilation);
    });
}

uint32_t FLFormulaCompiler::compileCondition(const RDFieldDefinitionInterface& formula,
    FormulaCompilation& compilation)
{
    return onWorkingCompiler(m_environment, compilation, [&](FLFormCompiler& compiler) {
        return compiler.compileCondition(FLCompileRequest::of(formula), compilation);
    });
}

FLFormulaCompiler* CreateFormulaCompiler(FLFormulaInterface* environment)
{
    // Until release the unique_ptr owns the facade, so a failed init deletes it; afterwards the
    // caller owns it.
    std::unique_ptr<FLFormulaCompiler> compiler(new (std::nothrow) FLFormulaCompiler(environment));
    if (!compiler || compiler->init() != 0)
        return nullptr;
    return compiler.release();
}
