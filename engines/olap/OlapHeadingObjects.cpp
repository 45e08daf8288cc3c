// The stand-in's filters, sort lists, special fields, headings and sort
// descriptions.
#include "engines/olap/OlapStandInObjects.h"

#include "engines/olap/OlapCubeParameters.h"

#include <new>
#include <utility>

namespace olap {

namespace {

// Provides the small COM collections that describe filters, sorting, extra fields and headings,
// together with the functions that create them empty. They record what a client adds and hand it
// back by count and index; nothing here filters or sorts data. Lists give out items either as new
// objects that copy an entry or, for fields, as the stored object itself. This helper passes a new
// object with its first reference to a non-null out pointer and turns a failed allocation into
// E_OUTOFMEMORY.
template <class Interface, class Object> HRESULT handOutNew(Object* made, Interface** out)
{
    *out = made;
    return made ? S_OK : E_OUTOFMEMORY;
}

// Conditions are kept as text in the order added, duplicates included, and can be counted or
// cleared but not read back. The text isn't checked.
class Filter final : public ComObject<ComInterface<IOlapFilter, IID_IOlapFilter>> {
public:
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(m_conditions.size()), count); }
    HRESULT addCondition(LPCOLESTR condition) override
    {
        try {
            m_conditions.push_back(TextOf(condition));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }
    HRESULT clear() override
    {
        m_conditions.clear();
        return S_OK;
    }

private:
    std::vector<std::u16string> m_conditions;
};

// Carries only the flag of a sort entry; the description stays inside SortList.
class SortEntry final : public ComObject<ComInterface<IOlapSortEntry, IID_IOlapSortEntry>> {
public:
    explicit SortEntry(VARIANT_BOOL flag) : m_flag(flag) {}
    HRESULT getFlag(VARIANT_BOOL* flag) override
    {
        if (!flag)
            return E_POINTER;
        *flag = m_flag;
        return S_OK;
    }

private:
    VARIANT_BOOL m_flag;
};

class SortList final : public ComObject<ComInterface<IOlapSortList, IID_IOlapSortList>> {
public:
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(m_entries.size()), count); }
    HRESULT getItem(const VARIANT& index, IOlapSortEntry** entry) override
    {
        size_t at = 0;
        if (!entry)
            return E_POINTER;
        *entry = nullptr;
        if (!ItemIndexOf(index, m_entries.size(), at))
            return E_INVALIDARG;
        // Makes a new entry on each call, so asking twice for one index gives two objects with the
        // same flag.
        return handOutNew(new (std::nothrow) SortEntry(m_entries[at].second), entry);
    }
    HRESULT add(LPCOLESTR description, VARIANT_BOOL flag) override
    {
        try {
            // Description and flag are stored as a pair, which keeps them together. Adding the
            // same description again makes a second entry instead of replacing the first.
            m_entries.emplace_back(TextOf(description), flag);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

private:
    std::vector<std::pair<std::u16string, VARIANT_BOOL>> m_entries;
};

class Field final : public ComObject<ComInterface<IOlapField, IID_IOlapField>> {
public:
    Field(std::u16string name, LONG type) : m_name(std::move(name)), m_type(type) {}
    HRESULT getName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getType(LONG* type) override { return HandOutNumber(m_type, type); }

private:
    std::u16string m_name;
    LONG m_type;
};

// Unlike the other lists here, this one stores COM objects, so a field returned by add and the one
// later read by index are the same object.
class Fields final : public ComObject<ComInterface<IOlapFields, IID_IOlapFields>> {
public:
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(m_fields.size()), count); }
    HRESULT getItem(const VARIANT& index, IOlapField** field) override
    {
        size_t at = 0;
        if (!field)
            return E_POINTER;
        *field = nullptr;
        if (!ItemIndexOf(index, m_fields.size(), at))
            return E_INVALIDARG;
        *field = m_fields[at].handOut();
        return S_OK;
    }
    // The out pointer is optional: a null one still adds the field. The unnamed number has no
    // effect, and a name already in the list is accepted again.
    HRESULT add(LPCOLESTR name, LONG type, LONG, IOlapField** field) override
    {
        if (field)
            *field = nullptr;
        // The ComPtr takes over the first reference, so the field is freed by itself if it can't
        // be stored below.
        auto made = ComPtr<IOlapField>::adopt(new (std::nothrow) Field(TextOf(name), type));
        if (!made)
            return E_OUTOFMEMORY;
        try {
            m_fields.push_back(made);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        // Written only once the list holds the field, so a caller never receives one whose add
        // failed.
        if (field)
            *field = made.handOut();
        return S_OK;
    }
    // Changes no field; it only counts the calls, and getApplyCount reports that number.
    HRESULT apply() override
    {
        ++m_applied;
        return S_OK;
    }
    HRESULT getApplyCount(LONG* count) override { return HandOutNumber(m_applied, count); }

private:
    std::vector<ComPtr<IOlapField>> m_fields;
    LONG m_applied = 0;
};

