/*
 * Defines the run-time class data that lets IsKindOf recognise the list.
 */
#include "report/datasources/DSReportParametersList.h"

IMPLEMENT_DYNAMIC(DSReportParametersList, CSObArray)
