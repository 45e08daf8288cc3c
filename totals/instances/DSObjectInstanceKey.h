#pragma once
// Which printing of an analysis object an instance belongs to: the report
// object, a group number and a value text per enclosing group (or a value
// per OLAP parameter), and the data source that feeds it. Display names go
// with the key but not into its identity, nor into its record.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"
#include "totals/instances/DSAnalysisInstanceHost.h"

#include <cstdint>
#include <vector>

class CSArchive;
class CSRecordArchive;

class DSObjectInstanceKey : public CSObject {
    DECLARE_DYNAMIC(DSObjectInstanceKey)
public:
    static constexpr uint16_t KeyTag = 69;
    static constexpr uint16_t RecordVersion = 0x701;
    // Readers bound the lists they read.
    static constexpr uint16_t MaxGroupEntries = 4096;

    DSObjectInstanceKey() = default;
    // Copies all five fields.
    DSObjectInstanceKey(const DSObjectInstanceKey& other);
    DSObjectInstanceKey& operator=(const DSObjectInstanceKey& other);

    // Same object; same data source or base; the same triggered alerts;
    // equal group numbers and equal group values.
    bool matches(const DSObjectInstanceKey& other) const;

    const CSObject* getReportObject() const { return m_reportObject; }
    void setReportObject(const CSObject* object) { m_reportObject = object; }
    const std::vector<uint32_t>& getGroupNumbers() const { return m_groupNumbers; }
    void setGroupNumbers(std::vector<uint32_t> numbers) { m_groupNumbers = std::move(numbers); }
    const std::vector<CString>& getGroupValues() const { return m_groupValues; }
    void setGroupValues(std::vector<CString> values) { m_groupValues = std::move(values); }
    const std::vector<CString>& getGroupDisplayNames() const { return m_displayNames; }
    void setGroupDisplayNames(std::vector<CString> names) { m_displayNames = std::move(names); }
    DSDataSourceBase* getDataSource() const { return m_dataSource; }
    void setDataSource(DSDataSourceBase* dataSource) { m_dataSource = dataSource; }

    // The key of the printing the context is at (see DSObjectInstanceManager).
    [[nodiscard]] static uint32_t build(DSAnalysisInstanceHost& host, DSDataContext& context,
        const CSObject& object, DSObjectInstanceKey& key);

    // Record 69.
    [[nodiscard]] uint32_t storeKey(CSRecordArchive& archive, const DSAnalysisInstanceHost& host) const;
    // Record 69, found as the next record; 14596 when the object is not in
    // the report.
    [[nodiscard]] uint32_t loadFromRecord(CSRecordArchive& archive, const DSAnalysisInstanceHost& host);

    // The copy form: the group numbers and values, each list after a
    // 16-bit count (object and data source are not written).
    [[nodiscard]] uint32_t storeToArchive(CSArchive& archive) const;
    [[nodiscard]] uint32_t loadFromArchive(CSArchive& archive);

private:
    const CSObject* m_reportObject = nullptr;
    std::vector<uint32_t> m_groupNumbers;
    std::vector<CString> m_groupValues;
    std::vector<CString> m_displayNames;
    DSDataSourceBase* m_dataSource = nullptr;
};

// Reads the header of the next record, which must be `tag` of a version
// up to 0x701 (else 14563).
[[nodiscard]] uint32_t ReadNextRecord(CSRecordArchive& archive, uint16_t tag);

// The text of a group value of internal value type `valueTypeCode` for a
// key ("NULL" for a missing value).
CString formatKeyValue(int32_t valueTypeCode, const void* value);
