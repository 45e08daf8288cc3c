/*
 * Builds the two lists of the export choice from name maps that are filled from the offer source
 * once, then reused by later dialogs. The starting selections come from the caller's names, the
 * saved options or list positions remembered in the registry. OnInitDialog must run first, and it
 * fills the destinations before the formats, because selecting a format can move the destination.
 * OnOK stores the final positions, and findChosenLibraries turns the selected items back into
 * libraries.
 */
#include "export/dialogs/RXExportDialog.h"

#include "foundation/strings/TextComparison.h"
#include "platform/registry/Registry.h"

IMPLEMENT_DYNAMIC(ExportFormat, CSSortableObject)
IMPLEMENT_DYNAMIC(ExportDestination, CSSortableObject)

namespace {

// Library names are written in lower case, the form offersOf gives to the names it is compared
// with.
constexpr const char16_t* OwnFormatLibrary = u"xpflm";
constexpr uint32_t OwnFormatHiddenNumber = 1;
constexpr const char16_t* DatabaseFormatLibrary = u"xpfodbc";
constexpr const char16_t* DiskDestinationLibrary = u"xpddisk";

// The remembered selections live for the user's session in the registry.
constexpr const char16_t* SelectionsKey = u"Software\\Orvanta\\10.5\\Lumora Reports\\Export Dialog";
constexpr const char16_t* LastFormat = u"LastFormat";
// One value for each mode, indexed by Options::mode.
constexpr const char16_t* LastDestination[2] = {u"LastDestination0", u"LastDestination1"};
constexpr const char16_t* OwnFormatIndex = u"OwnFormatIndex";
constexpr const char16_t* DiskDestinationIndex = u"DiskDestinationIndex";
constexpr const char16_t* OwnFormatShown = u"OwnFormatShown";

// Answers -1 for a missing key, a missing value or one of another type or size. A stored -1 comes
// back as -1 through the DWORD, so a forgotten selection reads like one never written.
int32_t readSelection(const char16_t* name)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SelectionsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return -1;
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof value;
    const LONG read = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    RegCloseKey(key);
    return read == ERROR_SUCCESS && type == REG_DWORD && size == sizeof value ? static_cast<int32_t>(value) : -1;
}

// Creates the key when needed. A failure is ignored: the choice still works but is not remembered.
void writeSelection(const char16_t* name, int32_t index)
{
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, SelectionsKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    const auto value = static_cast<DWORD>(index);
    (void)RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    RegCloseKey(key);
}

bool isLibrary(const ExportNameItem& item, const char16_t* library)
{
    return item.libraryName == library;
}

template <typename Item> bool sameName(const Item* self, const CSObject* other)
{
    if (other == self)
        return TRUE;
    // The cast gives null for a null pointer or an object of another class, so neither compares
    // equal.
    const auto* same = dynamic_cast<const Item*>(other);
    return same && CompareStringsNoCase(self->name.c_str(), same->name.c_str()) == 0;
}

template <typename Item> bool nameBefore(const Item* self, const CSSortableObject* other)
{
    const auto* same = dynamic_cast<const Item*>(other);
    return same && CompareStringsNoCase(self->name.c_str(), same->name.c_str()) < 0;
}

std::vector<ExportOffer> offersOf(std::vector<ExportListEntry> entries, const CSDLL& library)
{
    CString title;
    library.getFileTitle(title);
    std::u16string name = title.str();
    // isLibrary compares exactly, so A to Z are folded here: a file titled XPDDISK is found as
    // xpddisk.
    for (char16_t& c : name)
        c = c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
    std::vector<ExportOffer> offers;
    for (ExportListEntry& entry : entries)
        offers.push_back({name, entry.index, std::move(entry.name)});
    return offers;
}

} // namespace

BOOL ExportFormat::isEqual(const CSObject* other) const { return sameName(this, other); }
bool ExportFormat::isLessThan(const CSSortableObject* other) const { return nameBefore(this, other); }
BOOL ExportDestination::isEqual(const CSObject* other) const { return sameName(this, other); }
bool ExportDestination::isLessThan(const CSSortableObject* other) const { return nameBefore(this, other); }

std::vector<ExportOffer> ExportOfferSource::formats()
{
    // Offers keep the order of the library list, which decides the winner when two libraries offer
    // the same display name. Without a list the result is empty.
    std::vector<ExportOffer> offers;
    if (RXExportFormatDLLList* libraries = ExportFormatLibraries()) {
        for (const auto& library : *libraries) {
            std::vector<ExportListEntry> entries;
            (void)GetFormatEntries(*library, entries);
            for (ExportOffer& offer : offersOf(std::move(entries), *library))
                offers.push_back(std::move(offer));
        }
    }
    return offers;
}

