/*
 * Holds only the runtime class definition of the page dialog.
 */
#include "designer/format/VWizardPageDialog.h"

IMPLEMENT_DYNAMIC(VWizardPageDialog, CSModelessDialog)
