#pragma once
// The in-memory query: it keeps what its caller gives it (fields, links,
// conditions, options) and opens a rowset that holds no rows; reading rows
// is the real engine's work.
#include "engines/queryengine/IQEQuery.h"
#include "engines/queryengine/IQERecordCursor.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEBoundValue.h"
#include "engines/queryengine/common/QEObject.h"
#include "engines/queryengine/common/QEQueryLists.h"
#include "engines/queryengine/common/QERowsetColumns.h"
#include "platform/com/ComPtr.h"

#include <array>
#include <map>
#include <string>
#include <vector>

class MemoryCollection;

class MemoryLogonOverride final
    : public QEObject<ComInterface<IQELogonOverride, IID_IQELogonOverride, IID_IDispatch>> {
public:
    static MemoryLogonOverride* create() { return new MemoryLogonOverride; }
    HRESULT setEntry1FirstText(LPCOLESTR text) override { return setText(0, 0, text); }
    HRESULT setEntry1SecondText(LPCOLESTR text) override { return setText(0, 1, text); }
    HRESULT setEntry1Flag(LONG flag) override { return setFlag(0, flag); }
    HRESULT setEntry2FirstText(LPCOLESTR text) override { return setText(1, 0, text); }
    HRESULT setEntry2SecondText(LPCOLESTR text) override { return setText(1, 1, text); }
    HRESULT setEntry2Flag(LONG flag) override { return setFlag(1, flag); }
    HRESULT setEntry3FirstText(LPCOLESTR text) override { return setText(2, 0, text); }
    HRESULT setEntry3SecondText(LPCOLESTR text) override { return setText(2, 1, text); }
    HRESULT setEntry3Flag(LONG flag) override { return setFlag(2, flag); }

    struct Entry {
        std::u16string texts[2];
        LONG flag = 0;
    };
    const Entry& entry(size_t index) const { return m_entries[index]; }

private:
    MemoryLogonOverride() = default;
    ~MemoryLogonOverride() override = default;
    HRESULT setText(size_t entry, size_t which, LPCOLESTR text);
    HRESULT setFlag(size_t entry, LONG flag);
    std::array<Entry, 3> m_entries;
};

class MemoryQueryOptions final
    : public QEObject<ComInterface<IQEQueryOptions, IID_IQEQueryOptions, IID_IDispatch>> {
public:
    static MemoryQueryOptions* create();
    HRESULT getLogonOverride(IQELogonOverride** override) override;
    HRESULT setFirstReportSwitch(VARIANT_BOOL value) override;
    HRESULT setProcessingOption(LONG option, const VARIANT& value) override;
    HRESULT setSecondReportSwitch(VARIANT_BOOL value) override;
    HRESULT setLegacySwitch(VARIANT_BOOL value) override;

    // The switches in order: first report switch, second, legacy.
    bool reportSwitch(size_t index) const { return m_switches[index]; }
    // The option's value as a 32-bit number; 0 when it was never set.
    LONG processingOption(LONG option) const;

private:
    MemoryQueryOptions();
    ~MemoryQueryOptions() override = default;
    ComPtr<MemoryLogonOverride> m_override;
    std::array<bool, 3> m_switches{};
    std::map<LONG, LONG> m_processingOptions;
};

// The engines' bound value, refusing a type that is not one of the engine's
// value types (0 to 15, or 255 for none).
class MemoryBoundValue final : public QEBoundValue {
public:
    static MemoryBoundValue* create(void* buffer, LONG length, const std::u16string& name);
    HRESULT setValueType(LONG type) override;

private:
    MemoryBoundValue(void* buffer, LONG length, const std::u16string& name) : QEBoundValue(buffer, length, name) {}
    ~MemoryBoundValue() override = default;
};

// Its columns carry the query's result fields; a MemoryField's column is
// nullable as the field says, any other field's is nullable. It has no
// records.
class MemoryRowset final : public QEObject<ComInterface<IQERowset, IID_IQERowset, IID_IDispatch>,
                               ComInterface<IQERecordCursor, IID_IQERecordCursor>> {
public:
    // Null when memory runs out.
    static MemoryRowset* create(const std::vector<ComPtr<IDispatch>>& resultFields = {});
    HRESULT cancel() override;
    HRESULT isReady(VARIANT_BOOL* ready) override;
    HRESULT rewind() override;
    // Nothing to write: E_NOTIMPL.
    HRESULT saveAsXml(LPCOLESTR path, LONG rows, LONG first, LONG second) override;
    HRESULT getColumns(IQECollection** columns) override;
    // 0: it has no records.
    HRESULT getRecordCount(LONG* count) override;
    // At the end at once; E_ABORT once cancelled.
    HRESULT moveNext(VARIANT_BOOL* atEnd) override;
    // One value for each column.
    HRESULT getValueCount(LONG* count) override;
    // No record: E_UNEXPECTED.
    HRESULT getValue(LONG index, VARIANT* value) override;

    QERowsetColumnCollection& columns() { return *m_columns; }

private:
    MemoryRowset() = default;
    ~MemoryRowset() override = default;
    bool m_cancelled = false;
    ComPtr<QERowsetColumnCollection> m_columns;
};

class MemoryQuery final : public QEQueryLists<MemoryCollection> {
public:
    static MemoryQuery* create();
    HRESULT getParameters(IQECollection** parameters) override;
    HRESULT setOption(LONG option, const VARIANT& value) override;
    HRESULT open(LONG options, IQERowset** rowset) override;
    HRESULT getSqlText(LONG which, BSTR* text) override;
    HRESULT getOptions(IQEQueryOptions** options) override;
    HRESULT openWithValues(const VARIANT& values, LONG options, IQERowset** rowset) override;

    // The option's value as a 32-bit number; 0 when it was never set.
    LONG option(LONG option) const;

private:
    MemoryQuery();
    ~MemoryQuery() override = default;

    ComPtr<MemoryCollection> m_parameters;
    ComPtr<MemoryQueryOptions> m_options;
    std::map<LONG, LONG> m_queryOptions;
};
