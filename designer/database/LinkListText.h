#pragma once
// The line a list of links shows for one: "customers.customer_id = orders.customer_id".
#include "platform/mfc/core/CString.h"

class DBDatabaseLink;

// False, with `line` untouched, when a field of the link cannot be read.
bool LinkListText(const DBDatabaseLink& link, CString& line);
