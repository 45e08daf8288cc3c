#pragma once
// What the format commands tell the designer after a change that can move
// an object's edges: the bounds record of the object (its section, the
// outer rectangle before the change and whether the object refuses
// changes), hint 1003, and the document marked modified.
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDReportDocument;
class RDReportObject;

// The object itself (locked to its repository) or its container (a locked
// section or report) refuses changes.
uint16_t isObjectChangeBlocked(const RDReportObject& object);
// Fires the bounds record with `outer` and `blocked` and marks the document
// modified.
void fireObjectBoundsChange(RDReportDocument* document, RDReportObject* object, const RECT& outer, uint16_t blocked);
// Marks the document modified, keeping nothing of the old date.
void markFormatChanged(RDReportDocument* document);
