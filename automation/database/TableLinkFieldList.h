#pragma once
// The fields of one table a host names for a new table link: a field
// number from 1, or an array whose entries are field numbers, field names
// in formula form ("{orders.customer_id}") or field-definition objects of
// this library, or one such name or object alone. Read into positions in
// the table's field list.
#include "platform/com/IDispatch.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class DBDatabaseFieldList;
class RDReportDocument;

// The positions (from 0) `value` names among `fields`, the fields of the
// table `tableAlias`. A field named by name or object must be a database
// field of that table (alias compared without case, field name exactly).
// E_INVALIDARG for any other value, an entry that names no such field, a
// negative position or an array of more than `maxEntries` entries;
// positions past the table's fields are left to the caller. A reference to
// an empty variant is an empty list.
HRESULT ReadTableLinkFieldList(RDReportDocument* document, const VARIANT& value, const CString& tableAlias,
    const DBDatabaseFieldList& fields, int32_t maxEntries, std::vector<int32_t>& positions);
