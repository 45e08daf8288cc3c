#pragma once
// What the new formatting formula dialog offers: the format attributes of
// an area, a section or a report object that can carry a formatting
// formula, in the dialog's order, less those whose formula exists.
#include "platform/mfc/core/CString.h"

#include <cstdint>
#include <vector>

class CSStringArray;
class RDReportObject;
class RVReportTreeItemInfo;

class VNewFmtFormulaDialogModel {
public:
    // The classes of a target, as bits.
    enum TargetClass : uint32_t {
        AreaClass = 1u << 0,
        SectionClass = 1u << 1,
        SoleReportHeaderSectionClass = 1u << 2,
        SoleReportFooterSectionClass = 1u << 3,
        ReportObjectClass = 1u << 4,
        SubreportClass = 1u << 5,
        NumberFieldClass = 1u << 6,
        BooleanFieldClass = 1u << 7,
        DateFieldClass = 1u << 8,
        TimeFieldClass = 1u << 9,
        DateTimeFieldClass = 1u << 10,
        StringFieldClass = 1u << 11,
    };

    // The target's record must outlive the model.
    VNewFmtFormulaDialogModel(const RVReportTreeItemInfo* target, const CSStringArray& existingTitles);

    static uint32_t getTargetClasses(const RVReportTreeItemInfo* target);
    // An object whose format is locked to its repository copy takes no
    // new formatting formulas.
    static bool isClosedToFormulas(const RDReportObject& object);
    // The attributes the target can carry a formula for, in order; none
    // for an object closed to formatting formulas.
    static std::vector<uint32_t> getAttributes(const RVReportTreeItemInfo* target);

    struct Entry {
        uint32_t attribute;
        CString title;
    };
    // The attributes offered: those without a formula, by title ignoring case.
    const std::vector<Entry>& getEntries() const { return m_entries; }

    // Takes the entry at `index` (-1 none); false when the dialog is to
    // cancel.
    bool commit(int32_t index, bool useExpert);
    uint32_t getAttribute() const { return m_attribute; }
    uint32_t getValueChoice() const { return m_valueChoice; }
    bool getUseExpert() const { return m_useExpert != 0; }

private:
    std::vector<Entry> m_entries;
    uint32_t m_valueChoice = 0;
    uint32_t m_attribute = 0;
    uint16_t m_useExpert = 0;
};
