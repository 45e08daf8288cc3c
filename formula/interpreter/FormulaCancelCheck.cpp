#include "formula/interpreter/FormulaCancelCheck.h"

namespace {

// Per thread: a host cancels the work of one thread, and an evaluator
// serves one thread.
thread_local FormulaCancelCheck* checkInForce = nullptr;

} // namespace

FormulaCancelCheck* GetFormulaCancelCheck()
{
    return checkInForce;
}

FormulaCancelCheck* SetFormulaCancelCheck(FormulaCancelCheck* check)
{
    FormulaCancelCheck* previous = checkInForce;
    checkInForce = check;
    return previous;
}
