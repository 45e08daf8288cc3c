// Reads arbitrary bytes as a pasted report-part link's data context (UTF-16
// code units, little-endian): collecting its fields, mapping them and
// rebuilding the context formula may not crash, and mapping each field
// onto itself keeps the text.
#include "report/definition/RDReportPartLinks.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::u16string units;
    for (size_t i = 0; i + 1 < size; i += 2)
        units.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    const CString context(units);
    classifyReportPartLink(context, context, context);
    generaliseDataContext(context);
    unquoteStringLiteral(context);

    const std::vector<CString> fields = collectDataContextFields(context);
    if (mapDataContextFields(context, fields, fields) != context)
        std::abort();
    std::vector<CString> renamed;
    std::vector<ReportPartField> reportFields;
    for (const CString& field : fields) {
        renamed.push_back(u"Mapped." + field);
        reportFields.push_back({renamed.back(), ReportPartStringValueType});
    }
    rebuildDataContextFormula(mapDataContextFields(context, fields, renamed), reportFields);
    return 0;
}
