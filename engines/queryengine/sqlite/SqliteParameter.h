#pragma once
// The parameters of a command table: the markers its SELECT holds ("?",
// "?NNN", ":name", "@name", "$name", or the report's "{?name}") name them,
// each name one parameter, in the order they first appear. A marker that
// follows BETWEEN takes a range and binds its two ends ("? AND ?"); a
// parameter all of whose markers do accepts ranges. The values reach the
// statement as bound parameters, never as part of its text.
#include "engines/queryengine/IQEField.h"
#include "engines/queryengine/IQEParameter.h"
#include "engines/queryengine/QueryEngineIds.h"
#include "engines/queryengine/common/QEObject.h"
#include "platform/com/ComPtr.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class QEBoundValue;
class SqliteTable;

struct SqliteParameterMarker {
    size_t start = 0;
    size_t length = 0;
    // Index into SqliteCommandMarkers::names.
    size_t parameter = 0;
    bool range = false;
};

struct SqliteCommandMarkers {
    std::vector<std::u16string> names;
    std::vector<bool> takesRange;
    // In the order of the text.
    std::vector<SqliteParameterMarker> markers;
};

// The markers of `command`, passing over quoted texts, quoted names and
// comments. A bare "?" is the next positional parameter, "?NNN" the NNN-th
// (both named "Parameter" and the number).
SqliteCommandMarkers FindCommandMarkers(const std::u16string& command);
// `command` with every marker replaced by what `replace` answers for it.
std::u16string ReplaceCommandMarkers(const std::u16string& command, const SqliteCommandMarkers& markers,
    const std::function<std::u16string(const SqliteParameterMarker&)>& replace);
// `command` as the driver describes it: each marker a NULL ("NULL AND
// NULL" for a range), so that the statement has no parameters of its own.
std::u16string DescribedCommand(const std::u16string& command);

// `value` (a text, number, currency, Boolean or date) as a bound value
// holding its own copy; E_INVALIDARG for another kind.
HRESULT MakeBoundParameterValue(const VARIANT& value, const std::u16string& name, ComPtr<QEBoundValue>& bound);

// A string parameter (SQLite declares no types; the column it is compared
// with gives the value its affinity) that may be null, input only.
class SqliteParameter final : public QEObject<ComInterface<IQEParameter, IID_IQEParameter, IID_IDispatch>,
                                  ComInterface<IQEFieldBase, IID_IQEFieldBase>> {
public:
    static SqliteParameter* create(SqliteTable* table, const std::u16string& name, bool takesRange);

    // IQEFieldBase
    HRESULT getName(BSTR* name) override;
    HRESULT getFlag(VARIANT_BOOL* flag) override;
    HRESULT getValueType(LONG* type) override;
    HRESULT getLength(LONG* length) override;
    HRESULT getDescription(BSTR* text) override;
    HRESULT getAlternateName(BSTR* name) override;
    HRESULT getMatchText(BSTR* text) override;
    // IQEParameter
    HRESULT getParameterText(BSTR* text) override;
    // E_FAIL once the table has gone.
    HRESULT getTable(IQETable** table) override;
    HRESULT getDirection(LONG* direction) override;
    HRESULT allowsNull(VARIANT_BOOL* allowed) override;
    HRESULT allowsMultipleValues(VARIANT_BOOL* allowed) override;
    HRESULT allowsRange(VARIANT_BOOL* allowed) override;
    HRESULT getDefaultValue(VARIANT* value) override;
    HRESULT allowsDiscrete(VARIANT_BOOL* allowed) override;
    HRESULT isInGroup(VARIANT_BOOL* inGroup) override;
    HRESULT getGroupNumber(LONG* number) override;
    HRESULT isExclusiveGroup(VARIANT_BOOL* exclusive) override;
    HRESULT getExtraFlag(VARIANT_BOOL* flag) override;
    HRESULT getSecondExtraFlag(VARIANT_BOOL* flag) override;
    HRESULT getMinimumValue(VARIANT* value) override;
    HRESULT getMaximumValue(VARIANT* value) override;
    HRESULT getEditMask(BSTR* mask) override;

    const std::u16string& name() const { return m_name; }
    bool takesRange() const { return m_takesRange; }
    void detachTable() { m_table = nullptr; }

private:
    SqliteParameter(SqliteTable* table, const std::u16string& name, bool takesRange);
    ~SqliteParameter() override = default;

    SqliteTable* m_table;
    std::u16string m_name;
    bool m_takesRange;
};
