#pragma once
// InRepeatedGroupHeader, OnFirstRecord, OnLastRecord (ids 9 to 11) and
// DrillDownGroupLevel (12): the report environment's answers as values. A
// formula that runs without a report is on no record and in no group:
// false, and level 0.
#include "formula/functions/FLFunctionCall.h"

// The id decides which of the three position tests is asked.
uint16_t RecordPositionFunction(FLFunctionCall& call);
// The environment's level as a number; its failure status is raised.
uint16_t DrillDownGroupLevelFunction(FLFunctionCall& call);
