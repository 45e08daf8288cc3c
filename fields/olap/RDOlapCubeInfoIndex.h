#pragma once
// The report's list of cube informations as the OLAP fields read and write
// positions in it. The owner of the cube informations installs it in the
// field manager; without it the manager neither writes nor reads OLAP
// fields.
#include <cstdint>

class RDOlapCubeInfo;

class RDOlapCubeInfoIndex {
public:
    virtual ~RDOlapCubeInfoIndex() = default;
    virtual int32_t getCubeInfoCount() const = 0;
    // None outside 0 .. count - 1.
    virtual RDOlapCubeInfo* getCubeInfoAt(int32_t index) const = 0;
    // The position of `cubeInfo`, the count when the list does not hold it.
    int32_t findCubeInfo(const RDOlapCubeInfo* cubeInfo) const
    {
        const int32_t count = getCubeInfoCount();
        for (int32_t i = 0; i < count; ++i) {
            if (getCubeInfoAt(i) == cubeInfo)
                return i;
        }
        return count;
    }
};
