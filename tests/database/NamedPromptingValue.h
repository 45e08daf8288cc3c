#pragma once
// A remembered parameter value for the tests: it names its parameter field
// and holds no value of its own.
#include "database/interface/DBPromptingVarInfo.h"
#include "foundation/errors/StatusCodes.h"

namespace databasetest {

class NamedValue : public DBPromptingVarValueItem {
public:
    explicit NamedValue(const CString& field) : m_field(field) {}
    CString getParameterFieldName() const override { return m_field; }
    uint16_t getParameterFieldId() const override { return 0; }
    uint32_t resolve(RDFieldManager*) override { return Status::Ok; }
    DBPromptingVarValueItem* clone() const override { return new NamedValue(m_field); }
    bool matchesKey(const CString& key) const override { return key.CompareNoCase(m_field) == 0; }

private:
    CString m_field;
};

} // namespace databasetest
