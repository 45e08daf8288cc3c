#pragma once
// A value bound to a caller's buffer, read when the query opens, or one
// that holds its own bytes. Its name is a field's formula name
// ("{alias.field}", braces optional). The caller keeps the buffer live
// while the value is in use.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"

#include <cstdint>
#include <string>
#include <vector>

class QEBoundValue : public QEObject<ComInterface<IQEValue, IID_IQEValue, IID_IDispatch>> {
public:
    static QEBoundValue* create(void* buffer, LONG length, const std::u16string& name);
    // A value of `type` that holds its own bytes (a command parameter's).
    static QEBoundValue* createHolding(std::vector<uint8_t> bytes, LONG type, const std::u16string& name);
    // Takes any type; the engine reading the value judges it.
    HRESULT setValueType(LONG type) override;

    LONG valueType() const { return m_type; }
    const std::u16string& name() const { return m_name; }
    const void* buffer() const { return m_buffer; }
    LONG length() const { return m_length; }

protected:
    QEBoundValue(void* buffer, LONG length, const std::u16string& name);
    ~QEBoundValue() override = default;

private:
    void* m_buffer;
    LONG m_length;
    std::u16string m_name;
    LONG m_type = 255;
    std::vector<uint8_t> m_held;
};
