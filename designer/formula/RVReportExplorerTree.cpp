/*
 * Fills a tree control with the areas, sections and objects of a report and ties each item to a
 * record of what it shows. buildTree calls addArea, which calls addSection, which calls addObject;
 * each returns 0 when done or refused by the filter, and the first other status stops the build
 * and travels up. The record is held by m_infos and its address is the item's data, so whoever
 * deletes an item must delete its record as well.
 */
#include "designer/formula/RVReportExplorerTree.h"

#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/fields/RDFieldDefinitionInterface.h"
#include "report/objects/RDReportObject.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportPartBookmark.h"
#include "report/objects/RDSubreportObject.h"
#include "report/sections/RDArea.h"
#include "report/sections/RDAreaPair.h"
#include "report/sections/RDSection.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <new>
#include <vector>

namespace {

bool isSurrogateLead(char16_t c)
{
    return c >= 0xD800 && c <= 0xDBFF;
}

// The code units of the first `count` characters (a surrogate pair being
// one), or -1 when the text has no more than `limit` characters.
int32_t explorerCutLength(const CString& text, int32_t limit, int32_t count)
{
    int32_t characters = 0;
    int32_t cut = -1;
    const int32_t length = text.GetLength();
    for (int32_t index = 0; index < length; ++index) {
        // The cut is noted on the way, but counts only if the whole text proves too long. With
        // limit 3 and count 2, "abcd" gives 2 and "abc" gives -1.
        if (characters == count && cut < 0)
            cut = index;
        ++characters;
        // Stepping over the second unit keeps a pair whole, so a cut never falls inside it.
        if (isSurrogateLead(text[index]) && index + 1 < length)
            ++index;
    }
    return characters > limit ? cut : -1;
}

CString explorerObjectDetail(RDReportObject& object)
{
    CString detail;
    if (object.isTextObject()) {
        (void)object.getPlainText(detail);
        // Leading blanks and line ends go first, so that the cut at the first "\r" leaves the
        // first line with text in it and not an empty one.
        detail.TrimLeft();
        if (const int32_t end = detail.Find(u'\r'); end >= 0)
            detail = detail.Left(end);
    } else if (object.isFieldObject() || object.isBlobFieldObject()) {
        if (const RDFieldDefinitionInterface* field = object.getFieldDefinition())
            detail = field->getFormulaForm();
    } else if (object.isSubreportObject()) {
        if (const auto* subreport = dynamic_cast<const RDSubreportObject*>(&object))
            detail = subreport->getSubreportName();
    }
    return detail;
}

bool explorerSuppressed(const RDSectionOptions& options)
{
    return options.visible == 0;
}

bool explorerHidden(const RDSectionOptions& options)
{
    return options.showArea == 0;
}

bool explorerHasReportPartLink(const RDReportObject& object)
{
    const RDReportPartBookmark* bookmark = object.getReportPartBookmark();
    // A bookmark counts as a link only when it names an object, directly or by a formula.
    return bookmark && (!bookmark->getReportObjectName().IsEmpty() || bookmark->getReportObjectNameFormula());
}

} // namespace

RVReportExplorerTree::RVReportExplorerTree(RDReportDefinition* definition, CSTreeCtrl& tree)
    : m_tree(tree), m_definition(definition)
{
    setImageBase(0);
}

RVReportExplorerTree::~RVReportExplorerTree() = default;

void RVReportExplorerTree::setImageBase(int32_t base)
{
    // Images are numbered in one run from the base: with base 10, offset 0 is image 10 and offset
    // 3 is image 13.
    for (size_t offset = 0; offset < m_images.size(); ++offset)
        m_images[offset] = base + static_cast<int32_t>(offset);
}

RVReportTreeItemInfo* RVReportExplorerTree::getItemInfo(HTREEITEM item) const
{
    if (!item)
        return nullptr;
    // The cast holds only for item data written by addItem; an item whose data is still zero gives
    // null.
    return reinterpret_cast<RVReportTreeItemInfo*>(m_tree.getItemData(item));
}

