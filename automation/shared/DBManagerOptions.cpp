/*
 * Moves the database options between memory, the registry and the database layer. The constructor
 * registers the plain switches and texts with the base class; load, save and describeValues call
 * the base first and then handle the values that need a conversion, another subkey or a look at
 * another value. Small read and write helpers turn stored forms into member forms and back, and
 * load and save use the same readers. At its end load hands some values on to DBDatabaseOptions,
 * which also keeps the change counter.
 */
#include "automation/shared/DBManagerOptions.h"

#include "database/engine/DBDatabaseOptions.h"
#include "foundation/utilities/OptionGroupRegistry.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

// A text's position is the number held in memory, so reordering the list changes what each number
// means. The count 3 is passed separately wherever the lists are used and must follow any change
// in length.
const char16_t* const DisplayDBFieldByTexts[] = {u"Name", u"Description", u"NameAndDescription"};
const char16_t* const LinkMethodTexts[] = {u"LinkByName", u"LinkByKey", u"LinkByKeyThenName"};
constexpr int32_t LinkByKeyThenName = 2;
constexpr int32_t MillisecondsPerSecond = 1000;

// A text of a list stored for a 16-bit choice: `fallback` unless a non-empty
// stored text is one of the list's, compared exactly.
void readChoice(const char16_t* subkey, const char16_t* name, int16_t& member, const char16_t* const* list,
                int32_t count, int16_t fallback)
{
    // Set before the read, so that a missing or unknown text gives the fallback and not the value
    // held before.
    member = fallback;
    CString text;
    readStringValue(subkey, name, text);
    // The list's position becomes the value: for the link methods "LinkByKey" gives 1, while a
    // text outside the list leaves the fallback 2.
    if (const int32_t index = FindOptionText(text, list, count); !text.IsEmpty() && index >= 0)
        member = static_cast<int16_t>(index);
}

void readDisplayDBFieldBy(const char16_t* subkey, const char16_t* name, int16_t& member)
{
    readChoice(subkey, name, member, DisplayDBFieldByTexts, 3, 0);
}

void writeDisplayDBFieldBy(const char16_t* subkey, const char16_t* name, int16_t mode)
{
    writeStringValue(subkey, name, DBManagerOptions::displayDBFieldByText(mode));
}

void readLinkMethod(const char16_t* subkey, const char16_t* name, int16_t& member)
{
    readChoice(subkey, name, member, LinkMethodTexts, 3, LinkByKeyThenName);
}

void writeLinkMethod(const char16_t* subkey, const char16_t* name, int16_t method)
{
    writeStringValue(subkey, name, DBManagerOptions::linkMethodText(method));
}

// The timeout is kept in milliseconds and stored in seconds.
void readBrowseTimeout(const char16_t* subkey, const char16_t* name, int32_t& milliseconds)
{
    // The current timeout, in whole seconds, goes into the read as the starting value: 5000 goes
    // in as 5, and a stored 30 comes out as 30000.
    int32_t seconds = milliseconds / MillisecondsPerSecond;
    readLongValue(subkey, name, seconds);
    // Multiplied in 64 bits because the product can pass the 32-bit range: 3000000 seconds make
    // 3000000000 milliseconds, which the clamp brings down to 2147483647.
    const int64_t scaled = int64_t{seconds} * MillisecondsPerSecond;
    milliseconds = static_cast<int32_t>(std::clamp<int64_t>(scaled, INT32_MIN, INT32_MAX));
}

void writeBrowseTimeout(const char16_t* subkey, const char16_t* name, int32_t milliseconds)
{
    // The division drops part seconds, so 5999 is written as 5 and comes back as 5000, and
    // anything from 0 to 999 is written as 0.
    writeLongValue(subkey, name, milliseconds / MillisecondsPerSecond);
}

void readPattern(const char16_t* subkey, const char16_t* name, CString& pattern)
{
    // Emptied first because load passes the same string for both patterns; the table pattern must
    // not stay behind as the owner pattern.
    pattern.Empty();
    readStringValue(subkey, name, pattern);
    pattern = pattern.Left(TableFetchOptions::PatternSize - 1);
}

