/*
 * Lets a test decide how query opens turn out and see what was asked of them, through one
 * QueryScript that the engine, its queries, their parameters and their rowsets share by reference.
 * Creating the engine component yields the ScriptedQueryEngine, whose newQuery wraps an inner
 * query; both kinds of open then take the next scripted result or make a ScriptedRowset with the
 * inner query's result fields as columns. No open reaches the inner query. The script must outlive
 * every object that refers to it, and its answers must be set before the open they are meant for.
 */
#pragma once
// An engine for the query's tests: it hands every call to the in-memory
// engine except the queries it makes, whose opens answer what the test
// scripted, whose rowsets stay unready as long as the test says, and whose
// parameter collection records the values it is given. Installed as the
// process's engine component.
#include "engines/queryengine/IQECollection.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/QueryEngineClasses.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QERowsetColumns.h"
#include "platform/com/ComPtr.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"
#include "tests/support/memoryengine/MemoryQuery.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

// What the scripted queries answer, and what they saw.
struct QueryScript {
    // Answered by the next opens, in turn, before the real open.
    std::deque<HRESULT> openResults;
    // Run when an open answers a scripted failure.
    std::function<void(HRESULT)> onScriptedFailure;
    // How many times a new rowset answers "not ready"; -1: until cancelled.
    int unreadyAnswers = 0;
    // Counted before the scripted result is looked at, so opens that fail by script are included.
    int openCalls = 0;
    int openWithValuesCalls = 0;
    LONG lastOpenOptions = -1;
    int cancelCalls = 0;
    // What the rowsets answer for their record count.
    HRESULT recordCountResult = S_OK;
    LONG recordCount = 0;
    // The parameters given values, with the values.
    std::vector<std::pair<IDispatch*, LONG>> parameterValues;
    // The values bound at the last open with values.
    struct Bound {
        LONG length;
        LONG type;
        int32_t firstWord;
    };
    // Emptied by each open with values, so it describes the last one only. Values that are no
    // MemoryBoundValue leave no entry, and the list can be shorter than the array passed.
    std::vector<Bound> boundValues;
    // The engine's query under the last one made.
    ComPtr<IQEQuery> lastQuery;
};