int32_t RVReportExplorerTree::addItem(HTREEITEM item, const CString& name, int32_t image, void* object, int32_t kind)
{
    if (!item)
        return 0;
    auto* info = new (std::nothrow) RVReportTreeItemInfo(name, object, kind);
    if (!info)
        return 0;
    // Until the list has accepted the record it belongs to this method, which must delete it on
    // failure; afterwards it is removed through m_infos.
    if (!m_infos.add(info)) {
        delete info;
        return 0;
    }
    info->setTreeItem(item);
    m_tree.setItemData(item, reinterpret_cast<LPARAM>(info));
    if (m_setImage)
        m_tree.SetItemImage(item, image, image);
    return 1;
}

int32_t RVReportExplorerTree::addAreaItem(HTREEITEM item, const CString& name, int32_t image, RDArea* area)
{
    return addItem(item, name, image, area, RVReportTreeItemInfo::AreaKind);
}

int32_t RVReportExplorerTree::addSectionItem(HTREEITEM item, const CString& name, int32_t image, RDSection* section)
{
    return addItem(item, name, image, section, RVReportTreeItemInfo::SectionKind);
}

int32_t RVReportExplorerTree::addObjectItem(HTREEITEM item, const CString& name, int32_t image,
    RDReportObject* object)
{
    return addItem(item, name, image, object, RVReportTreeItemInfo::ObjectKind);
}

HTREEITEM RVReportExplorerTree::insertTreeItem(HTREEITEM parent, const CString& text, int32_t image)
{
    // TVI_LAST makes the order of the calls the order on screen, and the same image is given twice
    // so that selecting an item does not change its picture.
    return m_tree.InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text.GetString(), image, image, 0, 0, 0,
        parent ? parent : TVI_ROOT, TVI_LAST);
}

uint32_t RVReportExplorerTree::buildTree(HTREEITEM root)
{
    if (!m_definition)
        return 14596;
    // A root passed in is taken as it is, and no record is made for it here.
    if (root) {
        m_root = root;
    } else {
        // A document that is its own top-level document shows its title, any other its subreport
        // name; without a document the root has an empty text.
        RDReportDocument* document = m_definition->getDocument();
        CString title;
        if (document)
            title = document->getTopLevelReportDocument() == document ? document->GetTitle()
                                                                      : document->getSubreportName();
        m_root = insertTreeItem(nullptr, title, getImage(ReportImage));
        if (!addItem(m_root, title, getImage(ReportImage), m_definition, RVReportTreeItemInfo::ReportKind))
            return 14594;
    }
    std::vector<RDArea*> areas;
    // Missing pairs and missing areas are skipped here, so the null test in addArea does not stop
    // the build for them.
    auto addPair = [&areas](RDAreaPair* pair, bool header) {
        if (pair && pair->getArea(header))
            areas.push_back(pair->getArea(header));
    };
    RDAreaPair* report = m_definition->getReportAreaPair();
    RDAreaPair* page = m_definition->getPageAreaPair();
    const int32_t groups = m_definition->getNGroups();
    // Groups run inwards for headers and outwards for footers. With two groups the order is report
    // header, page header, headers 0 and 1, detail, footers 1 and 0, report footer, page footer.
    addPair(report, true);
    addPair(page, true);
    for (int32_t group = 0; group < groups; ++group)
        addPair(m_definition->getGroupAreaPair(group), true);
    addPair(m_definition->getDetailArea(), true);
    for (int32_t group = groups - 1; group >= 0; --group)
        addPair(m_definition->getGroupAreaPair(group), false);
    addPair(report, false);
    addPair(page, false);
    for (RDArea* area : areas) {
        if (const uint32_t status = addArea(area, m_root))
            return status;
    }
    return 0;
}

