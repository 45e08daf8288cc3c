#pragma once
// A link of the SQLite engine from a column of one table to a column of
// another: a join of the query, by its operator and type.
#include "engines/queryengine/IQELink.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

class SqliteLink final : public QEObject<ComInterface<IQELink, IID_IQELink, IID_IDispatch>> {
public:
    static SqliteLink* create() { return new SqliteLink; }

    // E_FAIL while the field is not set.
    HRESULT getFromField(IDispatch** field) override;
    // The fields must answer IQEField: E_INVALIDARG otherwise.
    HRESULT setFromField(IDispatch* field) override;
    HRESULT getToField(IDispatch** field) override;
    HRESULT setToField(IDispatch* field) override;
    HRESULT getOperator(LONG* comparison) override;
    // One of the QELink comparison operators: E_INVALIDARG otherwise.
    HRESULT setOperator(LONG comparison) override;
    HRESULT getLinkType(LONG* type) override;
    // One of the QELink link types: E_INVALIDARG otherwise.
    HRESULT setLinkType(LONG type) override;
    HRESULT getLinkOption(LONG* option) override;

    IDispatch* fromField() const { return m_from.get(); }
    IDispatch* toField() const { return m_to.get(); }
    LONG comparison() const { return m_operator; }
    LONG linkType() const { return m_linkType; }

private:
    SqliteLink() = default;
    ~SqliteLink() override = default;

    ComPtr<IDispatch> m_from;
    ComPtr<IDispatch> m_to;
    LONG m_operator = QELinkEqual;
    LONG m_linkType = QELinkInner;
};

// Whether `type` is one of the QELink link types; the look-up types join
// as inner joins do, the query being one statement.
bool IsSqliteLinkType(LONG type);
// The SQL text of a comparison operator, null for an unknown one.
const char16_t* SqlComparisonText(LONG comparison);
