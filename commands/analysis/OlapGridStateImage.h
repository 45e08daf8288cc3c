#pragma once
// The state of an OLAP grid that its change command keeps: the grid's
// qualify-dimension conditions and row and column parameters in their
// legacy form, with a counted reference to the cube object (the view) they
// belong to. Written through the legacy archive: a 16-bit count and the
// conditions, a 16-bit flag (1 before a part this image never holds: it is
// refused), a 16-bit count and the parameters. Reading always reads the
// parameter list: an image without it is an error, never an empty list.
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <vector>

class RDFieldManagerInterface;
class RDOlapGridQualifyDimConditionList;
class RDOlapGridRowColumnParameterList;
struct IUnknown;

class OlapGridStateImage {
public:
    [[nodiscard]] uint32_t write(IUnknown* cubeObject, const RDOlapGridQualifyDimConditionList& conditions,
        const RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager);
    // New elements in the two lists, which must be empty and whose
    // elements the caller then owns.
    [[nodiscard]] uint32_t read(RDOlapGridQualifyDimConditionList& conditions,
        RDOlapGridRowColumnParameterList& parameters, const RDFieldManagerInterface* manager) const;
    IUnknown* getCubeObject() const { return m_cubeObject.get(); }
    bool isEmpty() const { return m_bytes.empty(); }

private:
    std::vector<uint8_t> m_bytes;
    ComPtr<IUnknown> m_cubeObject;
};
