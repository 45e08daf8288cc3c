#pragma once
// The list of every member of a server dimension, as the generation range
// and the level members read it: 31779 when the object is no dimension or
// its members cannot be listed.
#include "platform/base/WinTypes.h"
#include "platform/com/ComPtr.h"

#include <cstdint>

struct IOlapMemberList;
struct IUnknown;

[[nodiscard]] uint32_t OpenOlapDimensionMembers(IUnknown* object, ComPtr<IOlapMemberList>& list, LONG& count);
