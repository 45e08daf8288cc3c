#pragma once
// The attachment of a report object to a guideline: which x side of the
// object lies on a vertical guideline (0 left, 1 right, 2 centre, 3 the
// fourth x position) and which y side on a horizontal one (0 top, 1 bottom,
// 2 middle, 3 baseline), and two stored values.
//
// Records: 274 holding 273 (the object's identity words, the values, the
// attachments).
#include "foundation/object/CSObject.h"

class CSArchive;
class CSRecordArchive;
class RDGuideline;
class RDReportObject;
class RDSection;

class RDConnection : public CSObject {
    DECLARE_SERIAL(RDConnection)
public:
    static constexpr uint16_t RecordTag = 273;

    RDConnection() = default;

    virtual int16_t isGuidelineConnection() const { return 0; }
    virtual int16_t isOtherConnection() const { return 0; }

    RDReportObject* getObject() const { return m_object; }
    int32_t getHorizontalAttachment() const { return m_horizontal; }
    int32_t getVerticalAttachment() const { return m_vertical; }
    int32_t getFirstValue() const { return m_firstValue; }
    int32_t getSecondValue() const { return m_secondValue; }

    // Record 273; 14596 when the object is in no report definition.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;

protected:
    RDConnection(RDReportObject* object, int32_t horizontal, int32_t vertical, int32_t first, int32_t second);
    // Reads record 273 and finds the object: through `section` by the words
    // from 1 on, else through the report of the archive by all words.
    [[nodiscard]] uint32_t readConnectionRecord(CSRecordArchive& archive, RDSection* section);
    void setObject(RDReportObject* object) { m_object = object; }
    void setAttachments(int32_t horizontal, int32_t vertical)
    {
        m_horizontal = horizontal;
        m_vertical = vertical;
    }

private:
    RDReportObject* m_object = nullptr;
    int32_t m_horizontal = 2;
    int32_t m_vertical = 2;
    int32_t m_firstValue = 0;
    int32_t m_secondValue = 0;
};

class RDGuidelineConnection : public RDConnection {
    DECLARE_SERIAL(RDGuidelineConnection)
public:
    static constexpr uint16_t RecordTag = 274;

    RDGuidelineConnection() = default;
    // Joins the object's and the guideline's connection lists.
    RDGuidelineConnection(RDReportObject* object, int32_t horizontal, int32_t vertical, RDGuideline* guideline,
        int32_t first, int32_t second);
    // Leaves the guideline's list, then the object's.
    ~RDGuidelineConnection() override;

    int16_t isGuidelineConnection() const override { return 1; }
    RDGuideline* getGuideline() const { return m_guideline; }

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads records 274 and 273, then joins both lists.
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive, RDGuideline* guideline, RDSection* section);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The attachments of a snapshot: the guideline and values 0 are set
    // by the caller, which joins the lists.
    void takeSnapshot(RDReportObject* object, int32_t horizontal, int32_t vertical, RDGuideline* guideline);

private:
    RDGuideline* m_guideline = nullptr;
};

// Builds a default connection and reads it; none (and the status) on failure.
[[nodiscard]] uint32_t readGuidelineConnection(CSRecordArchive& archive, RDGuideline* guideline, RDSection* section,
    RDGuidelineConnection*& connection);
