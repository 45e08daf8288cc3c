#pragma once
// Binding an unbound (blank) field object to a database field: the field
// object's formula becomes the source text, a field reference in braces
// ("{table.field}"), compiled in the document's formula syntax.
#include "platform/base/Guid.h"
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

class RDReportObject;

// A field object on a formula field takes `source` as its formula's text;
// anything else fails with 31427 as error information for `iid`. The
// command history is emptied first (its failure returned). A text that
// does not compile stays set and its status is error information for
// `iid`.
HRESULT SetUnboundFieldSource(RDReportObject& object, const CString& source, REFIID iid);
