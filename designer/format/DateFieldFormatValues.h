#pragma once
// What the Date page of the custom date and time style edits, apart from
// its window: every option of a field format's date part, and the common
// format's use-system-default-format. A value that differs over a
// selection is mixed: -1 for the indexes, 2 for the date-type state, an
// empty text; an empty separator of the format itself is shown as "None".
// The page writes every change straight into the formats it was given.
#include "designer/format/ConditionFormulaButton.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDCommonFieldFormat;
class RDDateFieldFormat;
class VDefaultFieldFormatSettings;

class DateFieldFormatValues {
public:
    static constexpr int32_t NotSet = -1;
    static constexpr int32_t MixedState = 2;
    static constexpr UINT NoneTextId = 26001;
    static constexpr UINT UnavailableCalendarTextId = 18063;
    // The date type list: Windows Default Long, Windows Default Short, Custom.
    static constexpr int32_t CustomEntry = 2;

    using Formula = ConditionFormulaButton;
    static constexpr int FormulaCount = 15;
    static const Formula Formulas[FormulaCount];

    // A calendar of the list: its name and id.
    struct CalendarEntry {
        CString name;
        int32_t id;
    };

    // The separators the format holds when the page is set up, offered in
    // the lists beside "None".
    void rememberInitialTexts(const RDDateFieldFormat& date);
    // The values from the formats; `japanese` is whether the user's default
    // language is Japanese (a long Windows default then links the separators).
    void load(const RDCommonFieldFormat& common, const RDDateFieldFormat& date, bool japanese);
    void store(RDCommonFieldFormat& common, RDDateFieldFormat& date) const;

    // Every edit of an option leaves the Windows default.
    void switchToCustom();
    // An entry of the date type list chosen: 0 or 1 the designer's long or
    // short default date into the formats (all fifteen options set, the
    // formula bits kept; without settings only the type), 2 custom.
    void dateTypeChosen(int32_t entry, RDCommonFieldFormat& common, RDDateFieldFormat& date,
        const VDefaultFieldFormatSettings* settings, bool japanese);
    // An order radio clicked; with linked separators they move with their
    // date parts. False when the order did not change.
    bool orderChosen(int32_t newOrder);
    // The first, second and suffix texts for a new order, each separator
    // staying after the same date part.
    static void reorderSeparators(int32_t from, int32_t to, CString& first, CString& second, CString& suffix);
    // Separator, enclosure and position apply only with a day of week.
    bool dayOfWeekControlsEnabled() const;
    // The calendars the list offers: one not installed first, under its
    // name and " (not available)", then the installed ones; `selected` the
    // entry of the current calendar (-1: none).
    std::vector<CalendarEntry> calendarEntries(int32_t& selected) const;

    int32_t dateTypeState = MixedState;
    int32_t dateTypeIndex = NotSet;
    int32_t order = NotSet;
    int32_t year = NotSet;
    int32_t month = NotSet;
    int32_t day = NotSet;
    int32_t dayOfWeekType = NotSet;
    int32_t dayOfWeekPosition = NotSet;
    int32_t enclosure = NotSet;
    int32_t calendar = NotSet;
    int32_t era = NotSet;
    bool linkSeparators = false;
    CString dayOfWeekSeparator;
    CString prefix;
    CString firstSeparator;
    CString secondSeparator;
    CString suffix;
    CString initialDayOfWeekSeparator;
    CString initialPrefix;
    CString initialFirstSeparator;
    CString initialSecondSeparator;
    CString initialSuffix;
};

// "None" from the string table.
CString DateFormatNoneText();
