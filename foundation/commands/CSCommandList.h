#pragma once
#include "foundation/containers/CSObArray.h"

// The recorded commands of a command history, oldest first.
class CSCommandList : public CSObjectArray {
    DECLARE_DYNAMIC(CSCommandList)
public:
    using CSObjectArray::CSObjectArray;
};
