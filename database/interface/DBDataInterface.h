#pragma once
// The report definition's single link to the query engine: the report's
// tables in report order and their alias index, the links between them,
// the remembered parameter values of command and stored-procedure tables,
// the processing controller that keeps the host responsive while the
// engine works, and the report-wide database switches. Every operation on
// the report's database definition goes through it; the operations live in
// the files beside this one, by theme.
#include "database/parameters/DBPromptingVarInfo.h"
#include "database/lists/DBDefinitionLists.h"
#include "database/processing/DBProcessingDone.h"
#include "database/query/SQLClauseSplit.h"
#include "fields/definitions/RDFieldDefinitionLists.h"
#include "engines/queryengine/IQEEngine.h"
#include "engines/queryengine/IQESession.h"
#include "platform/com/ComPtr.h"
#include "foundation/containers/CSMapStringToPtr.h"
#include "report/definition/RDDataInterfaceBase.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

struct IQECollection;
struct IQEConnection;
struct IQELink;
struct IQETable;
class CSProxy;
class DBDatabaseConnection;
class DBDataInterfaceProxyOwner;
class TLVDescriptor;
class DBDatabaseField;
class DBDatabaseTable;
class DBTableProperties;
class DBParameter;
class IQueryProcessingController;
class PromptParameterValueList;
class RDPromptingVarFieldDefinition;
class RDReportDefinition;
class RDReportDocument;
class CSRecordArchive;
struct SQLExpressionTable;
struct IStorage;
struct IQESessionReader;
struct IQESessionWriter;

class DBDataInterface : public RDDataInterfaceBase {
    DECLARE_DYNAMIC(DBDataInterface)
public:
    // A data interface of no report definition, as the holder objects'
    // tests use it; it asks for no engine.
    DBDataInterface();
    ~DBDataInterface() override;
    DBDataInterface(const DBDataInterface&) = delete;
    DBDataInterface& operator=(const DBDataInterface&) = delete;

    // Makes and initialises the data interface of `definition`: 14594 when
    // it cannot be made, the engine's failure when the engine component
    // cannot be had (nothing is left behind then).
    [[nodiscard]] static uint32_t createDataInterface(RDReportDefinition* definition, DBDataInterface*& made);
    // Makes createDataInterface the report definitions' maker.
    static void installMaker();

    RDReportDefinition* getReportDefinition() const { return m_reportDefinition; }
    // ---- the automation proxy (DBDataInterfaceProxyOwner.h) ----
    // The IDatabase proxy of the report's database, made by the maker the
    // automation layer installs on the first request and orphaned when the
    // data interface goes; null without a maker or when memory runs out.
    CSProxy* createProxy();
    // The proxy's model object; null when it could not be made.
    DBDataInterfaceProxyOwner* getProxyOwner() const { return m_proxyOwner.get(); }
    // A new reference to the process's engine component (none before
    // initialisation).
    void getEngineSession(ComPtr<IQEEngine>& engine) const { engine = m_engine; }

    // The report file's path, handed to the engine as the report location.
    const CString& getReportPath() const { return m_reportPath; }
    void setReportPath(const CString& path) { m_reportPath = path; }
    // The drive and folder of `path` become the report path.
    void setReportFolder(const CString& path) override;
    // The designer's "UpdateRepositoryObjects" option, copied in when the
    // data interface is made.
    uint16_t getUpdateRepositoryObjects() const { return m_updateRepositoryObjects; }
    void setUpdateRepositoryObjects(uint16_t update) { m_updateRepositoryObjects = update; }
    // The logon mode of the report's connections (0 never ask, 1 ask when
    // needed, 2 always ask).
    int32_t getLogOnPromptMode() const { return m_logOnPromptMode; }
    void setLogOnPromptMode(int32_t mode) { m_logOnPromptMode = mode; }
    // The report's conversion of date-time columns: 0 to string, 1 to date,
    // 2 kept (also when there is no report definition).
    int32_t getDateTimeConversion() const { return m_dateTimeConversion; }
    void setDateTimeConversion(int32_t conversion) { m_dateTimeConversion = conversion; }
    // How fields are mapped again when a table's location changes.
    uint16_t getFieldMappingType() const { return m_fieldMappingType; }
    void setFieldMappingType(uint16_t type) { m_fieldMappingType = type; }
    void setSavedHandle(uint32_t handle, uint8_t extra)
    {
        m_savedHandle = handle;
        m_savedHandleExtra = extra;
    }
    void getSavedHandle(uint32_t& handle, uint8_t& extra) const
    {
        handle = m_savedHandle;
        extra = m_savedHandleExtra;
    }
    // When a field names a table the report lacks and it has exactly one
    // table, that table is used.
    uint16_t getUseOnlyTableForUnknownFields() const { return m_useOnlyTableForUnknownFields; }
    void setUseOnlyTableForUnknownFields(uint16_t use) { m_useOnlyTableForUnknownFields = use; }

    // ---- tables (DBDataInterfaceTables.cpp) ----
    // The report's tables in report order; owned.
    DBDatabaseTableList& getTables() { return m_tables; }
    const DBDatabaseTableList& getTables() const { return m_tables; }
    // The tables, or sorted by alias (ordinal, equal aliases in report
    // order) when `sorted` is asked for and the database option is on.
    const DBDatabaseTableList& getTables(bool sorted);
    const DBDatabaseTableList& getHiddenTables() const { return m_hiddenTables; }
    int32_t getNumberOfTables() const override { return m_tables.getSize(); }
    // Adds a table of `table` at `index` (-1 appends) and into the alias
    // index; 14594 when it cannot be made, 31814 when its alias is in use,
    // 31868 while the engine's work is waited for. The report's database
    // fields of that alias (case ignored) are bound to its columns of
    // their names; one it lacks keeps what it had.
    [[nodiscard]] uint32_t addTable(IQETable* table, int32_t index = -1);
    void rebindFieldsOfTable(const DBDatabaseTable& table);
    [[nodiscard]] uint32_t addHiddenTable(IQETable* table);
    // By alias, ignoring case and surrounding blanks; null when none.
    DBDatabaseTable* findTableByAlias(const CString& alias) const;
    // The alias of the table at `index`, empty past the end.
    CString getTableAlias(int32_t index) const;
    int32_t indexOfTable(const DBDatabaseTable* table) const;
    // base_1, base_2 ... : the first that no table has.
    CString makeUniqueTableAlias(const CString& base) const;
    // 31812 for an old alias no table has, 31814 for a new one in use;
    // the report's field manager then lets the report's texts and fields
    // follow the new alias.
    [[nodiscard]] uint32_t renameTable(const CString& oldAlias, const CString& newAlias);
    // Removes the table and, last first, the tables whose direct parent it
    // is, with their links; 31812 for an alias no table has.
    [[nodiscard]] uint32_t removeTableByAlias(const CString& alias);
    [[nodiscard]] uint32_t removeTable(DBDatabaseTable* table);
    // The designer's removal of a table the report may still use. Every
    // used field of it is looked up before anything changes: some used
    // fields and `fieldsMayBeRemoved` 0 give 31817, as does a used field
    // without its definition or used by more than the objects showing it
    // (a formula, group or summary naming it); with `askFirst` set it is
    // cleared and the user asked (17083 under 16711), anything but OK
    // giving 14597. Only
    // then the history is cut, the objects showing those fields removed, a
    // subreport's top-level report told to update its subreport objects,
    // the table removed (with its links and the parameter information
    // named like it) and the field definitions re-checked; their status.
    [[nodiscard]] uint32_t removeTable(DBDatabaseTable* table, int16_t fieldsMayBeRemoved, bool& askFirst);
    // The number of the report's used database fields of the table.
    int32_t countFieldsOfTable(const DBDatabaseTable& table) const;
    // Appends each field of the table that is the source or the destination
    // of a report link (links last to first); 14594.
    [[nodiscard]] uint32_t getFieldsOfTableUsedByLinks(const DBDatabaseTable& table, DBDatabaseFieldList& fields) const;
    int32_t countTopLevelTables() const;
    [[nodiscard]] uint32_t collectTopLevelTables(DBDatabaseTableList& tables) const;
    // The field `name` of the table of `alias` (see the single-table
    // switch above); 31811 when there is no such table.
    [[nodiscard]] uint32_t findField(const CString& alias, const CString& name, DBDatabaseField& field) const;
    // "{alias.field}" or "alias.field"; 31811 for a name that is neither.
    [[nodiscard]] uint32_t findFieldByQualifiedName(const CString& qualifiedName, DBDatabaseField& field) const;
    // Finds the counterpart of `table` among the tables of `target` (by
    // name, or with `byText` by its table text or qualified name) and makes
    // the report table hold it; 31812 when there is none.
    [[nodiscard]] uint32_t locateTable(DBDatabaseTable& table, const DBDatabaseConnection& target, bool byText);

