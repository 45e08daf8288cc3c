#include "engines/queryengine/common/QERowsetColumns.h"

#include "engines/queryengine/IQEField.h"

#include <algorithm>
#include <new>

namespace {

// The same object: COM identity is the IUnknown each answers.
bool isSameObject(IDispatch* first, IDispatch* second)
{
    if (first == second)
        return true;
    if (!first || !second)
        return false;
    const auto one = ComPtr<IUnknown>::query(first, IID_IUnknown);
    const auto other = ComPtr<IUnknown>::query(second, IID_IUnknown);
    return one && one.get() == other.get();
}

} // namespace

QERowsetColumn* QERowsetColumn::create(IDispatch* field, LONG index, bool nullable)
{
    return new (std::nothrow) QERowsetColumn(field, index, nullable);
}

QERowsetColumn::QERowsetColumn(IDispatch* field, LONG index, bool nullable)
    : m_field(field), m_index(index), m_nullable(nullable)
{
    if (const auto base = ComPtr<IQEFieldBase>::query(field, IID_IQEFieldBase)) {
        BSTR text = nullptr;
        if (SUCCEEDED(base->getAlternateName(&text)))
            m_alternateName = TakeText(text);
        text = nullptr;
        if (SUCCEEDED(base->getName(&text)))
            m_fieldName = TakeText(text);
        LONG type = 255;
        if (SUCCEEDED(base->getValueType(&type)))
            m_valueType = type;
    }
}

HRESULT QERowsetColumn::getName(BSTR* name)
{
    return HandOutText(m_alternateName, name);
}

HRESULT QERowsetColumn::getIndex(LONG* index)
{
    return HandOutNumber(m_index, index);
}

HRESULT QERowsetColumn::getField(IDispatch** field)
{
    return HandOutObject<IDispatch>(m_field.get(), field);
}

HRESULT QERowsetColumn::getValueType(LONG* type)
{
    return HandOutNumber(m_valueType, type);
}

HRESULT QERowsetColumn::isNullable(VARIANT_BOOL* nullable)
{
    return HandOutFlag(m_nullable, nullable);
}

QERowsetColumnCollection* QERowsetColumnCollection::create(const std::vector<Entry>& fields)
{
    auto made = ComPtr<QERowsetColumnCollection>::adopt(new (std::nothrow) QERowsetColumnCollection);
    if (!made)
        return nullptr;
    try {
        made->m_columns.reserve(fields.size());
        for (const Entry& entry : fields) {
            auto column = ComPtr<QERowsetColumn>::adopt(
                QERowsetColumn::create(entry.field, static_cast<LONG>(made->m_columns.size()), entry.nullable));
            if (!column)
                return nullptr;
            made->m_columns.push_back(std::move(column));
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    return made.handOut();
}

HRESULT QERowsetColumnCollection::clear()
{
    return E_ACCESSDENIED;
}

HRESULT QERowsetColumnCollection::setItemValue(IDispatch*, const VARIANT&)
{
    return E_ACCESSDENIED;
}

HRESULT QERowsetColumnCollection::add(IDispatch*, VARIANT_BOOL)
{
    return E_ACCESSDENIED;
}

HRESULT QERowsetColumnCollection::remove(const VARIANT&)
{
    return E_ACCESSDENIED;
}

HRESULT QERowsetColumnCollection::getCount(LONG* count)
{
    return HandOutNumber(static_cast<LONG>(m_columns.size()), count);
}

QERowsetColumn* QERowsetColumnCollection::find(const VARIANT& key) const
{
    switch (key.vt) {
    case VT_I4:
    case VT_I2: {
        const LONG index = key.vt == VT_I4 ? key.lVal : key.iVal;
        if (index < 0 || static_cast<size_t>(index) >= m_columns.size())
            return nullptr;
        return m_columns[static_cast<size_t>(index)].get();
    }
    case VT_DISPATCH:
        for (const ComPtr<QERowsetColumn>& column : m_columns)
            if (key.pdispVal && isSameObject(column->field(), key.pdispVal))
                return column.get();
        return nullptr;
    case VT_BSTR: {
        const std::u16string wanted = key.bstrVal ? std::u16string(key.bstrVal, SysStringLen(key.bstrVal))
                                                  : std::u16string();
        if (wanted.empty())
            return nullptr;
        for (const ComPtr<QERowsetColumn>& column : m_columns)
            if (column->alternateName() == wanted)
                return column.get();
        for (const ComPtr<QERowsetColumn>& column : m_columns)
            if (column->fieldName() == wanted)
                return column.get();
        return nullptr;
    }
    default:
        return nullptr;
    }
}

HRESULT QERowsetColumnCollection::getItem(const VARIANT& key, IDispatch** item)
{
    if (!item)
        return E_POINTER;
    *item = nullptr;
    try {
        m_asked.push_back(key.vt);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    if (key.vt != VT_I4 && key.vt != VT_I2 && key.vt != VT_DISPATCH && key.vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    if (std::find(m_refused.begin(), m_refused.end(), key.vt) != m_refused.end())
        return DISP_E_BADINDEX;
    QERowsetColumn* column = find(key);
    if (!column)
        return DISP_E_BADINDEX;
    column->AddRef();
    *item = column;
    return S_OK;
}
