/*
 * Holds the texts of a report-part link and decides whether and how a copied link may replace
 * them. setUp loads the bookmark's texts and settles m_paste, which the enabling checks and paste
 * then rely on, so the page's switches must be set before it. paste changes the texts only after
 * every refusal has been ruled out. applyToBookmark compares before writing, so an unchanged link
 * does not mark the record.
 */
#include "designer/formula/VHyperLinkReportPartDlgModel.h"

#include "fields/definitions/RDFieldDefinition.h"
#include "fields/lists/RDFieldItemLists.h"
#include "fields/lists/ReportFieldListTables.h"
#include "fields/lists/VFieldListItem.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/containers/CSObArray.h"
#include "report/definition/RDReportDefinition.h"
#include "report/definition/RDReportPartTitle.h"
#include "report/objects/RDReportPartBookmark.h"

#include <new>

ReportPartPasteRecord ReportPartPasteRecord::of(const PasteReportPartLink& link)
{
    return ReportPartPasteRecord{link, generaliseDataContext(link.previewDataContext)};
}

// Returns an empty list when there is no suitable manager, the tables cannot be collected, filling
// fails or memory runs out. A partial list is not returned, since callers compare its size with
// the context's field count.
std::vector<ReportPartField> VHyperLinkReportPartDlgModel::collectReportFields(RDReportDefinition& definition)
{
    std::vector<ReportPartField> fields;
    auto* manager = dynamic_cast<RDFieldManager*>(definition.getFieldManager());
    ReportFieldListTables tables;
    if (!manager || tables.collect(*manager) != 0)
        return fields;
    FieldCollectOptions options;
    options.recurringOnly = 1;
    CSObArray list;
    const uint32_t status = RDFieldItemLists(*manager, &tables).fillFieldItemList(list, options);
    bool failed = status != 0;
    // The loop runs even after a failed fill, because the items already in the list are owned here
    // and must be deleted.
    for (int32_t i = 0; i < list.getSize(); ++i) {
        auto* item = static_cast<VFieldListItem*>(list.getAt(i));
        const RDFieldDefinition* field = item->isTableItem() ? nullptr : item->getFieldDefinition(false);
        if (!failed && field && field->getUseCount() != 0) {
            try {
                fields.push_back({item->getText(), field->getValueType()});
            } catch (const std::bad_alloc&) {
                // Catching the failure here lets the loop go on and delete the remaining items.
                failed = true;
            }
        }
        delete item;
    }
    if (failed)
        fields.clear();
    return fields;
}

VHyperLinkReportPartDlgModel::VHyperLinkReportPartDlgModel(const ReportPartPasteRecord* paste,
    std::vector<ReportPartField> reportFields, bool hasDocument)
    : m_pasteRecord(paste), m_reportFields(std::move(reportFields)), m_hasDocument(hasDocument)
{
}

std::vector<CString> VHyperLinkReportPartDlgModel::reportFieldNames() const
{
    std::vector<CString> names;
    for (const ReportPartField& field : m_reportFields)
        names.push_back(field.name);
    return names;
}

void VHyperLinkReportPartDlgModel::setUp(const ReportPartHyperlinkRecord& record)
{
    // The formula bit is a flag on top of the kind and would make each comparison below fail.
    const uint32_t kind = record.kind & ~ReportPartHyperlinkRecord::HyperlinkFormulaBit;
    const bool linksReportPart = kind == RDHyperlinkReportObject || kind == RDHyperlinkReportObjectAbsolute
        || kind == RDHyperlinkReportObjectRelative;
    if (linksReportPart && record.bookmark) {
        m_uri = record.bookmark->getReportURI();
        m_objectName = record.bookmark->getReportObjectName();
        m_dataContext = record.bookmark->getDataContext();
        m_title = getReportPartTitle(m_uri, m_objectName);
    }
    m_contextFields.clear();
    // Clearing the switch without a copied link keeps the uses of m_pasteRecord behind m_paste
    // from meeting a null pointer.
    if (!m_pasteRecord)
        m_paste = false;
    if (!m_paste)
        return;
    // Without a document the context list stays empty, so the size test below passes.
    if (m_hasDocument)
        m_contextFields = collectDataContextFields(m_pasteRecord->link.dataContext);
    // Pasting stays possible if at least one form of the link is usable. With 3 context fields, 2
    // report fields and no preview context it is turned off; a preview context alone keeps it on.
    m_paste = m_pasteRecord->link.dataContext.IsEmpty() || m_reportFields.size() >= m_contextFields.size()
        || !m_pasteRecord->link.previewDataContext.IsEmpty();
}

