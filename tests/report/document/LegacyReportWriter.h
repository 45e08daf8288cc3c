#pragma once
// Writes the "Contents" stream of an older report in the legacy archive
// layout, for the tests and the fuzz seeds. The stream is an object graph
// of the framework archive: classes by name, objects after their class,
// references back to objects by their place in the reader's map (the null
// object 0, then every class, object and object read in place, in the order
// the reader meets them). The writer keeps that count, so the references it
// writes resolve as the reader numbers them.
//
// The report it describes: the report, page, optional group and detail area
// pairs with one section in each area that has sections, the database
// fields and formulas the field manager lists (each entered in the map),
// the four stored formulas of the definition, an optional record sort field,
// a field object for each database field in the detail section, a formula
// field object for each formula, and optionally the saved-data stream table
// of discarded saved data.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace legacyreport {

using Bytes = std::vector<uint8_t>;

// Little-endian legacy archive bytes with the reader's map count.
class ArchiveWriter {
public:
    ArchiveWriter& word(uint16_t value)
    {
        m_bytes.push_back(static_cast<uint8_t>(value));
        m_bytes.push_back(static_cast<uint8_t>(value >> 8));
        return *this;
    }
    ArchiveWriter& dword(uint32_t value)
    {
        word(static_cast<uint16_t>(value));
        return word(static_cast<uint16_t>(value >> 16));
    }
    ArchiveWriter& text(const std::string& value)
    {
        // The Unicode form: 0xFF, 0xFFFE, a byte length, UTF-16LE units.
        m_bytes.push_back(0xFF);
        word(0xFFFE);
        m_bytes.push_back(static_cast<uint8_t>(value.size()));
        for (char unit : value)
            word(static_cast<uint8_t>(unit));
        return *this;
    }
    ArchiveWriter& null() { return word(0); }
    // A reference back to the object the reader numbered `index`.
    ArchiveWriter& reference(uint32_t index) { return word(static_cast<uint16_t>(index)); }
    // Starts an object of `className`: its class (by name the first time,
    // else by its number) and the object's own number, which is returned.
    uint32_t object(const std::string& className)
    {
        auto known = m_classes.find(className);
        if (known == m_classes.end()) {
            word(0xFFFF).word(0).word(static_cast<uint16_t>(className.size()));
            m_bytes.insert(m_bytes.end(), className.begin(), className.end());
            known = m_classes.emplace(className, m_next++).first;
        } else {
            word(static_cast<uint16_t>(0x8000 | known->second));
        }
        return m_next++;
    }
    // The number the reader gives an object it reads in place.
    uint32_t inPlace() { return m_next++; }
    const Bytes& bytes() const { return m_bytes; }

private:
    Bytes m_bytes;
    std::map<std::string, uint32_t> m_classes;
    uint32_t m_next = 1;
};

struct DatabaseField {
    std::string table;
    std::string name;
};

struct Formula {
    std::string name;
    std::string text;
};

struct Report {
    uint16_t schema = 0x502;
    uint16_t major = 5;
    uint16_t minor = 1;
    uint16_t definitionVersion = 0x502;
    int16_t reportKind = 0;
    std::vector<DatabaseField> fields;
    std::vector<Formula> formulas;
    std::string recordSelection;
    // The group on the first database field, and a record sort on it.
    bool group = true;
    bool sortOnFirstField = true;
    std::array<int32_t, 4> margins{360, 360, 360, 360};
    // Saved data that is discarded on opening: the stream numbers of each
    // data source (from schema 0x501 on, its six streams).
    std::vector<std::array<uint32_t, 6>> savedDataStreams;
    bool withSavedData = false;
    uint16_t savedDataFlags = 0;
    // Damage: each field object's font slot refers back to the definition.
    bool fontIsDefinition = false;
    // A subreport object in the report header for the sub-document of this
    // number (0: none); the sub-document's own "Contents" is another
    // report, in the storage "Subdocument <number>".
    uint32_t subreport = 0;
    // The connection text of one OLAP cube the cube manager lists (from
    // definition version 0x502 on; empty: no cube manager).
    std::string cubeConnection;
};

