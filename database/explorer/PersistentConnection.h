#pragma once
// Saved data-source connections that the database explorer shows besides
// the live ones: the favorites, which the user adds by name, and the
// history of the five data sources used last. Each entry is one file in
// the user's own folder for them: "<name>.xml" for a favorite,
// "History/DataSource<n>.xml" for a history entry, and read-only ".sds"
// text files of older versions. No secret (a password, or a property the
// engine does not read back) is ever written.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

class DbItem;

class PersistentConnection {
public:
    // The first line of an older ".sds" file.
    static constexpr const char16_t* SdsHeader = u"[DelvaroSoftwareDataSource]";
    // Images of a saved item and of a metadata query item.
    static constexpr int32_t SavedItemImage = 22744;
    static constexpr int32_t MetadataQueryImage = 22746;

    explicit PersistentConnection(const CString& path) : m_path(path) {}
    virtual ~PersistentConnection() = default;

    const CString& getPath() const { return m_path; }

    // Saves `item` as a favorite; an OLAP item is refused with a message,
    // and a name already taken too; a handed-over data set is not saved.
    static bool addToFavorites(DbItem* item);
    // Saves `item` in the history (an OLAP item or a handed-over data set
    // silently not).
    static bool addToHistory(DbItem* item);
    // Deletes the favorite's file; true when a file was deleted.
    static bool removeFavorite(DbItem* item);
    // Moves the favorite saved under `oldName` to `item`'s (new) name: its
    // file is renamed and rewritten in place with the new name. Refused
    // (with the message of a taken name) when another favorite has that
    // name, and when there is no such favorite; nothing changes then.
    static bool renameFavorite(DbItem* item, const CString& oldName);
    // Fills `item` from this entry's file, by its ending: ".sds" or ".xml".
    bool load(DbItem* item) const;

    // The user's folder of favorites ($XDG_CONFIG_HOME/lumora/connections,
    // or ~/.config/lumora/connections), private to the user; and the
    // history's folder inside it. Empty when there is no home folder.
    static CString favoritesFolder();
    static CString historyFolder();
    // Whether "Database DLL Name" of the item or its nearest ancestor that
    // has one contains "OLAP" in any case.
    static bool isOlap(const DbItem& item);
    // The file a favorite of `item` is saved in: characters file names may
    // not hold (and control characters) become "_", and a name too long
    // for a file name is cut.
    static CString favoritePath(const DbItem& item);
    // The history file `item` takes, moved to the front of the history
    // list: its own when it is listed, else a free one, else the oldest.
    static CString historyPath(const DbItem& item);
    // Whether a saved connection's property is a secret, whose value is
    // never written.
    static bool isSecretProperty(const CString& name, const CString& value, uint32_t flags);
    // Whether the item opens a data set a host handed over: its key lives
    // only as long as the process, so such an item is never saved.
    static bool isHandedOverDataSet(const DbItem& item);

private:
    static bool save(bool replace, DbItem* item, bool history);
    static bool writeXml(const DbItem& item, const CString& path);
    bool loadSds(DbItem& item) const;
    bool loadXml(DbItem& item) const;

    CString m_path;
};

// Walks the entry files of a folder: all ".sds" files, then all ".xml"
// files, each in name order.
class PersistentConnectionIter {
public:
    // An empty folder is the favorites folder.
    explicit PersistentConnectionIter(const CString& folder = CString()) : m_folder(folder) {}
    virtual ~PersistentConnectionIter() = default;

    // The next file's connection, owned by the caller; none at the end.
    std::unique_ptr<PersistentConnection> next();

private:
    // Starts on the files that `m_pattern` names.
    void startFinder();

    CString m_folder;
    CString m_pattern;
    bool m_started = false;
    std::vector<std::filesystem::path> m_files;
    size_t m_nextFile = 0;
};

// Adds the favorites under `parent`, sorted by name; files that do not load
// are dropped. False only when memory ran out.
bool LoadFavoriteConnections(DbItem& parent);
// Adds the history under `parent`, most recent first; entries whose files
// do not load are removed from the history list.
bool LoadConnectionHistory(DbItem& parent);
