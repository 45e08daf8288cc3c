// Reads arbitrary bytes as the report objects of a section: the first byte
// picks the archive kind, the rest is the stream. Text objects and field
// headings (records 165 to 168, 192 to 197, 202 and 358) are read until a
// reader answers a status; every object read is stored again into a
// memory archive and deleted cleanly with its section. The report holds a
// font manager (on no printer) and six formulas, the last of which,
// "Greeting", the seeds' embedded field names.
#include "fields/manager/RDFieldManager.h"
#include "foundation/files/CSMemFile.h"
#include "foundation/fonts/FontManager.h"
#include "foundation/records/CSRecordArchive.h"
#include "report/definition/RDReportDefinition.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDSection.h"
#include "tests/fuzz/FuzzReportHost.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Enough objects for any seed; a section holds no more in a fuzz run.
constexpr int32_t MaxObjects = 64;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzhost::startHost();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 18))
        return 0;
    const std::unique_ptr<RDReportDocument> document = fuzzhost::documentWithFields();
    RDReportDefinition* definition = document->getReportDefinition();
    auto* fields = dynamic_cast<RDFieldManager*>(definition->getFieldManager());
    definition->setFontManager(std::make_unique<FontManager>());
    if (definition->createDefaultAreaPairs() != 0 || definition->getSections().getSize() == 0)
        return 0;
    // Six formulas, so that "Greeting" takes the number the sample gives
    // it (its group and condition formulas come first there).
    for (const char16_t* name : {u"Region", u"First", u"Second", u"Third", u"Fourth", u"Greeting"}) {
        RDFormulaFieldDefinition* formula = nullptr;
        if (fields->createFormulaField(name, formula, RDFieldDefinition::ReportFormula) != 0)
            return 0;
    }
    RDSection* section = definition->getSections().section(0);
    const std::unique_ptr<CSRecordArchive> archive = fuzzhost::archiveOfInput(data, size, *document);
    if (!archive)
        return 0;
    for (int32_t i = 0; i < MaxObjects; ++i) {
        RDReportObject* object = nullptr;
        if (createObjectFromRecord(*archive, section, object) != 0)
            break;
        section->addObject(object);
        CSRecordArchive copy(new CSMemFile(4096), 0x700, 0);
        copy.setDocument(&document->getArchiveState());
        (void)object->store(copy);
    }
    return 0;
}
