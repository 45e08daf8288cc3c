#pragma once
// What the OLAP grid object asks of its section heading (the members that
// fix the dimensions no axis shows): where it stands beside the grid body
// and how much room it takes with its border. The heading object itself is
// built on this.
#include "analysis/grid/RDGridObjectLocator.h"
#include "platform/base/WinTypes.h"

#include <cstdint>

class RDReportObject;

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
    // After the grid moved to another cube: the heading follows the grid's
    // conditions, a label whose dimension left going with it.
    [[nodiscard]] virtual uint32_t followRelocatedGrid()
    {
        rebuildRows();
        return 0;
    }
    // Its rectangle enlarged by its border.
    virtual int32_t getOuterWidth() const = 0;
    virtual int32_t getOuterHeight() const = 0;
    // Places itself for the grid standing at (x, y) and answers its
    // rectangle there.
    virtual RECT placeAt(int32_t x, int32_t y) = 0;
    // Whether (x, y) falls in its outer bounds; `element` gets the label
    // there, or 0xFFFFFFFF on the heading itself.
    virtual bool hitTest(int32_t x, int32_t y, uint32_t& element) const = 0;
    // For one of its labels: the label's element index and the heading
    // flag into `locator`; false for any other object (a heading without
    // labels locates none).
    virtual bool locateObject(const RDReportObject*, RDGridObjectLocator&) const { return false; }
    // The label of the element at the locator's row index; none at or past
    // the element count.
    virtual RDReportObject* objectAtLocator(const RDGridObjectLocator&) const { return nullptr; }
};