    // ---- adding tables (DBDataInterfaceAddTable.cpp) ----
    struct ReportTableOptions {
        // A copy of the engine table joins the report, not the table itself.
        bool copyTable = true;
        // The user is asked before a second alias of a table is added.
        bool askAboutDuplicate = true;
        // In the report's tables; -1 appends.
        int32_t position = -1;
        // The table's connection is opened before anything else.
        bool connectFirst = true;
        // The table's input parameters get their values, unless the report
        // already has parameter fields for them.
        bool handleParameters = true;
        // Handed on to the collection of the parameters' values.
        int32_t parameterOption = 0;
        // The values remembered under the replaced table's alias go to the
        // new table instead of new ones being collected.
        bool takeOverPromptingVars = false;
        // Values the caller gives, in the engine's parameter form (an array
        // of one VARIANT per input parameter); none: each parameter's
        // default, and a parameter without one is a value the user did not
        // give (14597).
        const VARIANT* givenParameterValues = nullptr;
    };
    // Adds `table` under an alias no report table has (alias_1, alias_2 ...
    // after a Yes when asked; 14597 for any other answer), then each of
    // `extraTables` linked to it first field to first field, lets the
    // connection's parameters become parameter fields, gives the table its
    // parameter values (a table whose values cannot be had is removed
    // again), and empties the document's undo history. `addedAt` is the new
    // table's index.
    [[nodiscard]] uint32_t addReportTable(IQETable* table, const ReportTableOptions& options,
        IQECollection* extraTables, int32_t& addedAt);
    // Run for the report and each subreport once its file is opened: the
    // changed connection parameters and stored procedures are looked for
    // without refreshing, so no parameter fields are left waiting.
    [[nodiscard]] uint32_t afterReportOpened() override;
    // A link of the engine from `from` to `to`, added to the report's.
    [[nodiscard]] uint32_t addLinkBetweenFields(const DBDatabaseField& from, const DBDatabaseField& to,
        LONG comparison, LONG linkType);
    // The same link made for the caller, not yet the report's; the engine's
    // refusal of a field, comparison or link type is its status.
    [[nodiscard]] uint32_t makeLinkBetweenFields(const DBDatabaseField& from, const DBDatabaseField& to,
        LONG comparison, LONG linkType, ComPtr<IQELink>& link) const;

    // ---- tables from automation and data objects (DBDataInterfaceTablesFromProperties.cpp,
    // DBDataInterfaceCommandTables.cpp, DBDataInterfaceDataObjects.cpp) ----
    // Adds the table `properties` describe from `connection`, opened first
    // without the logon dialog (unless it is a data-object table): a data
    // object or a command for kind 7; for the other kinds the table of the
    // location under the properties' alias (31812 when the connection has
    // none), or every table of the connection when the location is empty
    // and may be. 14596 for incomplete properties.
    [[nodiscard]] uint32_t addTableFromProperties(DBDatabaseConnection& connection,
        const DBTableProperties& properties);
    // addTableFromProperties on a new connection of the engine through the
    // driver `dllName`, given `connectionText` when there is one. A driver
    // of the older SQL Server family ("q2ssql", "qdssql" ...) marks the
    // connection's server type "Microsoft SQL Server" first.
    [[nodiscard]] uint32_t addTableFromDriver(const CString& dllName, const CString& connectionText,
        const DBTableProperties& properties);
    // A table over the data object of `source` (14596 without one), added
    // to the report; `table` is the engine table built.
    [[nodiscard]] uint32_t addDataObjectTable(DBDatabaseConnection& connection, const DBTableProperties& source,
        ComPtr<IQETable>& table);
    // The command of `command` (14596 without text) as a completed command
    // table, added to the report.
    [[nodiscard]] uint32_t addCommandTable(DBDatabaseConnection& connection, const DBTableProperties& command,
        ComPtr<IQETable>& table);
    // Completes a command table made on a connection before it joins the
    // report: the connection opened; the descriptions' defaults put into
    // the table (ApplyPromptParameterValues); the prompting-variable group
    // `groupName` dropped (its values are where the new ones start); one
    // parameter field per description and the values collected for them
    // (buildParameterValues, asked for when `prompt` is set) under the
    // table's alias; the engine asked to verify the table with those
    // values (a failure is shown and returned, and the table's parameter
    // fields and group dropped); then the connection's parameters become
    // parameter fields and every waiting field joins the report.
    // `values` describes its input parameters.
    [[nodiscard]] uint32_t finishCommandTable(IQETable* table, const PromptParameterValueList& values, int16_t prompt,
        const CString& groupName);
    // finishCommandTable with `values`, or, when none are given, with
    // descriptions of the table's input parameters made for it (and
    // deleted afterwards). 0 without a table.
    [[nodiscard]] uint32_t promptAndFinishCommandTable(IQETable* table, const CString& groupName, int16_t prompt,
        const PromptParameterValueList* values);
    // Copies the option properties of one engine table into another's,
    // emptying the target's first when `clearFirst`.
    [[nodiscard]] uint32_t copyTableOptions(IQETable* source, IQETable* target, bool clearFirst);
    // An ADO command of a data environment (an automation object with the
    // properties "Name" and "ShapeText") as a command table on a new
    // connection through the ADO driver, added to the report under `alias`
    // taking over the values kept for a replaced table: the command's shape
    // text, or without one its name, is the command. A data-shape command
    // gets `connectionText` rewritten for the data-shape provider
    // (DataShapeConnectionText); another gets it as it is. 14596 without
    // either object; a failure is shown to the user and returned.
    [[nodiscard]] uint32_t addADOCommandTable(IUnknown* connectionObject, IUnknown* command,
        const CString& connectionText, const CString& alias);
    // How replacing a table by a data object mapped its fields.
    struct FieldMappingReport {
        // Fields were mapped by position, not by name and type.
        bool byPosition = false;
    };
    // Puts a table over the caller's data object in the place of the table
    // at `tableIndex` (from 0; 31812 past the last) through replaceTable:
    // its alias and position are kept, and the report's field definitions
    // and links follow the new table's fields (a definition whose field
    // maps to none is removed). `data` must be an object with kind 4 and
    // tag 3, else 31853. Fields map by position when the database option
    // asks for it, or when the old table has fields and none is found by
    // name in the new one; otherwise by name and type.
    [[nodiscard]] uint32_t setTableDataSource(int32_t tableIndex, int32_t dataKind, int32_t dataTag,
        const VARIANT& data, FieldMappingReport& report);
    // ---- used tables (DBDataInterfaceUsedTables.cpp) ----
    // Whether a database field of the report's fields is in use.
    bool anyDatabaseFieldInUse() const;
    // The fields of the table of `alias` that the report uses; 31812 when
    // no table has the alias.
    [[nodiscard]] uint32_t collectTableFields(const CString& alias, DBDatabaseFieldList& fields) const;
    // The engine objects of the tables whose fields the report uses (every
    // table with `everyTable`), in report order, and of every link.
    [[nodiscard]] uint32_t collectUsedTablesAndLinks(bool everyTable, std::vector<ComPtr<IQETable>>& tables,
        std::vector<ComPtr<IQELink>>& links) const;