std::vector<ExportOffer> ExportOfferSource::destinations()
{
    std::vector<ExportOffer> offers;
    if (RXExportDestinationDLLList* libraries = ExportDestinationLibraries()) {
        for (const auto& library : *libraries) {
            std::vector<ExportListEntry> entries;
            (void)GetDestinationEntries(*library, entries);
            for (ExportOffer& offer : offersOf(std::move(entries), *library))
                offers.push_back(std::move(offer));
        }
    }
    return offers;
}

RXExportDialog::RXExportDialog(const Options& options, ExportOfferSource& source)
    : m_options(options), m_source(source)
{
    // The mode indexes LastDestination, so any nonzero value becomes 1.
    m_options.mode = m_options.mode ? 1 : 0;
}

// The flag is set only after both fills, since each of them tests it before asking the source; set
// earlier, the format map would stay empty. selectFormat comes last because it may replace the
// destination that fillDestinations chose.
void RXExportDialog::OnInitDialog()
{
    fillDestinations();
    fillFormats();
    (void)SetExportListsFlag(1);
    selectFormat(m_formatSelection);
}

void RXExportDialog::fillDestinations()
{
    if (!ExportListsFlag()) {
        for (ExportOffer& offer : m_source.destinations()) {
            if (offer.displayName.empty())
                continue;
            auto item = std::make_unique<ExportNameItem>();
            item->number = offer.number;
            item->libraryName = offer.libraryName;
            // A name already present keeps its first entry; this one goes.
            (void)AddExportDestinationName(offer.displayName, item);
        }
    }
    int32_t disk = -1;
    int32_t firstOther = -1;
    // A remembered position is only the starting value; a match in the loop below replaces it.
    int32_t selection = readSelection(LastDestination[m_options.mode]);
    for (auto& [name, item] : ExportDestinationNameItems()) {
        const auto index = static_cast<int32_t>(m_destinations.size());
        if (isLibrary(item, DiskDestinationLibrary) && item.number == 0)
            disk = index;
        else if (firstOther < 0)
            firstOther = index;
        // The caller's name goes first, and the saved options count only when it is empty. The
        // number is compared as 64 bits so that the default of -1 matches no entry: an item number
        // of 0xFFFFFFFF widens to 4294967295, not to -1.
        if (!m_options.currentDestination.empty()) {
            if (name == m_options.currentDestination)
                selection = index;
        } else if (m_options.mode == 1 && item.libraryName == m_options.savedDestinationLibrary &&
                   static_cast<int64_t>(item.number) == m_options.savedDestinationNumber) {
            selection = index;
        }
        m_destinations.push_back({name, item.flag ? 0 : 1, item});
    }
    // selectFormat reads this position back when the database format forces the disk destination.
    if (disk >= 0)
        writeSelection(DiskDestinationIndex, disk);
    // The remembered position may come from a longer list. With four items, the disk at 2 and 9
    // remembered, 9 is dropped; mode 0 then takes 2 and mode 1 takes 0, the first item other than
    // the disk. If that item is missing too, nothing is selected.
    if (selection >= static_cast<int32_t>(m_destinations.size()))
        selection = -1;
    if (selection < 0)
        selection = m_options.mode == 0 && disk >= 0 ? disk : firstOther;
    m_destinationSelection = selection;
}

