#pragma once
// The custom functions a formula may call, as a tree: the report's own
// under "Report Custom Functions" in folders by category, and the
// repository's under "Repository Custom Functions", one folder per
// repository and category folders below it. A repository is read only
// when its item is expanded; what was read is kept, so that a folder can
// be rebuilt after a change without reading it again.
#include "designer/formula/RepositoryInfo.h"
#include "designer/formula/VGeneralItemSource.h"
#include "formula/repository/FLRepositoryConnection.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <vector>

class RDCustomFunctionFieldDefinition;
class RDReportDocument;

class VCustomFunctionItemSource : public VGeneralItemSource {
    DECLARE_DYNAMIC(VCustomFunctionItemSource)
public:
    static constexpr uint32_t ReportRootCaption = 18128;
    static constexpr uint32_t RepositoryRootCaption = 18126;
    static constexpr uint32_t RepositoryUnavailableMessage = 18137;
    // The pictures added, in order, when the tree has none: images 1 to 7.
    static constexpr uint32_t Bitmaps[7] = {16738, 16951, 16953, 22755, 22756, 22757, 22744};
    static constexpr int CategoryImage = 1;
    static constexpr int FunctionImage = 2;
    static constexpr int FunctionInUseImage = 3;
    static constexpr int ReportRootImage = 4;
    static constexpr int RepositoryRootImage = 5;
    static constexpr int RepositoryFolderImage = 7;
    // State images of a report function.
    static constexpr int ConnectedState = 1;
    static constexpr int LocalState = 3;
    // The data of a repository function's item.
    static constexpr LPARAM RepositoryFunctionData = 1;

    // The document (none allowed: an empty report part) must outlive the source.
    explicit VCustomFunctionItemSource(RDReportDocument* document);
    ~VCustomFunctionItemSource() override;

    // Remembers the tree, gives it the pictures when it has none and builds
    // both roots; the repository root gets its folders when expanded.
    [[nodiscard]] uint32_t insertRootItems(CSTreeCtrl& tree) override;
    // The repository root lists the repositories (18137 shown when they
    // cannot be listed); a repository's folder reads its functions.
    [[nodiscard]] uint32_t expandItem(CSTreeCtrl& tree, HTREEITEM item) override;
    // A report function's definition; a repository function read from its
    // repository (kept by the source); none for a root or a folder.
    RDFieldDefinitionInterface* getItemObject(CSTreeCtrl& tree, HTREEITEM item) override;
    void refresh(CSTreeCtrl&) override { refresh(); }
    // Rebuilds the report part when the tree has a window, keeping the
    // selected item, and the folders given to `refreshRepositoryFolderLater`.
    void refresh();
    // Rebuilds one read repository folder from what was read of it.
    void refreshRepositoryFolder(const CString& folderName);
    // The same, at the next `refresh`: for a change made while the folder's
    // nodes are still held (a delete walking the selection).
    void refreshRepositoryFolderLater(const CString& folderName);
    // Selects the first item of `itemText`, anywhere with an empty
    // `rootText`, else below the first root of that caption, and makes it
    // visible; nothing changes when there is none.
    void selectByName(const CString& itemText, const CString& rootText);
    // A repository function read into a new definition, not entered in the
    // report (null when it cannot be read, `isRepository` true); for any
    // other item its definition (`isRepository` false), not owned.
    RDCustomFunctionFieldDefinition* loadRepositoryFunctionForItem(HTREEITEM item, bool& isRepository);

    // The repository and category of a repository function's item: the
    // folder below the repository root, the folders between joined by "/".
    void locateRepositoryFunction(HTREEITEM item, CString& folderName, CString& category) const;

    // The formula the functions offered must suit; none shows all.
    void setFilterFormula(const RDFieldDefinitionInterface* formula) { m_filter = formula; }
    FLRepositoryConnection& getConnection() { return m_connection; }
    RepositoryInfoArray& getFolderCache() { return m_folderCache; }
    CSTreeCtrl* getTree() const { return m_tree; }
    HTREEITEM getReportRoot() const { return m_reportRoot; }
    HTREEITEM getRepositoryRoot() const;

private:
    void build(bool first);
    // The folder of `category` below `parent`, made where missing.
    HTREEITEM categoryFolder(HTREEITEM parent, const CString& category);
    // The functions of the list under `folder`; whether any was inserted.
    bool insertFolderFunctions(HTREEITEM folder, const RepositoryCustomFunctionInfoArray& functions);
    void expandRepositoryRoot(HTREEITEM root);
    void expandRepositoryFolder(HTREEITEM folder);
    HTREEITEM findIn(HTREEITEM first, const CString& text) const;
    void addImages();

    RDReportDocument* m_document;
    FLRepositoryConnection m_connection;
    CSTreeCtrl* m_tree = nullptr;
    RepositoryInfoArray m_folderCache;
    const RDFieldDefinitionInterface* m_filter = nullptr;
    HTREEITEM m_reportRoot = nullptr;
    std::vector<std::unique_ptr<RDCustomFunctionFieldDefinition>> m_readFunctions;
    std::vector<CString> m_staleFolders;
};
