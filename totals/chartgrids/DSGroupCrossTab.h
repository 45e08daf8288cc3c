#pragma once
// The cross-tab of one group computed when it is needed
// (DSTotaller::computeGroupCrossTab, defined in DSGroupCrossTab.cpp): the
// group's records that pass the cross-tab's conditions, read again and
// totalled by a cross-tab totaller of their own into the group's grid.
#include "totals/chartgrids/DSChartGridFilling.h"
#include "totals/tree/DSCrossTabTotallerInfo.h"
#include "totals/tree/DSTotaller.h"
