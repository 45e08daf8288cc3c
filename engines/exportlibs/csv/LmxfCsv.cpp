// The separated-values format (lmxf_csv.so): a heading line of the
// detail fields' names (unless the options leave it out), then one line
// for each detail record, the values of the detail sections' fields and
// texts from left to right as the report shows them, separated and quoted
// as the options say. The in-place subreports of the detail sections
// follow their record's line: their own detail records' lines, as the
// subreport's nested job gives them, without a heading of their own.
#include "engines/exportlibs/csv/SeparatedValues.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"

namespace {

using namespace lmxfrecords;

class SeparatedValuesFormat : public RecordFormat {
public:
    SeparatedValuesFormat(const lmxfcsv::SeparatedValueRules& rules, bool heading)
        : m_rules(rules), m_heading(heading), m_line(rules)
    {
    }

    int32_t processRecord(JobServices& job, const JobServices::Position& position) override
    {
        // Each value goes into the line as soon as it is had.
        m_line.begin();
        const auto take = [this](const exportlibs::WideTextView& value) { m_line.add(value); };
        if (!m_hasSubreports) {
            if (const int32_t status = job.detailValues(layout, position, take, error))
                return status;
            return writeLine(job, position);
        }
        // The subreports run while their sections are current, after the
        // record's line, which is whole once the last detail area is read
        // (a report has one detail area).
        return job.detailValues(layout, position, take, error, [&](const ReportArea& area, bool last) -> int32_t {
            if (last) {
                if (JobServices::isNoRecord(position, m_line.showsAnyValue()))
                    return XR_OK;
                if (const int32_t status = writeLine(job, position))
                    return status;
            }
            for (const ReportSubreport* subreport : JobServices::subreportsOf(area)) {
                if (const int32_t status = job.exportSubreport(*subreport, error))
                    return status;
            }
            return XR_OK;
        });
    }

    int32_t startJob(JobServices& job) override
    {
        m_hasSubreports = false;
        for (const ReportArea& area : layout.areas)
            m_hasSubreports = m_hasSubreports || (area.kind == DetailArea && !JobServices::subreportsOf(area).empty());
        // Quoted by the rules of the values under it; details without a
        // value have no heading either.
        const std::vector<const ReportObject*> objects = DetailObjects(layout);
        if (m_heading && !objects.empty()) {
            m_line.begin();
            for (const ReportObject* object : objects)
                m_line.add(object->name);
            m_line.end();
            job.write(m_line.bytes());
        }
        return XR_OK;
    }

    std::unique_ptr<RecordFormat> makeNested(const ReportSubreport&) const override
    {
        return std::make_unique<SeparatedValuesFormat>(m_rules, false);
    }

private:
    int32_t writeLine(JobServices& job, const JobServices::Position& position)
    {
        if (JobServices::isNoRecord(position, m_line.showsAnyValue()))
            return XR_OK;
        m_line.end();
        job.write(m_line.bytes());
        return XR_OK;
    }

    bool m_hasSubreports = false;
    lmxfcsv::SeparatedValueRules m_rules;
    bool m_heading;
    // The line keeps its storage from record to record.
    lmxfcsv::SeparatedUtf8Line m_line;
};

std::unique_ptr<RecordFormat> makeSeparatedValues(const void* options, std::string& why)
{
    lmxfcsv::SeparatedValueRules rules;
    bool heading = true;
    if (const auto* given = static_cast<const XRCsvOptions*>(options)) {
        if (given->size < XR_CSV_OPTIONS_OLDER_SIZE) {
            why = "the options are shorter than the format's";
            return nullptr;
        }
        heading = given->size >= sizeof(XRCsvOptions) && given->heading != 0;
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
    return std::make_unique<SeparatedValuesFormat>(rules, heading);
}

const RecordLibraryDescription SeparatedValuesLibrary{
    u"Separated values", u"report.csv", u"text/csv", u"csv", &makeSeparatedValues};

} // namespace

LMXF_RECORD_LIBRARY_ENTRY_POINTS(SeparatedValuesLibrary)