void copyPattern(const CString& text, char16_t (&field)[TableFetchOptions::PatternSize])
{
    // Cutting to 128 characters keeps the copy inside the array and leaves the last of its 129
    // places for the terminator.
    const CString cut = text.Left(TableFetchOptions::PatternSize - 1);
    // The whole array is cleared, not just ended with one zero, because the defaulted comparison
    // of TableFetchOptions looks at all 129 places. Remains of a longer earlier pattern would make
    // two equal patterns compare as different.
    std::fill(std::begin(field), std::end(field), u'\0');
    std::copy(cut.view().begin(), cut.view().end(), field);
}

CString numberText(int64_t value)
{
    return CString::FromUtf8(std::to_string(value));
}

CString flagText(int16_t flag)
{
    // Numbers other than 0 and 1 are shown as they are, so a flag of -1 reads "-1" and not "Yes".
    return flag == 0 ? CString(u"No") : flag == 1 ? CString(u"Yes") : numberText(flag);
}

// The texts and flags of the server defaults and the fetch options, by name.
struct ServerText {
    const char16_t* name;
    CString DBManagerValues::*member;
};
// load, save and describeValues all loop over this table, so an entry added here is read, written
// and listed without further code. The member pointers let the same entry address the live values
// and the defaults.
const ServerText ServerTexts[] = {{u"ServerType", &DBManagerValues::serverType},
    {u"ServerName", &DBManagerValues::serverName}, {u"DatabaseName", &DBManagerValues::databaseName},
    {u"UserID", &DBManagerValues::userID}, {u"DataFile", &DBManagerValues::dataFile}};

struct FetchFlag {
    const char16_t* name;
    int16_t TableFetchOptions::*member;
};
// Shared by the same three methods as the server texts. The flag that counts tables is not in it
// and has its own call in each of them.
const FetchFlag FetchIncludes[] = {{u"IncludeBaseTable", &TableFetchOptions::includeBaseTable},
    {u"IncludeView", &TableFetchOptions::includeView}, {u"IncludeSystemTable", &TableFetchOptions::includeSystemTable},
    {u"IncludeSynonym", &TableFetchOptions::includeSynonym},
    {u"IncludeStoredProcedure", &TableFetchOptions::includeStoredProcedure},
    {u"IncludeAlias", &TableFetchOptions::includeAlias}};

} // namespace

DBManagerOptions* DBManagerOptions::s_instance = nullptr;

// The base class is given the addresses of members inherited from DBManagerValues. Assigning a
// whole DBManagerValues to the group replaces the values and leaves this registration alone. A
// value that needs conversion or lives under another subkey is left out here and handled in load
// and save.
DBManagerOptions::DBManagerOptions() : LumoraReportsOptions(Subkey, 1)
{
    addBooleanOption(u"DontAutoConvertODBC", &dontAutoConvertODBC);
    addBooleanOption(u"AutoExpandCurrentConnection", &autoExpandCurrentConnection);
    addBooleanOption(u"AllowMultipleLinkPaths", &allowMultipleLinkPaths);
    addBooleanOption(u"CaseSensitiveSQLData", &caseSensitiveSQLData);
    addBooleanOption(u"ConvertDatabaseNullToDefault", &convertDatabaseNullToDefault);
    addStringOption(u"DatabaseSelector", &databaseSelector);
    addStringOption(u"DataDirectory", &dataDirectory);
    addBooleanOption(u"SkipServerTypeDialog", &skipServerTypeDialog);
    addBooleanOption(u"SortFieldNames", &sortFieldNames);
    addBooleanOption(u"SortTableNames", &sortTableNames);
    addStringOption(u"DatabaseDLLPath", &databaseDLLPath);
    addStringOption(u"CommandDLLPath", &commandDLLPath);
    addBooleanOption(u"DoAsyncQuery", &doAsyncQuery);
    addBooleanOption(u"BrowseDistinct", &browseDistinct);
    addBooleanOption(u"ShowAllHeadersOnDrillDown", &showAllHeadersOnDrillDown);
    addBooleanOption(u"AlwaysSortLocally", &alwaysSortLocally);
    addBooleanOption(u"VerifyOnFirstRefresh", &verifyOnFirstRefresh);
    addBooleanOption(u"VerifyWhenDBDriverUpgraded", &verifyWhenDBDriverUpgraded);
    addBooleanOption(u"ConvertOtherNullsToDefault", &convertOtherNullsToDefault);
    addBooleanOption(u"VerifyStoredProceduresOnFirstRefresh", &verifyStoredProceduresOnFirstRefresh);
    addBooleanOption(u"DontChangeJoinType", &dontChangeJoinType);
    addBooleanOption(u"CloseConnectionAfterFirstPass", &closeConnectionAfterFirstPass);
    addBooleanOption(u"DoAutoSmartLinking", &doAutoSmartLinking);
    addBooleanOption(u"VerifyStoredProceduresOnSetLocation", &verifyStoredProceduresOnSetLocation);
    addBooleanOption(u"DontVerifyAttachedRecordset", &dontVerifyAttachedRecordset);
    addBooleanOption(u"MapFieldsByOrdinalForAttachedRecordset", &mapFieldsByOrdinalForAttachedRecordset);
    addBooleanOption(u"PreventDrillDownToSuppressedDetailArea", &preventDrillDownToSuppressedDetailArea);
}

