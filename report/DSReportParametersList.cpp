/*
 * Gives the list its run-time type, with CSObArray as base.
 */
#include "report/DSReportParametersList.h"

IMPLEMENT_DYNAMIC(DSReportParametersList, CSObArray)
