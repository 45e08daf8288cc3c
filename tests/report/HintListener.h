#pragma once
// A dependant that records the hints one watched object tells it.
#include "foundation/object/CSObject.h"

#include <vector>

namespace reporttest {

class HintListener : public CSObject {
public:
    void update(CSObject* sender, int32_t hint, void*) override
    {
        if (sender == watched)
            hints.push_back(hint);
    }
    CSObject* watched = nullptr;
    std::vector<int32_t> hints;
};

} // namespace reporttest
