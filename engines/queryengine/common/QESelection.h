#pragma once
// A term of a query's selection as every engine keeps it (IQESelection in
// IQEQuery.h): its type, its children, the field it compares, the
// operator and a copy of the values.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"

#include <vector>

class QESelection final : public QEObject<ComInterface<IQESelection, IID_IQESelection, IID_IDispatch>> {
public:
    static constexpr LONG AndType = 1;
    static constexpr LONG OrType = 2;
    static constexpr LONG FieldType = 3;
    static constexpr LONG NoRowType = 4;

    static QESelection* create() { return new QESelection; }
    // E_INVALIDARG for a type other than 1 to 4.
    HRESULT setType(LONG type) override;
    // E_POINTER for none.
    HRESULT addChild(IDispatch* child) override;
    HRESULT setField(IDispatch* field) override;
    // E_INVALIDARG for an operator other than 1 to 12.
    HRESULT setOperator(LONG op) override;
    // Keeps a copy; E_OUTOFMEMORY when it cannot be made.
    HRESULT setValues(const VARIANT& values) override;

    LONG type() const { return m_type; }
    const std::vector<ComPtr<IDispatch>>& children() const { return m_children; }
    IDispatch* field() const { return m_field.get(); }
    LONG op() const { return m_operator; }
    const VARIANT& values() const { return m_values; }

private:
    QESelection() { VariantInit(&m_values); }
    ~QESelection() override { VariantClear(&m_values); }
    LONG m_type = FieldType;
    std::vector<ComPtr<IDispatch>> m_children;
    ComPtr<IDispatch> m_field;
    LONG m_operator = 1;
    VARIANT m_values;
};
