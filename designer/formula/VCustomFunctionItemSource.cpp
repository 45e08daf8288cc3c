/*
 * Builds and refreshes a two-part tree of custom functions, and turns its items back into function
 * definitions. The item data tells the kinds apart: 0 for roots and folders,
 * RepositoryFunctionData for a repository function, a definition's pointer for a report function.
 * insertRootItems must come first, since it sets the tree the other methods work on; the
 * repository part then fills through expandItem. Each folder read goes into m_folderCache, and
 * later rebuilds draw on that cache instead of the connection. Handles below a rebuilt root or
 * folder die with the rebuild, so selections are carried over by text.
 */
#include "designer/formula/VCustomFunctionItemSource.h"

#include "commands/formulas/CustomFunctionSuitability.h"
#include "designer/formula/VSortedCustomFunctionList.h"
#include "fields/formulas/RDCustomFunctionFieldDefinition.h"
#include "fields/manager/RDFieldManager.h"
#include "foundation/drawing/SysColorBitmap.h"
#include "foundation/errors/ErrorReporting.h"
#include "foundation/strings/TextComparison.h"
#include "foundation/utilities/WaitCursorScope.h"
#include "platform/kernel/BinaryResources.h"
#include "platform/mfc/core/AfxState.h"
#include "platform/mfc/gdi/CGdiObject.h"
#include "platform/user/MessageBox.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "widgets/trees/CSTreeCtrl.h"

#include <algorithm>
#include <new>

IMPLEMENT_DYNAMIC(VCustomFunctionItemSource, VGeneralItemSource)

namespace {

CString customFunctionString(uint32_t id)
{
    CString text;
    (void)text.LoadString(id);
    return text;
}

RDFieldManager* fieldManagerOf(const RDReportDocument* document)
{
    const RDReportDefinition* definition = document ? document->getReportDefinition() : nullptr;
    return definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
}

// Asks for the first child again on every turn, because a deleted item's handle can't be used to
// step to its sibling.
void deleteChildren(CSTreeCtrl& tree, HTREEITEM parent)
{
    while (HTREEITEM child = tree.getChildItem(parent))
        tree.deleteItem(child);
}

// Gives 0 when the function has no effective info; the suitability test then gets that 0 as the
// return type.
FLValueType returnTypeOf(RDCustomFunctionFieldDefinition& function)
{
    const FLCustomFunctionInfo* info = function.getEffectiveFunctionInfo();
    return info ? static_cast<FLValueType>(info->getReturnType()) : 0;
}

} // namespace

VCustomFunctionItemSource::VCustomFunctionItemSource(RDReportDocument* document)
    : m_document(document), m_connection(document ? document->getRepositoryObject() : nullptr)
{
}

// Defined here rather than in the header because m_readFunctions holds unique_ptrs to a class the
// header only declares; deleting them needs the full type included above.
VCustomFunctionItemSource::~VCustomFunctionItemSource() = default;

void VCustomFunctionItemSource::addImages()
{
    for (uint32_t id : Bitmaps) {
        CBitmap bitmap;
        if (HBITMAP loaded = LoadBitmapResource(AfxGetResourceHandle(), MAKEINTRESOURCEW(static_cast<WORD>(id)));
            loaded && bitmap.Attach(loaded))
            m_tree->addImage(&bitmap);
    }
}

uint32_t VCustomFunctionItemSource::insertRootItems(CSTreeCtrl& tree)
{
    m_tree = &tree;
    // A tree that already has a normal image list keeps it, so its pictures must sit at the
    // positions the image constants name.
    if (!tree.GetImageList(TVSIL_NORMAL))
        addImages();
    build(true);
    return 0;
}

HTREEITEM VCustomFunctionItemSource::getRepositoryRoot() const
{
    if (!m_tree)
        return nullptr;
    // The root is looked up by its caption each time and no handle is kept, unlike m_reportRoot. A
    // change to the caption's string is followed here, but a change to the item's text in the tree
    // would hide the root from expandItem and the folder refresh.
    return findIn(m_tree->getRootItem(), customFunctionString(RepositoryRootCaption));
}

HTREEITEM VCustomFunctionItemSource::findIn(HTREEITEM first, const CString& text) const
{
    for (HTREEITEM item = first; item; item = m_tree->getNextSiblingItem(item)) {
        if (m_tree->getItemText(item).CompareNoCase(text) == 0)
            return item;
    }
    return nullptr;
}