uint32_t RVReportExplorerTree::addArea(RDArea* area, HTREEITEM parent)
{
    if (!area)
        return 14596;
    // A refused area is no error, but its sections and objects are left out with it, since they
    // are reached only from here.
    if (m_filter && !m_filter->acceptArea(*area))
        return 0;
    HTREEITEM sectionParent = parent;
    // An area with a single section gets no item of its own; the section then hangs directly under
    // the parent.
    if (area->getSectionCount() > 1) {
        const RDSectionOptions& options = area->getAreaOptions();
        int32_t image = getImage(AreaImage);
        // Suppressed comes before hidden, so an area that is both shows the suppressed image.
        if (explorerSuppressed(options))
            image += SuppressedImageStep;
        else if (explorerHidden(options))
            image += HiddenImageStep;
        const CString name = area->getName();
        sectionParent = insertTreeItem(parent, name, image);
        if (!addAreaItem(sectionParent, name, image, area))
            return 14594;
    }
    for (int32_t index = 0; index < area->getSectionCount(); ++index) {
        if (const uint32_t status = addSection(area->getSection(index), sectionParent))
            return status;
    }
    return 0;
}

uint32_t RVReportExplorerTree::addSection(RDSection* section, HTREEITEM parent)
{
    if (!section)
        return 14596;
    if (m_filter && !m_filter->acceptSection(*section))
        return 0;
    const RDSectionOptions& options = section->getSectionOptions();
    const RDArea* area = section->getArea();
    int32_t image = getImage(SectionImage);
    // The area's state counts as well as the section's, and suppression at either level outranks
    // hiding at either: a hidden section in a suppressed area shows as suppressed.
    if (explorerSuppressed(options) || (area && explorerSuppressed(area->getAreaOptions())))
        image += SuppressedImageStep;
    else if (explorerHidden(options) || (area && explorerHidden(area->getAreaOptions())))
        image += HiddenImageStep;
    const CString name = section->getName();
    HTREEITEM item = insertTreeItem(parent, name, image);
    // This also catches a failed insert, because addItem answers 0 for a null item.
    if (!addSectionItem(item, name, image, section))
        return 14594;
    const int32_t count = section->getObjectCount();
    for (int32_t index = 0; index < count; ++index) {
        // The index means a place in the left order or in the section's own order, depending on
        // m_objectOrder; both run over the same count.
        RDReportObject* object = m_objectOrder ? section->getObjectByLeftOrder(index) : section->getObject(index);
        if (const uint32_t status = addObject(object, item))
            return status;
    }
    return 0;
}

int32_t RVReportExplorerTree::objectImageOffset(const RDReportObject& object) const
{
    // The first test that holds decides. The result is an offset for getImage, not yet an image
    // number.
    if (object.isTextObject())
        return TextImage;
    if (object.isFieldObject())
        return FieldImage;
    if (object.isSubreportObject())
        return SubreportImage;
    if (object.isBlobFieldObject())
        return BlobFieldImage;
    if (object.isCrossTabObject())
        return CrossTabImage;
    if (object.isOlapGridObject())
        return OlapGridImage;
    if (object.isOleObject())
        return OleImage;
    if (object.isChartObject())
        return ChartImage;
    if (object.isMapObject())
        return MapImage;
    if (object.isLineObject())
        return LineImage;
    if (object.isBoxObject())
        return BoxImage;
    return OtherObjectImage;
}

CString RVReportExplorerTree::getObjectText(RDReportObject& object)
{
    CString text = object.getName();
    CString detail = explorerObjectDetail(object);
    if (detail.IsEmpty())
        return text;
    // Only the detail is shortened, never the name. It is cut to CutDetail characters, but only
    // once it exceeds LongestDetail.
    if (const int32_t cut = explorerCutLength(detail, LongestDetail, CutDetail); cut >= 0)
        detail = detail.Left(cut) + CString(u"...");
    return text + CString(u": ") + detail;
}