void RXExportDialog::fillFormats()
{
    if (!ExportListsFlag()) {
        for (ExportOffer& offer : m_source.formats()) {
            if (offer.displayName.empty() ||
                (offer.libraryName == OwnFormatLibrary && offer.number == OwnFormatHiddenNumber))
                continue;
            auto item = std::make_unique<ExportNameItem>();
            item->number = offer.number;
            item->libraryName = offer.libraryName;
            (void)AddExportFormatName(offer.displayName, item);
        }
    }
    int32_t remembered = readSelection(LastFormat);
    // Starts from the position of the last run, so that the place of the own format is still known
    // when it is excluded now.
    int32_t ownIndex = readSelection(OwnFormatIndex);
    bool fromCaller = false;
    for (auto& [name, item] : ExportFormatNameItems()) {
        if (isLibrary(item, OwnFormatLibrary)) {
            if (m_options.ownFormatExcluded)
                continue;
            if (item.number == OwnFormatHiddenNumber) {
                RemoveExportFormatName(name);
                continue;
            }
        }
        // Counted from the items already listed, so skipped entries leave no gaps.
        const auto index = static_cast<int32_t>(m_formats.size());
        if (!m_options.currentFormat.empty() && name == m_options.currentFormat) {
            remembered = index;
            fromCaller = true;
        }
        if (isLibrary(item, OwnFormatLibrary))
            ownIndex = index;
        m_formats.push_back({name, item.flag ? 0 : 1, item});
    }
    writeSelection(OwnFormatIndex, ownIndex);
    const bool shown = !m_options.ownFormatExcluded;
    int32_t selection = remembered < 0 ? 0 : remembered;
    if (ownIndex < 0)
        writeSelection(OwnFormatShown, shown ? 1 : 0);
    const bool shownLast = readSelection(OwnFormatShown) == 1;
    // Keep the same format selected when the own format comes or goes; an
    // index found in this list needs no moving.
    if (ownIndex >= 0 && !fromCaller) {
        // With the own format at 2 and 4 remembered, hiding it moves the selection to 3, and
        // showing it again moves 3 back to 4. If the own format itself was selected, 2 stays and
        // now means the format that followed it.
        if (!shown && shownLast && selection > ownIndex)
            --selection;
        else if (shown && !shownLast && selection >= ownIndex)
            ++selection;
    }
    // Written after the comparison above, which needs the state of the previous dialog.
    writeSelection(OwnFormatShown, shown ? 1 : 0);
    // Unlike the destinations, a position past the end has no fallback and leaves nothing
    // selected.
    m_formatSelection = selection < static_cast<int32_t>(m_formats.size()) ? selection : -1;
}

void RXExportDialog::selectFormat(int32_t index)
{
    m_formatSelection = index >= 0 && index < static_cast<int32_t>(m_formats.size()) ? index : -1;
    if (m_formatSelection >= 0 && isLibrary(m_formats[m_formatSelection].item, DatabaseFormatLibrary)) {
        // The stored position is checked against this list before use; if it does not fit, the
        // destination stays as it was, but the list is still disabled.
        const int32_t disk = readSelection(DiskDestinationIndex);
        if (disk >= 0 && disk < static_cast<int32_t>(m_destinations.size()))
            m_destinationSelection = disk;
        m_destinationEnabled = false;
    } else {
        // Enabling the list does not bring back the destination chosen before the disk was forced.
        m_destinationEnabled = true;
    }
}

void RXExportDialog::selectDestination(int32_t index)
{
    // Ignored while the list is disabled, which keeps the forced disk destination in place.
    if (m_destinationEnabled)
        m_destinationSelection = index >= 0 && index < static_cast<int32_t>(m_destinations.size()) ? index : -1;
}

// The answered pointers refer to items inside this dialog's lists, so they must not be used after
// the dialog is gone. A destination forced by the database format is remembered like one the user
// picked.
void RXExportDialog::OnOK(const ExportNameItem** format, const ExportNameItem** destination)
{
    writeSelection(LastDestination[m_options.mode], m_destinationSelection);
    writeSelection(LastFormat, m_formatSelection);
    if (destination)
        *destination = m_destinationSelection >= 0 ? &m_destinations[m_destinationSelection].item : nullptr;
    if (format)
        *format = m_formatSelection >= 0 ? &m_formats[m_formatSelection].item : nullptr;
}

void RXExportDialog::findChosenLibraries(RXExportFormatDLL** formatLibrary, ExportListEntry* formatEntry,
                                         RXExportDestinationDLL** destinationLibrary,
                                         ExportListEntry* destinationEntry) const
{
    // Cleared before the lookup, so an empty selection answers null. The entry outputs are not
    // cleared here.
    if (destinationLibrary)
        *destinationLibrary = nullptr;
    if (m_destinationSelection >= 0) {
        const ExportNameItem& item = m_destinations[m_destinationSelection].item;
        (void)FindExportDestinationLibrary(item.libraryName, item.number, destinationLibrary, destinationEntry);
    }
    if (formatLibrary)
        *formatLibrary = nullptr;
    if (m_formatSelection >= 0) {
        const ExportNameItem& item = m_formats[m_formatSelection].item;
        const bool own = isLibrary(item, OwnFormatLibrary);
        // An excluded or hidden own format is not looked up, which leaves the format library null
        // even if it was selected.
        if (!(own && (m_options.ownFormatExcluded || item.number == OwnFormatHiddenNumber)))
            (void)FindExportFormatLibrary(item.libraryName, item.number, formatLibrary, formatEntry);
    }
}

void RXExportDialog::ForgetSelections()
{
    // Writes -1 instead of deleting the values; readSelection answers the same for both.
    for (const char16_t* name :
         {LastFormat, LastDestination[0], LastDestination[1], OwnFormatIndex, DiskDestinationIndex, OwnFormatShown})
        writeSelection(name, -1);
}
