#pragma once
// What the field definitions need of the report's database: its columns by
// qualified name and by their number in the database's field collection
// (the number record 115 stores), the parameters its tables and connections
// declare, and the parameter fields it made since it was last asked. The
// database layer installs its maker (setMaker); without one the interface
// made here has no session and knows no columns or parameters, so a report
// without a database layer cannot store or read database fields.
#include "fields/definitions/RDDatabaseColumn.h"
#include "fields/parameters/RDPromptingVarFieldDefinition.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class CSRecordArchive;
class RDReportDefinition;

// A parameter that a table (stored procedure or command) or a connection
// of the report declares.
struct RDDatabaseParameter {
    CString name;
    CString promptText;
    // The report's internal value type; 250 for a type the database gives
    // without one of its own (taken as a string).
    int32_t valueType = 11;
    uint32_t length = 0;
    int16_t nullValueEnabled = 1;
    int16_t multipleValues = 0;
    int16_t discrete = 1;
    int16_t range = 0;
    int16_t placeInGroup = 0;
    uint16_t groupNumber = 0;
    int16_t exclusiveGroup = 1;
    // Null when the parameter has no default value.
    RDPromptingVarFieldDefinition::Value defaultValue;
    // The connection's "VendorType" property, else its "ServerType"; empty
    // when neither is a non-empty text.
    CString vendorName;
};

class RDFieldDatabase {
public:
    using Maker = std::unique_ptr<RDFieldDatabase> (*)(RDReportDefinition* definition);
    // Parameter types of the two lookups by creation name.
    static constexpr uint32_t TableParameters = 2;
    static constexpr uint32_t ConnectionParameters = 3;

    explicit RDFieldDatabase(RDReportDefinition* definition) : m_definition(definition) {}
    virtual ~RDFieldDatabase() = default;
    RDFieldDatabase(const RDFieldDatabase&) = delete;
    RDFieldDatabase& operator=(const RDFieldDatabase&) = delete;

    // The installed maker's interface for `definition`, else this one;
    // none when memory runs out.
    static std::unique_ptr<RDFieldDatabase> create(RDReportDefinition* definition);
    // Installs `maker` (null: none); returns the previous one.
    static Maker setMaker(Maker maker);

    RDReportDefinition* getDefinition() const { return m_definition; }

    // Whether the report has a session of the query engine, through which
    // columns are numbered.
    virtual bool hasSession() const { return false; }
    // The column "alias.name"; 31811 when no table of the report has it,
    // 14596 without a database.
    [[nodiscard]] virtual uint32_t findColumn(const CString& qualifiedName, RDDatabaseColumn& column);
    // The column's number in the database's field collection, and the
    // column of a number; 31811 for a column or number the database does
    // not have, 14596 without a database.
    [[nodiscard]] virtual uint32_t getColumnIndex(const RDDatabaseColumn& column, uint32_t& index);
    [[nodiscard]] virtual uint32_t getColumnAt(uint32_t index, RDDatabaseColumn& column);
    // The older form of a column reference in a report read without a
    // session: the column's qualified name ("alias.name") as a string. The
    // column found by that name takes `valueType` and `length` (what the
    // record said); one the database does not have is bound as a missing
    // column of that alias and name. 14596 for a name without an alias
    // part, and the archive's failure when it cannot be read.
    [[nodiscard]] virtual uint32_t readOlderColumnReference(CSRecordArchive& archive, int32_t valueType,
        uint32_t length, RDDatabaseColumn& column);
    // How a column with a description is named (0 the name, 1 the
    // description, 2 both).
    virtual int32_t getDescriptionForm() const { return 0; }

    // The parameters named `creationName` (ignoring case) of the given
    // kind: ConnectionParameters or TableParameters. None found is status 0
    // with an empty list.
    [[nodiscard]] virtual uint32_t findParameters(const CString& creationName, uint32_t kind,
        std::vector<RDDatabaseParameter>& found);
    // Every input parameter the report's tables declare, in table order.
    [[nodiscard]] virtual uint32_t collectDeclaredParameters(std::vector<RDDatabaseParameter>& parameters);
    // The parameter fields the database made since it was last asked
    // (connection parameters); the caller owns them and the database's
    // list is empty afterwards.
    virtual void takeNewParameterFields(std::vector<std::unique_ptr<RDPromptingVarFieldDefinition>>& fields);

private:
    RDReportDefinition* m_definition;
};