    // ---- links (DBDataInterfaceTables.cpp) ----
    const DBDatabaseLinkList& getLinks() const { return m_links; }
    [[nodiscard]] uint32_t addLink(IQELink* link);
    void removeLinksOfTable(const DBDatabaseTable& table);
    void removeLinksBetween(const DBDatabaseTable& first, const DBDatabaseTable& second);
    // Every link between the two tables, in either direction, removed and
    // `links` appended in their order, in one step: 14594 and nothing
    // changed when memory runs out.
    [[nodiscard]] uint32_t replaceLinksBetween(const DBDatabaseTable& first, const DBDatabaseTable& second,
        const std::vector<ComPtr<IQELink>>& links);
    // Every link taken out and `links` made the report's, in their order,
    // in one step: 14594 and nothing changed when memory runs out.
    [[nodiscard]] uint32_t replaceAllLinks(const std::vector<ComPtr<IQELink>>& links);
    // The links gathered by the pair of tables they join, in link order.
    [[nodiscard]] uint32_t collectJoins(CSObjectArray& joins) const;
    // Every link between two top-level tables taken out; with
    // `keepMemoAndBlobLinks` a link joining a memo or blob field stays.
    [[nodiscard]] uint32_t removeTopLevelLinks(bool keepMemoAndBlobLinks = false);
    // The visual linking control's layout text and stored value, kept for
    // it: they are the text and the 16-bit value the database record
    // carries (getLegacyText, getLegacyValue), so the report file keeps them.
    const CString& getVisualLinkingLayout() const { return m_legacyText; }
    void setVisualLinkingLayout(const CString& text) { m_legacyText = text; }
    int16_t getVisualLinkingValue() const { return m_legacyValue; }
    void setVisualLinkingValue(int16_t value) { m_legacyValue = value; }

    // ---- link groups and link order (DBDataInterfaceLinkOrder.cpp) ----
    struct LinkOrderingOptions {
        uint16_t applyInnerJoinsFirst = 0;
        uint16_t sortByJoinType = 0;
        uint16_t sortByLevel = 0;
    };
    // The link options of the first connection, in report order, that has
    // any of them set; all 0 when none has. An option a driver does not
    // offer counts as clear; a connection whose driver is missing fails
    // with 31820 naming the driver.
    [[nodiscard]] uint32_t readLinkOrderingOptions(LinkOrderingOptions& options) const;
    // The report's links up to the first without an engine link, in the
    // order the engine is to join them (DBLinkOrdering.h) under the options
    // of readLinkOrderingOptions.
    [[nodiscard]] uint32_t getOrderedLinks(std::vector<ComPtr<IQELink>>& ordered) const;
    // The same under `options`.
    [[nodiscard]] uint32_t getOrderedLinks(const LinkOrderingOptions& options,
        std::vector<ComPtr<IQELink>>& ordered) const;
    // Into how many groups the report's links join its tables
    // (DBLinkGroups.h).
    [[nodiscard]] uint32_t getLinkGroupCount(uint32_t& groupCount) const;
    // Whether the report's tables fall into more than one link group.
    [[nodiscard]] uint32_t areTablesNotLinked(bool& notLinked) const;

    // ---- link paths (DBDataInterfaceLinkPaths.cpp) ----
    // The walk of hasSeveralLinkPaths gives up after this many steps.
    static constexpr uint32_t MaxLinkPathSteps = 100000;
    // Whether the report's links join `first` and `second` in more than one
    // way: `several` is set when more than one path without a repeated table
    // leads from one to the other (links between the same two tables count
    // as one step). A walk that needs more than MaxLinkPathSteps steps
    // counts as several. 31812 when either is not a report table.
    [[nodiscard]] uint32_t hasSeveralLinkPaths(const DBDatabaseTable& first, const DBDatabaseTable& second,
        bool& several) const;

    // ---- connections (DBDataInterfaceConnections.cpp) ----
    // The distinct connections of the tables, in table order; a table whose
    // connection cannot be had ends it with that failure.
    [[nodiscard]] uint32_t collectConnections(DBDatabaseConnectionList& connections) const;
    // Opens every table's connection in report order; the first failure
    // ends it and is the result.
    [[nodiscard]] uint32_t openDatabaseConnections(bool partialEnough, uint16_t& prompted, bool noLogonDialog,
        bool force);
    [[nodiscard]] uint32_t openTableConnection(bool partialEnough, DBDatabaseTable& table, uint16_t& prompted,
        bool noLogonDialog, bool tolerateLogonRequired, bool force);
    // Logs off the tables' connections; with `keepIdleShared` a registered
    // connection stays open unless it has been idle.
    [[nodiscard]] uint32_t closeConnections(bool keepIdleShared);
    [[nodiscard]] uint32_t getConnectionCount(uint16_t& count) const;
    [[nodiscard]] uint32_t getConnectionAt(int32_t index, DBDatabaseConnection& connection) const;
    // Opens the connections and asks the engine for changed connection
    // parameters and stored procedures.
    [[nodiscard]] uint32_t refreshParameterChanges(uint16_t& changed);
    [[nodiscard]] uint32_t refreshChangedParameters(bool check, uint16_t& changed);
    [[nodiscard]] uint32_t refreshChangedProcedures(bool check, uint16_t& changed);
    // Logon by table index (0-based): 31812 past the count, 14596 at it.
    [[nodiscard]] uint32_t getTableSessionUserID(int32_t index, CString& user) const;
    [[nodiscard]] uint32_t setTableSessionInfo(int32_t index, const CString& user, const CString& password);
    [[nodiscard]] uint32_t setTableLogOnInfo(int32_t index, const CString& server, const CString& database,
        const CString& user, const CString& password, bool writeEmptyPassword);
    [[nodiscard]] uint32_t testTableConnectivity(int32_t index, bool logOffAfter);
    // The engine connection entered under `key`: 31827 when the key is
    // absent or holds none. getConnectionByKey answers a present key with
    // whatever it holds.
    [[nodiscard]] uint32_t findConnectionByKey(uint32_t key, ComPtr<IQEConnection>& connection) const;
    [[nodiscard]] uint32_t getConnectionByKey(uint32_t key, ComPtr<IQEConnection>& connection) const;
    // Enters `connection` (none too) under `key`; 14594 when memory runs out.
    [[nodiscard]] uint32_t setConnectionByKey(uint32_t key, IQEConnection* connection);

    // ---- drivers and sharing (DBDataInterfaceDriver.cpp) ----
    // Moves every connection of the report to the driver library that
    // `name` (a driver or server-type name) maps to; 14596 for an empty name
    // or one without a mapping.
    [[nodiscard]] uint32_t convertDatabaseDriver(const CString& name);
    // Asks the engine for the shared connection of each distinct connection
    // (matched by logon information when the option says so) and keeps it
    // for the report's life; with `skipRepository` a query-file connection
    // of the repository is left alone. Single failures are passed over.
    void shareConnections(bool skipRepository);
    // What the engine answered, in connection order.
    const std::vector<ComPtr<IQEConnection>>& getSharedConnections() const { return m_sharedConnections; }

    // ---- what the report's walks ask (DBDataInterfaceReportWalks.cpp) ----
    // Reads the database field's values through a data browser.
    [[nodiscard]] uint32_t browseFieldBytes(const RDFieldDefinitionInterface* field, int32_t maxValues,
        const ValueBytesVisitor& visit) override;
    // The server's "Can Push Down Grouping", asked without a logon dialog.
    bool canGroupOnServer() override;

