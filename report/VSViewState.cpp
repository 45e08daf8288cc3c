/*
 * Supplies the run-time class information of VSViewState, derived from CSObject.
 */
#include "report/VSViewState.h"

IMPLEMENT_DYNAMIC(VSViewState, CSObject)
