/*
 * Turns a data source's stored stream numbers into name and number pairs, and reads those numbers
 * back from the legacy archive layout.
 */
#include "data/sources/saved/DSDataSourceStreams.h"

#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/object/CSArchive.h"

#include <string>

IMPLEMENT_DYNAMIC(DSDataSourceStreams, CSObject)

CString DSDataSourceStreams::dataSourceStreamName() const
{
    return CString(u"DataSource") + CString::FromUtf8(std::to_string(m_index));
}

std::vector<DSNamedStream> DSDataSourceStreams::namedStreams() const
{
    std::vector<DSNamedStream> streams;
    for (size_t which = 0; which < m_numbers.size(); ++which) {
        if (m_numbers[which] == 0)
            continue;
        // Slot 0 takes its name from the index, so index 3 gives "DataSource3"; the other slots
        // use the fixed name at the same position in StreamNames.
        streams.push_back({which == 0 ? dataSourceStreamName() : CString(StreamNames[which]), m_numbers[which]});
    }
    // The index serves here as a stream number too, and zero means no entry.
    if (m_index != 0)
        streams.push_back({CString(u"IndexStream"), m_index});
    return streams;
}

uint32_t DSDataSourceStreams::loadLegacy(CSArchive& archive)
{
    uint16_t format = 0;
    if (const uint32_t status = archive.readWordSafe(format))
        return status;
    if (format != LegacyFormat)
        return ReportError(Status::BadVersion);
    // Numbers are filled in array order, so a failed read leaves the earlier ones already
    // replaced.
    for (uint32_t& number : m_numbers) {
        if (const uint32_t status = archive.readDwordSafe(number))
            return status;
    }
    return Status::Ok;
}