    // ---- capabilities (DBDataInterfaceCapabilities.cpp) ----
    // Whether the server of the report's one connection can do capability
    // `number` (1 to 18); false without asking for reports of several
    // connections, extended links, or (but for capability 8) tables that
    // are not plain.
    [[nodiscard]] uint32_t getServerCapability(int32_t number, uint16_t& flag, bool allowLogon,
        IUnknown* engineObject = nullptr);
    bool tablesUseSeveralConnections() const;
    bool tablesUseSeveralDrivers() const;
    bool hasExtendedLinks() const;
    bool allTablesPlain() const;
    bool getFirstTableConnection(DBDatabaseConnection& connection) const;
    [[nodiscard]] uint32_t isSqlQueryReport(uint16_t& flag) const;
    void getQuotePrefix(CString& prefix) const;
    // Whether a table whose fields the report uses, taken in report order,
    // has a connection that can show its SQL query.
    bool canShowSqlQuery() const;
    // Whether the report uses fields of the table of `alias`.
    bool tableHasUsedFields(const CString& alias) const;

    // ---- the clauses a host replaced (DBDataInterfaceSQLOverrides.cpp) ----
    // The FROM, WHERE and ORDER BY texts that take the place of the report
    // query's own each time it is built. A host's text is outside input: the
    // query engine builds with a clause only when it stands as one expression
    // of its one statement. Kept for this session, never stored.
    const SQLClauseOverrides& getSQLClauseOverrides() const { return m_sqlClauseOverrides; }
    // Every clause the report's own again.
    void clearSQLClauseOverrides() { m_sqlClauseOverrides = SQLClauseOverrides(); }
    // Splits both statements into their clauses and switches on the
    // override of each clause whose text in `newText` differs from the one
    // in `currentText`, with the new clause text; nothing when either is
    // empty.
    void overrideSQLClauses(const CString& newText, const CString& currentText);
    // Between these, one failed logon answers every later capability with
    // 31816 instead of asking again.
    void startRememberingLogOnFailure()
    {
        m_rememberLogOnFailure = 1;
        m_logOnFailed = 0;
    }
    void stopRememberingLogOnFailure()
    {
        m_rememberLogOnFailure = 0;
        m_logOnFailed = 0;
    }
    bool hasLogOnFailed() const { return m_logOnFailed != 0; }

    // ---- parameters (DBDataInterfaceParameters.cpp) ----
    const DBPromptingVarInfoList& getPromptingVarGroups() const { return m_promptingVars; }
    // Takes the values (owned from here on) as the group `name`, replacing
    // a group of that name; nothing happens for an empty list.
    void addPromptingVarGroup(const CString& name, DSPromptingVarInfo* values);
    // Every group whose name equals `name` ignoring case, last first; every
    // group for an empty name.
    void removePromptingVarGroup(const CString& name);
    void removeAllPromptingVarGroups() override { removePromptingVarGroup(CString()); }
    void renamePromptingVarGroup(const CString& oldName, const CString& newName);
    // Copies of every group's values, in the groups' order, for putting back
    // the groups a change takes (a table's removal takes the table's).
    std::vector<DBPromptingVarGroupCopy> copyPromptingVarGroups() const;
    // Puts back each copied group that no group of its name stands for now,
    // at its place among the copies (the copies are taken); the groups there
    // stay as they are. 14594 when one cannot be kept.
    [[nodiscard]] uint32_t restorePromptingVarGroups(std::vector<DBPromptingVarGroupCopy>& copies);
    // Binds every remembered value to the report's parameter field of its
    // id (the first failure ends it) and gives groups without a name the
    // alias of the first table that has a parameter of one of its values.
    [[nodiscard]] uint32_t nameUnnamedGroups() override;
    // The report's database opened: nameUnnamedGroups again, for the
    // parameter fields as they are now.
    [[nodiscard]] uint32_t afterDatabaseOpen() override { return nameUnnamedGroups(); }
    // Every table's parameter named `name`, in table order.
    [[nodiscard]] uint32_t collectTableParameters(const CString& name, DBParameterList& parameters) const;
    [[nodiscard]] uint32_t collectAllTableParameters(DBParameterList& parameters, bool inputsOnly) const;
    // Every parameter of every distinct connection.
    [[nodiscard]] uint32_t collectConnectionParameters(DBParameterList& parameters) const;
    // Appends the parameters of `connection` (only its input parameters
    // with `inputsOnly`), in the engine's order.
    [[nodiscard]] uint32_t collectParametersOf(IQEConnection* connection, DBParameterList& parameters,
        bool inputsOnly) const;
    // Appends one parameter field per parameter of `connection`, in the
    // engine's order: its name, value type, whether it takes several
    // values, discrete values and ranges, whether it may be null, its
    // default value, its limits (a currency limit in whole units, a number
    // limit in the report's hundredths, dates and times in the field's
    // date and time limits) and its edit mask; its direction is read too.
    // The field is a connection parameter's (type 3), which carries its own
    // value. Each is one read of the engine; a failure ends it with the
    // engine's text.
    [[nodiscard]] uint32_t buildConnectionParameterFields(IQEConnection* connection);
    // The parameter fields built for connection parameters and not yet
    // given to the report; owned.
    const RDPromptingVarFieldDefinitionList& getPromptingVarFields() const { return m_promptingVarFields; }
    // Empties the list, deleting the fields when `deleteThem`.
    void clearPromptingVarFields(bool deleteThem);
    // The alias of the table whose values are kept while it is replaced.
    const CString& getReplacedTableAlias() const { return m_replacedTableAlias; }
    void setReplacedTableAlias(const CString& alias) { m_replacedTableAlias = alias; }

