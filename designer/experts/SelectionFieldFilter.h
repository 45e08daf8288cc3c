#pragma once
// The fields a selection condition may be put on.
class RDFieldDefinitionInterface;

// Not memos, BLOBs and the picture-like types (value types 12 to 14 and 20
// to 24), nor running totals.
bool SelectionFieldFilter(const RDFieldDefinitionInterface* field);
