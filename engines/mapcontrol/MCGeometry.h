#pragma once
// The engine's geometry objects: rectangles, points and coordinate systems
// with their datum and affine transform. Their settings are kept as given.
#include "engines/mapcontrol/MCObject.h"

namespace mapcontrol {

class MCRectangle : public MCObject {
public:
    MCRectangle(double minX = 0, double minY = 0, double maxX = 0, double maxY = 0);
    void set(double minX, double minY, double maxX, double maxY);
    double minX() const { return number(1); }
    double minY() const { return number(2); }
    double maxX() const { return number(3); }
    double maxY() const { return number(4); }

protected:
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;
};

class MCPoint : public MCObject {
public:
    MCPoint();

protected:
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;
};

// Numbers set by one method (DISPID `setter`) into the settings `first`,
// `first` + 1, ...: a datum (14 into 1 to 9) and an affine transform
// (8 into 1 to 7).
class MCNumberSet : public MCObject {
public:
    MCNumberSet(DISPID setter, DISPID first, int32_t count);
    // Takes the numbers of another set of the same shape.
    void assign(const MCNumberSet& other);

protected:
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    DISPID m_setter;
    DISPID m_first;
    int32_t m_count;
};

class MCCoordSys : public MCObject {
public:
    MCCoordSys();

protected:
    ~MCCoordSys() override;
    HRESULT call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result) override;

private:
    MCNumberSet* m_datum;
    MCRectangle* m_bounds;
    MCNumberSet* m_transform;
};

} // namespace mapcontrol
