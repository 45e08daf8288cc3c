#pragma once
// What the kinds' automation objects that hand out collections of their
// object's fields (cross-tabs, charts) share: the owner such a collection
// keeps, and the summaries collection itself.
#include "platform/com/ComPtr.h"
#include "typelib/Lumora/IObjectSummaryFieldDefinitions.h"
#include "typelib/Lumora/IReportObject.h"

class RDReportObjectProxy;

// The object's IReportObject with a reference, asked of `part` (an
// interface part of `proxy`): E_POINTER for an orphan.
HRESULT OwnerReportObject(RDReportObjectProxy& proxy, IUnknown& part, ComPtr<IReportObject>& owner);

// A new summaries collection of `proxy`'s object into `fields`, with the
// lock held: E_POINTER for a null `fields` or an orphan, E_OUTOFMEMORY
// when it cannot be made.
HRESULT MakeObjectSummaryFields(RDReportObjectProxy& proxy, IUnknown& part, IObjectSummaryFieldDefinitions** fields);
