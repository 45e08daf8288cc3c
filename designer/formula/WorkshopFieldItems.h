#pragma once
// A workshop group's fields as list items: each forgets its field when the
// field goes and keeps the use count it had, so a list kept from an earlier
// filling can be compared with the report as it is now.
#include "fields/lists/VFieldListItem.h"

#include <memory>
#include <vector>

using WorkshopFieldItemList = std::vector<std::unique_ptr<VReportFieldListItem>>;