namespace detail {

struct Numbers {
    uint32_t definition = 0;
    uint32_t fieldManager = 0;
    std::vector<uint32_t> fields;
    std::vector<uint32_t> formulas;
    std::vector<uint32_t> sections;
};

inline void optionValues(ArchiveWriter& out, uint16_t kind, uint16_t header, uint16_t isSection)
{
    out.word(0x501).word(kind).word(header).word(isSection);
    // visible, show area, new page before and after, keep together,
    // suppress blank, reset page number, print at bottom, underlay.
    for (uint16_t value : {1, 1, 0, 0, 0, 0, 0, 0, 0})
        out.word(value);
    out.dword(0xFFFFFFFF).word(0);
    out.word(0x500);
    for (int i = 0; i < 10; ++i)
        out.null();
}

inline void code(ArchiveWriter& out, uint16_t kind, uint16_t group, uint16_t header)
{
    out.word(0x500).word(kind).word(group).word(0x500).word(header);
}

inline void containerAndPlacement(ArchiveWriter& out, uint32_t section, int32_t left, int32_t width)
{
    out.object("RDSectionContainerRef");
    out.word(0x500).reference(section).dword(static_cast<uint32_t>(left)).dword(0);
    // No guideline connections, a dropped long, the size, the layout.
    out.dword(0).dword(0).dword(static_cast<uint32_t>(width)).dword(220);
    for (int32_t value : {0, 0, 0, 0})
        out.dword(static_cast<uint32_t>(value));
    // The object format and the border: none stored.
    out.null().null();
}

inline void fieldObject(ArchiveWriter& out, const std::string& name, uint32_t section, uint32_t field, int32_t left,
    uint32_t font)
{
    out.object("RDFieldObject");
    out.text(name).dword(0xFFFFFFFF).word(0x500);
    containerAndPlacement(out, section, left, 1440);
    out.word(0x500).reference(field).reference(font).null();
}

inline void subreportObject(ArchiveWriter& out, uint32_t section, uint32_t number)
{
    out.object("RDSubreportObject");
    out.text("Subreport1").dword(0xFFFFFFFF).word(0x500);
    containerAndPlacement(out, section, 0, 2880);
    // Its version, the sub-document's number, no caption font, no links.
    out.word(0x500).dword(number).null().null();
}

inline void section(ArchiveWriter& out, Numbers& numbers, const char* className, const std::string& name,
    uint32_t area, uint16_t kind, uint16_t group, uint16_t header, const Report* detail, uint32_t subreport = 0)
{
    const uint32_t self = out.object(className);
    numbers.sections.push_back(self);
    out.text(name).dword(0).word(0x500).reference(area);
    code(out, kind, group, header);
    out.word(0x500).word(0);
    out.dword(detail ? 300 : 240).null();
    optionValues(out, kind, header, 1);
    if (subreport) {
        out.dword(1);
        subreportObject(out, self, subreport);
    } else if (!detail) {
        out.dword(0);
    } else {
        out.dword(static_cast<uint32_t>(detail->fields.size() + detail->formulas.size()));
        int32_t left = 0;
        const uint32_t font = detail->fontIsDefinition ? numbers.definition : 0;
        for (size_t i = 0; i < detail->fields.size(); ++i, left += 1500)
            fieldObject(out, "Field" + std::to_string(i + 1), self, numbers.fields[i], left, font);
        for (size_t i = 0; i < detail->formulas.size(); ++i, left += 1500)
            fieldObject(out, "FormulaObject" + std::to_string(i + 1), self, numbers.formulas[i], left, font);
    }
    out.word(0x500);
}

// An area of the pair `pair`; `sectionClass` empty for an area without
// sections.
inline void area(ArchiveWriter& out, Numbers& numbers, uint32_t pair, uint16_t kind, uint16_t group,
    uint16_t header, const char* sectionClass, const std::string& sectionName, const Report* detail,
    uint32_t subreport = 0)
{
    const uint32_t self = out.object("RDArea");
    out.text("").dword(0).word(0x500);
    optionValues(out, kind, header, 0);
    out.reference(pair);
    code(out, kind, group, header);
    if (!sectionClass) {
        out.dword(0);
    } else {
        out.dword(1);
        section(out, numbers, sectionClass, sectionName, self, kind, group, header, detail, subreport);
    }
    out.dword(0);
}

inline void formulaInPlace(ArchiveWriter& out, Numbers& numbers, uint16_t useKind, const std::string& text)
{
    out.inPlace();
    out.word(0x500).text("").word(8).word(1).reference(numbers.fieldManager).text("");
    out.word(0x500).text(text).word(useKind).word(0);
    for (int i = 0; i < 5; ++i)
        out.word(0);
    out.word(0).word(0x500);
}

inline void definition(ArchiveWriter& out, Numbers& numbers, const Report& report)
{
    numbers.definition = out.inPlace();
    out.word(report.definitionVersion);
    out.word(static_cast<uint16_t>(report.reportKind)).word(0).word(0);
    out.word(0x501).text("").text("").dword(0).dword(0).dword(0).dword(0).word(1).word(0);
    // The default printer, without a device mode.
    out.object("DefaultPrinter");
    out.word(0x500).word(0).word(0x500);
    // No font manager, no text-layout manager.
    out.null().null();
    if (report.definitionVersion >= 0x502 && report.cubeConnection.empty()) {
        out.null();
    } else if (report.definitionVersion >= 0x502) {
        // The manager (its owner, then its list of one) and the cube's
        // version, manager and texts: server kind, extra text, driver,
        // server, database, user and connection.
        const uint32_t manager = out.object("RDOLAPCubeManager");
        out.reference(numbers.definition).dword(1);
        out.object("RDOlapCubeInfo");
        out.word(0x500).reference(manager);
        for (const char* text : {"OLE DB", "", "qdmkorve.dll", "srv", "Sales", "annika7"})
            out.text(text);
        out.text(report.cubeConnection);
    }

    numbers.fieldManager = out.inPlace();
    out.word(0x500).word(static_cast<uint16_t>(report.fields.size() + report.formulas.size()));
    for (const DatabaseField& field : report.fields) {
        out.word(0).text(field.table).text(field.name);
        numbers.fields.push_back(out.inPlace());
    }
    for (const Formula& formula : report.formulas) {
        out.word(1).text(formula.name).text(formula.text);
        for (int i = 0; i < 6; ++i)
            out.word(0);
        numbers.formulas.push_back(out.inPlace());
    }
    formulaInPlace(out, numbers, 1, report.recordSelection);
    formulaInPlace(out, numbers, 2, "");
    formulaInPlace(out, numbers, 3, "");
    formulaInPlace(out, numbers, 4, "");
    for (int32_t margin : report.margins)
        out.dword(static_cast<uint32_t>(margin));

    const bool sort = report.sortOnFirstField && !report.fields.empty();
    out.dword(sort ? 1 : 0);
    if (sort) {
        out.object("RDSortField");
        out.word(0x500).reference(numbers.fields.front()).word(0);
    }
    out.dword(0);

    const bool group = report.group && !report.fields.empty();
    out.dword(group ? 4 : 3);
    uint32_t pair = out.object("RDReportAreaPair");
    out.word(0x500).reference(numbers.definition).word(0x500).word(2).word(0);
    area(out, numbers, pair, 2, 0, 1, "RDReportHeaderSection", "ReportHeaderSection1", nullptr, report.subreport);
    area(out, numbers, pair, 2, 0, 0, "RDReportFooterSection", "ReportFooterSection1", nullptr);
    out.word(0x500);
    pair = out.object("RDPageAreaPair");
    out.word(0x500).reference(numbers.definition).word(0x500).word(1).word(0);
    area(out, numbers, pair, 1, 0, 1, "RDPageHeaderSection", "PageHeaderSection1", nullptr);
    area(out, numbers, pair, 1, 0, 0, "RDPageFooterSection", "PageFooterSection1", nullptr);
    out.word(0x500);
    if (group) {
        pair = out.object("RDGroupAreaPair");
        out.word(0x500).reference(numbers.definition).word(0x500).word(3).word(0);
        area(out, numbers, pair, 3, 0, 1, "RDGroupHeaderSection", "GroupHeaderSection1", nullptr);
        area(out, numbers, pair, 3, 0, 0, "RDGroupFooterSection", "GroupFooterSection1", nullptr);
        // Repeat header, keep together, then the group options: condition
        // field, condition, direction, a word, owner, no specified groups,
        // others name, top N, discard others, top-N others name, no group
        // name field, no order formula.
        out.word(0x500).word(0).word(0);
        out.word(0x500).reference(numbers.fields.front()).word(0).word(0).word(0).reference(pair).null();
        out.text("").word(0).word(0).text("").null().null();
    }
    pair = out.object("RDDetailArea");
    out.word(0x500).reference(numbers.definition).word(0x500).word(4).word(0);
    area(out, numbers, pair, 4, 0, 1, "RDDetailSection", "DetailSection1", &report);
    area(out, numbers, pair, 4, 0, 0, nullptr, "", nullptr);
    out.word(0x500);

    // No ruler; the section list; no report links; no grids.
    out.null();
    out.dword(static_cast<uint32_t>(numbers.sections.size()));
    for (uint32_t each : numbers.sections)
        out.reference(each);
    out.dword(0);
    if (report.definitionVersion >= 0x501)
        out.dword(0);
    if (report.definitionVersion >= 0x502)
        out.dword(0);
}

} // namespace detail

