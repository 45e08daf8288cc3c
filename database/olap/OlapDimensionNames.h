#pragma once
// A dimension field's two names taken from the server's dimension: its
// display name from the descriptor's text 1 and its unique name from text
// 2, an unreadable text giving an empty name.
#include "engines/olap/IOlapComponent.h"

class RDOlapDimensionFieldDefinition;

// Nothing without a field or a dimension.
void UpdateDimensionNames(RDOlapDimensionFieldDefinition* field, IOlapDimension* dimension);
