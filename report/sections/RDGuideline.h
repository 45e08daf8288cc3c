#pragma once
// The designer's alignment lines. A vertical guideline (a fixed x) stands
// on the report's horizontal ruler and crosses every section; a horizontal
// one (a fixed y within its section) stands on a section's vertical ruler.
// Each owns the connections of the objects attached to it. A horizontal
// guideline behaves like a line of text: an ascent and a descent computed
// from the objects resting on it, and the distance to the previous
// guideline as its line height.
//
// Records: 268 position and connection count; a horizontal guideline 269
// (holding 268 and its overrides) and 270 around its connections, a
// vertical one 271 and 272.
#include "foundation/containers/CSObArray.h"

#include <array>

class CSArchive;
class CSRecordArchive;
class RDGuidelineConnection;
class RDReportDefinition;
class RDReportObject;
class RDRulerDefinition;
class RDSection;

// Eight positions of an object's sides in twips: left, centre, fourth x,
// right, then top, middle, baseline, bottom; 0x80000000 where not set.
struct RDGuidelinePositions {
    static constexpr int32_t NotSet = static_cast<int32_t>(0x80000000);
    enum Entry { Left, Centre, FourthX, Right, Top, Middle, Baseline, Bottom, Count };

    std::array<int32_t, Count> values;

    RDGuidelinePositions() { reset(); }
    void reset() { values.fill(NotSet); }
    // The entry of a connection's attachment side.
    static Entry horizontalEntry(int32_t attachment);
    static Entry verticalEntry(int32_t attachment);
    // Takes the other record's set values.
    void merge(const RDGuidelinePositions& other);
    // Resets, then keeps each set value of `now` that differs from `before`;
    // with `force` every set y value, changed or not.
    void diff(const RDGuidelinePositions& now, const RDGuidelinePositions& before, bool force);
};

// Owns its connections.
class RDGuidelineConnectionOwnerList : public CSObjectArray {
    DECLARE_DYNAMIC(RDGuidelineConnectionOwnerList)
public:
    RDGuidelineConnectionOwnerList() : CSObjectArray(0, 4) {}
    RDGuidelineConnection* connection(int32_t index) const;
};

class RDGuideline : public CSObject {
    DECLARE_DYNAMIC(RDGuideline)
public:
    // Leaves its ruler and deletes its connections.
    ~RDGuideline() override;

    virtual int16_t isHorizontal() const { return 0; }
    virtual int16_t isVertical() const { return 0; }
    virtual int32_t getAscent() const;
    virtual int32_t getDescent() const;

    int32_t getPosition() const { return m_position; }
    void setPosition(int32_t position) { m_position = position; }
    RDRulerDefinition* getRuler() const { return m_ruler; }
    void setRuler(RDRulerDefinition* ruler) { m_ruler = ruler; }
    const RDGuidelineConnectionOwnerList& getConnections() const { return m_connections; }
    int32_t getConnectionCount() const { return m_connections.getSize(); }
    // Append to, or take out of, the connection list; nothing is deleted.
    void addConnection(RDGuidelineConnection* connection);
    void removeConnection(RDGuidelineConnection* connection);
    // Puts one of its connections at `index` of the list (last when past the end).
    void moveConnection(RDGuidelineConnection* connection, int32_t index);

    RDReportDefinition* getReportDefinition() const;
    RDSection* getSection() const;
    RDGuideline* getPreviousGuideline() const;
    RDGuideline* getNextGuideline() const;

    // The position minus the previous guideline's, the position itself
    // without one; 0 without a ruler.
    int32_t getDistanceFromPrevious() const;
    // Shifts what lies below in the section by the change of the distance;
    // the reference object and height are handed to the section's shift.
    void setDistanceFromPrevious(int32_t distance, RDReportObject* referenceObject, int32_t referenceHeight);
    // Sets the distance to ascent + previous descent (0x80000000: the
    // computed value) when it differs; whether it changed anything.
    bool setLineExtents(int32_t ascent, int32_t descent, RDReportObject* referenceObject, int32_t referenceHeight);
    // The ascent plus the previous guideline's descent.
    int32_t getLineHeight() const;

