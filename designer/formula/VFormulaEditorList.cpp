/*
 * Gives VFormulaEditorList its run-time class information, based on CSObjectArray.
 */
#include "designer/formula/VFormulaEditorList.h"

IMPLEMENT_DYNAMIC(VFormulaEditorList, CSObjectArray)
