#pragma once
// A subreport link kept by the names of its fields while the insert-
// subreport sheet switches pages (the fields of a page's items are let go
// with its window's items), and made into an item again from them.
#include "foundation/object/CSObject.h"
#include "platform/mfc/core/CString.h"

#include <memory>
#include <vector>

class RDReportDefinition;
class RDReportDocument;
class VLinkItemList;

class VLinkListItemReference : public CSObject {
public:
    // Formula names; the select field's empty for none, the parameter's
    // empty for none or for a link parameter (made again at OK).
    CString containerFieldName;
    CString selectFieldName;
    CString parameterName;
};

using VLinkItemRefList = std::vector<std::unique_ptr<VLinkListItemReference>>;

// Items for `subreport` (document mode) from the references, appended to
// `items`: only those whose every named field is found. 0, or 14594.
[[nodiscard]] uint32_t LinkItemsFromReferences(RDReportDefinition* container, RDReportDocument* subreport,
    const VLinkItemRefList& references, VLinkItemList& items);