// Goes through the group registry, and the result can be null as far as callers are concerned: the
// filter list and the new report defaults both test it before use.
DBManagerOptions* DBManagerOptions::getInstance()
{
    return GetOptionGroups().instanceOf(s_instance, Subkey);
}

void DBManagerOptions::load()
{
    // Must come first: the sort and verify switches handed to the database layer at the end are
    // among those registered with the base class.
    LumoraReportsOptions::load();
    readBooleanValue(Subkey, u"IndexSpeed", indexSpeed);
    // Depends on the value just read, so the two reads cannot change places. With "IndexSpeed"
    // off, a stored "GroupingOnServer" is not looked at and the member becomes 0.
    if (indexSpeed)
        readBooleanValue(Subkey, u"GroupingOnServer", groupingOnServer);
    else
        groupingOnServer = 0;
    readStringValue(Subkey, u"DataExplorerDatabaseOrder", dataExplorerDatabaseOrder);
    readDisplayDBFieldBy(Subkey, u"DisplayDBFieldBy", displayDBFieldBy);
    for (const ServerText& text : ServerTexts)
        readStringValue(ServerSubkey, text.name, this->*text.member);
    readShortValue(ServerSubkey, u"ConvertDateTimeOption", convertDateTimeOption);
    readShortValue(ServerSubkey, u"NRecordsThreshold", nRecordsThreshold);
    readLongValue(ServerSubkey, u"MaxNBrowseValues", maxNBrowseValues);
    readBrowseTimeout(ServerSubkey, u"BrowseTimeout", browseTimeout);
    TableFetchOptions& fetch = tableFetchOptions;
    for (const FetchFlag& flag : FetchIncludes)
        readBooleanValue(FetchSubkey, flag.name, fetch.*flag.member);
    CString pattern;
    readPattern(FetchSubkey, u"TableNameLike", pattern);
    // The pattern goes by way of a string because the reader fills a CString while the fetch
    // options hold a fixed array.
    copyPattern(pattern, fetch.tableNameLike);
    readPattern(FetchSubkey, u"OwnerNameLike", pattern);
    copyPattern(pattern, fetch.ownerNameLike);
    readBooleanValue(FetchSubkey, u"CountNTablesToReturn", fetch.countNTablesToReturn);
    readLongValue(FetchSubkey, u"NTablesMax", fetch.nTablesMax);
    readLinkMethod(Subkey, u"LinkMethod", linkMethod);
    // Reset before its read, unlike the numbers above, which go into theirs with what they hold.
    // The 0 matches the default that save passes for this value.
    maxRecordsToRead = 0;
    readLongValue(Subkey, u"MaxRecordsToRead", maxRecordsToRead);

    // Runs after all reads, since the layer is given values and not references to the members. A
    // later change to a member does not reach it by itself; setDisplayDBFieldBy repeats the step
    // for its own value.
    DBDatabaseOptions::setDisplayDBFieldByText(displayDBFieldByText(displayDBFieldBy));
    DBDatabaseOptions::setSortFieldNames(sortFieldNames != 0);
    DBDatabaseOptions::setVerifyStoredProceduresOnSetLocation(verifyStoredProceduresOnSetLocation != 0);
    DBDatabaseOptions::setDontVerifyAttachedRecordset(dontVerifyAttachedRecordset != 0);
    DBDatabaseOptions::setMapFieldsByOrdinalForAttachedRecordset(mapFieldsByOrdinalForAttachedRecordset != 0);
}

