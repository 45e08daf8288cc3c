#pragma once
// The business calendar of a report family: for each day of a window of
// days, whether it is a business day. The formula functions "IsBusinessDay"
// and "NextNBusinessDays" ask it through the report formula interface. It
// belongs to the top-level report document and can be kept in the current
// user's registry as a binary value.
//
// Archive form (framework archive, little-endian): u32 version 0x600, u32
// tag, u32 first day, then the bit array's own form.
#include "foundation/containers/CSBitArray.h"

#include <memory>

class CArchive;
class CSDWordArray;
struct HKEY__;

class RDBusinessCalendar : public CSObject {
    DECLARE_DYNCREATE(RDBusinessCalendar)
public:
    static constexpr uint32_t ArchiveVersion = 0x600;

    // Empty: tag 0, first day -1, no days.
    RDBusinessCalendar() = default;
    RDBusinessCalendar(const RDBusinessCalendar&) = delete;
    RDBusinessCalendar& operator=(const RDBusinessCalendar&) = delete;

    // A value of the calendar's setter that the calendar carries without
    // reading it.
    uint32_t getTag() const { return m_tag; }
    void setTag(uint32_t tag) { m_tag = tag; }
    // The day number of the window's first day; -1 for an empty calendar.
    int32_t getFirstDay() const { return m_firstDay; }
    uint32_t getDayCount() const { return m_days.getBitCount(); }
    // The bits, one per day from the first day on; a set bit is a business
    // day.
    CSBitArray& getDays() { return m_days; }
    const CSBitArray& getDays() const { return m_days; }

    // The window of `dayCount` days from `firstDay`, none a business day.
    // False when the bits cannot be had.
    bool init(int32_t firstDay, int32_t dayCount);
    // About twenty years around today, every day a business day: from the
    // day after today's date ten years ago to today's date in ten years. A
    // 29 February that a year lacks stands for the 28th of that year.
    bool initDefault();

    // Whether `day` is a business day, in `isBusiness`; false, leaving it
    // alone, for a day outside the window.
    bool isBusinessDay(int32_t day, bool& isBusiness) const;
    // Up to |count| business days from `day` on (count >= 1) or from `day`
    // back (count <= -1), in walking order, into `days`; their number in
    // `found`. A day outside the window finds none. False when `days` or
    // `found` is missing or the array cannot be sized.
    bool getBusinessDays(int32_t day, int32_t count, CSDWordArray* days, uint32_t* found) const;

    // Takes tag, first day and bits; false when the bits cannot be had.
    bool copyFrom(const RDBusinessCalendar& other);
    // A new calendar like this one; none when memory is short.
    std::unique_ptr<RDBusinessCalendar> clone() const;

    // The framework-archive form, in the archive's direction; 14598 for a
    // stored version other than 0x600, and the status of an archive failure.
    using CSObject::serialize;
    [[nodiscard]] virtual uint32_t serialize(CArchive& archive);

    // HKEY_CURRENT_USER "Software\<name1>\<name2>\<name3>", opened for
    // reading (KEY_READ) or created for writing (KEY_WRITE); true when a
    // key was obtained. The caller closes it.
    static bool openRegistryKey(const CString& name1, const CString& name2, const CString& name3, bool forReading,
        HKEY__*& key);
    // Reads the REG_BINARY value `valueName` of that key through serialize;
    // true when it was read.
    bool loadFromRegistry(const CString& name1, const CString& name2, const CString& name3,
        const CString& valueName);
    // Writes the archive form as the REG_BINARY value `valueName` of that
    // key, creating the key; true when the value was set.
    bool saveToRegistry(const CString& name1, const CString& name2, const CString& name3,
        const CString& valueName);

private:
    uint32_t m_tag = 0;
    int32_t m_firstDay = -1;
    CSBitArray m_days;
};

// Where a report family keeps its calendar: the top-level report document
// holds one of these, and the family's formula interfaces read it.
class RDBusinessCalendarHolder {
public:
    RDBusinessCalendarHolder() = default;
    RDBusinessCalendarHolder(const RDBusinessCalendarHolder&) = delete;
    RDBusinessCalendarHolder& operator=(const RDBusinessCalendarHolder&) = delete;

    // None until a calendar is set.
    RDBusinessCalendar* getBusinessCalendar() const { return m_calendar.get(); }
    // Makes the calendar when there is none and copies `other` into it;
    // false when memory is short.
    bool setBusinessCalendar(const RDBusinessCalendar& other);
    // Makes the calendar when needed, sets its tag and window, and copies
    // up to `byteCount` bytes of `bytes` into its bits (never more than the
    // window holds); false when memory is short.
    bool setBusinessCalendar(uint32_t tag, int32_t firstDay, int32_t dayCount, const uint8_t* bytes,
        uint32_t byteCount);

    // Deletes the calendar.
    void releaseBusinessCalendar() { m_calendar.reset(); }

private:
    bool ensureCalendar();

    std::unique_ptr<RDBusinessCalendar> m_calendar;
};