// Walks the category one part at a time, reusing or creating a folder at each level. For
// "Math/Tax" the first turn takes "Math" and leaves "Tax", and the second makes "Tax" below "Math"
// and leaves nothing, which ends the loop. An empty category returns the parent itself, so such
// functions sit directly below the root or repository folder.
HTREEITEM VCustomFunctionItemSource::categoryFolder(HTREEITEM parent, const CString& category)
{
    CString rest = category;
    while (!rest.IsEmpty()) {
        const int slash = rest.Find(u'/');
        const CString part = slash < 0 ? rest : rest.Left(slash);
        rest = slash < 0 ? CString() : rest.Mid(slash + 1);
        HTREEITEM folder = nullptr;
        for (HTREEITEM child = m_tree->getChildItem(parent); child && !folder;
             child = m_tree->getNextSiblingItem(child)) {
            // The zero data test keeps a function that has the same name as a category part from
            // being taken for its folder.
            if (m_tree->getItemText(child) == part && m_tree->getItemData(child) == 0)
                folder = child;
        }
        if (!folder) {
            folder = m_tree->insertItem(part.GetString(), parent, TVI_LAST, -1, TRUE, 0);
            // When a folder can't be made, the function lands in the deepest folder reached
            // instead of being lost.
            if (!folder)
                return parent;
            m_tree->SetItemImage(folder, CategoryImage, CategoryImage);
        }
        parent = folder;
    }
    return parent;
}

// Rebuilds the report part and, on the first call only, adds the repository root. Later calls
// leave the repository's nodes alone, so folders already read stay filled.
void VCustomFunctionItemSource::build(bool first)
{
    HTREEITEM selected = m_tree->getSelectedItem();
    const CString selectedText = selected ? m_tree->getItemText(selected) : CString();
    CString rootText;
    // Climbs to the top, so that rootText ends as the caption of the selected item's root. It must
    // be taken before the nodes are deleted, and it lets a function of the same name in both parts
    // be selected again in the right one.
    for (HTREEITEM item = selected; item; item = m_tree->getParentItem(item))
        rootText = m_tree->getItemText(item);

    const CString reportCaption = customFunctionString(ReportRootCaption);
    if (first || !m_reportRoot) {
        m_reportRoot = m_tree->insertItem(reportCaption.GetString(), TVI_ROOT, TVI_LAST, -1, FALSE, 0);
        if (!m_reportRoot)
            return;
        m_tree->SetItemImage(m_reportRoot, ReportRootImage, ReportRootImage);
    } else {
        deleteChildren(*m_tree, m_reportRoot);
    }

    VSortedCustomFunctionList functions(fieldManagerOf(m_document));
    bool inserted = false;
    for (size_t i = 0; i < functions.getCount(); ++i) {
        RDCustomFunctionFieldDefinition* function = functions.getAt(i);
        // The use count a filtered tree raises for the walk shows no function as in use.
        if (m_filter)
            function->addUse();
        const CustomFunctionProperties& properties = function->getProperties();
        // Skipping here leaves the use count raised; the loop after this one lowers it for every
        // function, inserted or not. An early exit from this loop would break that balance.
        if (m_filter && IsCustomFunctionUnsuitable(properties.exposedInExperts, returnTypeOf(*function), m_filter))
            continue;
        HTREEITEM parent = categoryFolder(m_reportRoot, properties.category);
        const CString name = function->getName();
        HTREEITEM item = m_tree->insertItem(name.GetString(), parent, TVI_LAST, -1, FALSE,
            reinterpret_cast<LPARAM>(function));
        if (!item)
            continue;
        const int image = !m_filter && function->getUseCount() != 0 ? FunctionInUseImage : FunctionImage;
        m_tree->SetItemImage(item, image, image);
        // The state picture tells a function that came from a repository from one made in the
        // report; items in the repository part get none.
        m_tree->setStateImage(item, properties.fromRepository ? ConnectedState : LocalState);
        inserted = true;
    }
    m_tree->setItemHasChildren(m_reportRoot, inserted ? TRUE : FALSE);
    // Runs under the same condition as the addUse above and over the same list, so each raise is
    // matched by exactly one release.
    if (m_filter) {
        for (size_t i = 0; i < functions.getCount(); ++i)
            functions.getAt(i)->releaseUse();
    }

    if (first) {
        const CString repositoryCaption = customFunctionString(RepositoryRootCaption);
        // The root is inserted as having children although it has none yet, so that it can be
        // expanded, which is what triggers the first listing.
        HTREEITEM repository = m_tree->insertItem(repositoryCaption.GetString(), TVI_ROOT, TVI_LAST, -1, TRUE, 0);
        if (repository)
            m_tree->SetItemImage(repository, RepositoryRootImage, RepositoryRootImage);
        selectByName(selectedText, CString());
    } else {
        selectByName(selectedText, rootText);
    }
}

