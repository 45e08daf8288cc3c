#pragma once
// The words every history step reads: whole numbers in a range, twips, a
// section by its index in the report's list of all sections, an object by
// its name.
#include <cstdint>
#include <string>

class RDReportDocument;
class RDReportObject;
class RDSection;

// The largest place, size or height a step takes: 22 inches, the longest
// side of the largest paper.
inline constexpr int64_t HistoryMaximumTwips = 31680;

// `word` as a whole number from `low` to `high`; false for anything else.
bool ReadHistoryNumber(const std::string& word, int64_t low, int64_t high, int32_t& value);
// Section `word` of the report's list (from 0, top to bottom); none for a
// word that names no section.
RDSection* FindHistorySection(RDReportDocument& document, const std::string& word);
// The object of that name in any section; names compare ignoring case, as
// the report keeps them unique. None when no object has it.
RDReportObject* FindHistoryObject(RDReportDocument& document, const std::string& name);