uint32_t RVReportExplorerTree::addObject(RDReportObject* object, HTREEITEM parent)
{
    if (!object)
        return 14596;
    if (m_filter && !m_filter->acceptObject(*object))
        return 0;
    int32_t image = getImage(objectImageOffset(*object));
    // An object without a format counts as visible.
    const RDReportObjectFormatInterface* format = object->getObjectFormat();
    if (format && !format->isObjectVisible())
        image += SuppressedImageStep;
    const CString text = getObjectText(*object);
    HTREEITEM item = insertTreeItem(parent, text, image);
    if (!item)
        return 14594;
    // Only these three kinds carry a repository mark: state image 1 when getRepositoryId succeeds,
    // 3 when it does not. updateRepositoryMark repeats both the test and the numbers, so change
    // them together.
    if (object->isTextObject() || object->isFieldObject() || object->isOleObject()) {
        CString id;
        m_tree.setStateImage(item, object->getRepositoryId(id) ? 1 : 3);
    }
    // A hyperlink takes precedence: an object that also has a report part link is shown bold in
    // the hyperlink colour and not in italics.
    if (object->hasHyperlinkText()) {
        m_tree.SetItemState(item, TVIS_BOLD, TVIS_BOLD);
        m_tree.setItemColor(item, HyperlinkColour);
    } else if (explorerHasReportPartLink(*object)) {
        m_tree.setItemItalic(item, TRUE);
        m_tree.setItemColor(item, ReportPartLinkColour);
    }
    if (!addObjectItem(item, text, image, object))
        return 14594;
    return 0;
}

void RVReportExplorerTree::updateRepositoryMark(RDReportObject* object)
{
    if (!object || !(object->isTextObject() || object->isFieldObject() || object->isOleObject()))
        return;
    int32_t index = -1;
    // An object the filter kept out has no record, and the call then does nothing.
    if (RVReportTreeItemInfo* info = findItemOfObject(object, index); info && info->getTreeItem()) {
        CString id;
        m_tree.setStateImage(info->getTreeItem(), object->getRepositoryId(id) ? 1 : 3);
    }
}

RVReportTreeItemInfo* RVReportExplorerTree::findItemOfObject(const void* object, int32_t& index) const
{
    for (int32_t i = 0; i < m_infos.getSize(); ++i) {
        // Addresses are compared as plain void pointers, so look an object up by the pointer type
        // it was added with; a pointer to another of its base classes may hold a different
        // address.
        if (m_infos.getInfo(i)->getObject() == object) {
            index = i;
            return m_infos.getInfo(i);
        }
    }
    index = -1;
    return nullptr;
}

void RVReportExplorerTree::deleteTreeItem(HTREEITEM item)
{
    if (!item)
        return;
    // The first child is fetched anew each time, because the one just deleted can no longer lead
    // to its sibling. Going down first lets every descendant drop its own record.
    while (HTREEITEM child = m_tree.getChildItem(item))
        deleteTreeItem(child);
    // The record has to be found before the item goes, since its address is read from the item's
    // data.
    if (RVReportTreeItemInfo* info = getItemInfo(item)) {
        if (const int32_t index = m_infos.find(info); index >= 0)
            m_infos.deleteAt(index);
    }
    m_tree.deleteItem(item);
}

void RVReportExplorerTree::clearBelowRoot()
{
    if (!m_root)
        return;
    // The control removes an item's descendants along with it, so deleting the direct children is
    // enough; their records are still in m_infos and go in the loop below.
    while (HTREEITEM child = m_tree.getChildItem(m_root))
        m_tree.deleteItem(child);
    RVReportTreeItemInfo* rootInfo = getItemInfo(m_root);
    // Running backwards keeps the indexes still to come valid while entries are deleted. Every
    // record but the root's goes; if the root has none, the list ends up empty.
    for (int32_t index = m_infos.getSize() - 1; index >= 0; --index) {
        if (m_infos.getInfo(index) != rootInfo)
            m_infos.deleteAt(index);
    }
}