void VHyperLinkReportPartDlgModel::setURI(const CString& text)
{
    m_uri = text;
    m_title = getReportPartTitle(m_uri, m_objectName);
}

bool VHyperLinkReportPartDlgModel::isPreviewItemEnabled() const
{
    return m_paste && !m_pasteRecord->link.previewDataContext.IsEmpty();
}

// Needs at least as many report fields as context fields, since paste would otherwise refuse when
// mapping is required.
bool VHyperLinkReportPartDlgModel::isDesignViewItemEnabled() const
{
    return m_paste && !m_pasteRecord->link.dataContext.IsEmpty() && m_reportFields.size() >= m_contextFields.size();
}

bool VHyperLinkReportPartDlgModel::contextNeedsMapping() const
{
    return m_otherReport && !m_reportFields.empty() && !m_contextFields.empty()
        && dataContextNeedsMapping(m_contextFields, reportFieldNames());
}

bool VHyperLinkReportPartDlgModel::paste(int32_t item, const FieldMapper& mapper)
{
    if (!m_paste)
        return false;
    const PasteReportPartLink& link = m_pasteRecord->link;
    // Any item id other than the two tested below gets the generalised context.
    CString context = m_pasteRecord->contextDataContext;
    if (item == DesignViewReportPartItem)
        context = link.dataContext;
    else if (item == PreviewReportPartItem)
        context = link.previewDataContext;
    // The test is on the text, not the menu item: the mapped fields were collected from
    // link.dataContext, so another context is pasted as it stands.
    if (contextNeedsMapping() && context == link.dataContext) {
        if (m_contextFields.size() > m_reportFields.size())
            return false;
        std::vector<CString> from;
        std::vector<CString> to;
        // A missing mapper counts as a cancelled one. Nothing has been assigned to the members
        // yet, so returning here leaves the link as it was.
        if (!mapper || !mapper(reportFieldNames(), m_contextFields, from, to))
            return false;
        context = rebuildDataContextFormula(mapDataContextFields(context, from, to), m_reportFields);
    }
    m_objectName = link.objectName;
    // A link within the same report is stored with an empty URI. The title is looked up after
    // this, as it depends on both the URI and the name.
    m_uri = m_otherReport ? link.reportURI : CString();
    m_title = getReportPartTitle(m_uri, m_objectName);
    m_dataContext = context;
    return true;
}

int32_t VHyperLinkReportPartDlgModel::applyToBookmark(ReportPartHyperlinkRecord& record) const
{
    RDReportPartBookmark* bookmark = record.bookmark;
    if (!bookmark)
        return 0;
    const CString objectName = m_objectName;
    // The emptied values are local copies; the model keeps its own URI and context, so a name
    // entered later brings them back.
    const CString uri = objectName.IsEmpty() ? CString() : m_uri;
    const CString context = objectName.IsEmpty() ? CString() : m_dataContext;
    // All three must match to count as unchanged. This compares the values about to be written, so
    // clearing an already empty link returns 0.
    if (bookmark->getReportURI() == uri && bookmark->getReportObjectName() == objectName
        && bookmark->getDataContext() == context)
        return 0;
    record.changed = true;
    bookmark->setReportURI(uri);
    bookmark->setReportObjectName(objectName);
    bookmark->setDataContext(context);
    return 1;
}
