#pragma once
// The choice of an export format and destination, as the Export dialog
// offers it: every format and destination the export libraries offer, each
// display name once (the first library found wins), in name order. Choosing
// the database export format forces the disk destination. The selections
// are remembered for the next choice in the same session of the user.
// A headless model of the dialog's two lists.
#include "export/ExportLibraryLists.h"
#include "foundation/object/CSObject.h"

#include <memory>
#include <string>
#include <vector>

// One format or destination of the lists, ordered and compared by name
// without case in the user's locale.
class ExportFormat : public CSSortableObject {
    DECLARE_DYNAMIC(ExportFormat)
public:
    ExportFormat(std::u16string name, ExportNameItem item) : name(std::move(name)), item(std::move(item)) {}
    BOOL isEqual(const CSObject* other) const override;
    bool isLessThan(const CSSortableObject* other) const override;

    std::u16string name;
    ExportNameItem item;
};

class ExportDestination : public CSSortableObject {
    DECLARE_DYNAMIC(ExportDestination)
public:
    ExportDestination(std::u16string name, ExportNameItem item) : name(std::move(name)), item(std::move(item)) {}
    BOOL isEqual(const CSObject* other) const override;
    bool isLessThan(const CSSortableObject* other) const override;

    std::u16string name;
    ExportNameItem item;
};

// One format or destination a library offers.
struct ExportOffer {
    std::u16string libraryName;
    uint32_t number = 0;
    std::u16string displayName;
};

// What the libraries offer; the default reads the process's library lists.
class ExportOfferSource {
public:
    virtual ~ExportOfferSource() = default;
    virtual std::vector<ExportOffer> formats();
    virtual std::vector<ExportOffer> destinations();
};

class RXExportDialog {
public:
    struct Options {
        // Selects which remembered destination is used (0 or 1).
        uint16_t mode = 0;
        // The document's own-format exclusion flag.
        bool ownFormatExcluded = false;
        // The caller's current entries' names, empty for none.
        std::u16string currentFormat;
        std::u16string currentDestination;
        // Mode 1 without a current destination: the saved export options'.
        std::u16string savedDestinationLibrary;
        int64_t savedDestinationNumber = -1;
    };

    struct ComboItem {
        std::u16string text;
        int32_t image = 0;
        ExportNameItem item;
    };

    RXExportDialog(const Options& options, ExportOfferSource& source);

    // Fills both lists (the name maps once a process) and applies the
    // format's effect on the destination list.
    void OnInitDialog();
    // The database export format selects the disk destination and disables
    // the destination list; another format enables it again.
    void selectFormat(int32_t index);
    void selectDestination(int32_t index);
    // Remembers both selections and answers the chosen items (null for an
    // empty selection).
    void OnOK(const ExportNameItem** format, const ExportNameItem** destination);
    // Finds the chosen libraries and entries; outputs stay null without a
    // match.
    void findChosenLibraries(RXExportFormatDLL** formatLibrary, ExportListEntry* formatEntry,
                             RXExportDestinationDLL** destinationLibrary, ExportListEntry* destinationEntry) const;

    const std::vector<ComboItem>& formatItems() const { return m_formats; }
    const std::vector<ComboItem>& destinationItems() const { return m_destinations; }
    int32_t formatSelection() const { return m_formatSelection; }
    int32_t destinationSelection() const { return m_destinationSelection; }
    bool destinationEnabled() const { return m_destinationEnabled; }

    // Forgets the remembered selections (a new session of the user).
    static void ForgetSelections();

private:
    void fillDestinations();
    void fillFormats();

    Options m_options;
    ExportOfferSource& m_source;
    std::vector<ComboItem> m_formats;
    std::vector<ComboItem> m_destinations;
    int32_t m_formatSelection = -1;
    int32_t m_destinationSelection = -1;
    bool m_destinationEnabled = true;
};
