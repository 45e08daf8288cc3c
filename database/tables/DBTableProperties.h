#pragma once
// The plain description from which a new table is made.
#include "foundation/object/CSObject.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class DBTableProperties : public CSObject {
    DECLARE_DYNAMIC(DBTableProperties)
public:
    // Kind 1 to 7, as the engine's tables have them.
    int32_t kind = 0;
    // The new table's alias; its name where `location` is empty.
    CString alias;
    // The second part of the location (a command table's second text).
    CString subLocation;
    // The table's name in the database; a data-object table's name.
    CString location;
    // The command of kind 7.
    CString commandText;
    // The caller's data object of a data-object table.
    ComPtr<IUnknown> dataObject;
    // A kind 1 to 6 description needs no location: every table of the
    // connection is meant.
    uint16_t locationOptional = 0;

    // Kind 1 to 7; kinds 1 to 6 with a location or `locationOptional`, kind
    // 7 with a command text or a data object.
    bool isComplete() const;
};
