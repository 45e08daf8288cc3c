/*
 * Lists a report's formulas under a single root node and hands back the field behind a node.
 * insertRootItems has to run first, since expandItem and refresh act only on the root it stores.
 * Both fill that root the same way: the formulas are read anew from the report and compared with
 * the list last shown, and the nodes are made again only when the two differ.
 */
#include "designer/formula/VFormulasItemSource.h"

#include "designer/formula/VGeneralEditItemSource.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/fields/RDFieldManagerInterface.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <vector>

IMPLEMENT_DYNAMIC(VFormulasItemSource, VGeneralItemSource)

namespace {

constexpr uint32_t formulasItemSourceRootCaption = 17313;

std::vector<RDFieldDefinitionInterface*> reportFormulas(RDReportDocument* document)
{
    std::vector<RDFieldDefinitionInterface*> formulas;
    RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    RDFieldManagerInterface* manager = definition ? definition->getFieldManager() : nullptr;
    // A missing document, definition or manager gives an empty list, not an error.
    if (!manager)
        return formulas;
    const int32_t count = manager->getNFormulaFields(true);
    for (int32_t index = 0; index < count; ++index) {
        if (RDFieldDefinitionInterface* formula = manager->getFormulaField(index, true))
            formulas.push_back(formula);
    }
    return formulas;
}

} // namespace

uint32_t VFormulasItemSource::insertRootItems(CSTreeCtrl& tree)
{
    CString caption;
    (void)caption.LoadString(formulasItemSourceRootCaption);
    m_root = tree.insertItem(caption.GetString(), -1, TRUE);
    return m_root ? 0 : 14594;
}

uint32_t VFormulasItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    if (item != m_root)
        return 0;
    WorkshopFieldItemList fields = VGeneralEditItemSource::makeFieldItems(reportFormulas(m_document));
    // Equal lists alone are not enough: a root without children, as before its first expansion, is
    // filled even when the stored list matches.
    if (tree.getChildItem(item) && VGeneralEditItemSource::sameFieldItems(m_fields, fields))
        return 0;
    m_fields = std::move(fields);
    return VGeneralEditItemSource::insertFieldItems(tree, item, m_fields, UnusedIcon, UsedIcon);
}

RDFieldDefinitionInterface* VFormulasItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    if (!item || item == m_root)
        return nullptr;
    return reinterpret_cast<RDFieldDefinitionInterface*>(tree.getItemData(item));
}

void VFormulasItemSource::refresh(CSTreeCtrl& tree)
{
    if (m_root)
        (void)expandItem(tree, m_root);
}
