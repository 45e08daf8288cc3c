#pragma once
// The ready-made date and time styles of the Date, Time and Date and Time
// pages. They are not compiled in: the string table holds their count and
// one token list each ("TY1 DF0 OR2 ... DM1 DD1 DY2 ..."), parsed into
// a date-time, a date and a time instance when the page is made, and named
// by the sample moment Monday 1 March 1999, 13:23:45 as the style shows it.
// A style stands for one value type (date, time, date-time) or for all of
// them (the system default rows), and is either the system's long or short
// default or a custom style of its own.
//
// The rules of the styles over a field's formats live here too: which
// style the formats equal, and what choosing a style writes.
#include "foundation/containers/CSObArray.h"
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class RDCommonFieldFormat;
class RDCommonFieldFormatInstance;
class RDDateFieldFormat;
class RDDateFieldFormatInstance;
class RDDateTimeFieldFormat;
class RDDateTimeFieldFormatInstance;
class RDTimeFieldFormat;
class RDTimeFieldFormatInstance;
class VDefaultFieldFormatSettings;

// The instances of the styles, one use of each held by the list.
class RDDateTimeInstanceList : public CSObjectArray {
public:
    RDDateTimeInstanceList() = default;
    ~RDDateTimeInstanceList() override;
    RDDateTimeInstanceList(const RDDateTimeInstanceList&) = delete;
    RDDateTimeInstanceList& operator=(const RDDateTimeInstanceList&) = delete;
    RDDateTimeFieldFormatInstance& instanceAt(int32_t index) const;
};

class RDDateInstanceList : public CSObjectArray {
public:
    RDDateInstanceList() = default;
    ~RDDateInstanceList() override;
    RDDateInstanceList(const RDDateInstanceList&) = delete;
    RDDateInstanceList& operator=(const RDDateInstanceList&) = delete;
    RDDateFieldFormatInstance& instanceAt(int32_t index) const;
};

class RDTimeInstanceList : public CSObjectArray {
public:
    RDTimeInstanceList() = default;
    ~RDTimeInstanceList() override;
    RDTimeInstanceList(const RDTimeInstanceList&) = delete;
    RDTimeInstanceList& operator=(const RDTimeInstanceList&) = delete;
    RDTimeFieldFormatInstance& instanceAt(int32_t index) const;
};

class DateTimeStyleInfo : public CSObject {
public:
    static constexpr UINT CountTextId = 24800;
    static constexpr UINT FirstStyleTextId = 24801;
    // Windows default kinds.
    static constexpr int32_t WindowsDefaultLong = 0;
    static constexpr int32_t WindowsDefaultShort = 1;
    static constexpr int32_t CustomKind = 2;
    // The value type of a row that serves every kind, and of one that names none.
    static constexpr int32_t SystemDefaultType = 250;
    static constexpr int32_t NoType = 255;
    // findMatchingStyle's answers when no style is equal.
    static constexpr int32_t NoMatch = -1;
    static constexpr int32_t MixedMatch = -2;

    // The catalogue from the string table (loadStyles); `settings` fill the
    // system default rows (none: they keep the parsed options).
    explicit DateTimeStyleInfo(const VDefaultFieldFormatSettings* settings);
    DateTimeStyleInfo(const DateTimeStyleInfo&) = delete;
    DateTimeStyleInfo& operator=(const DateTimeStyleInfo&) = delete;

    void loadStyles(const VDefaultFieldFormatSettings* settings);

    // One token list into the three instances; the kind and the value
    // type when it names them. True when a value was outside its token's
    // table (the rest still applies).
    static bool parseStyleSpec(const CString& spec, RDDateTimeFieldFormatInstance& dateTime,
        RDDateFieldFormatInstance& date, RDTimeFieldFormatInstance& time, int32_t& windowsDefaultKind,
        int32_t& valueType);

    // The list text of a style, and its pieces for the sample moment.
    static CString makeStyleName(const RDDateTimeFieldFormatInstance& dateTime,
        const RDDateFieldFormatInstance& date, const RDTimeFieldFormatInstance& time, int32_t windowsDefaultKind);
    static CString dateSampleText(const RDDateFieldFormatInstance& date);
    static CString timeSampleText(const RDTimeFieldFormatInstance& time);
    static CString dayOfWeekSampleText(int32_t type, int32_t enclosure);
    static CString monthSampleText(int32_t type);
    static CString daySampleText(int32_t type);
    static CString yearSampleText(int32_t type);
    static CString hourSampleText(int32_t base, int32_t type);
    static CString minuteSampleText(int32_t type);
    static CString secondSampleText(int32_t type);

    // The first style equal to the formats given (an absent one is not
    // compared), NoMatch, or MixedMatch when an option or a formula is not
    // set in them.
    int32_t findMatchingStyle(const RDCommonFieldFormat* common, const RDDateTimeFieldFormat* dateTime,
        const RDDateFieldFormat* date, const RDTimeFieldFormat* time) const;
    // A custom style into the formats, every condition formula removed;
    // false when a format is missing.
    bool applyStyle(int32_t index, RDCommonFieldFormat* common, RDDateTimeFieldFormat* dateTime,
        RDDateFieldFormat* date, RDTimeFieldFormat* time) const;
    // The designer's long or short default into the formats, every
    // condition formula removed; false without settings.
    static bool applyWindowsDefaultStyle(const VDefaultFieldFormatSettings* settings, bool longFormat,
        RDCommonFieldFormat* common, RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date,
        RDTimeFieldFormat* time);
    // The same values into bare instances (the catalogue's own rows).
    static bool windowsDefaultValues(const VDefaultFieldFormatSettings* settings, bool longFormat,
        RDDateTimeFieldFormatInstance& dateTime, RDDateFieldFormatInstance& date, RDTimeFieldFormatInstance& time);

    // No formula in any of them, each formula bit set.
    static void clearConditionFormulas(RDDateTimeFieldFormat* dateTime, RDDateFieldFormat* date,
        RDTimeFieldFormat* time);
    static bool hasConditionFormulas(const RDDateTimeFieldFormat* dateTime, const RDDateFieldFormat* date,
        const RDTimeFieldFormat* time);
    static bool hasUnsetOptions(const RDDateTimeFieldFormat* dateTime, const RDDateFieldFormat* date,
        const RDTimeFieldFormat* time, bool checkFormulaBits, bool checkOptionBits);

    uint16_t getStyleCount() const { return static_cast<uint16_t>(m_names.size()); }
    int32_t getValueType(int32_t index) const { return m_valueTypes[static_cast<size_t>(index)]; }
    int32_t getWindowsDefaultKind(int32_t index) const { return m_kinds[static_cast<size_t>(index)]; }
    const CString& getStyleName(int32_t index) const { return m_names[static_cast<size_t>(index)]; }
    const RDDateTimeFieldFormatInstance& dateTimeAt(int32_t index) const { return m_dateTimes.instanceAt(index); }
    const RDDateFieldFormatInstance& dateAt(int32_t index) const { return m_dates.instanceAt(index); }
    const RDTimeFieldFormatInstance& timeAt(int32_t index) const { return m_times.instanceAt(index); }

private:
    RDDateTimeInstanceList m_dateTimes;
    RDDateInstanceList m_dates;
    RDTimeInstanceList m_times;
    std::vector<int32_t> m_kinds;
    std::vector<int32_t> m_valueTypes;
    std::vector<CString> m_names;
};