    // ---- query files, dictionaries, command tables and repository
    //      connections (DBDataInterfaceQueryFiles.cpp) ----
    // Opens the query file at `path` (a relative one from the report's
    // folder; refused with 31880 outside the data folders) as a new
    // connection of the query-file driver and adds its table. A missing file
    // adds nothing and is no failure. `made` (when given) gets the
    // connection.
    [[nodiscard]] uint32_t addQueryFile(const CString& path, bool useSavedProperties,
        DBDatabaseConnection* made = nullptr);
    // The query file `path` names, of the text `text` already read (from it
    // or from a copy), as a new connection of the query-file driver, and its
    // table.
    [[nodiscard]] uint32_t addQueryText(const CString& path, const CString& text, bool useSavedProperties,
        DBDatabaseConnection* made = nullptr);
    // Opens the dictionary at `path` (the same path rule) as a new
    // connection of the dictionary driver and adds every table it names.
    [[nodiscard]] uint32_t addDictionary(const CString& path);
    // A query-file connection's file (when `path` is not empty), its
    // saved-properties switch and, when given, the query file's text as the
    // stored query (14596 when the engine does not accept it).
    [[nodiscard]] uint32_t setQueryProperties(const CString& path, bool useSavedProperties, const CString* queryText,
        DBDatabaseConnection& connection);
    // Connects `connection` (the user is asked to log on as needed) and adds
    // each of its tables under an alias no report table has, each linked
    // from the first field of the one before it.
    [[nodiscard]] uint32_t addConnectionTables(DBDatabaseConnection& connection);
    // Re-points the table of `alias` (31812 when none): with a connect
    // buffer, onto a new connection of `driverName` (else the table's own
    // driver) with the old connection's properties and the buffer's; for a
    // query file, 14531 when the file it names is missing, else the table
    // takes the query of the new file. Without one, 14596: re-pointing by
    // the location text alone is the set-location operation's.
    [[nodiscard]] uint32_t setTableLocation(const CString& alias, const CString& location,
        const CString& connectBuffer, const CString& driverName);
    // Gives a query-file connection that names neither a file nor a
    // repository query the connection its query runs on (a connection of
    // the engine's default driver with the query connection's own logon
    // properties, once it is open) as the hidden property "RootConnection".
    [[nodiscard]] uint32_t attachRootConnection(DBDatabaseConnection& connection);
    // After a report is opened: 31881 when a table's connection comes from a
    // repository (there is none here), else 0 with `changed` 0.
    [[nodiscard]] uint32_t refreshFromRepository(uint16_t& changed);
    // After the report's database information was loaded: opens dictionary
    // connections again and reads each query-file connection's file again
    // (unless it keeps its saved properties), the report's command tables
    // on it taking the new command. A file that has gone is asked for once
    // (QueryFileDialogs.h).
    [[nodiscard]] uint32_t refreshQueryConnections();
    // The command of a command table (or of a query-file table); 31853 for a
    // table of another kind, 14596 for none.
    [[nodiscard]] uint32_t getProcedureDefinition(const DBDatabaseTable* table, CString& text) const;
    // Lets the user edit the command of `table` in the host's SQL command
    // dialog until it is accepted (a failure is shown and the dialog comes
    // back with the user's text) or cancelled (14597); 14596 without a
    // table.
    [[nodiscard]] uint32_t editCommandTable(DBDatabaseTable* table, HWND owner, bool isNew, bool useDataObject);
    // Shows the command of `table` read-only in the host's SQL command
    // dialog; the table is left as it is. 14596 without a table.
    [[nodiscard]] uint32_t viewCommandTable(const DBDatabaseTable* table, HWND owner) const;
    // A new command table of the same names and alias with `commandText`
    // takes the place of `table`; `newTable` gets it. On a query-file
    // connection the edited command is kept over the file from then on.
    [[nodiscard]] uint32_t replaceCommandText(DBDatabaseTable& table, ComPtr<IQETable>& newTable,
        const CString& commandText, bool useDataObject);
    // Turns a repository query into a local one: the table moves to a new
    // query-file connection with every visible logon property but
    // "Repository URI" and the same stored query.
    [[nodiscard]] uint32_t detachFromRepository(DBDatabaseTable& table);

    // ---- verification and table replacement (DBDataInterfaceVerify.cpp) ----
    // The bits of verifyDatabase's result word.
    static constexpr uint32_t VerifyTableGoneOrFailed = 0x1;
    static constexpr uint32_t VerifyOpenFailed = 0x2;
    static constexpr uint32_t VerifyLogonFailed = 0x4;
    static constexpr uint32_t VerifyAliasOrTableChanged = 0x8;
    static constexpr uint32_t VerifyEngineNotice = 0x10;
    static constexpr uint32_t VerifyFieldsRemoved = 0x10000;
    static constexpr uint32_t VerifyFieldsChanged = 0x20000;
    // The alias under which a replacing table becomes a hidden table.
    static constexpr const char16_t* HiddenTableAlias = u"LumoraHiddenTable";
    struct VerifyOptions {
        // No "up to date" message at the end.
        bool silent = false;
        // The connections are opened without the logon dialog.
        bool noLogonDialog = false;
        // The table at this index alone; -1 for every top-level table.
        int32_t onlyTable = -1;
        // A table that has gone is removed without asking.
        bool noQuestions = false;
        // The verification before printing, which the report's options may
        // skip table by table.
        bool onPrint = false;
        // The engine compares the tables only, not their fields.
        bool skipFieldCheck = false;
        // A table that has gone may be removed (else 31812 ends it).
        bool allowRemoval = true;
        // The parameter fields whose values the tables (kind 2) and the
        // connections (kind 3) are verified with; none: no values.
        const RDPromptingVarFieldDefinitionList* promptingVarFields = nullptr;
    };
    // Compares every top-level table with the database, fixes the report up
    // and tells the user; `resultFlags` gets the Verify* bits (it is only
    // ever or-ed), `changed` is 1 when the report changed. Tables that have
    // gone are removed after the others, last first, and the formulas are
    // compiled once, when the structure change ends.
    [[nodiscard]] uint32_t verifyDatabase(const VerifyOptions& options, uint32_t& resultFlags, uint16_t& changed);
    struct ReplaceOptions {
        // A copy of the new table takes the old one's place.
        bool copyNewTable = false;
        // The fields are matched by position (compareTableFields), not by
        // name and type (mapFieldsForTable).
        bool noFieldMapping = false;
        // The new table is taken as it is: the tables related to it are not
        // carried over.
        bool noVerify = false;
        // The subreports' tables of the old table's connection, name and
        // alias follow it (updateTableReferences).
        bool refreshFields = false;
        bool connectFirst = true;
        // The parameter side: the new table is completed with its parameter
        // values (promptAndFinishCommandTable, asking allowed) when values
        // are given, or when `useDataObject` is set and the logon mode is
        // not 0; with `noVerify` that is left out.
        bool useDataObject = false;
        const PromptParameterValueList* givenParameterValues = nullptr;
    };
    // Puts the engine table `newTable` in the place of the report table
    // holding `oldTable`, keeping its alias, its position, its field
    // definitions and its links; under HiddenTableAlias it becomes a hidden
    // table. 14596 unless both are given.
    [[nodiscard]] uint32_t replaceTable(IQETable* oldTable, IQETable* newTable, const ReplaceOptions& options);
    // Matches the fields of the two tables by position; a pair of the same
    // kind of value keeps the report's definition, the others are dropped.
    [[nodiscard]] uint32_t compareTableFields(const DBDatabaseTable& oldTable, const DBDatabaseTable& newTable);
    // Every link from or to `oldField` goes to `newField`, or, without one,
    // is deleted. A link field is `oldField` when it is the same column, or a
    // column of the same name of a table of the same alias. 14596 when
    // `oldField` holds no column.
    [[nodiscard]] uint32_t repointLinks(const DBDatabaseField& oldField, const DBDatabaseField* newField);
    // Maps the fields of `oldTable` that the report or its links use to the
    // fields of `newTable` by name and type, asking the host (see
    // database/verify/DBFieldMappingHost.h) as the field-mapping type says
    // when some cannot be mapped; 14597 when the host cancels.
    [[nodiscard]] uint32_t mapFieldsForTable(const DBDatabaseTable& oldTable, const DBDatabaseTable& newTable);

    // The report document's verification: connections logged off, the
    // stored procedures asked about, and verifyDatabase with the user told.
    [[nodiscard]] uint32_t dropConnections() override;
    [[nodiscard]] uint32_t verifyStoredProcedures(uint16_t& changed) override;
    [[nodiscard]] uint32_t verifyAgainstDatabase(bool silent, bool checkStoredProcedures,
        VerifyAnswers& answers) override;

    // ---- change words of a verified table (DBDataInterfaceTableChanges.cpp) ----
    // The field and the parameter change word that the engine left 0 get
    // the bits of `table` (as it is now) against `copy` (as it was):
    // QEFieldRemoved, QEFieldRetyped, QEFieldResized and QEFieldAdded, by
    // name ignoring case; parameters are the input ones.
    [[nodiscard]] uint32_t computeTableChanges(const DBDatabaseTable& copy, const DBDatabaseTable& table,
        LONG& fieldChange, LONG& parameterChange);