// Owns its copies of name and value, so it stays valid after the heading or the collection it came
// from is gone.
class HeadingValue final : public ComObject<ComInterface<IOlapHeadingValue, IID_IOlapHeadingValue>> {
public:
    HeadingValue(std::u16string name, HeldVariant value) : m_name(std::move(name)), m_value(std::move(value)) {}
    HRESULT getFieldName(BSTR* name) override { return HandOutText(m_name, name); }
    HRESULT getValue(VARIANT* value) override { return m_value.copyTo(value); }

private:
    std::u16string m_name;
    HeldVariant m_value;
};

using HeadingEntries = std::vector<std::pair<std::u16string, HeldVariant>>;

// A fixed copy of a heading's entries, taken when getValues is called.
class HeadingValues final : public ComObject<ComInterface<IOlapHeadingValues, IID_IOlapHeadingValues>> {
public:
    explicit HeadingValues(HeadingEntries entries) : m_entries(std::move(entries)) {}
    HRESULT getCount(LONG* count) override { return HandOutNumber(static_cast<LONG>(m_entries.size()), count); }
    HRESULT getItem(const VARIANT& index, IOlapHeadingValue** value) override
    {
        size_t at = 0;
        if (!value)
            return E_POINTER;
        *value = nullptr;
        if (!ItemIndexOf(index, m_entries.size(), at))
            return E_INVALIDARG;
        return handOutNew(new (std::nothrow) HeadingValue(m_entries[at].first, m_entries[at].second), value);
    }

private:
    HeadingEntries m_entries;
};

class Heading final : public ComObject<ComInterface<IOlapHeading, IID_IOlapHeading>> {
public:
    HRESULT getValues(IOlapHeadingValues** values) override
    {
        if (!values)
            return E_POINTER;
        *values = nullptr;
        try {
            // The allocation of the object itself returns null on failure, but copying the entries
            // for it can still throw bad_alloc. The catch keeps that exception from crossing the
            // COM interface.
            return handOutNew(new (std::nothrow) HeadingValues(m_entries), values);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
    }
    // Copies the variant, so the caller keeps ownership of the one passed in. Entries with the
    // same field name stand side by side, and collections handed out earlier don't show the new
    // one.
    HRESULT addValue(LPCOLESTR fieldName, const VARIANT& value) override
    {
        try {
            m_entries.emplace_back(TextOf(fieldName), HeldVariant(value));
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        }
        return S_OK;
    }

private:
    HeadingEntries m_entries;
};

class SortDescription final : public ComObject<ComInterface<IOlapSortDescription, IID_IOlapSortDescription>> {
public:
    explicit SortDescription(std::u16string description) : m_description(std::move(description)) {}
    HRESULT getDescription(BSTR* description) override { return HandOutText(m_description, description); }

private:
    std::u16string m_description;
};

} // namespace

// These creators return an empty object whose first reference belongs to the caller, or null when
// memory runs out.
IOlapFilter* CreateFilter() { return new (std::nothrow) Filter(); }
IOlapSortList* CreateSortList() { return new (std::nothrow) SortList(); }
IOlapFields* CreateFields() { return new (std::nothrow) Fields(); }
IOlapHeading* CreateHeading() { return new (std::nothrow) Heading(); }

} // namespace olap

// Stands outside the namespace and has no result code, so null is the one sign of failure. It
// covers both ways memory can run out: the allocation that returns null and the text copy that
// throws. The caller owns the reference returned.
IUnknown* CreateOlapSortDescription(LPCOLESTR description)
{
    try {
        return new (std::nothrow) olap::SortDescription(olap::TextOf(description));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