void DBManagerOptions::save()
{
    LumoraReportsOptions::save();
    // Carries the header's initial values, such as 5000 for the browse timeout, so each call below
    // can pass the default beside the current value. Changing an initial value in the header
    // therefore changes what save passes too.
    const DBManagerValues unstored;
    saveWhenChanged(Subkey, u"IndexSpeed", indexSpeed, unstored.indexSpeed, readBooleanValue, writeBooleanValue);
    // Applies the rule of load before the value is saved, and changes the live member as well:
    // with index speed 0 and grouping 1, grouping is 0 from here on.
    if (!indexSpeed)
        groupingOnServer = 0;
    saveWhenChanged(Subkey, u"GroupingOnServer", groupingOnServer, unstored.groupingOnServer, readBooleanValue,
                    writeBooleanValue);
    saveWhenChanged(Subkey, u"DisplayDBFieldBy", displayDBFieldBy, unstored.displayDBFieldBy, readDisplayDBFieldBy,
                    writeDisplayDBFieldBy);
    for (const ServerText& text : ServerTexts)
        saveWhenChanged(ServerSubkey, text.name, this->*text.member, unstored.*text.member, readStringValue,
                        writeStringValue);
    saveWhenChanged(ServerSubkey, u"ConvertDateTimeOption", convertDateTimeOption, unstored.convertDateTimeOption,
                    readShortValue, writeShortValue);
    saveWhenChanged(ServerSubkey, u"NRecordsThreshold", nRecordsThreshold, unstored.nRecordsThreshold,
                    readShortValue, writeShortValue);
    saveWhenChanged(ServerSubkey, u"MaxNBrowseValues", maxNBrowseValues, unstored.maxNBrowseValues, readLongValue,
                    writeLongValue);
    // The reader and writer both take milliseconds and convert inside. Plain long functions here
    // would set a stored 5 beside a current 5000.
    saveWhenChanged(ServerSubkey, u"BrowseTimeout", browseTimeout, unstored.browseTimeout, readBrowseTimeout,
                    writeBrowseTimeout);
    const TableFetchOptions& fetch = tableFetchOptions;
    for (const FetchFlag& flag : FetchIncludes)
        saveWhenChanged(FetchSubkey, flag.name, fetch.*flag.member, unstored.tableFetchOptions.*flag.member,
                        readBooleanValue, writeBooleanValue);
    // The arrays are wrapped as strings to suit the reader. The plain string writer is enough,
    // because copyPattern has already cut what load put there.
    saveWhenChanged(FetchSubkey, u"TableNameLike", CString(fetch.tableNameLike), CString(), readPattern,
                    writeStringValue);
    saveWhenChanged(FetchSubkey, u"OwnerNameLike", CString(fetch.ownerNameLike), CString(), readPattern,
                    writeStringValue);
    saveWhenChanged(FetchSubkey, u"CountNTablesToReturn", fetch.countNTablesToReturn,
                    unstored.tableFetchOptions.countNTablesToReturn, readBooleanValue, writeBooleanValue);
    saveWhenChanged(FetchSubkey, u"NTablesMax", fetch.nTablesMax, unstored.tableFetchOptions.nTablesMax,
                    readLongValue, writeLongValue);
    saveWhenChanged(Subkey, u"LinkMethod", linkMethod, unstored.linkMethod, readLinkMethod, writeLinkMethod);
    saveWhenChanged(Subkey, u"MaxRecordsToRead", maxRecordsToRead, int32_t{0}, readLongValue, writeLongValue);
}

