#pragma once
// The connections an object had to guidelines, taken while it is still in
// its section, so that an object put back there joins the same guidelines
// again: at the same place in each guideline's list (the saved report
// writes connections in that order), with the same sides and values.
#include <cstdint>
#include <vector>

class RDReportObject;

class RDGuidelineAttachments {
public:
    // The object's connections in their order; nothing for an object in no
    // section of a report.
    void record(const RDReportObject& object);
    // Connects the object, back in its section, to each recorded guideline
    // still there at its recorded position; the first failure (14594).
    [[nodiscard]] uint32_t reattach(RDReportObject& object) const;
    bool isEmpty() const { return m_attachments.empty(); }

private:
    struct Attachment {
        bool vertical = false;     // on the report's ruler, else the section's
        int32_t guideline = 0;     // its place on its ruler
        int32_t position = 0;
        int32_t place = 0;         // the connection's place in the guideline's list
        int32_t horizontal = 2;
        int32_t verticalSide = 2;
        int32_t first = 0;
        int32_t second = 0;
    };
    std::vector<Attachment> m_attachments;
};
