// Reads arbitrary text as the index a host gives a report's sections
// collection: the bytes, two to a UTF-16 code unit, go to Item in the
// report's scope and in every area's scope of a report with two groups.
// None may crash; a name that resolves gives a section of the scope, and
// section letters read back as the letters they were made from.
#include "automation/areas/AreasAutomation.h"
#include "automation/areas/CMSections.h"
#include "automation/areas/SectionNames.h"
#include "automation/sections/SectionsAutomation.h"
#include "platform/com/ComPtr.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "tests/fuzz/FuzzReportHost.h"
#include "typelib/Lumora/IArea.h"
#include "typelib/Lumora/ISection.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The report and its collections, made once for the whole run.
struct SectionNamesReport {
    SectionNamesReport()
    {
        fuzzhost::startHost();
        InstallSectionAutomation();
        document = new RDReportDocument;
        definition = new RDReportDefinition(document);
        document->setReportDefinition(definition);
        if (definition->createDefaultAreaPairs() != 0)
            std::abort();
        for (uint16_t group = 0; group < 2; ++group)
            if (!definition->insertGroupAreaPair(new RDGroupAreaPair(group, definition)))
                std::abort();
        auto* report = new CMSections(document);
        report->addRefAndLock();
        scopes.push_back(report);
        for (int32_t i = 0; i < definition->getAreaPairCount(); ++i) {
            RDAreaPair* pair = definition->getAreaPair(i);
            for (RDArea* area : {pair->getHeaderArea(), pair->getFooterArea()}) {
                IArea* face = nullptr;
                if (!area || FAILED(area->queryProxyInterface(IID_IArea, reinterpret_cast<void**>(&face))))
                    continue;
                auto* sections = new CMSections(document, face);
                sections->addRefAndLock();
                face->Release();
                scopes.push_back(sections);
                areas.push_back(area);
            }
        }
    }

    ~SectionNamesReport()
    {
        for (CMSections* sections : scopes)
            sections->ExternalRelease();
        delete document;
    }
    SectionNamesReport(const SectionNamesReport&) = delete;
    SectionNamesReport& operator=(const SectionNamesReport&) = delete;

    RDReportDocument* document = nullptr;
    RDReportDefinition* definition = nullptr;
    // The report scope first, then one collection per area (`areas[i]` is
    // the area of `scopes[i + 1]`).
    std::vector<CMSections*> scopes;
    std::vector<RDArea*> areas;
};

SectionNamesReport& sectionNamesReport()
{
    static SectionNamesReport report;
    return report;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SectionNamesReport& report = sectionNamesReport();
    std::u16string text;
    for (size_t i = 0; i + 1 < size; i += 2)
        text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));

    const int32_t number = ReadSectionLetters(text);
    if (number > 0 && number < 1000000 && ReadSectionLetters(MakeSectionLetters(number)) != number)
        std::abort();
    const int32_t position = FindSectionByFullName(*report.definition, text);
    if (position < 0 || position > report.definition->getSections().getSize())
        std::abort();

    VARIANT index;
    VariantInit(&index);
    index.vt = VT_BSTR;
    index.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    for (size_t scope = 0; scope < report.scopes.size(); ++scope) {
        ComPtr<ISection> found;
        const HRESULT result = report.scopes[scope]->getSections()->get_Item(index, found.out());
        if (SUCCEEDED(result) != static_cast<bool>(found))
            std::abort();
        RDSection* section = found ? SectionOfInterface(found.get()) : nullptr;
        if (found && (!section || (scope > 0 && section->getArea() != report.areas[scope - 1])))
            std::abort();
    }
    VariantClear(&index);
    return 0;
}
