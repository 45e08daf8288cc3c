// The plain-text format (lmxf_text.so): the report's records as lines of
// text. The report header comes before the first record; at each record
// the headers of the groups that begin there, the details, and the footers
// of the groups that end there, innermost first; the report footer after
// the last. Each section is one line, its values placed in columns (page
// headers and footers are left out: the text has no pages).
#include "engines/exportlibs/ExportLibraryText.h"
#include "engines/exportlibs/records/RecordExportLibrary.h"
#include "engines/exportlibs/text/TextLines.h"

namespace {

using namespace lmxfrecords;

class PlainTextFormat : public RecordFormat {
public:
    int32_t processRecord(JobServices& job, const JobServices::Position& position) override
    {
        const bool first = !m_started;
        m_started = true;
        if (first) {
            if (const int32_t status = writeAreas(job, ReportHeaderArea, 0, 0))
                return status;
        }
        // A report without records still gets one call, at the end of the
        // data, which shows no value (the first record has number 0 too).
        const bool maybeNoRecord = position.record == 0 && position.last && position.headers == 0;
        const uint16_t groups = layout.groups;
        // The innermost `headers` groups begin here, `footers` end.
        for (uint16_t group = 1; group <= groups; ++group) {
            if (group + position.headers > groups) {
                if (const int32_t status = writeAreas(job, GroupHeaderArea, group, position.record))
                    return status;
            }
        }
        if (const int32_t status = writeAreas(job, DetailArea, 0, position.record, maybeNoRecord))
            return status;
        if (!m_noRecord) {
            for (uint16_t group = groups; group >= 1; --group) {
                if (group + position.footers > groups) {
                    if (const int32_t status = writeAreas(job, GroupFooterArea, group, position.record))
                        return status;
                }
            }
        }
        if (position.last)
            return writeAreas(job, ReportFooterArea, 0, position.record);
        return XR_OK;
    }

private:
    // With `dropWhenEmpty`, lines that show no value at all are not
    // written, and m_noRecord tells whether that was so.
    int32_t writeAreas(JobServices& job, uint16_t kind, uint16_t group, uint32_t record, bool dropWhenEmpty = false)
    {
        m_noRecord = false;
        std::string lines;
        bool anyValue = false;
        for (const ReportArea& area : layout.areas) {
            if (area.kind != kind || area.group != group)
                continue;
            if (const int32_t status = job.enterArea(area.handle)) {
                error = "the sections cannot be made current for record " + std::to_string(record);
                return status;
            }
            for (const ReportSection& section : area.sections) {
                if (section.objects.empty())
                    continue;
                m_values.clear();
                for (const ReportObject& object : section.objects) {
                    lmxftext::PlacedValue value;
                    value.left = object.left;
                    if (const int32_t status = job.shownValue(object.handle, value.text)) {
                        (void)job.leave();
                        error = "a value of record " + std::to_string(record) + " cannot be had";
                        return status;
                    }
                    anyValue = anyValue || !value.text.empty();
                    m_values.push_back(std::move(value));
                }
                const std::u16string line = lmxftext::TextLine(m_values);
                if (!line.empty())
                    lines += exportlibs::Utf16ToUtf8(line) + "\n";
            }
            if (const int32_t status = job.leave())
                return status;
        }
        m_noRecord = dropWhenEmpty && !anyValue;
        if (!m_noRecord)
            job.write(lines);
        return XR_OK;
    }

    bool m_started = false;
    bool m_noRecord = false;
    std::vector<lmxftext::PlacedValue> m_values;
};

std::unique_ptr<RecordFormat> makePlainText(const void*, std::string&)
{
    return std::make_unique<PlainTextFormat>();
}

const RecordLibraryDescription PlainTextLibrary{u"Text", u"report.txt", u"text/plain", u"txt", &makePlainText};

} // namespace

LMXF_RECORD_LIBRARY_ENTRY_POINTS(PlainTextLibrary)
