#pragma once
// The stand-in's cube parameters: a list a cube object keeps, handed out as
// the cube's parameter collection.
#include "engines/olap/IOlapCubeParameter.h"

#include <memory>
#include <vector>

namespace olap {

// A variant that owns what it holds; copies copy the value.
class HeldVariant {
public:
    HeldVariant() { VariantInit(&m_value); }
    explicit HeldVariant(const VARIANT& value);
    HeldVariant(const HeldVariant& other) : HeldVariant(other.m_value) {}
    HeldVariant& operator=(const HeldVariant& other);
    ~HeldVariant() { VariantClear(&m_value); }
    const VARIANT& get() const { return m_value; }
    // A copy into `out`, which the caller clears.
    HRESULT copyTo(VARIANT* out) const;

private:
    VARIANT m_value;
};

struct CubeParameterData {
    LONG type = 0;
    LONG kind = 0;
    // The value, or the elements of a value set (kind 3).
    std::vector<HeldVariant> values;
};

struct CubeParameterList {
    std::vector<std::shared_ptr<CubeParameterData>> parameters;
    LONG writes = 0;
};

// The collection over `list`; null when memory runs out.
IOlapCubeParameters* CreateCubeParameters(std::shared_ptr<CubeParameterList> list);

} // namespace olap
