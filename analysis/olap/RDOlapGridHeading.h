#pragma once
// What the OLAP grid object asks of its section heading (the members that
// fix the dimensions no axis shows): where it stands beside the grid body
// and how much room it takes with its border. The heading object itself is
// built on this.
#include <cstdint>

class RDOlapGridHeading {
public:
    // Where the heading stands.
    static constexpr int32_t NotPlaced = 0;
    static constexpr int32_t Above = 1;
    static constexpr int32_t Beside = 2;

    virtual ~RDOlapGridHeading() = default;
    virtual int32_t getPlacement() const = 0;
    // Its rows made again from the grid's conditions.
    virtual void rebuildRows() = 0;
    // Its rectangle enlarged by its border.
    virtual int32_t getOuterWidth() const = 0;
    virtual int32_t getOuterHeight() const = 0;
};