void VCustomFunctionItemSource::refresh()
{
    // The list is taken over before anything else, so a folder noted while the rebuild runs waits
    // for the next refresh. The names are dropped even when the tree has no window.
    const std::vector<CString> stale = std::move(m_staleFolders);
    m_staleFolders.clear();
    if (!m_tree || !m_tree->GetSafeHwnd())
        return;
    build(false);
    for (const CString& folder : stale)
        refreshRepositoryFolder(folder);
}

uint32_t VCustomFunctionItemSource::expandItem(CSTreeCtrl& tree, HTREEITEM item)
{
    m_tree = &tree;
    const WaitCursorScope waiting;
    HTREEITEM repositoryRoot = getRepositoryRoot();
    if (item && item == repositoryRoot)
        expandRepositoryRoot(item);
    else if (item && repositoryRoot && tree.getParentItem(item) == repositoryRoot)
        expandRepositoryFolder(item);
    return 0;
}

void VCustomFunctionItemSource::expandRepositoryRoot(HTREEITEM root)
{
    CSStringArray folders;
    if (m_connection.listRepositoryKeys(folders) != 0) {
        const CString text = customFunctionString(RepositoryUnavailableMessage);
        const CString caption = customFunctionString(RepositoryRootCaption);
        (void)MessageBoxW(m_tree->GetSafeHwnd(), text.GetString(), caption.GetString(), MB_OK | MB_ICONEXCLAMATION);
        // The message said it all; the tree stays usable.
        ClearCurrentError();
        // Takes away the expand button, as does an empty list below, so the root no longer offers
        // something to open.
        m_tree->setItemHasChildren(root, FALSE);
        return;
    }
    if (folders.getSize() == 0) {
        m_tree->setItemHasChildren(root, FALSE);
        return;
    }
    for (int32_t i = 0; i < folders.getSize(); ++i) {
        if (HTREEITEM folder = m_tree->insertItem(folders.getAt(i).GetString(), root, TVI_LAST, -1, TRUE, 0))
            m_tree->SetItemImage(folder, RepositoryFolderImage, RepositoryFolderImage);
    }
    m_tree->sortChildren(root);
    m_tree->expandItem(root, TRUE);
}

void VCustomFunctionItemSource::expandRepositoryFolder(HTREEITEM folder)
{
    const CString folderName = m_tree->getItemText(folder);
    RepositoryCustomFunctionInfoArray functions;
    if (m_connection.listCustomFunctions(folderName, functions) != 0) {
        m_tree->setItemHasChildren(folder, FALSE);
        return;
    }
    (void)m_folderCache.append(folderName, functions);
    // The cache above gets the complete list, while the filter is applied on insertion. When the
    // filter rejects every function, the folder loses its expand button but the cache still holds
    // them all.
    m_tree->setItemHasChildren(folder, insertFolderFunctions(folder, functions) ? TRUE : FALSE);
}

bool VCustomFunctionItemSource::insertFolderFunctions(HTREEITEM folder,
    const RepositoryCustomFunctionInfoArray& functions)
{
    bool inserted = false;
    for (int32_t i = 0; i < functions.getSize(); ++i) {
        const RepositoryCustomFunctionInfo* each = functions.entry(i);
        if (m_filter && IsCustomFunctionUnsuitable(each->exposedInExperts, each->returnType, m_filter))
            continue;
        HTREEITEM parent = categoryFolder(folder, each->category);
        // The item carries a marker, not a pointer, so its text and its place below the repository
        // folder are all that identify the function later. Loading and deleting both depend on
        // that text being the exact name.
        HTREEITEM item = m_tree->insertItem(each->name.GetString(), parent, TVI_LAST, -1, FALSE,
            RepositoryFunctionData);
        if (!item)
            continue;
        m_tree->SetItemImage(item, FunctionImage, FunctionImage);
        inserted = true;
    }
    if (inserted)
        m_tree->sortChildren(folder);
    return inserted;
}

