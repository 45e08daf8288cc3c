#pragma once
// Options given as a format object mean only the options (and condition
// formulas) whose bits its set mask carries: each of these makes a copy
// of an object's own format and takes those options over into it. None
// when a format is missing or not one of the formats subsystem's.
#include <memory>

class RDAdornmentTypeInterface;
class RDFieldFontColourInterface;
class RDFontColourInterface;
class RDFieldFormatInterface;
class RDReportObjectFormatInterface;

std::unique_ptr<RDReportObjectFormatInterface> MergeObjectFormatOptions(const RDReportObjectFormatInterface* current,
    const RDReportObjectFormatInterface& options);
std::unique_ptr<RDAdornmentTypeInterface> MergeAdornmentOptions(const RDAdornmentTypeInterface* current,
    const RDAdornmentTypeInterface& options);
std::unique_ptr<RDFieldFontColourInterface> MergeFontColourOptions(const RDFontColourInterface* current,
    const RDFontColourInterface& options);
std::unique_ptr<RDFieldFormatInterface> MergeFieldFormatOptions(const RDFieldFormatInterface* current,
    const RDFieldFormatInterface& options);
