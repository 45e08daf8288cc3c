#pragma once
// What the report wizard keeps while it builds a chart or map on an OLAP
// grid: the report document, the cube information (one use held), a copy
// of the grid's settings and the OLAP grid chosen for it.
#include "analysis/olapview/OlapGridSettings.h"

#include <cstdint>
#include <memory>

class RDAreaPair;
class RDFieldDefinitionInterface;
class RDOlapCubeInfo;
class RDOlapGridObject;
class RDReportDocument;

class ReportWizardOlapData {
public:
    // Takes over the use (CSDoc::hold) that the caller took of a main
    // report's `document` for the wizard; release gives it back.
    explicit ReportWizardOlapData(RDReportDocument* document);
    ~ReportWizardOlapData() { release(); }
    ReportWizardOlapData(const ReportWizardOlapData&) = delete;
    ReportWizardOlapData& operator=(const ReportWizardOlapData&) = delete;

    // Gives back the use of the cube held before and takes one of `cube`.
    uint32_t setCubeInfo(RDOlapCubeInfo* cube);
    RDOlapCubeInfo* getCubeInfo() const { return m_cubeInfo; }
    // None once released.
    OlapGridSettings* getSettings() const { return m_settings.get(); }
    RDOlapGridObject* getGridObject() const { return m_grid; }
    void setGridObject(RDOlapGridObject* grid) { m_grid = grid; }

    // The first group area pair grouped on `field`, else the report header
    // and footer pair.
    RDAreaPair* findGroupAreaPairForField(const RDFieldDefinitionInterface* field) const;
    // The OLAP grid nearest the detail area's last section: the first one
    // of the sections from that one back to the first, else from it on to
    // the last. 1 when one is found, else 0 (`grid` untouched).
    int32_t findOlapGridObject(RDOlapGridObject*& grid) const;
    // The cube's use given back, the settings' copies and interfaces let
    // go, and the document's use released when it is a main report's.
    // Twice is harmless.
    void release();

private:
    RDReportDocument* m_document = nullptr;
    RDOlapCubeInfo* m_cubeInfo = nullptr;
    std::unique_ptr<OlapGridSettings> m_settings;
    RDOlapGridObject* m_grid = nullptr;
};
