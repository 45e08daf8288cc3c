#pragma once
// What the map fields dialog works on, apart from its window: the report
// fields of a replaced table, the fields of the table that replaces it, and
// which report field maps to which database field. The automatic mapping
// matches each report field with the first database field whose name
// agrees (in any letter case; a report name in [ ], " " or ` ` by its
// inside; "(expression)x" with "expressionx") or, failing that, whose
// second name agrees, and always of a compatible type; several report
// fields may take one database field. The user maps the rest by hand.
// Value types are the database fields' (0 to 7 numbers, 11 string, 12 and
// 13 memos, 14 blob).
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct DBFieldMappingQuestion;

struct VMapField {
    CString name;
    CString secondName;
    int32_t valueType = 0;
};

class VMapFieldDialogModel {
public:
    // The value type selected before any report field was.
    static constexpr int32_t NoValueType = 255;

    VMapFieldDialogModel(std::vector<VMapField> reportFields, std::vector<VMapField> databaseFields, bool matchType);

    // With match type set: equal types, two memos, a memo for a string, or
    // two numbers; clear: a blob only for a blob, a memo for anything but a
    // blob, any other type for anything but a memo or a blob.
    static bool areTypesCompatible(bool matchType, int32_t reportType, int32_t databaseType);
    bool isFieldTypeCompatible(int32_t reportType, int32_t databaseType) const;

    // Maps every report field it can; 0.
    [[nodiscard]] uint32_t autoMapFields();
    bool hasAutoMapped() const { return m_autoMapped; }
    // The database field `field` maps to; -1 for none.
    int32_t matchField(const VMapField& field) const;
    bool needsUserMapping() const { return !getUnmappedReportFields().empty(); }

    bool getMatchType() const { return m_matchType; }
    void setMatchType(bool matchType) { m_matchType = matchType; }

    const std::vector<VMapField>& getReportFields() const { return m_reportFields; }
    const std::vector<VMapField>& getDatabaseFields() const { return m_databaseFields; }
    // Indexes of the report fields not mapped, in their order.
    std::vector<int32_t> getUnmappedReportFields() const;
    // The pairs, entry i of one with entry i of the other.
    const std::vector<int32_t>& getMappedReportFields() const { return m_mappedReport; }
    const std::vector<int32_t>& getMappedDatabaseFields() const { return m_mappedDatabase; }
    // The database fields the user may map a field of `valueType` to: those
    // not mapped yet whose type is compatible, in their order.
    std::vector<int32_t> getOfferedDatabaseFields(int32_t valueType) const;

    // "M&ap": false (nothing changed) for an index out of range, a report
    // field mapped already or a database field not offered for its type.
    bool map(int32_t reportField, int32_t databaseField);
    // "&Unmap": removes the pair when both positions are the same; false
    // (nothing changed) otherwise.
    bool unmap(int32_t reportPosition, int32_t databasePosition);

    // The automatic mapping of a host's question (match type set) for the
    // fields it left unmapped; true when every field is mapped after it.
    static bool autoMapQuestion(DBFieldMappingQuestion& question);

private:
    bool nameMatches(const CString& reportName, const CString& databaseName) const;

    std::vector<VMapField> m_reportFields;
    std::vector<VMapField> m_databaseFields;
    std::vector<int32_t> m_mappedReport;
    std::vector<int32_t> m_mappedDatabase;
    bool m_matchType;
    bool m_autoMapped = false;
};
