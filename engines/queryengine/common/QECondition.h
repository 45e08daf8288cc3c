#pragma once
// A term of a query's selection as every engine keeps it: the first field
// compared (the number: a QELink comparison operator) with the second,
// which is another field or a bound value (a constant of the selection). A
// set first flag negates the term; the second and third flags are kept for
// callers and do not change the term.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <cstddef>

class QECondition final : public QEObject<ComInterface<IQECondition, IID_IQECondition, IID_IDispatch>> {
public:
    static QECondition* create() { return new QECondition; }
    HRESULT setFirstField(IDispatch* field) override;
    HRESULT setSecondField(IDispatch* field) override;
    HRESULT setFirstFlag(LONG flag) override;
    HRESULT setNumber(LONG number) override;
    HRESULT setSecondFlag(LONG flag) override;
    HRESULT setThirdFlag(LONG flag) override;

    IDispatch* firstField() const { return m_fields[0].get(); }
    IDispatch* secondField() const { return m_fields[1].get(); }
    bool isNegated() const { return m_flags[0] != 0; }
    LONG comparison() const { return m_number; }
    // The flags in order: first, second, third.
    LONG flag(size_t index) const { return m_flags[index]; }

private:
    QECondition() = default;
    ~QECondition() override = default;
    ComPtr<IDispatch> m_fields[2];
    LONG m_flags[3] = {0, 0, 0};
    LONG m_number = 0;
};
