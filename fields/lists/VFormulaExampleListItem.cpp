/*
 * Defines the run-time class record that IsKindOf tests on example items.
 */
#include "fields/lists/VFormulaExampleListItem.h"

IMPLEMENT_DYNAMIC(VFormulaExampleListItem, VDialogListItem)
