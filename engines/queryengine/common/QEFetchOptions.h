#pragma once
// The fetch options of a connection manager (IQEConnectionManager.h): which
// kinds of table a connection's listing gives, how many, and the patterns
// their names and owners match.
#include "engines/queryengine/IQEConnectionManager.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"

#include <string>

class QEFetchOptions final : public QEObject<ComInterface<IQEFetchOptions, IID_IQEFetchOptions, IID_IDispatch>> {
public:
    // With the defaults of IQEConnectionManager.h; null when memory runs out.
    static QEFetchOptions* create();

    HRESULT getIncludes(LONG* includes) override;
    HRESULT setIncludes(LONG includes) override;
    HRESULT getSynonymsAndAliases(VARIANT_BOOL* on) override;
    HRESULT setSynonymsAndAliases(VARIANT_BOOL on) override;
    HRESULT getMaximumTables(LONG* most) override;
    HRESULT setMaximumTables(LONG most) override;
    HRESULT getTableNamePattern(BSTR* pattern) override;
    HRESULT setTableNamePattern(LPCOLESTR pattern) override;
    HRESULT getOwnerNamePattern(BSTR* pattern) override;
    HRESULT setOwnerNamePattern(LPCOLESTR pattern) override;

    // Whether a table of `kind` named `name` of `owner` is listed.
    bool admits(LONG kind, const std::u16string& name, const std::u16string& owner) const;
    // Whether a listing that gave `listed` tables is full.
    bool isFull(size_t listed) const;

private:
    QEFetchOptions() = default;
    ~QEFetchOptions() override = default;

    LONG m_includes = QEFetchDefaultIncludes;
    bool m_synonymsAndAliases = false;
    LONG m_maximumTables = QEFetchDefaultMaximum;
    std::u16string m_tablePattern;
    std::u16string m_ownerPattern;
};

// Whether `text` matches the LIKE `pattern` ("%" any run, "_" any one
// character, ASCII letters of either case); an empty pattern matches all.
bool MatchesNamePattern(const std::u16string& pattern, const std::u16string& text);
