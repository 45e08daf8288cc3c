#pragma once
// When a report table's fields must be mapped to a changed or replacing
// table and the mapping by name and type leaves some unmapped, the host
// decides: through its field-mapping dialog, or through its answer to the
// report's field-mapping event. Every applied mapping that dropped or
// remapped a field is told to the host as well, so that nothing is lost
// silently. Without an installed host the headless one answers with the
// automatic mapping and records what it was asked and told.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDReportDocument;

// The data interface's field-mapping modes.
constexpr uint16_t DBAutoFieldMapping = 0;
constexpr uint16_t DBPromptFieldMapping = 1;
constexpr uint16_t DBEventFieldMapping = 2;

// A field of the new table the report fields may map to.
struct DBMappingColumn {
    CString name;
    int32_t valueType = 0;
    // The column's alternate name; empty for none.
    CString secondName;
};

// A report field of the old table and the column it maps to (an index of
// the question's columns; -1 drops it).
struct DBMappingEntry {
    CString name;
    int32_t valueType = 0;
    int32_t mappedTo = -1;
    // The field's alternate name; empty for none.
    CString secondName;
};

struct DBFieldMappingQuestion {
    // The report whose fields are mapped; none for a data interface of no
    // report.
    RDReportDocument* document = nullptr;
    CString tableAlias;
    // The alias of the table the columns belong to.
    CString columnsTableAlias;
    // DBPromptFieldMapping asks the dialog, DBEventFieldMapping the event.
    uint16_t mappingType = DBPromptFieldMapping;
    // Filled with the automatic mapping; the host may change mappedTo.
    std::vector<DBMappingEntry> fields;
    std::vector<DBMappingColumn> columns;
};

enum class DBFieldMappingAnswer {
    // The dialog's OK on the mapping as proposed, or the event's "use
    // default" left set.
    Automatic,
    // The host's own choices in the question's fields.
    Chosen,
    Cancel,
};

// What a mapping did to the report fields of one table.
struct DBFieldMappingOutcome {
    CString tableAlias;
    // The fields were matched by their position, not by their names.
    bool byPosition = false;
    std::vector<CString> dropped;
    // Old name, new name, for fields whose column changed name or type.
    std::vector<std::pair<CString, CString>> remapped;
};

class IDBFieldMappingHost {
public:
    virtual ~IDBFieldMappingHost() = default;
    virtual DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) = 0;
    virtual void fieldsMapped(const DBFieldMappingOutcome& outcome) = 0;
};

class HeadlessFieldMappingHost : public IDBFieldMappingHost {
public:
    DBFieldMappingAnswer askFieldMapping(DBFieldMappingQuestion& question) override;
    void fieldsMapped(const DBFieldMappingOutcome& outcome) override;

    const std::vector<DBFieldMappingQuestion>& asked() const { return m_asked; }
    const std::vector<DBFieldMappingOutcome>& told() const { return m_told; }
    void clear();

private:
    std::vector<DBFieldMappingQuestion> m_asked;
    std::vector<DBFieldMappingOutcome> m_told;
};

// Installs the host's side (null restores the headless one) and returns the
// previous host; it must stay alive while installed.
IDBFieldMappingHost* SetFieldMappingHost(IDBFieldMappingHost* host);
IDBFieldMappingHost& GetFieldMappingHost();
HeadlessFieldMappingHost& GetHeadlessFieldMappingHost();