void DBManagerOptions::describeValues(std::vector<OptionValueDescription>& values) const
{
    // Lists what is in memory now, without reading the registry, and adds to the values the base
    // class has described.
    LumoraReportsOptions::describeValues(values);
    describeValue(values, Subkey, u"IndexSpeed", flagText(indexSpeed), REG_SZ);
    describeValue(values, Subkey, u"GroupingOnServer", flagText(groupingOnServer), REG_SZ);
    describeValue(values, Subkey, u"DataExplorerDatabaseOrder", dataExplorerDatabaseOrder, REG_SZ);
    // Choices, flags and the timeout are given in their stored form rather than the one in memory:
    // mode 2 appears as "NameAndDescription", and 5000 milliseconds appear as 5.
    describeValue(values, Subkey, u"DisplayDBFieldBy", displayDBFieldByText(displayDBFieldBy), REG_SZ);
    for (const ServerText& text : ServerTexts)
        describeValue(values, ServerSubkey, text.name, this->*text.member, REG_SZ);
    describeValue(values, ServerSubkey, u"ConvertDateTimeOption", numberText(convertDateTimeOption), REG_DWORD);
    describeValue(values, ServerSubkey, u"NRecordsThreshold", numberText(nRecordsThreshold), REG_DWORD);
    describeValue(values, ServerSubkey, u"MaxNBrowseValues", numberText(maxNBrowseValues), REG_DWORD);
    describeValue(values, ServerSubkey, u"BrowseTimeout", numberText(browseTimeout / MillisecondsPerSecond),
                  REG_DWORD);
    const TableFetchOptions& fetch = tableFetchOptions;
    for (const FetchFlag& flag : FetchIncludes)
        describeValue(values, FetchSubkey, flag.name, flagText(fetch.*flag.member), REG_SZ);
    describeValue(values, FetchSubkey, u"TableNameLike", CString(fetch.tableNameLike), REG_SZ);
    describeValue(values, FetchSubkey, u"OwnerNameLike", CString(fetch.ownerNameLike), REG_SZ);
    describeValue(values, FetchSubkey, u"CountNTablesToReturn", flagText(fetch.countNTablesToReturn), REG_SZ);
    describeValue(values, FetchSubkey, u"NTablesMax", numberText(fetch.nTablesMax), REG_DWORD);
    describeValue(values, Subkey, u"LinkMethod", linkMethodText(linkMethod), REG_SZ);
    describeValue(values, Subkey, u"MaxRecordsToRead", numberText(maxRecordsToRead), REG_DWORD);
}

uint32_t DBManagerOptions::getChangeCounter() const
{
    // The count belongs to the database layer and is reached by static calls, so the group keeps
    // none of its own to hold in step.
    return DBDatabaseOptions::getOptionsChangeCounter();
}

void DBManagerOptions::raiseChangeCounter()
{
    DBDatabaseOptions::raiseOptionsChangeCounter();
}

void DBManagerOptions::setDisplayDBFieldBy(int16_t mode)
{
    // Three places are brought into line in one call: the member, the database layer's text and
    // the registry. The other options are not written.
    displayDBFieldBy = mode;
    DBDatabaseOptions::setDisplayDBFieldByText(displayDBFieldByText(mode));
    writeDisplayDBFieldBy(Subkey, u"DisplayDBFieldBy", mode);
}

CString DBManagerOptions::displayDBFieldByText(int16_t mode)
{
    // Keeps the position inside the list: a mode other than 1 or 2 gives "Name", the same choice
    // the reader falls back to.
    return OptionTextAt(mode == 1 || mode == 2 ? mode : 0, DisplayDBFieldByTexts, 3);
}

CString DBManagerOptions::linkMethodText(int16_t method)
{
    // A method other than 0 or 1 gives "LinkByKeyThenName", as the reader's fallback does, so
    // writing 7 and reading it back yields 2.
    return OptionTextAt(method == 0 || method == 1 ? method : LinkByKeyThenName, LinkMethodTexts, 3);
}
