/*
 * Swaps three sets of makers out on construction, notes which record tags already have a maker or
 * a reader, and then installs the real kinds. On destruction it clears just the entries that were
 * empty before and hands the three sets back. The notes are only right if taken before the install
 * calls, so that order must stay.
 */
#pragma once
// The report's real object formats and kinds of object (fields, texts,
// lines and boxes, pictures, cross-tabs), for the life of the object, in a program
// whose other tests work with the report tests' doubles: what it
// installed is taken out again, the doubles' makers put back.
#include "analysis/crosstabobject/RDCrossTabObject.h"
#include "fields/objects/RDFieldObjectKinds.h"
#include "objects/drawing/DrawingObjectKinds.h"
#include "objects/formats/RDObjectFormatsInstallation.h"
#include "objects/pictures/RDPictureObjectsInstallation.h"
#include "objects/text/RDTextObjectsInstallation.h"
#include "report/objects/RDAdornmentTypeInterface.h"
#include "report/objects/RDFontColourInterface.h"
#include "report/objects/RDReportObjectFormatInterface.h"
#include "report/objects/RDReportObjectKinds.h"

#include <array>

namespace commandsobjectstest {

class RealObjectKindsInstalled {
public:
    // Passing null empties each slot and returns the makers that were in it, which are kept for
    // the destructor.
    RealObjectKindsInstalled()
        : m_objectFormats(RDReportObjectFormatInterface::setMakers(nullptr)),
          m_borders(RDAdornmentTypeInterface::setMakers(nullptr)),
          m_fontColours(RDFontColourInterface::setMakers(nullptr))
    {
        for (size_t i = 0; i < Tags.size(); ++i) {
            m_hadMaker[i] = RDReportObjectKinds::makerForRecord(Tags[i]) != nullptr;
            m_hadReader[i] = RDReportObjectKinds::readerForRecord(Tags[i]) != nullptr;
        }
        installObjectFormatMakers();
        installFieldObjectKinds();
        installTextObjectKinds();
        installDrawingObjectKinds();
        installPictureObjectKinds();
        installCrossTabObjectKind();
    }
    ~RealObjectKindsInstalled()
    {
        for (size_t i = 0; i < Tags.size(); ++i) {
            // Maker and reader are tracked apart, since a tag may have had one without the other.
            if (!m_hadMaker[i])
                RDReportObjectKinds::installMaker(Tags[i], nullptr, nullptr);
            if (!m_hadReader[i])
                RDReportObjectKinds::installRecordReader(Tags[i], nullptr);
        }
        RDFontColourInterface::setMakers(m_fontColours);
        RDAdornmentTypeInterface::setMakers(m_borders);
        RDReportObjectFormatInterface::setMakers(m_objectFormats);
    }
    RealObjectKindsInstalled(const RealObjectKindsInstalled&) = delete;
    RealObjectKindsInstalled& operator=(const RealObjectKindsInstalled&) = delete;

private:
    // The flag arrays are indexed by position in this list, so their sizes must match it. A tag
    // missing here would keep its installed maker and reader after destruction.
    static constexpr std::array<uint16_t, 7> Tags{RDReportObjectKinds::FieldRecord, RDReportObjectKinds::TextRecord,
        RDReportObjectKinds::LineRecord, RDReportObjectKinds::BoxRecord, RDReportObjectKinds::OleRecord,
        RDReportObjectKinds::BlobFieldRecord, RDReportObjectKinds::CrossTabRecord};

    // Borrowed pointers, never deleted here; what they point to must outlive this object.
    const RDReportObjectFormatInterface::Makers* m_objectFormats;
    const RDAdornmentTypeInterface::Makers* m_borders;
    const RDFontColourInterface::Makers* m_fontColours;
    std::array<bool, 7> m_hadMaker{};
    std::array<bool, 7> m_hadReader{};
};

} // namespace commandsobjectstest
