#pragma once
// The designer's option group "DatabaseOptions": how the database layer and
// dialogs browse, list, link and verify, with the server defaults under
// "DatabaseServer" and the table listing's switches under "FetchOptions".
// The library paths "DatabaseDLLPath" and "CommandDLLPath" are kept as
// texts for the options pages only: no code is ever loaded from them (the
// database layer loads its drivers from the install's folder by known
// names). No password is kept among the server defaults.
#include "foundation/utilities/LumoraReportsOptions.h"

#include <cstdint>

// The table listing's switches, in the order the database layer takes them.
struct TableFetchOptions {
    static constexpr int32_t PatternSize = 129;

    int16_t includeBaseTable = 1;
    int16_t includeView = 1;
    int16_t includeSystemTable = 0;
    int16_t includeSynonym = 0;
    int16_t includeStoredProcedure = 1;
    int16_t includeAlias = 0;
    // Name patterns of up to 128 characters; a longer stored text is cut.
    char16_t tableNameLike[PatternSize] = {};
    char16_t ownerNameLike[PatternSize] = {};
    int16_t countNTablesToReturn = 0;
    int32_t nTablesMax = 8000;

    bool operator==(const TableFetchOptions&) const = default;
};

// The group's values, apart from their registry binding so that a caller
// can keep and restore them.
struct DBManagerValues {
    int16_t dontAutoConvertODBC = 0;
    int16_t autoExpandCurrentConnection = 0;
    int16_t allowMultipleLinkPaths = 0;
    int16_t caseSensitiveSQLData = 0;
    int16_t convertDatabaseNullToDefault = 0;
    // The database file dialog's "User Default" filter.
    CString databaseSelector = u"*.mdb;*.xls;*.xlw;*.xml;*.xsd;*.ttx;*.db;*.dbf;*.ddf;*.udl";
    // The folder the database file dialogs start in.
    CString dataDirectory;
    int16_t skipServerTypeDialog = 0;
    int16_t sortFieldNames = 0;
    int16_t sortTableNames = 1;
    CString databaseDLLPath;
    CString commandDLLPath;
    int16_t doAsyncQuery = 0;
    int16_t browseDistinct = 1;
    int16_t showAllHeadersOnDrillDown = 0;
    int16_t alwaysSortLocally = 0;
    int16_t verifyOnFirstRefresh = 1;
    int16_t verifyWhenDBDriverUpgraded = 1;
    int16_t convertOtherNullsToDefault = 0;
    int16_t verifyStoredProceduresOnFirstRefresh = 0;
    int16_t dontChangeJoinType = 0;
    int16_t closeConnectionAfterFirstPass = 0;
    int16_t doAutoSmartLinking = 1;
    int16_t verifyStoredProceduresOnSetLocation = 0;
    int16_t dontVerifyAttachedRecordset = 0;
    int16_t mapFieldsByOrdinalForAttachedRecordset = 0;
    int16_t preventDrillDownToSuppressedDetailArea = 0;

    // Read and written by the group itself.
    int16_t indexSpeed = 1;
    // Read only while "IndexSpeed" is set, and 0 whenever it is not.
    int16_t groupingOnServer = 0;
    // Driver libraries, separated by ";", that the explorer lists first;
    // read, never written.
    CString dataExplorerDatabaseOrder;
    // How the explorer and the field lists label tables and fields: 0 name,
    // 1 description, 2 name and description. Stored as the text "Name",
    // "Description" or "NameAndDescription".
    int16_t displayDBFieldBy = 0;
    CString serverType;
    CString serverName;
    CString databaseName;
    CString userID;
    CString dataFile;
    int16_t convertDateTimeOption = 2;
    int16_t nRecordsThreshold = 500;
    int32_t maxNBrowseValues = 500;
    // In milliseconds; stored in seconds.
    int32_t browseTimeout = 5000;
    TableFetchOptions tableFetchOptions;
    // 0 by name, 1 by key, 2 by key then name; stored as "LinkByName",
    // "LinkByKey" or "LinkByKeyThenName".
    int16_t linkMethod = 2;
    int32_t maxRecordsToRead = 0;

    // Held only in memory: what the data source defaults page carries.
    CString defaultDictionary;
    CString carriedTexts[2];
    // Set by the Database page when the sort options change.
    int16_t fieldSortChanged = 0;
    int16_t tableSortChanged = 0;
    int16_t designerFlags[3] = {1, 1, 0};
};

class DBManagerOptions : public LumoraReportsOptions, public DBManagerValues {
public:
    static constexpr const char16_t* Subkey = u"DatabaseOptions";
    static constexpr const char16_t* ServerSubkey = u"DatabaseServer";
    static constexpr const char16_t* FetchSubkey = u"FetchOptions";

    DBManagerOptions();
    using DBManagerValues::operator=;

    static DBManagerOptions* getInstance();

    // The base load, then the group's own values in their order; gives the
    // database layer the values it reads.
    void load() override;
    void save() override;
    void describeValues(std::vector<OptionValueDescription>& values) const override;

    // Raised on every change of the database options; explorer items whose
    // stamp it has grown past are filled again.
    uint32_t getChangeCounter() const;
    void raiseChangeCounter();
    // Sets "DisplayDBFieldBy" in the group and for the field lists, and
    // writes it to the user's profile at once.
    void setDisplayDBFieldBy(int16_t mode);

    static CString displayDBFieldByText(int16_t mode);
    static CString linkMethodText(int16_t method);

private:
    static DBManagerOptions* s_instance;
};
