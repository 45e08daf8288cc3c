#pragma once
// The names by which automation clients name sections: the section letters
// that tell the sections of one area apart, lower-case letters read in
// bijective base 26 ("a" 1, "z" 26, "aa" 27, "az" 52, "ba" 53; none means
// 1), and the full names made of an area's letters, for groups the decimal
// group number (none means 1), then the section letters: "D", "RH", "PH",
// "PF", "RF", "GH2", "GF10c". The page areas have full names only in a
// main report.
#include <cstdint>
#include <string>
#include <string_view>

class RDReportDefinition;

// The number `letters` stand for; none means 1. 0 when a character is not
// 'a' to 'z'; a number past the largest int32_t reads as that largest,
// which no area reaches.
int32_t ReadSectionLetters(std::u16string_view letters);
// The letters of section `number` (from 1); empty below 1.
std::u16string MakeSectionLetters(int32_t number);
// The position (from 1) in the report's list of sections of the section a
// full name names; 0 when the name cannot be read or names no section.
int32_t FindSectionByFullName(const RDReportDefinition& definition, std::u16string_view name);
