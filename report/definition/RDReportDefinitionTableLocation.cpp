// Where a report table lives, as the automation table object reads and
// sets it: its location, its sub-location and its connection's connect
// buffer. The data interface knows and changes the connection; this side
// decides which of its ways a new location takes.
#include "report/definition/RDReportDefinition.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/text/PathNames.h"
#include "report/definition/RDDataInterfaceBase.h"
#include "report/document/RDReportDocument.h"

namespace {

const char16_t* const PerTableLocationDriver = u"lmdb_q2bbtrv.dll";
const char16_t* const AccessDriverEnding = u"DAO.dll";

bool endsWithIgnoringCase(const CString& text, const CString& ending)
{
    return text.GetLength() >= ending.GetLength()
        && text.Right(ending.GetLength()).CompareNoCase(ending) == 0;
}

// Whether `location` names a drive or a folder.
bool hasPath(const CString& location)
{
    char16_t drive[SPLITPATH_MAX_DRIVE + 1] = {};
    char16_t directory[SPLITPATH_MAX_PART + 1] = {};
    (void)SplitPath(location.GetString(), drive, sizeof drive / sizeof *drive, directory,
        sizeof directory / sizeof *directory, nullptr, 0, nullptr, 0);
    return drive[0] != 0 || directory[0] != 0;
}

} // namespace

bool RDReportDefinition::getTableLocation(uint16_t index, CString& location, CString& storedSubLocation,
    CString& subLocation, CString& connectBuffer, bool) const
{
    RDDataInterfaceBase::TableLocationFacts facts;
    if (!m_dataInterface || m_dataInterface->getTableLocationFacts(index, facts) != Status::Ok)
        return false;
    location = facts.name;
    subLocation = facts.name;
    storedSubLocation = facts.storedSubLocation;
    if (!facts.hasConnection)
        return false;
    if (endsWithIgnoringCase(facts.driverName, AccessDriverEnding)) {
        location = facts.dataFile;
        if (location.IsEmpty())
            location = facts.databaseName;
        if (location.IsEmpty())
            location = facts.serverText;
    }
    if (facts.driverName.CompareNoCase(PerTableLocationDriver) == 0)
        location = facts.driverLocation;
    if (!facts.hasConnectBuffer)
        return false;
    connectBuffer = facts.connectBuffer;
    return true;
}

uint32_t RDReportDefinition::setTableLocation(uint16_t index, const CString& location, const CString& subLocation,
    const CString& connectBuffer)
{
    RDDataInterfaceBase::TableLocationFacts facts;
    if (!m_dataInterface || m_dataInterface->getTableLocationFacts(index, facts) != Status::Ok)
        return ReportError(Status::NotSupported);
    const bool locationHasPath = hasPath(location);
    if (!facts.hasConnection)
        return ReportError(Status::NotSupported);
    if (facts.driverName.CompareNoCase(PerTableLocationDriver) == 0)
        return m_dataInterface->setTableDriverLocation(index, location);
    // A connection not yet open takes a new file in place, as long as the
    // table stays the one it names.
    const bool inPlace = !facts.connected && locationHasPath
        && (subLocation.IsEmpty() || subLocation == facts.storedSubLocation);
    if (inPlace) {
        if (const uint32_t status = m_dataInterface->updateTableConnection(index, connectBuffer, location))
            return status;
    } else {
        CString buffer = connectBuffer;
        CString table = subLocation;
        if (locationHasPath) {
            if (!buffer.IsEmpty())
                buffer += u";";
            buffer += facts.fileProperty;
            buffer += u"=";
            buffer += location;
        } else if (table.IsEmpty()) {
            table = location.IsEmpty() ? facts.storedSubLocation : location;
        }
        if (const uint32_t status = m_dataInterface->repointTable(facts.alias, table, buffer))
            return status;
    }
    if (m_document)
        m_document->setModified(TRUE, FALSE);
    return Status::Ok;
}
