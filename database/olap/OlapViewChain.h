#pragma once
// Walking and binding a chain of OLAP query views. A view takes its data
// from a source, another view (source kind 2) or an opened cube; the first
// view whose source is not a view is the root, the one bound to the cube.
#include "database/olap/OlapViewNames.h"
#include "engines/olap/IOlapComponent.h"
#include "platform/com/ComPtr.h"

#include <cstdint>
#include <vector>

class CString;

// The view's source object, empty when it has none: 14596 for no view,
// 31778 when the source cannot be read.
[[nodiscard]] uint32_t GetOlapItemObject(IOlapView* view, ComPtr<IUnknown>& object);
// The source of `view` as a view: GetOlapItemObject, then the view
// interface (31778 when the source answers none).
[[nodiscard]] uint32_t GetOlapSourceView(IOlapView* view, ComPtr<IOlapView>& source);
// The chain's root view: 31776 for no view; the walk stops at a view whose
// kind cannot be read or that is of kind 2 without a source; a failing read
// of a source gives its status.
[[nodiscard]] uint32_t GetRootOlapView(IOlapView* view, ComPtr<IOlapView>& root);
// Names the root of `view`'s chain with the next free "lmwViewpoint" name and
// attaches `source` to it: 31776 for no source or a failing attach (with the
// component's error text), a failing walk's status.
[[nodiscard]] uint32_t AttachOlapViewSource(IUnknown* source, IOlapView* view,
    OlapViewNameCounter& counter = OlapViewNameCounter::process());
// A new query view of the component: 31776 when none can be made.
[[nodiscard]] uint32_t CreateOlapQueryView(ComPtr<IOlapView>& view);
// The texts of `viewpoint`'s chain, innermost first, each view saved as
// its XML: 31778 for no view, a chain deeper than `most` or a view that
// cannot be saved.
[[nodiscard]] uint32_t SaveOlapViewChainTexts(IUnknown* viewpoint, uint16_t most, std::vector<CString>& texts);
// The chain that SaveOlapViewChainTexts saved: each text loaded into a new
// query view of our own (a text never chooses what is made), each view
// given the one before as its source; `viewpoint` is the outermost.
[[nodiscard]] uint32_t LoadOlapViewChainTexts(const std::vector<CString>& texts, ComPtr<IOlapView>& viewpoint);
