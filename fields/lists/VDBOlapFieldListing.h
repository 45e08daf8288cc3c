#pragma once
// What an OLAP table item asks of the layer that opens it: the field-name
// check of the formula layer and the database option that says how a
// field's label reads. The field lists cannot reach either themselves.
#include "platform/mfc/core/CString.h"

#include <cstdint>

class VDBOlapFieldListing {
public:
    virtual ~VDBOlapFieldListing() = default;

    // Whether the check leaves the field of this name out of the list.
    virtual bool isFieldLeftOut(const CString& fieldName) const = 0;
    // "DisplayDBFieldBy": 1 the description alone, 2 name " - "
    // description, any other value name " (" description ")"; the bare
    // name where the description is empty.
    virtual int32_t getDisplayMode() const = 0;
};
