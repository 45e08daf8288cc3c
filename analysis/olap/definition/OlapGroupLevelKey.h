#pragma once
// The key of the level that an OLAP grid row or column groups on: the name
// the report keeps for its dimension (the second name when there is one,
// else the first) directly followed by the level number of its group
// field's name, so "[Time]1" for the rows of Time's second level.
#include "platform/mfc/core/CString.h"

class RDGridGroup;

// `key` is empty for a group without an OLAP group field.
void GetGroupLevelKey(const RDGridGroup& group, CString& key);
