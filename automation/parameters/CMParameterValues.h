#pragma once
// A collection of the values of one report parameter, as a host hands them in.
// Made through the module's class factory; owned by no document.
#include "automation/parameters/CMDispatchCollection.h"

class CMParameterValues : public CMDispatchCollection {
    DECLARE_DYNCREATE(CMParameterValues)
    DECLARE_OLECREATE(CMParameterValues)
public:
    CMParameterValues() = default;

    CSCollection* createClone() override;
};
