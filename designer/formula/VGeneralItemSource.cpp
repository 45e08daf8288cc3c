/*
 * Supplies the run-time class data that DECLARE_DYNAMIC promises for the abstract class.
 */
#include "designer/formula/VGeneralItemSource.h"

IMPLEMENT_DYNAMIC(VGeneralItemSource, VItemSource)
