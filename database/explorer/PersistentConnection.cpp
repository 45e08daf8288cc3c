/*
 * Saves database connections as one file each, in the favorites folder or its History subfolder,
 * and reads them back as DbItem nodes. New files are XML property bags; the older ".sds" text form
 * is still read, and gives way to an ".xml" file when its favorite is renamed. A favorite's path
 * comes from its name, while a history entry's path comes from the stored history list, which also
 * holds the order of use. Saving settles the path and the folder first, deals with a file already
 * there, then writes the pairs with secret values left empty. Loading picks the reader by the
 * file's ending.
 */
#include "database/explorer/PersistentConnection.h"

#include "database/devenv/DataSetHandleTable.h"
#include "database/explorer/ConnectionHistoryList.h"
#include "database/explorer/ConnectionPropertyBag.h"
#include "database/explorer/DbItem.h"
#include "foundation/module/SystemFolders.h"
#include "platform/com/Variant.h"
#include "platform/user/MessageBox.h"

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <new>
#include <string>
#include <system_error>

namespace {

constexpr const char16_t* TableTypeProperty = u"Table Type";
constexpr const char16_t* DatasourceTypeProperty = u"Datasource Type";
constexpr const char16_t* MetadataQueryType = u"Metadata / Query";
constexpr const char16_t* DatabaseDllProperty = u"Database DLL";
constexpr const char16_t* DatabaseDllNameProperty = u"Database DLL Name";
constexpr const char16_t* DescriptionProperty = u"Description";
constexpr const char16_t* HistoryFileBase = u"DataSource";
constexpr int32_t MetadataQueryOpenImage = 22747;

// A favorite's file name without its ending, at most; file systems take 255.
constexpr size_t MaximumFileNameBytes = 200;

// Lines of an ".sds" file are short; a longer one is damage.
constexpr size_t MaximumSdsLine = 64 * 1024;

std::filesystem::path pathOf(const CString& text)
{
    return std::filesystem::path(text.ToUtf8());
}

CString textOf(const std::filesystem::path& path)
{
    return CString::FromUtf8(path.string());
}

bool endsWithNoCase(const CString& text, const char16_t* ending)
{
    const int length = CString(ending).GetLength();
    return text.GetLength() >= length && text.Right(length).CompareNoCase(ending) == 0;
}

// Creates `folder` (one level) private to the user; an existing one is
// fine.
bool makePrivateFolder(const CString& folder)
{
    // Stops a save when the user's configuration folder could not be found and the folder text is
    // therefore empty.
    if (folder.IsEmpty())
        return false;
    const std::filesystem::path path = pathOf(folder);
    std::error_code failure;
    // The parents must exist first, because mkdir creates only the last level.
    std::filesystem::create_directories(path.parent_path(), failure);
    if (::mkdir(path.c_str(), 0700) == 0)
        return true;
    // mkdir also fails when the name is taken, so this decides: an existing folder counts as
    // success, a plain file of that name does not.
    return std::filesystem::is_directory(path, failure);
}

bool fileExists(const CString& path)
{
    // With the error code nothing is thrown; a path that cannot be examined counts as no file.
    std::error_code failure;
    return std::filesystem::is_regular_file(pathOf(path), failure);
}

bool deleteFile(const CString& path)
{
    std::error_code failure;
    // True only when a file was there and is now gone; a missing file gives false, which
    // removeFavorite uses to go on to the older ending.
    return std::filesystem::remove(pathOf(path), failure);
}

CString withEnding(const CString& path, const char16_t* ending)
{
    // Only the text after the last dot goes, so "a.b.xml" becomes "a.b.sds" and dots inside a
    // connection's name survive.
    const int dot = path.ReverseFind(u'.');
    return (dot >= 0 ? path.Left(dot) : path) + ending;
}

void showWarning(const char16_t* caption, const char16_t* text)
{
    MessageBoxW(nullptr, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

bool containsNoCase(CString text, const char16_t* part)
{
    text.MakeLower();
    CString lowered(part);
    lowered.MakeLower();
    return text.Find(lowered) >= 0;
}

// Takes the items of `from`, last first, under `to`, so that `to` lists
// them in the order `from` had them reversed.
void moveChildrenLastFirst(DbItem& from, DbItem& to)
{
    // Taking the last child each time turns [C, A] into [A, C] at the end of the target's
    // children.
    while (from.getChildCount() > 0)
        to.addChild(from.removeChildAt(from.getChildCount() - 1), false);
}

} // namespace

// ---- folders and paths ----

CString PersistentConnection::favoritesFolder()
{
    CString configuration;
    if (!GetSpecialFolder(CSIDL_APPDATA, configuration))
        return CString();
    return textOf(pathOf(configuration) / "lumora" / "connections");
}

CString PersistentConnection::historyFolder()
{
    const CString favorites = favoritesFolder();
    return favorites.IsEmpty() ? CString() : textOf(pathOf(favorites) / "History");
}

// Replaces control characters and characters barred from file names with "_", so different names
// can share one file: "a/b" and "a:b" both give "a_b.xml". The real name is kept inside the file,
// not in the file name.
CString PersistentConnection::favoritePath(const DbItem& item)
{
    constexpr std::u16string_view Forbidden = u"\\/:*?\"<>|";
    std::u16string name;
    for (char16_t c : item.getName().view())
        name.push_back(c < 0x20 || Forbidden.find(c) != std::u16string_view::npos ? u'_' : c);
    // A long name is cut so that the file name fits the file system's
    // limit, at a character's end.
    std::string file = CString(std::move(name)).ToUtf8();
    if (file.size() > MaximumFileNameBytes) {
        size_t end = MaximumFileNameBytes;
        // The byte at `end` is the first one dropped; while it is a UTF-8 continuation byte the
        // cut would split a character. For a three-byte character at bytes 199 to 201 the cut
        // moves from 200 back to 199, dropping the character whole.
        while (end > 0 && (static_cast<unsigned char>(file[end]) & 0xC0) == 0x80)
            --end;
        file.resize(end);
    }
    return textOf(pathOf(favoritesFolder()) / (file + ".xml"));
}

// Chooses the file for a history entry and puts it in the stored list before the file is written,
// so calling this is not a mere query. In order of preference it takes the file of the entry with
// the same name, an unused numbered file, or the file at the end of the list, which is the least
// recent.
CString PersistentConnection::historyPath(const DbItem& item)
{
    const std::filesystem::path base = pathOf(historyFolder());
    DbItem scratch(0);
    // Must run before the list is read below: it drops entries that do not load and writes the
    // list back, so that child i of `scratch` and entry i of the list are the same connection.
    LoadConnectionHistory(scratch);
    ConnectionHistoryList list;
    list.read();
    CString path;
    // The loaded entries are most recent first, as the list is.
    for (int32_t i = 0; i < scratch.getChildCount() && path.IsEmpty(); ++i) {
        DbItem* entry = nullptr;
        if (scratch.getChildAt(i, entry) && entry->getName() == item.getName() && static_cast<size_t>(i) < list.size()) {
            path = list.at(static_cast<size_t>(i));
            // The index stays valid because the loop ends as soon as a path is found.
            list.remove(static_cast<size_t>(i));
        }
    }
    if (path.IsEmpty() && list.hasEmptyPlace()) {
        for (int number = 0; number < static_cast<int>(ConnectionHistoryList::MaximumEntries); ++number) {
            const CString candidate =
                textOf(base / (CString(HistoryFileBase).ToUtf8() + std::to_string(number) + ".xml"));
            // A number is free when the list does not name its file, whatever lies on disk. With
            // DataSource0.xml and DataSource2.xml listed, the result is DataSource1.xml.
            if (list.find(candidate) < 0) {
                path = candidate;
                break;
            }
        }
    }
    if (path.IsEmpty() && list.size() > 0)
        path = list.at(list.size() - 1);
    list.add(path);
    list.write();
    return path;
}

// ---- saving ----

bool PersistentConnection::isSecretProperty(const CString& name, const CString& value, uint32_t flags)
{
    // This is the bit DbEngineProperty::ValueNotRead.
    if (flags & 0x8)
        return true;
    for (const char16_t* secret : {u"password", u"pwd"})
        if (containsNoCase(name, secret))
            return true;
    // A password inside another value ("Options={PWD=...}").
    for (const char16_t* secret : {u"password=", u"pwd="})
        if (containsNoCase(value, secret))
            return true;
    return false;
}

// The library name may come from an ancestor, since findProperty looks up the parents when the
// item has no such pair itself.
bool PersistentConnection::isOlap(const DbItem& item)
{
    CString library;
    return item.findProperty(DatabaseDllNameProperty, library) && containsNoCase(library, u"OLAP");
}

bool PersistentConnection::isHandedOverDataSet(const DbItem& item)
{
    for (const auto& [name, value] : item.getProperties())
        if (DataSetHandleTable::isDataSetKey(value))
            return true;
    DbEngineProperty property;
    // Only DISP_E_BADINDEX marks the end of the engine's properties.
    for (int32_t index = 0; item.getEngineProperty(index, property) != DISP_E_BADINDEX; ++index)
        if (DataSetHandleTable::isDataSetKey(property.value))
            return true;
    return false;
}

// Engine properties, when the item has any, are written instead of the stored property text, not
// along with it. A secret property keeps its name and gets an empty value. The whole value is
// dropped even when the password is just a part of it: "{DSN=x;PWD=y}" is saved as empty.
bool PersistentConnection::writeXml(const DbItem& item, const CString& path)
{
    ConnectionPropertyBag bag;
    if (item.hasEngineProperties()) {
        bag.add(DatabaseDllProperty, item.getDatabaseDllName());
        DbEngineProperty property;
        for (int32_t index = 0; item.getEngineProperty(index, property) != DISP_E_BADINDEX; ++index)
            bag.add(property.name,
                isSecretProperty(property.name, property.value, property.flags) ? CString() : property.value);
    } else {
        // Stored pairs carry no engine flags, so only the name and value tests apply.
        for (const auto& [name, value] : item.getProperties())
            bag.add(name, isSecretProperty(name, value, 0) ? CString() : value);
    }
    // The item's name, not its description, is stored under this key; loadXml reads it back as the
    // name and rejects a file without it.
    bag.add(DescriptionProperty, item.getName());
    return bag.save(path);
}

// With `replace` false an existing file of either ending stops the save with a warning. True means
// that nothing more is needed, which includes a table, for which no file is written.
bool PersistentConnection::save(bool replace, DbItem* item, bool history)
{
    if (!item || isHandedOverDataSet(*item))
        return false;
    // This and the data set test come before the path is chosen, because historyPath already
    // changes the stored list.
    if (item->getPropertyString().Find(TableTypeProperty) >= 0)
        return true;
    const CString path = history ? historyPath(*item) : favoritePath(*item);
    if (path.IsEmpty())
        return false;
    if (!makePrivateFolder(history ? historyFolder() : favoritesFolder()))
        return false;
    const CString olderPath = withEnding(path, u".sds");
    // The ".xml" file is looked for first, so the older one counts only when it stands alone.
    const CString existing = fileExists(path) ? path : fileExists(olderPath) ? olderPath : CString();
    if (!existing.IsEmpty()) {
        if (!replace) {
            showWarning(u"File Warning",
                u"You already have a favorite with the same name. If this really is different then you should "
                u"rename the existing favorite and try again.");
            return false;
        }
        // The new ".xml" file takes the place of an older text file; the
        // same ".xml" file is replaced whole when the new one is written.
        if (existing == olderPath)
            deleteFile(olderPath);
    }
    return writeXml(*item, path);
}

// Refuses an OLAP source without a message, unlike addToFavorites, and replaces the entry's
// earlier file without asking.
bool PersistentConnection::addToHistory(DbItem* item)
{
    if (!item || isOlap(*item))
        return false;
    return save(true, item, true);
}

bool PersistentConnection::addToFavorites(DbItem* item)
{
    // A null item passes this test and is refused by save.
    if (item && isOlap(*item)) {
        showWarning(u"OLAP", u"OLAP data sources cannot be saved as Favorites.");
        return false;
    }
    return save(false, item, false);
}

bool PersistentConnection::removeFavorite(DbItem* item)
{
    if (!item)
        return false;
    const CString path = favoritePath(*item);
    if (deleteFile(path))
        return true;
    return deleteFile(withEnding(path, u".sds"));
}

// The item must already carry its new name; `oldName` serves only to find the present file. The
// file is moved and then written again, because the name is also stored inside it.
bool PersistentConnection::renameFavorite(DbItem* item, const CString& oldName)
{
    if (!item || oldName.IsEmpty())
        return false;
    const CString newPath = favoritePath(*item);
    // A scratch item lets favoritePath apply the same replacing and cutting to the old name.
    DbItem named(0);
    named.setName(oldName);
    const CString oldPath = favoritePath(named);
    if (newPath.IsEmpty() || oldPath.IsEmpty())
        return false;
    // Equal paths are let through: renaming "a/b" to "a:b" keeps the file "a_b.xml" and changes
    // just the name stored in it.
    if (newPath != oldPath && (fileExists(newPath) || fileExists(withEnding(newPath, u".sds")))) {
        showWarning(u"File Warning",
            u"You already have a favorite with the same name. If this really is different then you should "
            u"rename the existing favorite and try again.");
        return false;
    }
    if (!fileExists(oldPath)) {
        // An older text file is read-only: the new name is written as an
        // ".xml" file that takes its place.
        const CString olderPath = withEnding(oldPath, u".sds");
        if (!fileExists(olderPath) || !writeXml(*item, newPath))
            return false;
        deleteFile(olderPath);
        return true;
    }
    std::error_code failure;
    std::filesystem::rename(pathOf(oldPath), pathOf(newPath), failure);
    if (failure)
        return false;
    if (writeXml(*item, newPath))
        return true;
    // The write failed, so the file gets its old name back and the rename is reported as failed.
    std::filesystem::rename(pathOf(newPath), pathOf(oldPath), failure);
    return false;
}

// ---- loading ----

bool PersistentConnection::load(DbItem* item) const
{
    if (!item || m_path.IsEmpty())
        return false;
    if (endsWithNoCase(m_path, u".sds"))
        return loadSds(*item);
    if (endsWithNoCase(m_path, u".xml"))
        return loadXml(*item);
    return false;
}

// Reads at most eight lines and checks the needed ones before touching the item, so a rejected
// file leaves the item as it was. The description line may be empty; the name and the property
// string may not.
bool PersistentConnection::loadSds(DbItem& item) const
{
    std::ifstream file(pathOf(m_path));
    if (!file)
        return false;
    std::string lines[8];
    size_t read = 0;
    for (; read < 8; ++read) {
        if (!std::getline(file, lines[read]))
            break;
        // getline leaves the carriage return of a Windows line ending in the text, where it would
        // spoil the header comparison and the values.
        if (!lines[read].empty() && lines[read].back() == '\r')
            lines[read].pop_back();
        if (lines[read].size() > MaximumSdsLine)
            return false;
    }
    // Lines 1 to 5 must be there: the header, one unused, the name, the
    // description and the property string.
    if (read < 5 || CString::FromUtf8(lines[0]) != SdsHeader || lines[2].empty() || lines[4].empty())
        return false;
    // The name must be set before the description, because setName empties the description.
    item.setName(CString::FromUtf8(lines[2]));
    item.setDescription(CString::FromUtf8(lines[3]));
    item.setPropertyString(CString::FromUtf8(lines[4]));
    CString type;
    if (item.findProperty(DatasourceTypeProperty, type) && type == MetadataQueryType) {
        item.setKind(DbItem::MetadataQueryKind);
        // setImage also sets the open image to the next number, so the open image has to be set
        // after it.
        item.setImage(MetadataQueryImage);
        item.setSelectedImage(MetadataQueryOpenImage);
        item.setHasChildren(false);
    } else {
        item.setImage(SavedItemImage);
    }
    // The extra text only when line 6 was there to be read.
    if (read >= 7)
        item.setLogonText(CString::FromUtf8(lines[6]));
    return true;
}

// Fills the item while reading, so on false it may be partly filled and the caller should discard
// it, as both loading functions below do.
bool PersistentConnection::loadXml(DbItem& item) const
{
    ConnectionPropertyBag bag;
    if (!bag.load(m_path))
        return false;
    bool described = false;
    for (const auto& [name, value] : bag.properties()) {
        if (name.CompareNoCase(DescriptionProperty) == 0) {
            item.setName(value);
            item.setImage(SavedItemImage);
            described = true;
            continue;
        }
        // Appends each pair without looking for an equal name, so repeated names are kept.
        item.addProperty(name, value);
        if (name == DatabaseDllProperty)
            item.setDatabaseDllName(value);
    }
    return described;
}

// ---- walking the files ----

void PersistentConnectionIter::startFinder()
{
    m_files.clear();
    m_nextFile = 0;
    const char16_t* ending = m_pattern == u"*.sds" ? u".sds" : u".xml";
    std::error_code failure;
    // A folder that cannot be opened gives an empty list. An error on a single entry only skips
    // that entry, since increment sets the error code anew. Subfolders are not entered, which
    // keeps History out of the favorites.
    for (std::filesystem::directory_iterator each(pathOf(m_folder), failure), end; !failure && each != end;
         each.increment(failure)) {
        if (!each->is_regular_file(failure))
            continue;
        const CString name = CString::FromUtf8(each->path().filename().string());
        if (endsWithNoCase(name, ending))
            m_files.push_back(each->path());
    }
    // Directory order is unspecified; sorting makes the walk repeatable within one ending.
    std::sort(m_files.begin(), m_files.end());
}

// Hands out the ".sds" files first and then the ".xml" files, listing the folder on the first call
// and again at the change of ending. A pattern that is already set at the first call limits the
// walk to ".xml". After the last file, further calls keep returning null.
std::unique_ptr<PersistentConnection> PersistentConnectionIter::next()
{
    if (!m_started) {
        m_started = true;
        if (m_folder.IsEmpty())
            m_folder = PersistentConnection::favoritesFolder();
        m_pattern = m_pattern.IsEmpty() ? CString(u"*.sds") : CString(u"*.xml");
        startFinder();
    }
    // A loop rather than a single test, because the ".xml" list may be empty too; the second pass
    // then returns null.
    while (m_nextFile >= m_files.size()) {
        if (m_pattern != u"*.sds")
            return nullptr;
        m_pattern = u"*.xml";
        startFinder();
    }
    return std::make_unique<PersistentConnection>(textOf(m_files[m_nextFile++]));
}

// A file that does not load is passed over and stays on disk. Items go in sorted by name, ignoring
// case. When memory runs out the result is false and the parent keeps the items added so far.
bool LoadFavoriteConnections(DbItem& parent)
{
    try {
        PersistentConnectionIter files;
        while (std::unique_ptr<PersistentConnection> connection = files.next()) {
            auto item = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
            if (connection->load(item.get()))
                parent.addChild(std::move(item), true);
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Adds the history to `parent`, most recent first, and drops list entries whose file does not
// load; the file itself is not deleted. For a list A, B, C with B unreadable, `scratch` receives C
// then A, the list becomes A, C, and the parent gets A, C. historyPath relies on this matching
// order.
bool LoadConnectionHistory(DbItem& parent)
{
    ConnectionHistoryList list;
    list.read();
    DbItem scratch(0);
    // From the oldest to the most recent.
    for (size_t index = list.size(); index-- > 0;) {
        // Going from the end down means that removing an entry does not shift the ones still to be
        // visited.
        auto item = std::make_unique<DbItem>(DbItem::SavedConnectionKind);
        if (PersistentConnection(list.at(index)).load(item.get()))
            scratch.addChild(std::move(item), false);
        else
            list.remove(index);
    }
    list.write();
    moveChildrenLastFirst(scratch, parent);
    return true;
}
