#pragma once
// Walking and binding a chain of OLAP query views. A view takes its data
// from a source, another view (source kind 2) or an opened cube; the first
// view whose source is not a view is the root, the one bound to the cube.
#include "database/olap/OlapViewNames.h"
#include "platform/base/HResult.h"
#include "platform/mfc/CString.h"

#include <cstdint>

// What the chain operations use of a view of the component.
class OlapViewLink {
public:
    virtual ~OlapViewLink() = default;
    // 2 when the source is another view.
    virtual HRESULT sourceKind(int32_t& kind) = 0;
    // The source view, null when the view has no source or its source is
    // not a view. Not referenced: it lives as long as the chain.
    virtual HRESULT sourceView(OlapViewLink*& view) = 0;
    // E_INVALIDARG when another view of the component has that name.
    virtual HRESULT setName(const CString& name) = 0;
    // Attaches the source object (a view or a cube).
    virtual HRESULT attachSource(void* source) = 0;
};

constexpr int32_t OlapSourceIsView = 2;

// The chain's root view: 31776 for no view; the walk stops at a view whose
// kind cannot be read or that has no source view; a failing read of the
// source gives 31778.
[[nodiscard]] uint32_t GetRootOlapView(OlapViewLink* view, OlapViewLink*& root);
// Names the root of `view`'s chain with the next free "lmwViewpoint" name and
// attaches `source` to it: 31776 for no source or a failing attach (with the
// component's error text), a failing walk's status.
[[nodiscard]] uint32_t AttachOlapViewSource(void* source, OlapViewLink* view,
    OlapViewNameCounter& counter = OlapViewNameCounter::process());
