#pragma once
// The members of the map control's objects that the bridge uses, by object
// kind (wrapper class), member number (DISPID), access kind and the types
// of the arguments and the result, kept for the automation layer: the
// wrappers' members make exactly these calls.
#include "platform/com/IDispatch.h"

#include <string_view>
#include <vector>

enum class MapXAccess : uint8_t { Get, Put, GetPut, Method };

struct MapXMember {
    std::string_view wrapper;
    DISPID dispid;
    MapXAccess access;
    // The argument types in order, as variant type names ("VT_I4 ×5",
    // "VT_R4 by reference"), empty for none; a get or put's value type.
    std::string_view types;
    // The wrapper class of a returned object, or the result's type; empty
    // for none.
    std::string_view result;
};

const std::vector<MapXMember>& MapXMemberTable();
// The row of a wrapper's member, or none.
const MapXMember* FindMapXMember(std::string_view wrapper, DISPID dispid);
