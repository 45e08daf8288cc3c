#pragma once
#include "foundation/containers/CSObArray.h"

class CSDLL;

// The module's list of loaded libraries, in load order; it does not delete them.
class CSDLLArray : public CSObjectArray {
    DECLARE_DYNAMIC(CSDLLArray)
public:
    using CSObjectArray::CSObjectArray;
    CSDLL* getDLL(int32_t index) const;
};
