/*
 * Stores what callers set on a query and its options so that it can be read back, and answers an
 * open with a rowset that is at its end at once. Option values arrive as VARIANTs and pass through
 * numberOf before they are stored. A rowset's columns are settled when it is made; after that only
 * its cancelled flag changes, and nothing resets it.
 */
#include "tests/support/memoryengine/MemoryQuery.h"

#include "tests/support/memoryengine/MemoryCollection.h"
#include "tests/support/memoryengine/MemoryField.h"

#include <new>

namespace {

// Reduces a VARIANT to a LONG: a VT_I2 of 5 gives 5 and VARIANT_TRUE, which is -1, gives 1. Other
// types, VT_R8 or a by-reference value among them, give 0, which reads the same as an option never
// set.
LONG numberOf(const VARIANT& value)
{
    switch (value.vt) {
    case VT_I2:
        return value.iVal;
    case VT_I4:
        return value.lVal;
    case VT_BOOL:
        return value.boolVal ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace

HRESULT MemoryLogonOverride::setText(size_t entry, size_t which, LPCOLESTR text)
{
    // `entry` must be below 3 and `which` below 2, as neither index is checked; the public setters
    // pass constants within those limits.
    m_entries[entry].texts[which] = TextOf(text);
    return S_OK;
}

HRESULT MemoryLogonOverride::setFlag(size_t entry, LONG flag)
{
    m_entries[entry].flag = flag;
    return S_OK;
}

MemoryQueryOptions* MemoryQueryOptions::create()
{
    return new MemoryQueryOptions;
}

// The override is made once, with the options, so each getLogonOverride call hands out the same
// object and texts set through one pointer are seen through the next.
MemoryQueryOptions::MemoryQueryOptions() : m_override(ComPtr<MemoryLogonOverride>::adopt(MemoryLogonOverride::create()))
{
}

HRESULT MemoryQueryOptions::getLogonOverride(IQELogonOverride** override)
{
    return HandOutObject<IQELogonOverride>(m_override.get(), override);
}

HRESULT MemoryQueryOptions::setFirstReportSwitch(VARIANT_BOOL value)
{
    // Any nonzero value turns the switch on, not only VARIANT_TRUE.
    m_switches[0] = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT MemoryQueryOptions::setProcessingOption(LONG option, const VARIANT& value)
{
    m_processingOptions[option] = numberOf(value);
    return S_OK;
}

HRESULT MemoryQueryOptions::setSecondReportSwitch(VARIANT_BOOL value)
{
    m_switches[1] = value != VARIANT_FALSE;
    return S_OK;
}

HRESULT MemoryQueryOptions::setLegacySwitch(VARIANT_BOOL value)
{
    m_switches[2] = value != VARIANT_FALSE;
    return S_OK;
}

LONG MemoryQueryOptions::processingOption(LONG option) const
{
    // A lookup with find leaves the map unchanged, so asking for an unset option does not add an
    // entry.
    const auto found = m_processingOptions.find(option);
    return found == m_processingOptions.end() ? 0 : found->second;
}

MemoryBoundValue* MemoryBoundValue::create(void* buffer, LONG length, const std::u16string& name)
{
    return new MemoryBoundValue(buffer, length, name);
}

HRESULT MemoryBoundValue::setValueType(LONG type)
{
    // Refused before the base class is called, so the earlier type stays: after 6, a call with 16
    // fails and the type is still 6.
    if (type < 0 || (type > 15 && type != 255))
        return E_INVALIDARG;
    return QEBoundValue::setValueType(type);
}

MemoryRowset* MemoryRowset::create(const std::vector<ComPtr<IDispatch>>& resultFields)
{
    // Adopted at once, so the early returns below release the half-made rowset.
    auto made = ComPtr<MemoryRowset>::adopt(new (std::nothrow) MemoryRowset);
    if (!made)
        return nullptr;
    try {
        std::vector<QERowsetColumnCollection::Entry> entries;
        for (const ComPtr<IDispatch>& field : resultFields) {
            // The cast gives null for a field of another class, and the test below then counts its
            // column as nullable.
            const auto* column = dynamic_cast<const MemoryField*>(field.get());
            entries.push_back({field.get(), !column || column->isNullable()});
        }
        made->m_columns = ComPtr<QERowsetColumnCollection>::adopt(QERowsetColumnCollection::create(entries));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // getValueCount and columns() use m_columns without a check, so a rowset lacking them must not
    // leave here.
    return made->m_columns ? made.handOut() : nullptr;
}

HRESULT MemoryRowset::getColumns(IQECollection** columns)
{
    return HandOutObject<IQECollection>(m_columns.get(), columns);
}

HRESULT MemoryRowset::getRecordCount(LONG* count)
{
    return HandOutNumber(0, count);
}

HRESULT MemoryRowset::moveNext(VARIANT_BOOL* atEnd)
{
    // The end is reported even when the rowset is cancelled, so a loop that looks only at `atEnd`
    // still stops.
    if (!atEnd)
        return E_POINTER;
    *atEnd = VARIANT_TRUE;
    return m_cancelled ? E_ABORT : S_OK;
}

HRESULT MemoryRowset::getValueCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_columns->columns().size()), count);
}

HRESULT MemoryRowset::getValue(LONG, VARIANT* value)
{
    // Leaves the caller a valid VT_EMPTY to clear, even though the call fails.
    if (value)
        VariantInit(value);
    return E_UNEXPECTED;
}

HRESULT MemoryRowset::cancel()
{
    m_cancelled = true;
    return S_OK;
}

HRESULT MemoryRowset::isReady(VARIANT_BOOL* ready)
{
    return HandOutFlag(!m_cancelled, ready);
}

HRESULT MemoryRowset::rewind()
{
    return m_cancelled ? E_UNEXPECTED : S_OK;
}

HRESULT MemoryRowset::saveAsXml(LPCOLESTR, LONG, LONG, LONG)
{
    return E_NOTIMPL;
}

MemoryQuery* MemoryQuery::create()
{
    return new MemoryQuery;
}

// Both objects live as long as the query, so repeated getter calls reach the same parameters and
// options.
MemoryQuery::MemoryQuery()
    : m_parameters(ComPtr<MemoryCollection>::adopt(MemoryCollection::create())),
      m_options(ComPtr<MemoryQueryOptions>::adopt(MemoryQueryOptions::create()))
{
}

HRESULT MemoryQuery::getParameters(IQECollection** parameters)
{
    return HandOutObject<IQECollection>(m_parameters.get(), parameters);
}

HRESULT MemoryQuery::setOption(LONG option, const VARIANT& value)
{
    m_queryOptions[option] = numberOf(value);
    return S_OK;
}

LONG MemoryQuery::option(LONG option) const
{
    const auto found = m_queryOptions.find(option);
    return found == m_queryOptions.end() ? 0 : found->second;
}

HRESULT MemoryQuery::open(LONG, IQERowset** rowset)
{
    if (!rowset)
        return E_POINTER;
    *rowset = MemoryRowset::create(list(ResultFields).items());
    // create returns null on failure, so the caller's pointer is null whenever the result is
    // E_OUTOFMEMORY. On success it already carries the reference the caller must release.
    return *rowset ? S_OK : E_OUTOFMEMORY;
}

HRESULT MemoryQuery::getSqlText(LONG, BSTR* text)
{
    return HandOutText(std::u16string(), text);
}

HRESULT MemoryQuery::getOptions(IQEQueryOptions** options)
{
    return HandOutObject<IQEQueryOptions>(m_options.get(), options);
}

HRESULT MemoryQuery::openWithValues(const VARIANT&, LONG options, IQERowset** rowset)
{
    // The values are ignored, neither checked nor kept, so the result is the same as that of open.
    return open(options, rowset);
}
