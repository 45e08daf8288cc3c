#pragma once
// The parameter sets behind the view states that formatted objects make
// for a viewer that opens them: a copy of what the report runs with, so
// that the viewer may change its values without touching the running
// report's.
#include <cstdint>
#include <memory>

class DSReportParameters;
class RDReportDocument;
class VSViewState;

// A copy of the set `document`'s report runs with; a new, empty set of its
// top-level document when it runs with none. 14596 for a set of another
// kind; 14594 when memory runs out.
[[nodiscard]] uint32_t CopyReportParameters(RDReportDocument& document, std::unique_ptr<DSReportParameters>& copy);

// A view state over `set` (taken), made by the viewers' maker and added to
// no controller; 14594 when none is made.
[[nodiscard]] uint32_t MakeViewStateOver(std::unique_ptr<DSReportParameters> set, VSViewState*& state);
