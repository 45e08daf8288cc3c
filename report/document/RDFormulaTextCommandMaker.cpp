/*
 * Keeps one process-wide command maker in a plain static that install swaps, and make forwards to
 * it, giving null while none is installed.
 */
#include "report/document/RDFormulaTextCommandMaker.h"

namespace {

RDFormulaTextCommandMaker::Maker installedMaker = nullptr;

} // namespace

RDFormulaTextCommandMaker::Maker RDFormulaTextCommandMaker::install(Maker maker)
{
    const Maker previous = installedMaker;
    installedMaker = maker;
    return previous;
}

CSCommand* RDFormulaTextCommandMaker::make(RDReportDocument& document, RDFieldDefinitionInterface& formula,
    const CString& text, uint32_t syntax)
{
    return installedMaker ? installedMaker(document, formula, text, syntax) : nullptr;
}
