#pragma once
// A collection of the parameter names with their values, as a host hands them in.
// Made through the module's class factory; owned by no document.
#include "automation/parameters/CMDispatchCollection.h"

class CMParameterValueInfos : public CMDispatchCollection {
    DECLARE_DYNCREATE(CMParameterValueInfos)
    DECLARE_OLECREATE(CMParameterValueInfos)
public:
    CMParameterValueInfos() = default;

    CSCollection* createClone() override;
};
