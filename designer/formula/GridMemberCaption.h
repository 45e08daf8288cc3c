#pragma once
// What the workshop's formatting-formula group makes of an object inside a
// grid or a cross-tab: the tree shows the grid object, which stands for the
// object there, and a formula added for the object is captioned with the
// object's kind and its cell, so that it can be told from the grid's own.
#include "platform/mfc/core/CString.h"

class CSObject;
class RDFieldDefinitionInterface;
class RDReportObject;

// The grid object that holds the owner; null for an owner in no grid.
const RDReportObject* GetGridStandIn(const CSObject* owner);
// The formula's title (its name when it has none), then " (Text)" for a
// text object, else " (Field - Row: r Column: c)" with the names of the
// row and column of its cell as far as it has them; empty for an owner in
// no grid.
CString GetGridMemberLeafCaption(const RDFieldDefinitionInterface& formula, const CSObject* owner);