// A rowset without rows. It is its own record cursor, so a cancel through the one interface is
// seen by moveNext on the other.
class ScriptedRowset final : public QEObject<ComInterface<IQERowset, IID_IQERowset, IID_IDispatch>,
                                 ComInterface<IQERecordCursor, IID_IQERecordCursor>> {
public:
    // The columns carry the fields of `resultFields`, the inner query's.
    ScriptedRowset(QueryScript& script, IQECollection* resultFields)
        : m_script(script), m_unready(script.unreadyAnswers)
    {
        // `held` owns the fields while `entries` carries bare pointers to them, so it has to live
        // until the collection is created.
        std::vector<ComPtr<IDispatch>> held;
        LONG count = 0;
        if (resultFields && SUCCEEDED(resultFields->getCount(&count)))
            for (LONG index = 0; index < count; ++index) {
                VARIANT key;
                VariantInit(&key);
                key.vt = VT_I4;
                key.lVal = index;
                ComPtr<IDispatch> field;
                // A field that cannot be fetched is left out, which moves the later columns down
                // by one index.
                if (SUCCEEDED(resultFields->getItem(key, field.out())))
                    held.push_back(field);
            }
        std::vector<QERowsetColumnCollection::Entry> entries;
        for (const ComPtr<IDispatch>& field : held)
            entries.push_back({field.get(), true});
        m_columns = ComPtr<QERowsetColumnCollection>::adopt(QERowsetColumnCollection::create(entries));
    }
    HRESULT getColumns(IQECollection** columns) override
    {
        if (!m_columns)
            return E_OUTOFMEMORY;
        return HandOutObject<IQECollection>(m_columns.get(), columns);
    }
    HRESULT cancel() override
    {
        // Cancelling ends the waiting: from here on isReady answers true and moveNext gives
        // E_ABORT.
        ++m_script.cancelCalls;
        m_cancelled = true;
        return S_OK;
    }
    HRESULT isReady(VARIANT_BOOL* ready) override
    {
        // The answer is formed before the count goes down: a start of 2 gives no, no, yes. A start
        // of -1 is neither 0 nor above 0, so it does not change and the answer stays no until
        // cancel.
        const bool answer = m_cancelled || m_unready == 0;
        if (m_unready > 0)
            --m_unready;
        return HandOutFlag(answer, ready);
    }
    HRESULT rewind() override { return S_OK; }
    HRESULT saveAsXml(LPCOLESTR, LONG, LONG, LONG) override { return E_NOTIMPL; }
    HRESULT getRecordCount(LONG* count) override
    {
        *count = m_script.recordCount;
        return m_script.recordCountResult;
    }
    HRESULT moveNext(VARIANT_BOOL* atEnd) override
    {
        *atEnd = VARIANT_TRUE;
        return m_cancelled ? E_ABORT : S_OK;
    }
    HRESULT getValueCount(LONG* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT getValue(LONG, VARIANT*) override { return E_UNEXPECTED; }

private:
    ~ScriptedRowset() override = default;
    QueryScript& m_script;
    // Copied from the script at construction: a later change of unreadyAnswers reaches only
    // rowsets made after it.
    int m_unready;
    bool m_cancelled = false;
    ComPtr<QERowsetColumnCollection> m_columns;
};

// A collection that looks empty but accepts a value for whatever parameter it is given, noting it
// in the script. The notes outlast the collection, since getParameters makes a new one for each
// call.
class RecordingParameters final
    : public QEObject<ComInterface<IQECollection, IID_IQECollection, IID_IDispatch>> {
public:
    explicit RecordingParameters(QueryScript& script) : m_script(script) {}
    HRESULT getItem(const VARIANT&, IDispatch**) override { return DISP_E_BADINDEX; }
    HRESULT getCount(LONG* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT add(IDispatch*, VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT remove(const VARIANT&) override { return E_NOTIMPL; }
    HRESULT setItemValue(IDispatch* parameter, const VARIANT& values) override
    {
        // Only VT_I4 values are kept as they are; any other kind is noted as -1, the same as a
        // real -1. The pointer is stored without a reference, so it is good for comparing, not for
        // calling.
        m_script.parameterValues.emplace_back(parameter, values.vt == VT_I4 ? values.lVal : -1);
        return S_OK;
    }
    HRESULT clear() override { return S_OK; }

private:
    ~RecordingParameters() override = default;
    QueryScript& m_script;
};

class ScriptedQuery final : public QEObject<ComInterface<IQEQuery, IID_IQEQuery, IID_IDispatch>> {
public:
    ScriptedQuery(IQEQuery* inner, QueryScript& script) : m_inner(inner), m_script(script) {}
    HRESULT getResultFields(IQECollection** fields) override { return m_inner->getResultFields(fields); }
    HRESULT getSortFields(IQECollection** fields) override { return m_inner->getSortFields(fields); }
    HRESULT getGroupFields(IQECollection** fields) override { return m_inner->getGroupFields(fields); }
    HRESULT getParameters(IQECollection** parameters) override
    {
        *parameters = new RecordingParameters(m_script);
        return S_OK;
    }
    HRESULT setOption(LONG option, const VARIANT& value) override { return m_inner->setOption(option, value); }
    HRESULT getLinks(IQECollection** links) override { return m_inner->getLinks(links); }
    HRESULT setDistinct(VARIANT_BOOL distinct) override { return m_inner->setDistinct(distinct); }
    HRESULT open(LONG options, IQERowset** rowset) override
    {
        ++m_script.openCalls;
        return answer(options, rowset);
    }
    HRESULT getSqlText(LONG which, BSTR* text) override { return m_inner->getSqlText(which, text); }
    HRESULT getRestrictions(IQECollection** restrictions) override { return m_inner->getRestrictions(restrictions); }
    HRESULT getOptions(IQEQueryOptions** options) override { return m_inner->getOptions(options); }
    HRESULT openWithValues(const VARIANT& values, LONG options, IQERowset** rowset) override
    {
        ++m_script.openWithValuesCalls;
        m_script.boundValues.clear();
        // Starts at -1 so the loop runs no turn when `values` is not an array of VT_UNKNOWN. The
        // bound is the last index, not a count: three values give 2, hence the <= below.
        LONG upper = -1;
        if (values.vt == (VT_ARRAY | VT_UNKNOWN) && values.parray)
            SafeArrayGetUBound(values.parray, 1, &upper);
        for (LONG index = 0; index <= upper; ++index) {
            IUnknown* item = nullptr;
            // SafeArrayGetElement hands out an added reference for an interface element, which is
            // why `item` is released at the end of the turn.
            SafeArrayGetElement(values.parray, &index, &item);
            const auto asked = ComPtr<IQEValue>::query(item, IID_IQEValue);
            if (const auto* value = dynamic_cast<const MemoryBoundValue*>(asked.get())) {
                // Zeroed first, because a buffer shorter than four bytes fills only part of it: a
                // two-byte 7 leaves the other two bytes 0 and reads as 7 on a little-endian
                // machine.
                int32_t word = 0;
                std::memcpy(&word, value->buffer(), std::min<size_t>(sizeof word, static_cast<size_t>(value->length())));
                m_script.boundValues.push_back({value->length(), value->valueType(), word});
            }
            if (item)
                item->Release();
        }
        return answer(options, rowset);
    }
    HRESULT getConditions(IQECollection** conditions) override { return m_inner->getConditions(conditions); }

private:
    ~ScriptedQuery() override = default;
    // Both opens end here. With {E_FAIL, S_OK} in openResults the first open fails, the second
    // takes S_OK and makes a rowset, and later ones find the queue empty and do the same. A
    // scripted success code only lets the open go on; the caller gets S_OK whatever its value.
    HRESULT answer(LONG options, IQERowset** rowset)
    {
        *rowset = nullptr;
        m_script.lastOpenOptions = options;
        if (!m_script.openResults.empty()) {
            const HRESULT result = m_script.openResults.front();
            // Taken off before the callback runs, so the callback finds the queue as the next open
            // will and may add to it.
            m_script.openResults.pop_front();
            if (FAILED(result)) {
                if (m_script.onScriptedFailure)
                    m_script.onScriptedFailure(result);
                return result;
            }
        }
        ComPtr<IQECollection> resultFields;
        // The result is not checked: if resultFields stays null, the rowset is made without
        // columns.
        m_inner->getResultFields(resultFields.out());
        *rowset = new ScriptedRowset(m_script, resultFields.get());
        return S_OK;
    }
    ComPtr<IQEQuery> m_inner;
    QueryScript& m_script;
};

class ScriptedQueryEngine final : public QEObject<ComInterface<IQEEngine, IID_IQEEngine, IID_IDispatch>> {
public:
    ScriptedQueryEngine(IQEEngine* inner, QueryScript& script) : m_inner(inner), m_script(script) {}
    HRESULT getConnections(IQECollection** connections) override { return m_inner->getConnections(connections); }
    HRESULT getGlobalProperties(IQECollection** properties) override
    {
        return m_inner->getGlobalProperties(properties);
    }
    HRESULT findMatchingConnection(IQEConnection* connection, LONG match, IQEConnection** shared) override
    {
        return m_inner->findMatchingConnection(connection, match, shared);
    }
    HRESULT setLocale(LPCOLESTR locale) override { return m_inner->setLocale(locale); }
    HRESULT newConnection(IQEConnection** connection) override { return m_inner->newConnection(connection); }
    HRESULT newProperty(IQEProperty** property) override { return m_inner->newProperty(property); }
    HRESULT newQuery(IQEQuery** query) override
    {
        ComPtr<IQEQuery> inner;
        // If the inner engine fails, its result is passed on and neither the script nor `query` is
        // touched.
        if (const HRESULT result = m_inner->newQuery(inner.out()); FAILED(result))
            return result;
        // Lets a test look at the inner query, where the forwarded calls have left their effect;
        // the reference keeps it alive after the caller drops the wrapper.
        m_script.lastQuery = inner;
        *query = new ScriptedQuery(inner.get(), m_script);
        return S_OK;
    }
    HRESULT newLink(IQELink** link) override { return m_inner->newLink(link); }
    HRESULT newSessionWriter(IQESessionWriter** writer) override { return m_inner->newSessionWriter(writer); }
    HRESULT newSessionReader(IQESessionReader** reader) override { return m_inner->newSessionReader(reader); }
    HRESULT refreshDrivers() override { return m_inner->refreshDrivers(); }
    HRESULT newBoundValue(void* buffer, LONG length, LPCOLESTR name, IQEValue** value) override
    {
        return m_inner->newBoundValue(buffer, length, name, value);
    }
    HRESULT newCondition(IQECondition** condition) override { return m_inner->newCondition(condition); }
    HRESULT newSelection(IQESelection** selection) override { return m_inner->newSelection(selection); }
    HRESULT newRange(IQEParameterRange** range) override { return m_inner->newRange(range); }
    HRESULT newSummaryField(IQESummaryField** field) override { return m_inner->newSummaryField(field); }
    HRESULT newExpressionField(LPCOLESTR text, LONG valueType, LONG length, LONG fieldCount,
        IDispatch* const* fields, IQEField** field) override
    {
        return m_inner->newExpressionField(text, valueType, length, fieldCount, fields, field);
    }

private:
    ~ScriptedQueryEngine() override = default;
    ComPtr<IQEEngine> m_inner;
    QueryScript& m_script;
};

// Makes `engine` the process's engine component (null revokes it).
inline void InstallScriptedQueryEngine(ScriptedQueryEngine* engine)
{
    // Gives out the one engine it holds instead of making new ones, so every component created
    // through it shares the same script.
    class Factory final : public ComObject<ComInterface<IClassFactory, IID_IClassFactory>> {
    public:
        explicit Factory(ScriptedQueryEngine* engine) : m_engine(engine) {}
        HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override
        {
            return outer ? CLASS_E_NOAGGREGATION : m_engine->QueryInterface(iid, object);
        }
        HRESULT LockServer(BOOL) override { return S_OK; }

    private:
        ~Factory() override = default;
        ComPtr<ScriptedQueryEngine> m_engine;
    };
    // The registered engine refers to its QueryScript, so revoke it before that script goes out of
    // scope.
    if (!engine) {
        RegisterQueryEngineClass(CLSID_QEEngine, nullptr);
        return;
    }
    auto factory = ComPtr<IClassFactory>::adopt(new Factory(engine));
    RegisterQueryEngineClass(CLSID_QEEngine, factory.get());
}
