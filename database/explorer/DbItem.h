#pragma once
// One node of the database explorer's model: a folder, a driver, a saved or
// live connection, a table, an action child or a placeholder under a node
// not read yet. It has an internal name (fixed names are translated for
// display), a description, a stored property text ("name=value" pairs
// separated by ";"), a logon text, a kind, two image identifiers,
// expandable and expanded flags, its parent and the children it owns, and,
// for items of the query engine, the engine's info object behind it.
#include "database/explorer/DbItemBase.h"
#include "platform/base/HResult.h"
#include "platform/com/ComPtr.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct IQEDriverInfo;

// One of the engine's connection properties of an item.
struct DbEngineProperty {
    // The engine's flag of a property whose value is not read back.
    static constexpr uint32_t ValueNotRead = 0x8;

    CString name;
    uint32_t flags = 0;
    CString value;
};

class DbItem : public DbItemBase {
public:
    // The kinds of item.
    static constexpr int32_t TemporaryKind = 0;
    static constexpr int32_t ActionKind = 1;
    static constexpr int32_t SecondActionKind = 2;
    static constexpr int32_t SavedConnectionKind = 3;
    static constexpr int32_t FolderKind = 4;
    static constexpr int32_t EngineObjectKind = 5;
    static constexpr int32_t TableKind = 6;
    static constexpr int32_t CategoryKind = 7;
    static constexpr int32_t PlaceholderKind = 8;
    static constexpr int32_t RepositoryFolderKind = 9;
    static constexpr int32_t RepositoryRootKind = 10;
    static constexpr int32_t MetadataQueryKind = 12;
    static constexpr int32_t DriverKind = 15;
    static constexpr int32_t NewConnectionFolderKind = 16;
    static constexpr int32_t ProjectDataKind = 17;
    static constexpr int32_t QualifierKind = 18;
    static constexpr int32_t AddCommandKind = 19;
    static constexpr int32_t NotInstalledDriverKind = 20;
    // The image of an action child.
    static constexpr int32_t ActionImage = 16774;

    // Every field reset, the stamp taken from the database options.
    explicit DbItem(int32_t kind);
    // A kind-0 item over the engine's object (see attachInfo); the item
    // takes its own reference.
    explicit DbItem(IQEDriverInfo* info);
    // A repository item: its URI, and one reference on its session.
    DbItem(const CString& uri, IUnknown* session);
    ~DbItem() override;
    DbItem(const DbItem&) = delete;
    DbItem& operator=(const DbItem&) = delete;

    bool isDbItem() const override { return true; }
    bool isPropertyItem() const override { return false; }
    bool isReadOnly() const override { return true; }

    int32_t getKind() const { return m_kind; }
    void setKind(int32_t kind) { m_kind = kind; }
    const CString& getName() const { return m_name; }
    // Sets the name and empties the description.
    void setName(const CString& name)
    {
        m_name = name;
        m_description.Empty();
    }
    const CString& getDescription() const { return m_description; }
    void setDescription(const CString& description) { m_description = description; }
    const CString& getLogonText() const { return m_logonText; }
    void setLogonText(const CString& text) { m_logonText = text; }
    const CString& getDatabaseDllName() const { return m_databaseDllName; }
    void setDatabaseDllName(const CString& library) { m_databaseDllName = library; }
    const CString& getInstallQualifier() const { return m_installQualifier; }
    void setInstallQualifier(const CString& qualifier) { m_installQualifier = qualifier; }
    uint32_t getStamp() const { return m_stamp; }
    void setStamp(uint32_t stamp) { m_stamp = stamp; }
    bool getSharedMark() const { return m_sharedMark != 0; }
    void setSharedMark(bool mark) { m_sharedMark = mark ? 1 : 0; }
    const CString& getUri() const { return m_uri; }
    bool hasSession() const { return static_cast<bool>(m_session); }
    // The repository session the item was found through; null without one.
    IUnknown* getSession() const { return m_session.get(); }
    int32_t getCommandFlag() const { return m_commandFlag; }
    void setCommandFlag(int32_t flag) { m_commandFlag = flag; }

    // Setting the image sets the open image to the next number.
    void setImage(int32_t image)
    {
        m_image = image;
        m_selectedImage = image + 1;
    }
    void setSelectedImage(int32_t image) { m_selectedImage = image; }
    int32_t getImage() const { return m_image; }
    int32_t getSelectedImage() const { return m_selectedImage; }
    bool getHasChildren() const { return m_hasChildren != 0; }
    void setHasChildren(bool hasChildren) { m_hasChildren = hasChildren ? 1 : 0; }
    bool isExpanded() const { return m_expanded != 0; }
    void setExpanded(bool expanded) { m_expanded = expanded ? 1 : 0; }
    // A logged-on connection and a table the report uses show the open image.
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

