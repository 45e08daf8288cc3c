// Reads arbitrary bytes with the readers of a report's settings: the first
// byte picks the business calendar's archive form, the report options
// record, an alert record or the formula interface's records. None may
// crash; a calendar that loads must store and load again to the same bytes.
#include "foundation/files/CSMemFile.h"
#include "foundation/records/CSRecordArchive.h"
#include "platform/mfc/files/CArchive.h"
#include "platform/mfc/files/CFile.h"
#include "report/definition/RDBusinessCalendar.h"
#include "report/alerts/RDReportAlert.h"
#include "report/formulas/RDReportFormulaInterface.h"
#include "report/definition/RDReportOptions.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

std::vector<uint8_t> storedCalendar(RDBusinessCalendar& calendar)
{
    CMemFile file;
    CArchive archive(&file, CArchive::store);
    if (calendar.serialize(archive) != 0)
        std::abort();
    archive.Close();
    return std::vector<uint8_t>(file.data(), file.data() + file.GetLength());
}

void readCalendar(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    RDBusinessCalendar calendar;
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive archive(&file, CArchive::load);
        if (calendar.serialize(archive) != 0)
            return;
    }
    std::vector<uint8_t> written = storedCalendar(calendar);
    RDBusinessCalendar again;
    CMemFile file(written.data(), static_cast<UINT>(written.size()));
    CArchive archive(&file, CArchive::load);
    if (again.serialize(archive) != 0 || storedCalendar(again) != written)
        std::abort();
}

void readRecords(uint8_t which, const uint8_t* data, size_t size)
{
    auto* file = new CSMemFile(4096);
    if (size != 0 && file->write(data, static_cast<uint32_t>(size)) != 0) {
        delete file;
        return;
    }
    static_cast<void>(file->seekToBegin());
    CSRecordArchive archive(file, 0x700, 0);
    switch (which % 3) {
    case 0: {
        RDReportOptions options;
        static_cast<void>(options.load(archive));
        break;
    }
    case 1: {
        RDReportAlert alert;
        static_cast<void>(alert.load(archive));
        break;
    }
    default: {
        RDReportFormulaInterface formulaInterface;
        static_cast<void>(formulaInterface.read(archive));
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] % 4 == 3)
        readCalendar(data + 1, size - 1);
    else
        readRecords(data[0], data + 1, size - 1);
    return 0;
}
