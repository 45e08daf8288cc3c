#include "tools/lumora/data/ReadingProgress.h"

#include "data/sources/source/DSDataSource.h"
#include "data/status/StatusTexts.h"
#include "tools/lumora/host/ProgressLines.h"

std::string ReadingProgressSink::countText(uint32_t read, uint32_t expected)
{
    std::string text = "records read " + std::to_string(read);
    if (expected > read)
        text += " of " + std::to_string(expected);
    return text;
}

// The pass tells the records selected and read (or gone through, in a pass
// over the records kept); only the pass from the database knows what the
// query expects.
void ReadingProgressSink::readingRecords(uint32_t, uint32_t total, uint16_t converting, uint16_t fromSavedData)
{
    const uint32_t id = converting ? StatusText::ConvertingRecords
        : fromSavedData            ? StatusText::ReadingSavedRecords
                                   : StatusText::ReadingRecords;
    CString status;
    if (!status.LoadString(id))
        status.Empty();
    m_lines.status(status.ToUtf8());
    m_lines.count(countText(total, converting || fromSavedData ? 0 : m_dataSource.getMaximumRecordsExpected()));
}
