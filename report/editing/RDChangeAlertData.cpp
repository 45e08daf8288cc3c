/*
 * Links both alert change records to RDChangeData in the run-time class chain.
 */
#include "report/editing/RDChangeAlertData.h"

IMPLEMENT_DYNAMIC(RDChangeAlertData, RDChangeData)
IMPLEMENT_DYNAMIC(RDChangeAlertNameData, RDChangeData)
