#pragma once
// The cube informations of a report definition's cube manager, as the
// report's own field manager reads and writes positions in them.
#include "fields/olap/RDOlapCubeInfoIndex.h"

class RDReportDefinition;

class RDReportOlapCubes : public RDOlapCubeInfoIndex {
public:
    explicit RDReportOlapCubes(RDReportDefinition& definition) : m_definition(definition) {}

    int32_t getCubeInfoCount() const override;
    RDOlapCubeInfo* getCubeInfoAt(int32_t index) const override;

private:
    RDReportDefinition& m_definition;
};
