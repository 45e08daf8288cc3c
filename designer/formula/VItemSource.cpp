/*
 * Supplies the run-time class data that lets CSObject identify item sources.
 */
#include "designer/formula/VItemSource.h"

IMPLEMENT_DYNAMIC(VItemSource, CSObject)