void VCustomFunctionItemSource::refreshRepositoryFolder(const CString& folderName)
{
    // Does nothing for a folder that was never read: without a cache entry there is nothing to
    // rebuild from, and expanding it will read the current state anyway.
    const RepositoryInfo* cached = m_folderCache.find(folderName);
    HTREEITEM root = getRepositoryRoot();
    if (!cached || !root)
        return;
    HTREEITEM folder = findIn(m_tree->getChildItem(root), folderName);
    if (!folder)
        return;
    deleteChildren(*m_tree, folder);
    m_tree->setItemHasChildren(folder, insertFolderFunctions(folder, cached->functions) ? TRUE : FALSE);
}

void VCustomFunctionItemSource::refreshRepositoryFolderLater(const CString& folderName)
{
    // Names that differ only in case count as one folder, so several deletes in one folder cause a
    // single rebuild.
    if (std::none_of(m_staleFolders.begin(), m_staleFolders.end(),
            [&folderName](const CString& known) { return known.CompareNoCase(folderName) == 0; }))
        m_staleFolders.push_back(folderName);
}

void VCustomFunctionItemSource::selectByName(const CString& itemText, const CString& rootText)
{
    if (!m_tree || itemText.IsEmpty())
        return;
    HTREEITEM found = nullptr;
    if (rootText.IsEmpty()) {
        found = m_tree->findFirst(itemText, FALSE, FALSE);
    } else {
        // Starts at the report root and goes through its following siblings, which include the
        // repository root inserted after it.
        for (HTREEITEM root = m_reportRoot; root && !found; root = m_tree->getNextSiblingItem(root)) {
            if (CollateCString(m_tree->getItemText(root), rootText) == 0)
                found = m_tree->findItemOrInSubtree(itemText, root, FALSE, FALSE);
        }
    }
    if (!found)
        return;
    m_tree->selectItem(found, TRUE);
    m_tree->ensureVisible(found);
}

void VCustomFunctionItemSource::locateRepositoryFunction(HTREEITEM item, CString& folderName, CString& category) const
{
    folderName.Empty();
    category.Empty();
    HTREEITEM root = getRepositoryRoot();
    // Climbs from the item until the parent is a direct child of the repository root. Each folder
    // passed is put in front, so for Repo > Math > Tax > item the category grows from "Tax" to
    // "Math/Tax" and folderName becomes "Repo".
    for (HTREEITEM parent = m_tree->getParentItem(item); parent; parent = m_tree->getParentItem(parent)) {
        if (m_tree->getParentItem(parent) == root) {
            folderName = m_tree->getItemText(parent);
            return;
        }
        category = category.IsEmpty() ? m_tree->getItemText(parent) : m_tree->getItemText(parent) + u"/" + category;
    }
}

RDCustomFunctionFieldDefinition* VCustomFunctionItemSource::loadRepositoryFunctionForItem(HTREEITEM item,
    bool& isRepository)
{
    isRepository = m_tree->getItemData(item) == RepositoryFunctionData;
    // Roots and folders hold 0, so the cast gives null for them.
    if (!isRepository)
        return reinterpret_cast<RDCustomFunctionFieldDefinition*>(m_tree->getItemData(item));
    RDFieldManager* manager = fieldManagerOf(m_document);
    if (!manager)
        return nullptr;
    CString folderName;
    CString category;
    locateRepositoryFunction(item, folderName, category);
    RDCustomFunctionFieldDefinition* definition = nullptr;
    // The last argument is true here, for a definition kept out of the report; the worker's
    // addToReport passes false to have it entered. The caller owns what comes back.
    if (m_connection.loadCustomFunction(*manager, folderName, m_tree->getItemText(item), definition, true) != 0)
        return nullptr;
    return definition;
}

RDFieldDefinitionInterface* VCustomFunctionItemSource::getItemObject(CSTreeCtrl& tree, HTREEITEM item)
{
    m_tree = &tree;
    bool isRepository = false;
    RDCustomFunctionFieldDefinition* definition = loadRepositoryFunctionForItem(item, isRepository);
    // Only a definition read from the repository is taken over, because a report function belongs
    // to the report and would otherwise be deleted twice. Each call for a repository item reads it
    // anew and keeps another definition until the source goes, so pointers handed out earlier stay
    // valid.
    if (isRepository && definition)
        m_readFunctions.emplace_back(definition);
    return definition;
}
