#pragma once
// The sample reports the build makes: each is built through the engine's
// own objects (sections, options, formulas, XML tags, guidelines and the
// report objects of every kind that can be saved) and saved as a report
// file, so that demos, manual checks and the fuzz corpus start from files
// the engine itself wrote.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <span>

class RDReportDocument;

struct SampleReport {
    // The file's name in the samples folder.
    const char* fileName;
    const char* description;
    // Fills a new document; a status.
    uint32_t (*build)(RDReportDocument& document);
};

// Every sample, in the order the build writes them.
std::span<const SampleReport> GetSampleReports();

// The sample whose file is `fileName`; none when there is no such sample.
const SampleReport* FindSampleReport(const char* fileName);

// Makes a new document, builds the sample in it and saves it at `path`
// (an existing file is replaced); a status.
[[nodiscard]] uint32_t WriteSampleReport(const SampleReport& sample, const CString& path);
