// Reads arbitrary bytes as the field manager's records of a report: the
// first byte picks the archive kind, the rest is the stream. Every kind's
// reader must end with a status, never a crash; a manager that was read
// must finish loading and be deleted cleanly with its report. Database
// fields are read against a small fixed set of columns, through the
// engine's session when the input's last byte is even and in the older
// form, by name, when it is odd.
#include "foundation/records/CSRecordArchive.h"
#include "fields/manager/RDFieldDatabase.h"
#include "fields/manager/RDFieldManager.h"
#include "report/definition/RDReportDefinition.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

bool inputHasSession = true;

// Three columns, numbered 0 to 2; any other number is not found.
class FixedColumns : public RDFieldDatabase {
public:
    using RDFieldDatabase::RDFieldDatabase;
    bool hasSession() const override { return inputHasSession; }
    uint32_t findColumn(const CString& qualifiedName, RDDatabaseColumn& column) override
    {
        for (uint32_t index = 0; index < 3; ++index) {
            if (getColumnAt(index, column) == 0 && column.getQualifiedName().CompareNoCase(qualifiedName) == 0)
                return 0;
        }
        return RDFieldDatabase::findColumn(qualifiedName, column);
    }
    uint32_t getColumnAt(uint32_t index, RDDatabaseColumn& column) override
    {
        static const char16_t* const names[] = {u"id", u"amount", u"note"};
        if (index >= 3)
            return RDFieldDatabase::getColumnAt(index, column);
        column.tableAlias = u"orders";
        column.name = names[index];
        column.valueType = static_cast<int32_t>(index) + 9;
        column.length = 8;
        return 0;
    }
};

std::unique_ptr<RDFieldDatabase> makeFixedColumns(RDReportDefinition* definition)
{
    return std::make_unique<FixedColumns>(definition);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    RDFieldDatabase::setMaker(makeFixedColumns);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    inputHasSession = (data[size - 1] & 1) == 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    if (definition->createDefaultAreaPairs() != 0)
        return 0;
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    RDFieldManager* manager = nullptr;
    if (RDFieldManager::createAndLoad(*archive, definition, manager) == 0) {
        definition->setFieldManager(manager);
        (void)manager->finishLoading();
    }
    return 0;
}
