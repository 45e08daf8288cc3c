/*
 * Supplies the runtime class data that the header's dynamic declaration needs.
 */
#include "designer/format/VGridLinesObjectListBox.h"

IMPLEMENT_DYNAMIC(VGridLinesObjectListBox, CSListBox)