    // Writes this guideline's position into the entry of the object's side
    // that lies on it; nothing when no side does.
    virtual void markEdge(const RDReportObject& object, RDGuidelinePositions& record) const;
    // The objects a guideline can attach.
    virtual void collectObjects(CSObArray& objects) const;
    // Re-attaches each object to the guidelines its sides meet.
    void refreshConnections(const CSObArray& objects);

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    // Reads the kind's records (the base reads nothing).
    [[nodiscard]] virtual uint32_t readRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] virtual uint32_t storeSnapshot(CSArchive& archive);
    [[nodiscard]] virtual uint32_t loadSnapshot(CSArchive& archive);

protected:
    // Joins `ruler` at `index` (appended when negative or past the end).
    RDGuideline(RDRulerDefinition* ruler, int32_t index);
    [[nodiscard]] uint32_t storeBaseRecord(CSRecordArchive& archive);
    [[nodiscard]] uint32_t readBaseRecord(CSRecordArchive& archive, uint16_t& connectionCount);
    [[nodiscard]] uint32_t readConnections(CSRecordArchive& archive, uint16_t count, RDSection* section);
    [[nodiscard]] uint32_t storeConnections(CSRecordArchive& archive);
    [[nodiscard]] uint32_t serializeBase(CSArchive& archive);
    [[nodiscard]] uint32_t storeSnapshotBase(CSArchive& archive);
    [[nodiscard]] uint32_t loadSnapshotBase(CSArchive& archive);
    void deleteConnections();

private:
    RDRulerDefinition* m_ruler = nullptr;
    int32_t m_position = 0;
    RDGuidelineConnectionOwnerList m_connections;
};

// A line at a fixed y within its section.
class RDHorizontalGuideline : public RDGuideline {
    DECLARE_SERIAL(RDHorizontalGuideline)
public:
    static constexpr uint16_t RecordTag = 269;
    static constexpr uint16_t EndTag = 270;

    RDHorizontalGuideline(RDRulerDefinition* ruler = nullptr, int32_t index = -1);

    int16_t isHorizontal() const override { return 1; }
    int32_t getAscent() const override;
    int32_t getDescent() const override;
    void markEdge(const RDReportObject& object, RDGuidelinePositions& record) const override;
    void collectObjects(CSObArray& objects) const override;

    int32_t getAscentOverride() const { return m_ascentOverride; }
    int32_t getDescentOverride() const { return m_descentOverride; }
    void setOverrides(int32_t ascent, int32_t descent);

    // Moves a field or text object onto the line (its top at the position
    // minus its line offset), growing the line first when asked; 0 for
    // objects it does not handle.
    [[nodiscard]] uint32_t snapObject(RDReportObject* object, bool growLine);
    // Brings every baseline-attached object onto the line.
    [[nodiscard]] uint32_t alignBaselineObjects();

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
    [[nodiscard]] uint32_t storeSnapshot(CSArchive& archive) override;
    [[nodiscard]] uint32_t loadSnapshot(CSArchive& archive) override;

private:
    int32_t m_ascentOverride = 0;
    int32_t m_descentOverride = 0;
};

// A line at a fixed x across the whole report.
class RDVerticalGuideline : public RDGuideline {
    DECLARE_SERIAL(RDVerticalGuideline)
public:
    static constexpr uint16_t RecordTag = 271;
    static constexpr uint16_t EndTag = 272;

    RDVerticalGuideline(RDRulerDefinition* ruler = nullptr, int32_t index = -1);

    int16_t isVertical() const override { return 1; }
    void markEdge(const RDReportObject& object, RDGuidelinePositions& record) const override;

    [[nodiscard]] uint32_t store(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t readRecord(CSRecordArchive& archive) override;
    [[nodiscard]] uint32_t serialize(CSArchive& archive) override;
};

// The default line metrics: the ascent and descent of the font new text
// objects take (220 and 0 without one) and their sum.
int32_t GetDefaultAscent(const RDReportDefinition* definition);
int32_t GetDefaultDescent(const RDReportDefinition* definition);
int32_t GetDefaultLineHeight(const RDReportDefinition* definition);
