#pragma once
// 4.x reports over the sample database, written by the test-side item
// writer into compound files with a "CONTENTS" stream, for the tests that
// convert them.
#include "platform/mfc/core/CString.h"
#include "platform/storage/StorageApi.h"
#include "platform/storage/interfaces/IStorage.h"
#include "platform/storage/interfaces/IStream.h"
#include "platform/storage/interfaces/StorageTypes.h"
#include "tests/database/legacy/LegacyStreamWriter.h"
#include "tests/report/convert4x/Report4xWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

// The sample's customers table as a 4.x database item holds it, at
// `location`.
inline report4x::Bytes customers4xDatabase(const char* location = LUMORA_SAMPLE_DATABASE)
{
    LegacyTestStreams::Table table;
    table.library = "QDBXBSE.DLL";
    table.location = location;
    table.alias = "customers";
    table.name = "customers";
    table.fields = {{"customer_id", 4, 4}, {"company", 11, 40}};
    LegacyTestStreams::Definition definition;
    definition.tables = {table};
    return LegacyTestStreams::write(definition);
}

// The customers above 3, by company descending and then by a formula.
inline report4x::Report4x sample4xReport()
{
    report4x::Report4x report;
    report.title = "Customers";
    report.comments = "Converted";
    report.recordSelection = "{customers.customer_id} > 3";
    report.groupSelection = "";
    report.database = customers4xDatabase();
    report.formulas = {{"Doubled", "{customers.customer_id} * 2", 0, 14, {{0x1008, "customers.customer_id"}}},
        {"Named", "\"x\"", 0, 12, {}}};
    report.recordSorts = {{1, {0x1008, "customers.company"}}, {0, {0x100D, "Doubled", 0, 2}}};
    return report;
}

inline void write4xCompoundFile(const std::filesystem::path& path, const report4x::Bytes& bytes)
{
    constexpr DWORD mode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    IStorage* root = nullptr;
    ASSERT_EQ(StgCreateDocfile(CString::FromUtf8(path.string()), mode, 0, &root), S_OK);
    IStream* stream = nullptr;
    HRESULT hr = root->CreateStream(u"CONTENTS", mode, 0, 0, &stream);
    if (SUCCEEDED(hr) && !bytes.empty())
        hr = stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr);
    if (stream)
        stream->Release();
    if (SUCCEEDED(hr))
        hr = root->Commit(STGC_DEFAULT);
    root->Release();
    ASSERT_EQ(hr, S_OK);
}

// A 4.x report of the sample with these areas and groups.
inline report4x::Report4x layout4xReport(const std::vector<report4x::Area>& areas,
    const std::vector<report4x::Group>& groups = {}, const std::vector<report4x::Drawing>& drawings = {})
{
    report4x::Report4x report = sample4xReport();
    report.header.areaCount = static_cast<uint16_t>(areas.size());
    report.header.groupCount = static_cast<uint16_t>(groups.size());
    report4x::ItemWriter items;
    for (const report4x::Area& area : areas)
        report4x::writeArea(items, area);
    for (const report4x::Group& group : groups)
        report4x::writeGroup(items, group);
    // The lines first, then the boxes, as the header counts them.
    for (const bool box : {false, true}) {
        for (const report4x::Drawing& drawing : drawings) {
            if (drawing.box != box)
                continue;
            report4x::writeDrawing(items, drawing);
            ++(box ? report.header.boxCount : report.header.lineCount);
        }
    }
    report.layout = items.bytes();
    return report;
}
