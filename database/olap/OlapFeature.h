#pragma once
// The OLAP feature check an OLAP grid passes before it loads from a report
// file: without the feature no OLAP grid opens. The check is installable so
// that a host decides how the feature is found; without one installed, the
// feature is there when the component's query view can be made.
#include <cstdint>

// A status: 0 when the feature is there.
using OlapFeatureCheck = uint32_t (*)();
// Installs `check` (none: the component check again); returns the
// previous one.
OlapFeatureCheck SetOlapFeatureCheck(OlapFeatureCheck check);
// The installed check's status; EnsureOlapComponentInstalled's (31794 when
// the component is missing) without one.
[[nodiscard]] uint32_t EnsureOlapFeature();
