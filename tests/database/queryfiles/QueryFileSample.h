#pragma once
// A query file in the extended layout that holds every kind of item the
// reader takes: two tables of a SQL server, a query record with a second
// query among the trailing sections, a dictionary section with columns,
// formula columns, links, sorts and selections, runs of skipped items, two
// prompt values and, after them, the result-column section.
#include "tests/database/queryfiles/QueryFileWriter.h"

namespace QueryFileWriting {

inline std::vector<uint8_t> sampleDayBytes()
{
    // Day 45000 as the 32-bit day number of the raw date form.
    const uint32_t day = 45000 + 2415018;
    return {static_cast<uint8_t>(day), static_cast<uint8_t>(day >> 8), static_cast<uint8_t>(day >> 16),
        static_cast<uint8_t>(day >> 24)};
}

inline Writer sampleQueryFile(uint16_t minor = 1, char letter = 'B')
{
    using namespace QueryFileTags;
    Writer file;
    file.marker(0).header(1, minor, letter, 2).text(HeaderTextA, "title").text(HeaderTextB, "author");
    for (const char* group : {"first", "second"})
        file.text(GroupText, group).text(GroupTextB, "b").text(ColumnName, "c").text(ColumnText, "d");
    // A table of an older kind, read and dropped.
    file.item(TableA, Record(QueryFileSizes::TableOther).word(8, 1));
    for (const uint16_t tag : {ServerLibrary, Alias, TableName, TableTextA, TableTextB, Qualifier})
        file.text(tag, "old");
    file.field(900, 11, 10, "Old");
    file.item(TableC, Record(QueryFileSizes::TableOther));
    for (const uint16_t tag : {ServerLibrary, Alias, TableName, TableTextA, TableTextB, Qualifier, TableCText,
             TableCTextA, TableTextA, TableTextB})
        file.text(tag, "older");

    file.table(10, 2, 1, 1, "QDSSQL.DLL", "Cust", "Customer", "dbo")
        .logon({"Microsoft SQL Server", "server", "Sales", "reader"})
        .field(101, 11, 30, "Name", 47, "The customer's name")
        .field(102, 9, 4, "Since", 61)
        .index(201, {101})
        .tableItem(7, 3, -2);
    file.table(20, 3, 2, 0, "QDSSQL.DLL", "", "Orders")
        .field(301, 11, 30, "CustName")
        .field(302, 7, 8, "Total")
        .field(303, 11, 10, "Region")
        .index(401, {301})
        .index(402, {302, 301});

    file.query(2, 1).text(QueryName, "ignored").queryTable(1, 10, 0).queryTable(2, 20, 0);
    file.link(5, 10, 20, {101}, {401}, 4);
    file.count(QuerySkippedPairs, 1).text(0x7001, "skipped").text(0x7002, "skipped");

    file.dictionary(3, 2, 3, 2, 1, 1, "Big customers", "Main");
    file.queryTable(1, 10, 5).fieldColumn(5, 101, "Name");
    file.count(ColumnSkipped, 1).text(0x7003, "skipped");
    file.formulaColumn(1, "F1", "1 + 1").formulaColumn(1, "F2", "2 + 2").fieldColumn(6, 102, "Since");
    file.item(IgnoredColumnB, Record(QueryFileSizes::IgnoredColumnB)).text(ColumnName, "ignored");
    file.count(ColumnsSkipped, 0);
    file.queryTable(2, 20, 2).fieldColumn(7, 302, "Total", 1).fieldColumn(8, 303, "Region");
    file.queryTable(3, 99, 0);
    file.link(1, 10, 20, {101, 0, 102, 101}, {401, 402}, 4);
    file.link(1, 20, 10, {301}, {201}, 6);
    file.sort(1, 5, 0).sort(2, 7, 1).sort(3, 8, 2);
    file.selection(1, 6, 4, {"{?Since}"}).selection(2, 8, 0, {"East", "{?Region}"});
    file.formulaColumn(1, "dropped", "3");
    file.item(DataMarker, {}).item(DataMarkerB, {});
    file.text(DictionaryTextA, "a").text(DictionaryTextB, "b").item(DictionarySkipped, {});
    file.queryTable(9, 10, 0);
    file.count(QuerySkippedPairs, 1).text(0x7004, "skipped").text(0x7005, "skipped");

    file.query(1, 0).queryTable(4, 20, 0);
    file.count(SkippedPairs, 1).text(0x7006, "skipped").text(0x7007, "skipped");
    file.count(TrailingSkipped, 1).text(0x7008, "skipped");
    file.text(0x7009, "something else");
    file.prompt("Region", "Which region?", 11, true, textBytes("East"));
    file.prompt("Since", "From when?", 9, true, sampleDayBytes());
    file.text(0x700A, "between");
    file.resultColumns({{11, {20, "Name"}}, {0, {5, "Tiny"}}, {7, {12, "Total"}}});
    return file;
}

} // namespace QueryFileWriting
