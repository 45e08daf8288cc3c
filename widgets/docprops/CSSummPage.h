#pragma once
// The Summary page of the document properties sheet: the report's title,
// subject, author, keywords, comments and template in edits, the
// application's name, and the save-preview-picture check box. With
// m_readOnly 0 every edit is read-only and the check box disabled.
#include "widgets/docprops/DocPropertiesFields.h"
#include "widgets/sheets/CSPropertyPage.h"

class CSSummPage : public CSPropertyPage, public SummaryFields {
    DECLARE_DYNAMIC(CSSummPage)
public:
    static constexpr UINT TemplateId = 4096;
    static constexpr int AuthorId = 4097;
    static constexpr int KeywordsId = 4098;
    static constexpr int SubjectId = 4099;
    static constexpr int TemplateNameId = 4100;
    static constexpr int ApplicationId = 4101;
    static constexpr int CommentsId = 4112;
    static constexpr int TitleId = 4113;
    static constexpr int SavePreviewId = 4114;

    CSSummPage();

    BOOL OnInitDialog() override;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
