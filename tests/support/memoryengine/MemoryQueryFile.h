#pragma once
// The in-memory query-file object and query-definition object, each made
// through its own class object.
#include "engines/queryengine/IQEQueryFile.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <string>

class MemoryQueryFile final : public QEObject<ComInterface<IQEQueryFile, IID_IQEQueryFile, IID_IDispatch>> {
public:
    static MemoryQueryFile* create() { return new MemoryQueryFile; }
    HRESULT getConnectionInfo(BSTR* text) override { return HandOutText(m_connectionInfo, text); }
    HRESULT getQueryText(BSTR* text) override { return HandOutText(m_queryText, text); }

    void setConnectionInfo(const std::u16string& text) { m_connectionInfo = text; }
    void setQueryText(const std::u16string& text) { m_queryText = text; }

private:
    MemoryQueryFile() = default;
    ~MemoryQueryFile() override = default;
    std::u16string m_connectionInfo;
    std::u16string m_queryText;
};

class MemoryQueryDefinition final
    : public QEObject<ComInterface<IQEQueryDefinition, IID_IQEQueryDefinition, IID_IDispatch>> {
public:
    static MemoryQueryDefinition* create() { return new MemoryQueryDefinition; }
    // E_INVALIDARG for no query.
    HRESULT setQuery(IDispatch* query) override;
    IDispatch* query() const { return m_query.get(); }

private:
    MemoryQueryDefinition() = default;
    ~MemoryQueryDefinition() override = default;
    ComPtr<IDispatch> m_query;
};

// Registers the class objects of both (each makes a new object), or
// revokes them.
void InstallMemoryQueryObjects(bool install);
