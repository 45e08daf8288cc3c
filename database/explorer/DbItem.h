#pragma once
// One node of the database explorer's model: a saved or live connection, a
// table, a placeholder under a node not read yet. It has a name, a
// description, a property string ("name=value" entries separated by ";"),
// an extra text, a kind, two image identifiers, expandable and expanded
// flags, its parent and the children it owns, and, for items of the query
// engine, the engine's connection properties with the database driver
// library they name.
#include "platform/base/HResult.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// One of the engine's connection properties of an item.
struct DbEngineProperty {
    // The engine's flag of a property whose value is not read back.
    static constexpr uint32_t ValueNotRead = 0x8;

    CString name;
    uint32_t flags = 0;
    CString value;
};

class DbItem {
public:
    static constexpr int32_t SavedConnectionKind = 3;
    static constexpr int32_t PlaceholderKind = 8;
    static constexpr int32_t MetadataQueryKind = 12;

    explicit DbItem(int32_t kind) : m_kind(kind) {}
    virtual ~DbItem() = default;
    DbItem(const DbItem&) = delete;
    DbItem& operator=(const DbItem&) = delete;

    int32_t getKind() const { return m_kind; }
    void setKind(int32_t kind) { m_kind = kind; }
    const CString& getName() const { return m_name; }
    void setName(const CString& name) { m_name = name; }
    const CString& getDescription() const { return m_description; }
    void setDescription(const CString& description) { m_description = description; }
    const CString& getPropertyString() const { return m_propertyString; }
    void setPropertyString(const CString& properties) { m_propertyString = properties; }
    const CString& getExtraText() const { return m_extraText; }
    void setExtraText(const CString& text) { m_extraText = text; }
    const CString& getDatabaseDll() const { return m_databaseDll; }
    void setDatabaseDll(const CString& library) { m_databaseDll = library; }

    // Setting the first image sets the second to the next number.
    void setImage(int32_t image)
    {
        m_image = image;
        m_secondImage = image + 1;
    }
    void setSecondImage(int32_t image) { m_secondImage = image; }
    int32_t getImage() const { return m_image; }
    int32_t getSecondImage() const { return m_secondImage; }
    bool isExpandable() const { return m_expandable; }
    void setExpandable(bool expandable) { m_expandable = expandable; }
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded) { m_expanded = expanded; }
    // An open connection shows its second image.
    bool isOpen() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

    DbItem* getParent() const { return m_parent; }
    int32_t getChildCount() const { return static_cast<int32_t>(m_children.size()); }
    // False for an index out of range.
    bool getChild(int32_t index, DbItem*& child) const;
    // Takes `child`; sorted by name (before the first child whose name is
    // greater) or appended.
    void addChild(std::unique_ptr<DbItem> child, bool sorted);
    // Gives up the child at `index` (none out of range).
    std::unique_ptr<DbItem> releaseChild(int32_t index);
    // The index of the first child named exactly `name`; -1 when none is.
    int32_t findChild(const CString& name) const;
    void deleteChildren() { m_children.clear(); }
    // Deletes the placeholder children.
    void removePlaceholderChildren();

    // The entries of the property string in order. A value that begins
    // with a double quote runs to the closing quote and loses the quotes.
    std::vector<std::pair<CString, CString>> getProperties() const;
    // The value of `name` (compared ignoring case) in this item's property
    // string or, when it has none, in its nearest ancestor's that has.
    bool findProperty(const CString& name, CString& value) const;
    // Appends an entry; a value holding ";" or beginning with a quote is
    // quoted and a name loses its ";" and "=", so that neither can add or
    // end an entry.
    void addProperty(const CString& name, const CString& value);

    // The engine's connection properties (none for other items).
    bool hasEngineProperties() const { return !m_engineProperties.empty(); }
    // The property at `index`; DISP_E_BADINDEX past the last.
    HRESULT getEngineProperty(int32_t index, DbEngineProperty& property) const;
    void addEngineProperty(DbEngineProperty property) { m_engineProperties.push_back(std::move(property)); }

private:
    int32_t m_kind;
    CString m_name;
    CString m_description;
    CString m_propertyString;
    CString m_extraText;
    CString m_databaseDll;
    int32_t m_image = 0;
    int32_t m_secondImage = 1;
    bool m_expandable = false;
    bool m_expanded = false;
    bool m_open = false;
    DbItem* m_parent = nullptr;
    std::vector<std::unique_ptr<DbItem>> m_children;
    std::vector<DbEngineProperty> m_engineProperties;
};
