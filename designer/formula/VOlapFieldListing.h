#pragma once
// How the field explorer lists the fields of an OLAP table: labels by the
// database option "DisplayDBFieldBy".
#include "fields/lists/VDBOlapFieldListing.h"

class VOlapFieldListing : public VDBOlapFieldListing {
public:
    // The formula layer's field-name parser reads field texts of formulas;
    // it has no answer that marks an OLAP field as not to be listed, so
    // every named field is listed.
    bool isFieldLeftOut(const CString&) const override { return false; }
    // "DisplayDBFieldBy" of the database options group as it is now.
    int32_t getDisplayMode() const override;
};
