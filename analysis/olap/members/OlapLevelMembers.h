#pragma once
// The member names of one level of a server dimension, as an OLAP
// generation field's values are offered for choosing (the highlighting
// expert's value lists).
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

struct IUnknown;

// At most this many names are read from one level.
constexpr size_t MaxOlapLevelMembers = 10000;

// The names of the members of `dimension` whose level number (0 for the
// top level) is `level`, each once, in the server's member order; 31779
// when the members cannot be read. A level with more members gives its
// first MaxOlapLevelMembers.
[[nodiscard]] uint32_t GetOlapLevelMemberNames(IUnknown* dimension, int32_t level, std::vector<CString>& names);
