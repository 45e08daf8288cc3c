#pragma once
// What a report object is placed in and where: every report object owns one
// reference that answers its section and its top-left position and takes
// changes of both. A section reference places the object at an offset in a
// section; a grid-object reference at an offset from a grid object; a
// grid-section-heading reference at an offset from the grid holding an
// anchor object. Report and text references come only from legacy files.
//
// Records: 190 (section), 330 (grid object), 331 (grid section heading),
// each the offset as a packed pair. Positions are twips.
#include "foundation/object/CSObject.h"
#include "platform/base/WinTypes.h"

class CSArchive;
class CSRecordArchive;
class RDReportObject;
class RDSection;

class RDContainerRef : public CSObject {
    DECLARE_SERIAL(RDContainerRef)
public:
    RDContainerRef() = default;

    virtual int16_t isReportContainer() const { return 0; }
    virtual int16_t isSectionContainer() const { return 0; }
    virtual int16_t isGridObjectContainer() const { return 0; }
    virtual int16_t isTextContainer() const { return 0; }
    virtual int16_t isGridSectionHeadingContainer() const { return 0; }
    // The section holding the object, or none.
    virtual RDSection* getSection() const { return nullptr; }
    // The object's top-left corner in its section.
    virtual POINT getPosition() const { return POINT{0, 0}; }
    virtual void setPosition(const POINT&) {}
    virtual void setSection(RDSection*) {}
    // The stored kinds read their record's content; the header has been
    // read by readContainerRef.
    [[nodiscard]] virtual uint32_t readRecord(CSRecordArchive& archive, uint32_t length);

    // One coordinate of the kind's point or offset.
    void setLeft(int32_t x);
    void setTop(int32_t y);

    // The legacy load.
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // The base writes nothing.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

protected:
    // The point setX and setY change; none in the base.
    virtual POINT* coordinates() { return nullptr; }
    [[nodiscard]] uint32_t serializeBase(CSArchive& archive);
    // The offset of the stored kinds: a packed pair; negative values are 0.
    [[nodiscard]] static uint32_t storeOffset(CSRecordArchive& archive, uint16_t tag, const POINT& offset);
    [[nodiscard]] static uint32_t readOffset(CSRecordArchive& archive, POINT& offset);
    // A legacy offset: two longs, negative values turned to 0.
    [[nodiscard]] static uint32_t loadOffset(CSArchive& archive, POINT& offset, bool clampNegative);
};

class RDReportContainerRef : public RDContainerRef {
    DECLARE_SERIAL(RDReportContainerRef)
public:
    RDReportContainerRef() = default;

    int16_t isReportContainer() const override { return 1; }
    RDSection* getSection() const override { return m_section; }
    POINT getPosition() const override { return m_point; }
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Not written: 14593.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

protected:
    POINT* coordinates() override { return &m_point; }

private:
    RDSection* m_section = nullptr;
    POINT m_point{0, 0};
    RDSection* m_secondSection = nullptr;
    POINT m_secondPoint{0, 0};
};

class RDSectionContainerRef : public RDContainerRef {
    DECLARE_SERIAL(RDSectionContainerRef)
public:
    static constexpr uint16_t RecordTag = 190;

    RDSectionContainerRef() = default;
    RDSectionContainerRef(RDSection* section, const POINT& offset) : m_section(section), m_offset(offset) {}

    int16_t isSectionContainer() const override { return 1; }
    RDSection* getSection() const override { return m_section; }
    POINT getPosition() const override { return m_offset; }
    void setPosition(const POINT& point) override { m_offset = point; }
    void setSection(RDSection* section) override { m_section = section; }
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive, uint32_t length) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

protected:
    POINT* coordinates() override { return &m_offset; }

private:
    RDSection* m_section = nullptr;
    POINT m_offset{0, 0};
};

class RDGridObjectContainerRef : public RDContainerRef {
    DECLARE_SERIAL(RDGridObjectContainerRef)
public:
    static constexpr uint16_t RecordTag = 330;

    RDGridObjectContainerRef() = default;
    // The section is the grid object's.
    RDGridObjectContainerRef(RDReportObject* gridObject, const POINT& offset);

    int16_t isGridObjectContainer() const override { return 1; }
    RDSection* getSection() const override { return m_section; }
    // The grid object's top-left plus the offset; needs the grid object.
    POINT getPosition() const override;
    void setPosition(const POINT& point) override { m_offset = point; }
    void setSection(RDSection* section) override { m_section = section; }
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive, uint32_t length) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

    RDReportObject* getGridObject() const { return m_gridObject; }
    void setGridObject(RDReportObject* gridObject) { m_gridObject = gridObject; }
    const POINT& getOffset() const { return m_offset; }

protected:
    POINT* coordinates() override { return &m_offset; }

private:
    RDReportObject* m_gridObject = nullptr;
    POINT m_offset{0, 0};
    RDSection* m_section = nullptr;
};

class RDTextContainerRef : public RDContainerRef {
    DECLARE_SERIAL(RDTextContainerRef)
public:
    RDTextContainerRef() = default;

    int16_t isTextContainer() const override { return 1; }
    // The text object's own section, whatever setContainer was given.
    RDSection* getSection() const override;
    POINT getPosition() const override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    // Not written: 14593.
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

    RDReportObject* getTextObject() const { return m_textObject; }
    void setTextObject(RDReportObject* textObject) { m_textObject = textObject; }

protected:
    POINT* coordinates() override { return &m_offset; }

private:
    RDReportObject* m_textObject = nullptr;
    POINT m_offset{0, 0};
};

class RDGridSectionHeadingContainerRef : public RDContainerRef {
    DECLARE_SERIAL(RDGridSectionHeadingContainerRef)
public:
    static constexpr uint16_t RecordTag = 331;

    RDGridSectionHeadingContainerRef() = default;
    // The section is that of the grid object holding the anchor.
    RDGridSectionHeadingContainerRef(RDReportObject* anchor, const POINT& offset);

    int16_t isGridSectionHeadingContainer() const override { return 1; }
    RDSection* getSection() const override { return m_section; }
    // The top-left of the grid holding the anchor plus the offset; needs
    // the anchor.
    POINT getPosition() const override;
    void setPosition(const POINT& point) override { m_offset = point; }
    void setSection(RDSection* section) override { m_section = section; }
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive, uint32_t length) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;

    RDReportObject* getAnchor() const { return m_anchor; }
    void setAnchor(RDReportObject* anchor) { m_anchor = anchor; }
    const POINT& getOffset() const { return m_offset; }

protected:
    POINT* coordinates() override { return &m_offset; }

private:
    RDReportObject* m_anchor = nullptr;
    POINT m_offset{0, 0};
    RDSection* m_section = nullptr;
};

// Reads the reference record that comes next and makes the matching kind
// (190, 330, 331); another tag is skipped and refused with 14596, leaving
// the archive after that record.
[[nodiscard]] uint32_t readContainerRef(CSRecordArchive& archive, RDContainerRef*& reference);
