#pragma once
// The items a report state placed, by the field definition each is placed
// for: every value a record is asked for looks its item up here.
#include "foundation/containers/CSPointerKeyedTable.h"

class DSFieldOffsetItem;

using DSPlacedItems = CSPointerKeyedTable<DSFieldOffsetItem>;
