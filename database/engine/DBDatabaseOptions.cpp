/*
 * Holds the database layer's options as plain values in one shared object reached through free
 * functions. There is no lock, so calls must stay on one thread. Nothing is loaded or saved here:
 * a default holds until its setter runs. The setters do not raise the change counter, so whoever
 * changes an option must raise it separately for others to notice.
 */
#include "database/engine/DBDatabaseOptions.h"

namespace {

// Used only on the library's apartment thread.
struct Settings {
    int32_t matchLogOnInfo = 1;
    bool sortFieldNames = false;
    bool sortTablesByAlias = false;
    bool updateRepositoryObjects = false;
    int32_t tableDisplayMode = 0;
    int32_t displayDBFieldBy = 0;
    uint32_t optionsChangeCounter = 0;
    CString databaseFolder;
    bool mapFieldsByOrdinalForAttachedRecordset = false;
    bool dontVerifyAttachedRecordset = false;
    bool verifyStoredProceduresOnSetLocation = false;
};

// Built on the first call, so code that runs during static initialisation can use it too.
Settings& settings()
{
    static Settings values;
    return values;
}

} // namespace

namespace DBDatabaseOptions {

int32_t getMatchLogOnInfo()
{
    return settings().matchLogOnInfo;
}

void setMatchLogOnInfo(int32_t match)
{
    // Any nonzero number is stored as 1: -1 and 5 both read back as 1.
    settings().matchLogOnInfo = match ? 1 : 0;
}

bool getSortFieldNames()
{
    return settings().sortFieldNames;
}

void setSortFieldNames(bool sort)
{
    settings().sortFieldNames = sort;
}

bool getSortTablesByAlias()
{
    return settings().sortTablesByAlias;
}

void setSortTablesByAlias(bool sort)
{
    settings().sortTablesByAlias = sort;
}

bool getUpdateRepositoryObjects()
{
    return settings().updateRepositoryObjects;
}

void setUpdateRepositoryObjects(bool update)
{
    settings().updateRepositoryObjects = update;
}

uint32_t getOptionsChangeCounter()
{
    return settings().optionsChangeCounter;
}

void raiseOptionsChangeCounter()
{
    // Unsigned, so it wraps from 4294967295 to 0; compare stamps for difference, not for order.
    ++settings().optionsChangeCounter;
}

int32_t DisplayDBFieldByOfText(const CString& text)
{
    if (text == CString(u"Description"))
        return 1;
    if (text == CString(u"NameAndDescription"))
        return 2;
    // Also the answer for "Name", and for "description", since the comparison minds case.
    return 0;
}

int32_t getDisplayDBFieldBy()
{
    return settings().displayDBFieldBy;
}

void setDisplayDBFieldByText(const CString& text)
{
    settings().displayDBFieldBy = DisplayDBFieldByOfText(text);
}

void clearDisplayDBFieldBy()
{
    settings().displayDBFieldBy = 0;
}

int32_t getTableDisplayMode()
{
    return settings().tableDisplayMode;
}

void setTableDisplayMode(int32_t mode)
{
    settings().tableDisplayMode = mode;
}

CString getRememberedDatabaseFolder()
{
    return settings().databaseFolder;
}

void rememberDatabaseFolderOf(const CString& path)
{
    const int slash = path.ReverseFind(u'/');
    const int backslash = path.ReverseFind(u'\\');
    // Both separators are accepted and the later one wins: in "C:\data/x.db" they stand at 2 and
    // 7, so the first 8 characters, "C:\data/", are kept. A bare file name gives -1 twice and
    // leaves the remembered folder alone.
    const int last = slash > backslash ? slash : backslash;
    if (last >= 0)
        settings().databaseFolder = path.Left(last + 1);
}

bool getMapFieldsByOrdinalForAttachedRecordset()
{
    return settings().mapFieldsByOrdinalForAttachedRecordset;
}

void setMapFieldsByOrdinalForAttachedRecordset(bool byOrdinal)
{
    settings().mapFieldsByOrdinalForAttachedRecordset = byOrdinal;
}

bool getDontVerifyAttachedRecordset()
{
    return settings().dontVerifyAttachedRecordset;
}

void setDontVerifyAttachedRecordset(bool dontVerify)
{
    settings().dontVerifyAttachedRecordset = dontVerify;
}

bool getVerifyStoredProceduresOnSetLocation()
{
    return settings().verifyStoredProceduresOnSetLocation;
}

void setVerifyStoredProceduresOnSetLocation(bool verify)
{
    settings().verifyStoredProceduresOnSetLocation = verify;
}

} // namespace DBDatabaseOptions