    // ---- the tree of items ----
    DbItem* getParent() const { return m_parent; }
    int32_t getChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // False, with no child, for an index out of range.
    bool getChildAt(int32_t index, DbItem*& child) const;
    // Takes `child`. Sorted: before the first child whose key is greater
    // than or equal to the child's, ignoring case; the key is the name, or
    // with `byDescription` the description of an item that has one.
    // Unsorted: appended.
    void addChild(std::unique_ptr<DbItem> child, bool sorted, bool byDescription = false);
    void insertFirstChild(std::unique_ptr<DbItem> child);
    // Gives up `child` (its first place) or the child at `index`; none when
    // it is not there.
    std::unique_ptr<DbItem> removeChild(const DbItem* child);
    std::unique_ptr<DbItem> removeChildAt(int32_t index);
    // Deletes the child: no pointer to it stays in the list.
    bool deleteChild(const DbItem* child) { return removeChild(child) != nullptr; }
    // Deletes every descendant, the last child first.
    void deleteAllChildren();
    // Deletes the placeholder children.
    void removePlaceholderChildren();
    // The first child named exactly as `item`.
    bool findChildIndex(const DbItem& item, int32_t& index) const;
    // The index of the first child named exactly `name`; -1 when none is.
    int32_t findChild(const CString& name) const;
    // The first child whose name, or database driver, equals the text ignoring case.
    DbItem* findChildByName(const CString& name) const;
    DbItem* findChildByDll(const CString& dllName) const;
    // This item when its name is exactly `name`, else, with depth left (-1:
    // no limit), the first hit among the children (or up the parents).
    DbItem* findItem(bool upward, const CString& name, int32_t depth);
    bool containsItem(bool upward, const CString& name, int32_t depth) { return findItem(upward, name, depth); }
    // A kind-1 child named `name` in front, unless the subtree has such an item.
    void ensureActionChild(const CString& name);
    // Some child is not a placeholder.
    bool hasRealChildren() const;
    // The parent is "Favorites".
    bool isFavorite() const;
    // The parent's name, or the item's own without a parent.
    CString getParentName() const;
    // The name of the ancestor that is a child of the root (the item itself when it is one).
    CString getCategoryName() const;

    // ---- stored properties ----
    // The whole text; setting it replaces every pair.
    const CString& getPropertyString() const { return m_properties; }
    void setPropertyString(const CString& properties) { m_properties = properties; }
    // The pairs of the text in order.
    std::vector<std::pair<CString, CString>> getProperties() const;
    // The value of the pair whose whole name is `name`, ignoring case.
    bool getProperty(const CString& name, CString& value) const;
    // This item's, else with `inherit` its nearest ancestor's.
    bool getPropertyInherited(const CString& name, bool inherit, CString& value) const;
    bool findProperty(const CString& name, CString& value) const { return getPropertyInherited(name, true, value); }
    // The pair that starts at `position`: its name and value; the position
    // past it, 0 at the end.
    int32_t nextProperty(CString& name, CString& value, int32_t position) const;
    // Replaces the value of an existing pair (same name ignoring case) in
    // its place, or appends a pair. A name loses its ";" and "=".
    void setProperty(const CString& name, const CString& value);
    // Appends a pair even when the name is there.
    void addProperty(const CString& name, const CString& value);
    // This item's pairs (with `includeSelf`), then those of each ancestor
    // up to the root, joined by ";".
    CString buildFullProperties(bool includeSelf) const;
    // The value as stored: wrapped in double quotes, with its quotes
    // doubled, when it holds ";", "=" or a double quote.
    static CString quoteValue(const CString& value);

    // ---- the engine's object ----
    // Keeps `info` (null clears it); an unnamed item takes its name and
    // description; the info type sets the kind; the driver library is taken.
    void attachInfo(IQEDriverInfo* info);
    // A new reference, or null.
    IQEDriverInfo* getInfo() const;
    bool hasInfo() const { return static_cast<bool>(m_info); }
    // Both items' info objects give one and the same engine connection.
    bool hasSameConnection(const DbItem& other) const;

    // The engine's connection properties (none for other items).
    bool hasEngineProperties() const { return !m_engineProperties.empty(); }
    // The property at `index`; DISP_E_BADINDEX past the last.
    HRESULT getEngineProperty(int32_t index, DbEngineProperty& property) const;
    void addEngineProperty(DbEngineProperty property) { m_engineProperties.push_back(std::move(property)); }

private:
    uint16_t m_expanded = 0;
    int32_t m_image = 0;
    int32_t m_selectedImage = 1;
    uint16_t m_hasChildren = 1;
    uint16_t m_sharedMark = 0;
    DbItem* m_parent = nullptr;
    std::vector<std::unique_ptr<DbItem>> m_children;
    CString m_name;
    CString m_description;
    CString m_properties;
    CString m_logonText;
    uint32_t m_stamp = 0;
    int32_t m_kind;
    ComPtr<IQEDriverInfo> m_info;
    CString m_uri;
    ComPtr<IUnknown> m_session;
    CString m_databaseDllName;
    CString m_installQualifier;
    int32_t m_commandFlag = 0;
    bool m_open = false;
    std::vector<DbEngineProperty> m_engineProperties;
};
