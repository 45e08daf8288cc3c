// The stand-in's cube parameters, their value sets and elements.
#include "engines/olap/OlapCubeParameters.h"

#include "engines/olap/OlapStandInObjects.h"

#include <new>

namespace olap {

// Implements the variant holder and serves a cube's parameters as COM objects over one shared
// CubeParameterList. The collection makes a new parameter object for each item asked for, and
// these objects point at the shared data, so a value written through one is read back through
// another. A parameter whose kind is OlapValueKindSet hands out its elements as a nested
// collection, copied at the moment of the call. Completed writes also raise the list's writes
// counter, which whoever holds the list can read.
HeldVariant::HeldVariant(const VARIANT& value)
{
    VariantInit(&m_value);
    (void)VariantCopy(&m_value, &value);
}

HeldVariant& HeldVariant::operator=(const HeldVariant& other)
{
    // VariantCopy releases what the destination held before it copies, so an object assigned to
    // itself is left alone.
    if (this != &other)
        (void)VariantCopy(&m_value, &other.m_value);
    return *this;
}

HRESULT HeldVariant::copyTo(VARIANT* out) const
{
    if (!out)
        return E_POINTER;
    // The old content of out is overwritten, not released, so the caller must pass a variant that
    // owns nothing.
    VariantInit(out);
    return VariantCopy(out, &m_value);
}

namespace {

class ValueSetElement final : public ComObject<ComInterface<IOlapValueSetElement, IID_IOlapValueSetElement>> {
public:
    explicit ValueSetElement(HeldVariant value) : m_value(std::move(value)) {}
    HRESULT getValue(VARIANT* value) override { return m_value.copyTo(value); }

private:
    HeldVariant m_value;
};

// Holds its own copy of the elements, so a set already handed out doesn't change when the
// parameter does.
class ValueSet final : public ComObject<ComInterface<IOlapValueSet, IID_IOlapValueSet>> {
public:
    explicit ValueSet(std::vector<HeldVariant> values) : m_values(std::move(values)) {}
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(m_values.size()), count); }
    HRESULT getItem(const VARIANT& index, IOlapValueSetElement** element) override
    {
        size_t at = 0;
        if (!element)
            return E_POINTER;
        *element = nullptr;
        if (!ItemIndexOf(index, m_values.size(), at))
            return E_INVALIDARG;
        *element = new (std::nothrow) ValueSetElement(m_values[at]);
        return *element ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<HeldVariant> m_values;
};

class Parameter final : public ComObject<ComInterface<IOlapCubeParameter, IID_IOlapCubeParameter>> {
public:
    Parameter(std::shared_ptr<CubeParameterList> list, std::shared_ptr<CubeParameterData> data)
        : m_list(std::move(list)), m_data(std::move(data))
    {
    }
    HRESULT getType(LONG* type) override { return HandOutNumber(m_data->type, type); }
    HRESULT getValueKind(LONG* kind) override { return HandOutNumber(m_data->kind, kind); }
    HRESULT getValue(VARIANT* value) override
    {
        if (!value)
            return E_POINTER;
        VariantInit(value);
        // Outside the set kind only the first entry counts; a parameter with no entry yet succeeds
        // with VT_EMPTY.
        if (m_data->kind != OlapValueKindSet)
            return m_data->values.empty() ? S_OK : m_data->values.front().copyTo(value);
        auto* set = new (std::nothrow) ValueSet(m_data->values);
        if (!set)
            return E_OUTOFMEMORY;
        value->vt = VT_UNKNOWN;
        // The variant takes over the reference the new object starts with, so the caller's
        // VariantClear releases the set.
        value->punkVal = static_cast<IOlapValueSet*>(set);
        return S_OK;
    }
    HRESULT setValue(const VARIANT& value) override
    {
        // A value set written back keeps its elements.
        if (m_data->kind != OlapValueKindSet) {
            try {
                // Replaces whatever was held by exactly one entry, the one getValue reads from the
                // front.
                m_data->values.assign(1, HeldVariant(value));
            } catch (const std::bad_alloc&) {
                return E_OUTOFMEMORY;
            }
        }
        // Reached for value sets too, so writing one back is counted although its elements stay.
        // Running out of memory above returns earlier and isn't counted.
        ++m_list->writes;
        return S_OK;
    }

private:
    std::shared_ptr<CubeParameterList> m_list;
    std::shared_ptr<CubeParameterData> m_data;
};

class Parameters final : public ComObject<ComInterface<IOlapCubeParameters, IID_IOlapCubeParameters>> {
public:
    explicit Parameters(std::shared_ptr<CubeParameterList> list) : m_list(std::move(list)) {}
    HRESULT getCount(LONG* count) override
    {
        return HandOutNumber(static_cast<LONG>(m_list->parameters.size()), count);
    }
    HRESULT getItem(const VARIANT& index, IUnknown** parameter) override
    {
        size_t at = 0;
        if (!parameter)
            return E_POINTER;
        *parameter = nullptr;
        if (!ItemIndexOf(index, m_list->parameters.size(), at))
            return E_INVALIDARG;
        auto* made = new (std::nothrow) Parameter(m_list, m_list->parameters[at]);
        if (!made)
            return E_OUTOFMEMORY;
        *parameter = static_cast<IOlapCubeParameter*>(made);
        return S_OK;
    }

private:
    std::shared_ptr<CubeParameterList> m_list;
};

} // namespace

// The list is shared, not copied: the caller's list sees values and write counts changed through
// the objects.
IOlapCubeParameters* CreateCubeParameters(std::shared_ptr<CubeParameterList> list)
{
    return new (std::nothrow) Parameters(std::move(list));
}

} // namespace olap
