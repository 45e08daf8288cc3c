/*
 * Keeps the corners, coordinates and parameters of these objects as numbered settings in MCObject
 * and answers the automation methods that set several of them in one call. Each call override
 * handles its own members and passes the rest on to MCObject::call. MCCoordSys creates its datum,
 * bounds and transform once and later copies numbers into them, so the objects it hands out stay
 * the ones it uses.
 */
#include "engines/mapcontrol/MCGeometry.h"

namespace mapcontrol {

MCRectangle::MCRectangle(double minX, double minY, double maxX, double maxY)
{
    set(minX, minY, maxX, maxY);
}

// Settings 5 and 6 are derived, so corners changed through here keep them in step. The corners are
// taken in the order given: (10, 5, 40, 25) stores a width of 30 and a height of 20, and a maxX
// below minX stores a negative width.
void MCRectangle::set(double minX, double minY, double maxX, double maxY)
{
    setNumber(1, VT_R8, minX);
    setNumber(2, VT_R8, minY);
    setNumber(3, VT_R8, maxX);
    setNumber(4, VT_R8, maxY);
    setNumber(5, VT_R8, maxX - minX);
    setNumber(6, VT_R8, maxY - minY);
}

HRESULT MCRectangle::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 7 && (flags & DISPATCH_METHOD)) {
        if (arguments.size() != 4)
            return DISP_E_BADPARAMCOUNT;
        set(VariantNumber(arguments[0]), VariantNumber(arguments[1]), VariantNumber(arguments[2]),
            VariantNumber(arguments[3]));
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

MCPoint::MCPoint()
{
    setDefaultNumber(1, VT_R8, 0);
    setDefaultNumber(2, VT_R8, 0);
}

HRESULT MCPoint::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == 3 && (flags & DISPATCH_METHOD)) {
        if (arguments.size() != 2)
            return DISP_E_BADPARAMCOUNT;
        setNumber(1, VT_R8, VariantNumber(arguments[0]));
        setNumber(2, VT_R8, VariantNumber(arguments[1]));
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

MCNumberSet::MCNumberSet(DISPID setter, DISPID first, int32_t count) : m_setter(setter), m_first(first), m_count(count)
{
    // The first number is a VT_I2 and the rest are doubles; assign and call repeat this rule, so a
    // setting keeps its type whichever way it is written.
    for (int32_t n = 0; n < count; ++n)
        setDefaultNumber(first + n, n == 0 ? VT_I2 : VT_R8, 0);
}

void MCNumberSet::assign(const MCNumberSet& other)
{
    // The setter and the count tell the shapes apart: a transform (8, 7 numbers) offered to a
    // datum (14, 9 numbers) changes nothing.
    if (other.m_setter != m_setter || other.m_count != m_count)
        return;
    for (int32_t n = 0; n < m_count; ++n)
        setNumber(m_first + n, n == 0 ? VT_I2 : VT_R8, other.number(other.m_first + n));
}

HRESULT MCNumberSet::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (member == m_setter && (flags & DISPATCH_METHOD)) {
        // The count is checked before the first write, so a refused call leaves the whole set as
        // it was.
        if (arguments.size() != static_cast<size_t>(m_count))
            return DISP_E_BADPARAMCOUNT;
        for (int32_t n = 0; n < m_count; ++n)
            setNumber(m_first + n, n == 0 ? VT_I2 : VT_R8, VariantNumber(arguments[static_cast<size_t>(n)]));
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

MCCoordSys::MCCoordSys()
    : m_datum(new MCNumberSet(14, 1, 9)), m_bounds(new MCRectangle()), m_transform(new MCNumberSet(8, 1, 7))
{
    setDefaultNumber(1, VT_I2, 0);
    setDefaultNumber(3, VT_I2, 7);
    for (DISPID member = 5; member <= 13; ++member)
        setDefaultNumber(member, VT_R8, 0);
}

MCCoordSys::~MCCoordSys()
{
    m_datum->Release();
    m_bounds->Release();
    m_transform->Release();
}

HRESULT MCCoordSys::call(DISPID member, WORD flags, const std::vector<VARIANT*>& arguments, VARIANT* result)
{
    if (flags & DISPATCH_PROPERTYGET) {
        if (member == 2)
            return giveObject(m_datum, result);
        if (member == 4)
            return giveObject(m_bounds, result);
        if (member == 14)
            return giveObject(m_transform, result);
    }
    if (member == 15 && (flags & DISPATCH_METHOD)) {
        // Type, datum, units, nine parameters, bounds, affine transform.
        if (arguments.size() != 14)
            return DISP_E_BADPARAMCOUNT;
        setNumber(1, VT_I2, VariantNumber(arguments[0]));
        if (!IsMissing(arguments[2]))
            setNumber(3, VT_I2, VariantNumber(arguments[2]));
        // Arguments 3 to 11 go to settings 5 to 13, and one that is missing keeps its setting's
        // present value.
        for (DISPID n = 0; n < 9; ++n) {
            if (!IsMissing(arguments[static_cast<size_t>(3 + n)]))
                setNumber(5 + n, VT_R8, VariantNumber(arguments[static_cast<size_t>(3 + n)]));
        }
        // Our own datum and transform only: they are copied by their numbers.
        if (arguments[1]->vt == VT_DISPATCH)
            if (auto* datum = dynamic_cast<MCNumberSet*>(arguments[1]->pdispVal))
                m_datum->assign(*datum);
        // An object of another kind, or a null one, makes the cast give null; the transform then
        // stays as it was and the call still succeeds.
        if (arguments[13]->vt == VT_DISPATCH)
            if (auto* transform = dynamic_cast<MCNumberSet*>(arguments[13]->pdispVal))
                m_transform->assign(*transform);
        if (arguments[12]->vt == VT_DISPATCH && arguments[12]->pdispVal) {
            // Our own rectangles only: the bounds are copied by their settings.
            auto* given = dynamic_cast<MCRectangle*>(arguments[12]->pdispVal);
            if (given)
                m_bounds->set(given->minX(), given->minY(), given->maxX(), given->maxY());
        }
        return S_OK;
    }
    return MCObject::call(member, flags, arguments, result);
}

} // namespace mapcontrol
