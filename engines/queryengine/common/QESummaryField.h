#pragma once
// A summary the database is asked to compute: an aggregate code over one
// field. It answers for its type, length and table as the summarized field
// does, and goes by the aggregate and the field's name.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <string>

class QESummaryField final
    : public QEObject<ComInterface<IQESummaryField, IID_IQESummaryField, IID_IQEFieldBase, IID_IDispatch>> {
public:
    static QESummaryField* create() { return new QESummaryField; }

    // The summarized field's name; empty before it has one.
    HRESULT getName(BSTR* name) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    // The summarized field's; 255 and 0 before it has one.
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    // The aggregate code and the summarized field's name: "3(Amount)".
    HRESULT getAlternateName(BSTR* name) override;
    HRESULT getMatchText(BSTR* text) override;
    // The summarized field's table; E_FAIL before it has one.
    HRESULT getTable(IQETable** table) override;
    HRESULT setAggregate(LONG aggregate) override;
    HRESULT getAggregate(LONG* aggregate) override;
    HRESULT setSummarizedField(IDispatch* field) override;
    HRESULT getSummarizedField(IQEFieldBase** field) override;

private:
    QESummaryField() = default;
    ~QESummaryField() override = default;
    std::u16string summarizedName() const;

    LONG m_aggregate = 0;
    ComPtr<IQEFieldBase> m_summarized;
};
