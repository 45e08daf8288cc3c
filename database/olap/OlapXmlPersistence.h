#pragma once
// OLAP views and cubes kept as XML texts: one object to and from a text
// whose single top element the object names and fills, a view chain in the
// report's archive (the count, then each view's text, the deepest first),
// and the in-memory copy of a chain.
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>

class CSArchive;

// The most bytes and element depth of a text LoadOlapObjectXml reads.
constexpr size_t OlapMaxObjectXmlBytes = 1024 * 1024;
constexpr int OlapMaxObjectXmlDepth = 16;
// The most views a chain read from an archive may hold.
constexpr uint16_t OlapMaxChainViews = 64;

// 31778 on failure, reported twice.
[[nodiscard]] uint32_t SaveOlapObjectXml(IUnknown* object, CString& xml);
// 31777 on failure, reported twice; the object is unchanged by a text that
// is not well-formed, is beyond the limits or carries a document type.
[[nodiscard]] uint32_t LoadOlapObjectXml(IUnknown* object, const CString& xml);
[[nodiscard]] uint32_t WriteOlapViewChain(IOlapView* top, CSArchive& archive);
// The top view of the chain read, each view attached as the source of the
// next; empty for a count of 0. The deepest view is left without a source.
[[nodiscard]] uint32_t ReadOlapViewChain(ComPtr<IOlapView>& top, CSArchive& archive);
// A copy of the chain of `top`, its deepest view attached to `cube`.
[[nodiscard]] uint32_t CloneOlapViewChain(IOlapView* top, ComPtr<IOlapView>& copy, IUnknown* cube);
