/*
 * Fills a tree with the report's formulas in one pass, leaving nothing to load when an item is
 * expanded. The manager's formula fields are first sorted by use into two lists, and each list is
 * then inserted as a heading with its formulas below it. Formula items carry their field's pointer
 * as item data, while headings carry 0. The images are added before any item is made, because
 * items refer to them by index.
 */
#include "designer/formula/VFormulaFieldItemSource.h"

#include "fields/formulas/RDFormulaFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/errors/StatusCodes.h"
#include "foundation/strings/CSString.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "report/objects/RDReportObject.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(VFormulaFieldItemSource, VItemSource)

namespace {

void addBitmapImage(CSTreeCtrl& tree, uint32_t bitmapId)
{
    CBitmap bitmap;
    if (HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(bitmapId)));
        loaded && bitmap.Attach(loaded))
        tree.addImage(&bitmap);
}

// A formatting formula is named after the object it formats.
CString formattingFormulaText(RDFormulaFieldDefinition* formula)
{
    // An owner "Text1" and a formula "Color" give "Text1 - Color". Without a report object as
    // owner the display name has to do.
    auto* owner = dynamic_cast<RDReportObject*>(formula->getOwnerObject());
    if (!owner)
        return formula->getDisplayName();
    return CString(owner->getName()) + u" - " + formula->getName();
}

// The heading and one child per formula; 14594 when an item cannot be made.
uint32_t insertBlock(CSTreeCtrl& tree, uint32_t headingId, const std::vector<RDFormulaFieldDefinition*>& formulas,
    bool formatting)
{
    CSString heading;
    heading.formatResource(headingId);
    // The heading is inserted even for an empty list, then with FALSE in place of TRUE.
    HTREEITEM root = tree.insertItem(heading.GetString(), TVI_ROOT, TVI_LAST, -1, formulas.empty() ? FALSE : TRUE, 0);
    if (!root)
        return ReportError(Status::MemoryFull);
    tree.SetItemImage(root, VFormulaFieldItemSource::HeadingImage, VFormulaFieldItemSource::HeadingImage);
    for (RDFormulaFieldDefinition* formula : formulas) {
        const CString text = formatting ? formattingFormulaText(formula) : formula->getDisplayName();
        // The item data is the bare field pointer and no hold is taken here, so the items must not
        // be used after their formula is gone.
        HTREEITEM item = tree.insertItem(text.GetString(), root, TVI_LAST, -1, FALSE, reinterpret_cast<LPARAM>(formula));
        if (!item)
            return ReportError(Status::MemoryFull);
        tree.SetItemImage(item, VFormulaFieldItemSource::FormulaImage, VFormulaFieldItemSource::FormulaImage);
    }
    return 0;
}

} // namespace

uint32_t VFormulaFieldItemSource::insertRootItems(CSTreeCtrl& tree)
{
    m_tree = &tree;
    tree.useImageChecks(TRUE);
    // The order decides the indices: after blank image 0, bitmap 16738 becomes image 1
    // (HeadingImage) and 16740 image 2 (FormulaImage).
    for (uint32_t bitmap : {HeadingBitmap, FormulaBitmap, FormattingFormulaBitmap})
        addBitmapImage(tree, bitmap);
    tree.DeleteAllItems();
    std::vector<RDFormulaFieldDefinition*> reportFormulas;
    std::vector<RDFormulaFieldDefinition*> formattingFormulas;
    // Without a field manager the count is 0 and the tree shows two empty headings.
    const int32_t count = m_fieldManager ? m_fieldManager->getNFields(RDFieldDefinition::FormulaKind) : 0;
    for (int32_t i = 0; i < count; ++i) {
        auto* formula = dynamic_cast<RDFormulaFieldDefinition*>(m_fieldManager->getField(RDFieldDefinition::FormulaKind, i));
        if (!formula || formula->getFormulaText().IsEmpty())
            continue;
        // A formula of any other use kind goes into neither list and is not shown.
        if (formula->getUseKind() == RDFieldDefinition::ReportFormula)
            reportFormulas.push_back(formula);
        else if (formula->getUseKind() == RDFieldDefinition::FormatFormula)
            formattingFormulas.push_back(formula);
    }
    // A failure ends the filling at once, and the items inserted so far stay in the tree.
    if (const uint32_t status = insertBlock(tree, ReportFormulasHeading, reportFormulas, false))
        return status;
    return insertBlock(tree, FormattingFormulasHeading, formattingFormulas, true);
}