    // ---- related tables (DBDataInterfaceVerifyRelated.cpp) ----
    // A related table to be added under its parent: a copy prepared with
    // `alias`, which keeps the links repointed to it, or, with an empty
    // alias, the engine's table, which is copied, named after the last part
    // of its name path and linked from the parent's first field to its own.
    struct RelatedTable {
        ComPtr<IQETable> table;
        CString alias;
    };
    // The tables the engine relates to `table` (its detail tables).
    [[nodiscard]] uint32_t readRelatedTables(const DBDatabaseTable& table, std::vector<ComPtr<IQETable>>& related);
    // Adds the related tables the report lacks (by name) and removes, with
    // their field definitions, the direct children of `table` by name path
    // that the engine no longer relates to it.
    [[nodiscard]] uint32_t verifyRelatedTables(const DBDatabaseTable& table, bool& added, bool& removed);
    // Before `oldTable` is replaced by `newTable`: the report tables under
    // the old one are dropped, those that a related table of the new one
    // matches by name having their fields mapped to it first, the others
    // losing their field definitions; `carried` gets the related tables to
    // add under the new table.
    [[nodiscard]] uint32_t carryOverRelatedTables(const DBDatabaseTable& oldTable, const DBDatabaseTable& newTable,
        std::vector<RelatedTable>& carried);
    // Adds `carried` under the report table of `parentAlias`.
    [[nodiscard]] uint32_t addCarriedTables(const CString& parentAlias, const std::vector<RelatedTable>& carried);
    // Every database field definition of the table of `alias` goes.
    void removeFieldDefinitionsOf(const CString& alias);

    // ---- the stored-procedure match of set location (DBDataInterfaceLocationProcedures.cpp) ----
    // The name of a procedure without the owner or catalog before its last
    // ".", a group number after ";", the call form Proc(...) and quotes or
    // brackets: dbo.GetSales;1 and Proc("GetSales") are both GetSales.
    static CString bareProcedureName(const CString& name);
    // The procedure of `connection` that stands for the stored procedure
    // `table`: a procedure (table kind 5) of the same bare name, ignoring
    // case, whose input parameters are those of `table` by name (ignoring
    // "@" or ":" before it and case) with compatible value types; failing
    // such an exact fit, the first whose parameters include them. `found` is
    // empty when none fits or `table` is no stored procedure; engine
    // failures are returned, 14596 without a table or connection.
    [[nodiscard]] uint32_t convertProcedureParameters(const DBDatabaseTable& table,
        const DBDatabaseConnection& connection, DBDatabaseTable& found);

    // ---- table locations for the report definition (DBDataInterfaceLocationAccess.cpp) ----
    // The facts of the table at `index` of `tables`: its stored
    // sub-location is its table text, else its qualified name; a SQLite
    // connection names its file in "Database", the others in "Data File".
    [[nodiscard]] uint32_t getTableLocationFacts(int32_t index, TableLocationFacts& facts) const override;
    // The table's text (setTableText) becomes `location`.
    [[nodiscard]] uint32_t setTableDriverLocation(int32_t index, const CString& location) override;
    [[nodiscard]] uint32_t updateTableConnection(int32_t index, const CString& connectBuffer,
        const CString& location) override;
    // With a buffer and the table's own name, setTableLocation; otherwise a
    // new connection of the table's driver with its connection's visible
    // properties and the buffer's, and moveTableToConnection to the table
    // `subLocation` there. 31812 for an unknown alias.
    [[nodiscard]] uint32_t repointTable(const CString& alias, const CString& subLocation,
        const CString& connectBuffer) override;

    // ---- connections awaiting a logon (DBDataInterfaceVerifyLogon.cpp) ----
    // A connection is logged on when it is connected, a partial connection
    // being enough.
    int32_t findTableAwaitingLogon() const override;
    bool usesConnectionOfTable(const RDDataInterfaceBase& other, int32_t index) const override;

    // ---- set location (DBDataInterfaceLocation.cpp) ----
    // Moves every top-level and hidden table of `oldConnection` to its
    // counterpart of the same name in `newConnection`; a table without one
    // stays and clears `allDone`, `changed` tells whether any moved. With
    // `refreshFields` the subreports' tables move too.
    [[nodiscard]] uint32_t setLocation(IQEConnection* oldConnection, IQEConnection* newConnection,
        bool refreshFields, uint16_t& allDone, uint16_t& changed);
    // setLocation in every subreport's data interface; the flags are not
    // reset first.
    [[nodiscard]] uint32_t setLocationInSubreports(IQEConnection* oldConnection, IQEConnection* newConnection,
        bool refreshFields, uint16_t& allDone, uint16_t& changed);
    // The subreports alone, the flags starting at 1 and 0.
    [[nodiscard]] uint32_t setLocationForSubreports(IQEConnection* oldConnection, IQEConnection* newConnection,
        bool refreshFields, uint16_t& allDone, uint16_t& changed);
    // Replaces the report table of `oldTable` by its counterpart in
    // `connection` (a table of its name, else the stored-procedure match),
    // the subreports' same tables following it with `refreshFields`;
    // nothing changes, and 0, when there is none.
    [[nodiscard]] uint32_t replaceTableByMatch(IQETable* oldTable, IQEConnection* connection, bool refreshFields,
        bool copyNewTable);
    // Moves the table of `alias` to the table `location` of `newConnection`
    // (its counterpart there without a location); 31812 when either is
    // missing.
    [[nodiscard]] uint32_t moveTableToConnection(const CString& alias, const CString& location,
        DBDatabaseConnection& newConnection);
    // After `oldTable` was replaced by `newTable`: in every subreport, the
    // tables of the old table's connection, name and alias are replaced by
    // copies of the new one (relocateMatchingTables). 14596 when a
    // subreport object has no definition.
    [[nodiscard]] uint32_t updateTableReferences(const DBDatabaseTable& oldTable, IQETable* newTable);
    // Every report table (in report order) on `connection` whose name and
    // alias are `name` and `alias` is replaced by a copy of `newTable`, as a
    // subreport's tables follow a replaced table of the main report;
    // `replaced` counts them.
    [[nodiscard]] uint32_t relocateMatchingTables(const DBDatabaseConnection& connection, const CString& name,
        const CString& alias, IQETable* newTable, int32_t& replaced);

