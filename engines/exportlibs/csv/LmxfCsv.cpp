// The separated-values format (lmxf_csv.so): one line for each detail
// record, the values of the detail sections' fields and texts from left
// to right as the report shows them, separated and quoted as the options
// say.
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/csv/SeparatedValues.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"

namespace {

using namespace lmxfrecords;

class SeparatedValuesFormat : public RecordFormat {
public:
    explicit SeparatedValuesFormat(const lmxfcsv::SeparatedValueRules& rules) : m_rules(rules) {}

    int32_t processRecord(JobServices& job, const JobServices::Position& position) override
    {
        if (const int32_t status = job.detailValues(layout, position, m_values, error))
            return status;
        if (JobServices::isNoRecord(position, m_values))
            return XR_OK;
        // The line and its bytes keep their storage from record to record.
        m_line.clear();
        lmxfcsv::AppendSeparatedLine(m_values, m_rules, m_line);
        m_bytes.clear();
        exportlibs::AppendUtf8(m_line, m_bytes);
        job.write(m_bytes);
        return XR_OK;
    }

private:
    lmxfcsv::SeparatedValueRules m_rules;
    std::vector<std::u16string> m_values;
    std::u16string m_line;
    std::string m_bytes;
};

std::unique_ptr<RecordFormat> makeSeparatedValues(const void* options, std::string& why)
{
    lmxfcsv::SeparatedValueRules rules;
    if (const auto* given = static_cast<const XRCsvOptions*>(options)) {
        if (given->size < sizeof(XRCsvOptions)) {
            why = "the options are shorter than the format's";
            return nullptr;
        }
        if (given->separator)
            rules.separator = given->separator;
        if (given->quote)
            rules.quote = given->quote;
        rules.quoteAll = given->quoteAll != 0;
        if (rules.separator == rules.quote || rules.separator == u'\r' || rules.separator == u'\n'
            || rules.quote == u'\r' || rules.quote == u'\n') {
            why = "the separator and the quote must differ and be no line end";
            return nullptr;
        }
    }
    return std::make_unique<SeparatedValuesFormat>(rules);
}

const RecordLibraryDescription SeparatedValuesLibrary{
    u"Separated values", u"report.csv", u"text/csv", u"csv", &makeSeparatedValues};

} // namespace

LMXF_RECORD_LIBRARY_ENTRY_POINTS(SeparatedValuesLibrary)
