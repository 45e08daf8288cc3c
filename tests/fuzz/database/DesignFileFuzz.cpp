// Reads arbitrary bytes as each of the files a data report design comes
// with: the data report's and the data environment's designer texts and
// the data environment's binary cache file, then runs the look-ups the
// import makes over what was read. Every input must end with what the
// readers made of it, never a crash, a read beyond its bytes or an
// allocation the limits do not allow.
#include "database/designimport/DCAParser.h"
#include "database/designimport/DSRParser.h"
#include "database/designimport/DataEnvironmentInfo.h"
#include "database/designimport/DataReportInfo.h"
#include "database/designimport/DesignerConnection.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/propsets/PropertyStreamIo.h"
#include "tests/foundation/module/TestModule.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// The designer name the cache file holds, so that its lists are read too.
CString storedDesignerName(const uint8_t* data, size_t size)
{
    constexpr size_t at = DCAParser::HeaderAt + 2 + 96;
    if (size <= at)
        return CString();
    size_t count = data[at];
    size_t start = at + 1;
    if (count == 0xFF && size > at + 2) {
        count = data[at + 1] | data[at + 2] << 8;
        start = at + 3;
    }
    if (start + count > size)
        return CString();
    return PropertyStreamIo::wideFromAnsi(reinterpret_cast<const char*>(data + start), static_cast<uint32_t>(count));
}

void readReport(const std::vector<uint8_t>& bytes)
{
    DSRParser parser;
    parser.openBytes(bytes);
    DataReportInfo report;
    ReadDataReport(report, parser);
    for (const DataReportSection& section : report.sections)
        for (const DataReportControl& control : section.controls)
            (void)StripQuotes(control.Picture.getFileName());
}

void readEnvironment(const std::vector<uint8_t>& bytes)
{
    DSRParser parser;
    parser.openBytes(bytes);
    DataEnvironmentInfo environment;
    ReadDataEnvironment(environment, parser);
    bool grouping = false;
    for (int32_t level = 0; const DERecordset* recordset = environment.recordsetForLevel(level, grouping); ++level) {
        CString command;
        CString field;
        CString alias;
        CString name;
        bool found = false;
        if (DataEnvironmentInfo::levelField(*recordset, grouping, 0, command, field))
            (void)environment.resolveMember(command, field, found, alias, name);
    }
    for (const DEConnection& connection : environment.connections)
        (void)MapDesignerConnection(connection.ConnectionSource, u"/designs/");
}

void readCache(const uint8_t* data, size_t size)
{
    const CString designer = storedDesignerName(data, size);
    DCAParser parser(std::span<const uint8_t>(data, size));
    if (!parser.read(designer))
        return;
    for (const DCACommand& command : parser.commands()) {
        DCACommandConnection found;
        if (!parser.findCommandConnection(designer, command.name, found))
            continue;
        (void)MapDesignerConnection(found.connectionString, u"/designs/");
        (void)DesignerCatalogue(found.connectionString);
        (void)IsDesignerIdentifier(found.commandText);
        CString value;
        int position = 0;
        (void)GetConnectionStringValue(u"provider", found.connectionString, value, position);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TestModule module(u"Lumora Fuzz");
    const std::vector<uint8_t> bytes(data, data + size);
    readReport(bytes);
    readEnvironment(bytes);
    readCache(data, size);
    ClearCurrentError();
    return 0;
}