    // ---- the report's field definitions (DBDataInterfaceFields.cpp) ----
    // Makes this layer the field definitions' way to the report's columns
    // and parameters.
    static void installFieldMaker();
    // Columns are numbered over the tables in report order, each table's in
    // the engine's order. The number of the field `name` of the table of
    // `alias`, and the field of a number; 31811 when there is none.
    [[nodiscard]] uint32_t getFieldIndex(const CString& alias, const CString& name, uint32_t& index) const;
    [[nodiscard]] uint32_t getFieldByIndex(uint32_t index, DBDatabaseField& field) const;
    // The tables as SQL expressions see them: alias and fields, sorted when
    // the database option asks for it.
    [[nodiscard]] uint32_t getExpressionTables(std::vector<SQLExpressionTable>& tables);
    // The value type and length of the SQL expression `text` over the
    // tables of `aliases` (none: the first table), as the engine describes
    // a command that selects it; the connections are opened first. The
    // engine's failure with its text in `errorText`; 31816 when the logon
    // failed.
    [[nodiscard]] uint32_t compileSQLExpression(const CString& text, const std::vector<CString>& aliases,
        int32_t& valueType, uint32_t& length, CString& errorText);
    // ---- remembered values by field (DBDataInterfaceParameterValues.cpp) ----
    // The first remembered value, over the groups in order, for the
    // parameter field of `fieldId`; null when none.
    DBPromptingVarValueItem* findPromptingVarValue(uint16_t fieldId) const;
    // Appends a copy of every remembered value of the field of `fieldId` to
    // `copies`, which owns them; `copied` counts them. 14594 when memory
    // runs out.
    [[nodiscard]] uint32_t collectPromptingVarValues(uint16_t fieldId, DSPromptingVarInfo& copies,
        int32_t& copied) const;
    // Whether an input parameter of `table` has a parameter field in the
    // report.
    bool tableHasParameterFields(const DBDatabaseTable& table) const;
    // ---- parameter fields and values handed to the engine
    //      (DBDataInterfaceParameterFields.cpp, DBDataInterfaceParameterCollection.cpp,
    //      DBDataInterfaceParameterApply.cpp, DBDataInterfaceTableReferences.cpp) ----
    // One parameter field (prompt kind 2) per description, appended to
    // `fields` (which owns it): the description's name, value type, prompt
    // text, whether it may be null, and its default value; with
    // `parameters`, the options of the parameter of its name (several
    // values, discrete values or ranges, grouping). 14594 when memory runs
    // out.
    [[nodiscard]] uint32_t buildCommandParameterFields(const PromptParameterValueList& descriptions,
        RDPromptingVarFieldDefinitionList& fields, const DBParameterList* parameters = nullptr);
    // Gives the waiting parameter fields (getPromptingVarFields) to the
    // report: one whose name the report has already updates that field's
    // value type and goes, the others join the report. The list is empty
    // afterwards. Without a report definition the fields stay.
    [[nodiscard]] uint32_t refreshParameterFields();
    // The command and procedure parameter fields (prompt kind 2) and the
    // connection parameter fields (kind 3) of `fields`, in their order; the
    // lists do not own them.
    static void splitPromptingVarFields(const RDPromptingVarFieldDefinitionList& fields,
        RDPromptingVarFieldDefinitionList& commandFields, RDPromptingVarFieldDefinitionList& connectionFields);
    // Removes the report's parameter fields of kind 2 named like a
    // parameter of `oldTable` that `newTable` no longer has, unless
    // another table of the report still has one of that name.
    void removeParameterFieldsOfGoneParameters(const DBParameterList& oldParameters,
        const DBDatabaseTable& newTable);
    // The value list of the group named `name` (ignoring case); none.
    const DSPromptingVarInfo* findPromptingVarGroup(const CString& name) const;
    // One new value set per field of `fields`, appended to `values` (which
    // owns them), holding the values remembered for it (by field id, else
    // by name) or, without any, the field's default values.
    [[nodiscard]] uint32_t collectFieldValues(const RDPromptingVarFieldDefinitionList& fields,
        DSPromptingVarInfo& values) const;
    // The value sets for the input `parameters` of a table (alias `alias`)
    // or of a connection (empty alias), each for the parameter field of its
    // name (the report's, else a waiting one; a parameter without a field
    // is passed over): started from `remembered` (the values the caller
    // kept, looked up by field name), else the groups' values, else (also
    // for a remembered value that holds nothing) the defaults of the
    // waiting field built for the parameter, or of the report's field. With `prompt` the host is asked once for all of
    // them (DBParameterPromptHost.h; 14597 when it cancels). Then the
    // values are turned into the engine's form (buildParameterVariant) and,
    // for a table, kept as the group of its alias.
    [[nodiscard]] uint32_t buildParameterValues(const DBParameterList& parameters, const CString& alias, bool prompt,
        const DSPromptingVarInfo* remembered, VARIANT& engineValues);
    // The engine's form of `values` for the input `parameters`: a VT_ARRAY |
    // VT_VARIANT with one element per parameter (ParameterValueToVariant of
    // the value set named like it, converted to the parameter's type).
    // 31885 for a parameter without a value that may not be null (one that
    // may is given VT_NULL), 31884 for a value that does not convert, 14594
    // when memory runs out.
    [[nodiscard]] uint32_t buildParameterVariant(const DSPromptingVarInfo& values, const DBParameterList& parameters,
        VARIANT& engineValues) const;
    // Builds the connection's parameter fields again (the old ones deleted)
    // and, when there are any, hands the connection their values
    // (buildParameterValues, asking allowed); the fields then join the
    // report. An engine failure empties the waiting fields.
    [[nodiscard]] uint32_t applyConnectionParameters(IQEConnection* connection);
    // Hands every distinct connection that has parameters the values of
    // `values` for them; the first failure ends it.
    [[nodiscard]] uint32_t applyAllConnectionParameters(const DSPromptingVarInfo& values);

    // ---- the saved session (DBDataInterfaceSession.cpp) ----
    // Writes the engine's session of the tables and links into the
    // "QESession" stream of `storage` and the database record that names
    // them into `archive`; 31818 when it fails (or a save is under way).
    // The writer stays until releaseSessionWriter, once the file is saved.
    [[nodiscard]] uint32_t storeDatabase(CSRecordArchive& archive, IStorage* storage) override;
    [[nodiscard]] uint32_t releaseSessionWriter() override;
    // Reads the session from the "QESession" stream of `storage` and the
    // tables and links the database record of `archive` names; 31820 when
    // it fails.
    [[nodiscard]] uint32_t loadDatabase(CSRecordArchive& archive, IStorage* storage) override;
    // The engine objects of the tables, the links and the hidden tables, in
    // that order, as an array of VT_UNKNOWN; 14594 when it cannot be made.
    [[nodiscard]] uint32_t getSessionObjects(VARIANT& objects) const;

    // ---- the session dump (DBDataInterfaceDump.cpp) ----
    // Writes the session as "qesession.xml" in the user's private folder
    // for kept files (mode 0700, never reached through a link), without
    // secret properties, and logs where; `path` is the file written. 31818
    // when the engine gives no writer, 31819 when the file cannot be made.
    [[nodiscard]] uint32_t dumpSessionToXml(CString& path) const;

    // ---- state kept for the conversion of older reports (DBDataInterfaceConversionState.cpp) ----
    // The document of the owning report definition; null without one.
    RDReportDocument* getDocument() const;
    // A name's number, replaced when the name is entered again.
    [[nodiscard]] uint32_t setConversionName(const CString& name, uint32_t value);
    bool findConversionName(const CString& name, uint32_t& value) const;
    uint16_t getConversionFlag() const { return m_conversionFlag; }
    void setConversionFlag(uint16_t flag) { m_conversionFlag = flag; }
    // The logon values of an older report's database options (entries 0 to
    // 2; 31853 for another), kept and saved with the database record.
    [[nodiscard]] uint32_t setLegacyLogonInfo(int32_t index, int16_t value, const CString& first,
        const CString& second);
    // False for an index past the three entries.
    bool getLegacyLogonInfo(int32_t index, int16_t& value, CString& first, CString& second) const;
    const CString& getLegacyText() const { return m_legacyText; }
    int16_t getLegacyValue() const { return m_legacyValue; }
    void setLegacyText(const CString& text) { m_legacyText = text; }
    void setLegacyValue(int16_t value) { m_legacyValue = value; }
    // An engine object the conversion keeps until the data interface goes.
    IUnknown* getExtraEngineObject() const { return m_extraEngineObject.get(); }
    void setExtraEngineObject(IUnknown* object) { m_extraEngineObject = ComPtr<IUnknown>(object); }

    // ---- older reports (legacy/DBDataInterfaceLegacy.cpp) ----
    // Whether `storage` holds the "Database (TLV)" stream of older reports.
    static bool hasLegacyDatabase(IStorage* storage);
    // Reads that stream and adds the tables and links it describes, with
    // their connections; 31821 when it cannot be opened, else the reader's
    // or the conversion's failure, and then none of the tables stays.
    [[nodiscard]] uint32_t convertLegacyDatabase(IStorage* storage);
    // The same, also giving the version that wrote the definition.
    [[nodiscard]] uint32_t convertLegacyDatabase(IStorage* storage, WriterVersion& version);
    // The same over the items of a database definition at hand.
    [[nodiscard]] uint32_t convertLegacyItems(TLVDescriptor& items, WriterVersion& version);
    // The reading of an older report's definition body: its database
    // definition is the "Database (TLV)" stream; a storage without it is
    // 31821, chained to 14565 "TSLV Record Not Found.".
    [[nodiscard]] uint32_t loadLegacyDatabase(IStorage* storage, WriterVersion& version) override;
    [[nodiscard]] uint32_t loadLegacyDatabaseItems(TLVDescriptor& items) override;

