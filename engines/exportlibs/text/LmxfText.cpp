// The plain-text format (lmxf_text.so): the report's records as lines of
// text. The report header comes before the first record; at each record
// the headers of the groups that begin there, the details, and the footers
// of the groups that end there, innermost first; the report footer after
// the last. Each section is one line, its values in the fixed columns of
// their objects (TextLines; page headers and footers are left out: the
// text has no pages). An in-place subreport's lines follow the line of its
// section, as its nested job gives them, moved right to the subreport's
// column.
#include "engines/exportlibs/records/RecordExportLibrary.h"
#include "engines/exportlibs/text/TextLines.h"

namespace {

using namespace lmxfrecords;

class PlainTextFormat : public RecordFormat {
public:
    // Every line moved right by `indent` twips.
    explicit PlainTextFormat(int32_t indent = 0) : m_indent(indent) {}

    int32_t startJob(JobServices&) override
    {
        m_started = false;
        return XR_OK;
    }

    std::unique_ptr<RecordFormat> makeNested(const ReportSubreport& subreport) const override
    {
        return std::make_unique<PlainTextFormat>(m_indent + subreport.left);
    }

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
        bool anyValue = false;
        for (const ReportArea& area : layout.areas) {
            if (area.kind != kind || area.group != group)
                continue;
            if (const int32_t status = job.enterArea(area.handle)) {
                error = "the sections cannot be made current for record " + std::to_string(record);
                return status;
            }
            // Each section's line keeps its storage from record to record.
            m_lines.resize(area.sections.size());
            for (size_t index = 0; index < area.sections.size(); ++index) {
                const ReportSection& section = area.sections[index];
                std::string& line = m_lines[index];
                line.clear();
                if (section.objects.empty())
                    continue;
                m_lefts.clear();
                for (const ReportObject& object : section.objects)
                    m_lefts.push_back(m_indent + object.left);
                lmxftext::PlaceTextColumns(m_lefts, m_columns);
                m_line.begin();
                for (size_t o = 0; o < section.objects.size(); ++o) {
                    const ReportObject& object = section.objects[o];
                    exportlibs::WideTextView value;
                    if (const int32_t status = job.shownValue(object.handle, value)) {
                        (void)job.leave();
                        error = "a value of record " + std::to_string(record) + " cannot be had";
                        return status;
                    }
                    anyValue = anyValue || !value.empty();
                    m_line.add(m_columns[o], value,
                        object.kind == FieldObjectKind && !object.shownAsText
                            && object.valueType <= ExportValueType::Currency);
                }
                const std::string_view bytes = m_line.bytes();
                if (!bytes.empty()) {
                    line.assign(bytes);
                    line += '\n';
                }
            }
            // A record that shows no value shows no subreport either.
            if (!(dropWhenEmpty && !anyValue)) {
                if (const int32_t status = writeSections(job, area)) {
                    (void)job.leave();
                    return status;
                }
            }
            if (const int32_t status = job.leave())
                return status;
        }
        m_noRecord = dropWhenEmpty && !anyValue;
        return XR_OK;
    }

    // The area's section lines, each followed by its section's subreports,
    // while the area is current.
    int32_t writeSections(JobServices& job, const ReportArea& area)
    {
        for (size_t index = 0; index < area.sections.size(); ++index) {
            job.write(m_lines[index]);
            for (const ReportSubreport& subreport : area.sections[index].subreports) {
                if (const int32_t status = job.exportSubreport(subreport, error))
                    return status;
            }
        }
        return XR_OK;
    }

    int32_t m_indent;
    bool m_started = false;
    bool m_noRecord = false;
    lmxftext::PlacedTextLine m_line;
    // The columns of the section being written, kept from line to line.
    std::vector<int32_t> m_lefts;
    std::vector<lmxftext::TextColumn> m_columns;
    std::vector<std::string> m_lines;
};

std::unique_ptr<RecordFormat> makePlainText(const void*, std::string&)
{
    return std::make_unique<PlainTextFormat>();
}

const RecordLibraryDescription PlainTextLibrary{u"Text", u"report.txt", u"text/plain", u"txt", &makePlainText};

} // namespace

LMXF_RECORD_LIBRARY_ENTRY_POINTS(PlainTextLibrary)