inline Bytes writeContents(const Report& report)
{
    ArchiveWriter out;
    detail::Numbers numbers;
    out.word(report.schema).word(report.major).word(report.minor);
    out.text("").word(static_cast<uint16_t>(report.reportKind));
    if (report.schema == 0x502)
        out.word(0);
    detail::definition(out, numbers, report);
    // Print date and time, not fixed.
    out.dword(0xFFFFFFFF).dword(0xFFFFFFFF).word(0);
    // The formula interface: its definition and field manager, no variables.
    out.word(0x500).reference(numbers.definition).reference(numbers.fieldManager).word(0x500).null();
    // The document base: modified date and time, object counter, no
    // sub-documents.
    out.word(0x500).dword(0).dword(0).dword(64);
    if (report.subreport)
        out.word(1).dword(report.subreport);
    else
        out.word(0);
    out.word(report.savedDataFlags).word(report.withSavedData ? 1 : 0);
    if (report.withSavedData) {
        out.word(static_cast<uint16_t>(report.savedDataStreams.size()));
        for (const auto& streams : report.savedDataStreams) {
            if (report.schema < 0x501) {
                out.dword(streams[0]);
                continue;
            }
            out.word(0x500);
            for (uint32_t number : streams)
                out.dword(number);
        }
    }
    return out.bytes();
}

// The side stream 0x610: type library id, dynamic type id, cookie and next
// member id.
inline Bytes writeClassInfo(uint32_t seed, uint32_t cookie, uint32_t nextMember)
{
    ArchiveWriter out;
    for (int id = 0; id < 2; ++id) {
        out.dword(seed + static_cast<uint32_t>(id)).word(0x1234).word(0x5678);
        for (uint16_t pair : {0x0102, 0x0304, 0x0506, 0x0708})
            out.word(pair);
    }
    out.dword(cookie).dword(nextMember);
    return out.bytes();
}

} // namespace legacyreport