    // ---- processing (DBDataInterfaceProcessing.cpp) ----
    // The controller handed to the engine; made on first use (when `create`)
    // with the done flag below and a time-out of 1000 ms.
    IQueryProcessingController* getProcessingController(bool create);
    void setProcessingController(IQueryProcessingController* controller);
    // From any thread: a statement of the engine that runs, or a formula
    // that loops under a DBProcessingCancelScope of the flag, stops with
    // 14597.
    void setProcessingDone() { m_processingDone->set(); }
    void clearProcessingDone() { m_processingDone->clear(); }
    // The flag, with the checks a DBProcessingCancelScope installs; shared
    // with the rowsets opened for this interface, which may outlive it.
    const std::shared_ptr<DBProcessingDone>& getProcessingDone() const { return m_processingDone; }
    // Waits through the controller for the engine's current job; while it
    // waits the interface is busy and refuses what would change it.
    int32_t waitForProcessing();
    bool isBusy() const override { return m_waiting; }

    // ---- the query's view (DBDatabaseQuery) ----
    // Whether the data source asked the engine's current job to stop.
    bool isProcessingDone() const { return m_processingDone->isSet(); }

protected:
    // The refusal of a change while the engine's work is waited for: 31868
    // then, else 0.
    [[nodiscard]] uint32_t refuseWhileBusy() const;

private:
    // How the session's objects are handed to the engine's writer.
    static constexpr LONG SessionObjectsKind = 0x30001;

    explicit DBDataInterface(RDReportDefinition* definition);
    [[nodiscard]] uint32_t initialise();
    [[nodiscard]] uint32_t enterAlias(DBDatabaseTable* table);
    static CString aliasKey(const CString& alias);
    [[nodiscard]] uint32_t writeSessionStream(IStorage* storage);
    [[nodiscard]] uint32_t writeDatabaseRecord(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readDatabaseRecord(CSRecordArchive& archive);
    // The database record's groups of remembered parameter values: their
    // count, then each group's name, value count and the values' records.
    [[nodiscard]] uint32_t writePromptingVarGroups(CSRecordArchive& archive) const;
    [[nodiscard]] uint32_t readPromptingVarGroups(CSRecordArchive& archive);
    // Appends the group (owning the values; nothing for an empty list)
    // without looking for one of its name; 14594 when it cannot be made.
    [[nodiscard]] uint32_t appendPromptingVarGroup(const CString& name, DSPromptingVarInfo* values);
    // After a save, the dump when the "WriteSessionToXml" switch is on; its
    // failure goes to the log, the report being saved by then.
    void dumpSessionIfAsked() const;
    // The engine parameter's default value, limits and edit mask onto its
    // parameter field.
    [[nodiscard]] uint32_t copyParameterValuesAndMask(const DBParameter& parameter,
        RDPromptingVarFieldDefinition& field);
    [[nodiscard]] uint32_t getSessionObjectId(IUnknown* object, uint32_t& id) const;
    [[nodiscard]] uint32_t findSessionObject(uint32_t id, ComPtr<IDispatch>& object) const;
    // The table at a logon index (see the table logon methods).
    [[nodiscard]] uint32_t tableAtLogonIndex(int32_t index, DBDatabaseTable*& table) const;
    [[nodiscard]] uint32_t addExtraTables(const DBDatabaseTable& added, IQECollection* extraTables);
    // The values of a new table's input parameters (see ReportTableOptions);
    // `collected` when there are values to hand to the table.
    [[nodiscard]] uint32_t takeParameterValues(const DBDatabaseTable& added, const ReportTableOptions& options,
        VARIANT& values, bool& collected);
    // Whether the report has a parameter field for any of `parameters`.
    bool tableHasParameterFields(const DBParameterList& parameters) const;
    // Takes a table that could not be completed out of the report again,
    // keeping the failure that made it go as the current error.
    void removeAddedTable(const CString& alias);
    // Adds one related table under `parent` (see RelatedTable).
    [[nodiscard]] uint32_t addRelatedTable(const DBDatabaseTable& parent, IQETable* related, const CString& alias);
    // The counterpart of `table` in `connection`, by its table text or
    // qualified name, else by its name; none leaves `found` empty.
    void findCounterpart(const DBDatabaseTable& table, const DBDatabaseConnection& connection,
        DBDatabaseTable& found);
    // findCounterpart, and when it finds none, the stored-procedure match;
    // the match's failure is returned.
    [[nodiscard]] uint32_t findCounterpartOrProcedure(const DBDatabaseTable& table,
        const DBDatabaseConnection& connection, DBDatabaseTable& found);
    // Every input parameter of `table` has a parameter field of its name
    // with its value type: the missing ones are made.
    [[nodiscard]] uint32_t syncParameterFields(const DBDatabaseTable& table);
    // The report table at `index` of the tables taken out, without its
    // links, and deleted.
    void dropTableAt(int32_t index);
    // Runs a not-undoable command through the report's document, which
    // empties its undo history and marks it modified.
    [[nodiscard]] uint32_t recordNotUndoableChange();
    // replaceTable with `replacement`, a table its connection has opened
    // already.
    [[nodiscard]] uint32_t replaceByConnectedTable(DBDatabaseTable& table, IQETable* replacement);
    // Every report table on `connection` takes the command of the
    // connection's table of its name.
    [[nodiscard]] uint32_t takeQueryCommands(DBDatabaseConnection& connection);

    RDReportDefinition* m_reportDefinition = nullptr;
    std::unique_ptr<DBDataInterfaceProxyOwner> m_proxyOwner;
    ComPtr<IQEEngine> m_engine;
    DBDatabaseTableList m_tables;
    DBDatabaseTableList m_hiddenTables;
    DBDatabaseTableList m_sortedTables{m_tables};
    CSMapStringToOb m_tablesByAlias{10};
    DBDatabaseLinkList m_links;
    int32_t m_logOnPromptMode = 1;
    CString m_reportPath;
    IQueryProcessingController* m_processingController = nullptr;
    std::shared_ptr<DBProcessingDone> m_processingDone = std::make_shared<DBProcessingDone>();
    uint16_t m_fieldMappingType = 1;
    uint16_t m_updateRepositoryObjects = 0;
    uint16_t m_useOnlyTableForUnknownFields = 0;
    uint32_t m_savedHandle = 0;
    uint8_t m_savedHandleExtra = 0;
    DBPromptingVarInfoList m_promptingVars;
    RDPromptingVarFieldDefinitionList m_promptingVarFields;
    CString m_replacedTableAlias;
    std::map<uint32_t, ComPtr<IQEConnection>> m_connectionsByKey;
    std::vector<ComPtr<IQEConnection>> m_sharedConnections;
    uint16_t m_rememberLogOnFailure = 0;
    uint16_t m_logOnFailed = 0;
    int32_t m_dateTimeConversion = 2;
    bool m_waiting = false;
    ComPtr<IQESessionWriter> m_sessionWriter;
    ComPtr<IQESessionReader> m_sessionReader;
    // Carried over from older reports and kept unchanged.
    struct LegacyLogonInfo {
        int16_t value = 0;
        CString first;
        CString second;
    };
    LegacyLogonInfo m_legacyLogonInfo[3];
    CString m_legacyText;
    int16_t m_legacyValue = 0;
    CSMapStringToPtr m_conversionNames{10};
    uint16_t m_conversionFlag = 0;
    ComPtr<IUnknown> m_extraEngineObject;
    SQLClauseOverrides m_sqlClauseOverrides;
};

// Appends `parameter` (the list owns it then) unless a parameter of the
// same engine object is in the list already; false when it is not added
// (the caller keeps it then).
bool AddParameterIfNew(DBParameter* parameter, DBParameterList& parameters);
