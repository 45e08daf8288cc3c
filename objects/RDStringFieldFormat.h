#pragma once
// The string sub-format of the field format holder, as kept records
// (objects/RDRecordedFieldFormat.h): word wrap, indents, spacing, the most
// lines shown, how the text is interpreted and its reading order.
// Records: 250 the values, 251 record 250 and the formulas by name; page
// record 21 the indents.
#include "objects/RDRecordedFieldFormat.h"

class RDStringFieldFormat : public RDRecordedFieldFormat {
    DECLARE_DYNCREATE(RDStringFieldFormat)
public:
    static constexpr uint16_t RecordTag = 251;
    static constexpr uint16_t InstanceRecordTag = 250;
    static constexpr uint16_t PageRecordTag = 21;
    static const RecordedFormatKind Kind;

    RDStringFieldFormat();
    RDStringFieldFormat(const RDStringFieldFormat& other) = default;
    RDStringFieldFormat& operator=(const RDStringFieldFormat& other) = default;

    // The indents as record 250 holds them after the word-wrap word; 0
    // for those a shorter record lacks.
    int32_t getFirstLineIndent() const;
    int32_t getLeftIndent() const;
    int32_t getRightIndent() const;

    // Page record 21: a packed 0, the left and right indents packed, the
    // first-line indent as a 32-bit value.
    [[nodiscard]] uint32_t writePageRecord(CSRecordArchive& archive) const override;

private:
    int32_t indentAt(int32_t index) const;
};
