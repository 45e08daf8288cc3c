/*
 * Turns a step's words into numbers, sections and objects, answering false or a null pointer for a
 * word that fits none and leaving the wording of the refusal to the step.
 */
#include "tools/lumora/report/HistoryStepWords.h"

#include "platform/mfc/core/CString.h"
#include "platform/nls/CaseFolding.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "report/sections/RDSection.h"

#include <charconv>

bool ReadHistoryNumber(const std::string& word, int64_t low, int64_t high, int32_t& value)
{
    int64_t read = 0;
    const char* end = word.data() + word.size();
    const auto [stop, failure] = std::from_chars(word.data(), end, read);
    // from_chars accepts no leading blank or plus sign, and `stop != end` turns away a word with
    // anything after its digits: "12x" fails although 12 was read. `value` is then left as it was.
    if (failure != std::errc() || stop != end || read < low || read > high)
        return false;
    value = static_cast<int32_t>(read);
    return true;
}

RDSection* FindHistorySection(RDReportDocument& document, const std::string& word)
{
    const RDSectionList& sections = document.getReportDefinition()->getSections();
    int32_t index = 0;
    // An empty list gives the range 0 to -1, which no number meets, so section() is reached only
    // with an index inside the list.
    return ReadHistoryNumber(word, 0, sections.getSize() - 1, index) ? sections.section(index) : nullptr;
}

RDReportObject* FindHistoryObject(RDReportDocument& document, const std::string& name)
{
    const CString wanted = CString::FromUtf8(name);
    const RDSectionList& sections = document.getReportDefinition()->getSections();
    for (int32_t s = 0; s < sections.getSize(); ++s) {
        RDSection* section = sections.section(s);
        for (int32_t i = 0; i < section->getObjectCount(); ++i) {
            RDReportObject* object = section->getObject(i);
            if (object && !object->hasName(CString())
                && NamesEqualIgnoringCase(object->getName().view(), wanted.view()))
                return object;
        }
    }
    return nullptr;
}
