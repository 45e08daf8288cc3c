#pragma once
// A designer editor factory for tests: it keeps every request it is given
// and answers as a user would who clicked OK after setting the given
// values (or Cancel), building the command the real editors build: the
// object format and border changes for every listed object.
#include "automation/designer/DesignerEditorFactory.h"
#include "automation/designer/CssClasses.h"
#include "commands/formats/RDFormatMultipleObjectCommand.h"
#include "objects/formats/objectformats/RDAdornmentType.h"
#include "objects/formats/objectformats/RDReportObjectFormat.h"
#include "platform/user/MessageBox.h"
#include "report/objects/RDReportObject.h"

#include <memory>
#include <new>
#include <optional>
#include <vector>

class DesignerEditorDouble : public DesignerEditorFactory {
public:
    DesignerEditorDouble() : m_previous(SetDesignerEditorFactory(this)) {}
    ~DesignerEditorDouble() override { (void)SetDesignerEditorFactory(m_previous); }
    DesignerEditorDouble(const DesignerEditorDouble&) = delete;
    DesignerEditorDouble& operator=(const DesignerEditorDouble&) = delete;

    // What one format editor was opened with; the records as they were.
    struct Opened {
        FormatEditorKind editor;
        int32_t captionId;
        int32_t pageTemplateId;
        int32_t pageCaptionId;
        HWND owner;
        std::vector<RDReportObject*> objects;
        size_t textObjects;
        size_t fieldObjects;
        int32_t valueType;
        uint16_t canGrowState;
        uint16_t flag;
        std::optional<int32_t> mergedAlignment;
        bool hasFieldFormat;
        bool hasFontColour;
        bool hasFontDescription;
        bool hasTextOptions;
    };

    int32_t runFormatEditor(RDReportDocument& document, const FormatEditorRequest& request,
        CSCommand*& command) override
    {
        Opened opened{request.editor, request.captionId, request.pageTemplateId, request.pageCaptionId,
            request.owner, {}, request.textObjects ? static_cast<size_t>(request.textObjects->getSize()) : 0,
            request.fieldObjects ? static_cast<size_t>(request.fieldObjects->getSize()) : 0, request.valueType,
            request.canGrowState, request.flag, std::nullopt, request.fieldFormat != nullptr,
            request.fontColour != nullptr, request.fontDescription != nullptr, request.textOptions != nullptr};
        for (int32_t i = 0; request.objects && i < request.objects->getSize(); ++i)
            opened.objects.push_back(request.objects->object(i));
        if (request.objectFormat && request.objectFormat->carries(RDReportObjectFormatInstance::HorAlignmentBit))
            opened.mergedAlignment = request.objectFormat->getHorAlignment();
        editors.push_back(opened);
        command = nullptr;
        // The user changes the alignment on a page whatever is clicked
        // after; only OK hands the change over.
        if (alignment && request.objectFormat && request.border) {
            RDReportObjectFormat format(*request.objectFormat);
            format.setHorAlignment(*alignment);
            command = new (std::nothrow)
                RDFormatMultipleObjectCommand(&document, opened.objects, format, *request.border);
        }
        return answer;
    }
    uint32_t initSectionExpert(RDReportDocument&, int16_t sectionNumber) override
    {
        sectionExperts.push_back(sectionNumber);
        return initStatus;
    }
    int32_t runSectionExpert(RDReportDocument&, SectionExpertChanges& changes) override
    {
        changes = sectionChanges;
        return answer;
    }
    int32_t runCssClassDialog(RDReportDocument&, HWND owner, int32_t& kind, CString& className) override
    {
        cssOwners.push_back(owner);
        kind = cssKind;
        className = cssClassName;
        return answer;
    }

    // What the user answers, and the alignment set before answering (none:
    // nothing changed).
    int32_t answer = IDOK;
    std::optional<int32_t> alignment;
    uint32_t initStatus = 0;
    SectionExpertChanges sectionChanges;
    int32_t cssKind = 0;
    CString cssClassName;

    std::vector<Opened> editors;
    std::vector<int16_t> sectionExperts;
    std::vector<HWND> cssOwners;

private:
    DesignerEditorFactory* m_previous;
};
