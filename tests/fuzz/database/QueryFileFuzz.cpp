// Reads arbitrary bytes as a binary query file and builds what it reads into
// a query definition that takes every call: every input must end with a
// status or a failure, never a crash or a read beyond its bytes.
#include "database/queryfiles/CQueryFileReader.h"
#include "database/queryfiles/QueryFileReader.h"
#include "foundation/errors/ErrorReporting.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>

namespace {

// Plays both the definition and its logon, and accepts each call, so the builder is never stopped
// by a refusal and goes as far as the file's content takes it.
class AcceptingDefinition final : public QueryDefinitionTarget, public QueryLogonTarget {
public:
    HRESULT getLogon(QueryLogonTarget*& logon) override
    {
        // Hands out itself without adding a reference; the pointer is good only while the
        // definition on the caller's stack lives.
        logon = this;
        return S_OK;
    }
    HRESULT setUserId(const CString&) override { return S_OK; }
    HRESULT setPassword(const CString&) override { return S_OK; }
    HRESULT setConnectionProperty(const CString&, const CString&) override { return S_OK; }
    HRESULT setDefinitionProperty(const CString&, const CString&) override { return S_OK; }
    HRESULT setQueryFilePath(const CString&) override { return S_OK; }
    HRESULT setOptionNumber(int32_t) override { return S_OK; }
    HRESULT setSqlText(const CString&) override { return S_OK; }
    HRESULT addTable(const QueryTableSpec&) override { return S_OK; }
    HRESULT addLink(const QueryLinkSpec&) override { return S_OK; }
    HRESULT addResultField(const QueryResultSpec&) override
    {
        // Counted so that getResultFieldCount agrees with the fields the builder has added so far;
        // the specs themselves are dropped.
        ++m_results;
        return S_OK;
    }
    HRESULT getResultFieldCount(int32_t& count) override
    {
        count = m_results;
        return S_OK;
    }
    HRESULT addSortField(const QuerySortSpec&) override { return S_OK; }
    HRESULT setRecordSelection(const std::vector<QueryCriterionSpec>&) override { return S_OK; }
    HRESULT addParameter(const QueryParameterSpec&) override { return S_OK; }

private:
    int32_t m_results = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    // An own copy, since the reader takes the vector over below. The text test has to run before
    // that move, while the bytes are still here.
    std::vector<uint8_t> bytes(data, data + size);
    (void)IsQueryFileText(bytes);
    CQueryFileReader reader;
    reader.setBytes(std::move(bytes), u"fuzz.qry");
    // Building and prompt marking run only on a file that was read; a refused one goes straight to
    // the clean-up.
    if (reader.read()) {
        // New for each input, so its field count starts at zero.
        AcceptingDefinition definition;
        bool prompts = false;
        (void)reader.buildQueryDefinition(definition, false, prompts);
        (void)reader.markUsedPrompts(reader.getSqlText());
    }
    // Drops any error this input left behind, so that it doesn't carry over into the next run in
    // the same process.
    ClearCurrentError();
    return 0;
}
