// The page model a page export hands the PDF library straight from the
// formatted page, against the model the library's reader makes of the
// encapsulated page written for the same page: for each kind of object
// (fields, texts, tabs, lines, boxes; pictures and subreports, which only
// the encapsulated page carries), and for every page of the sample
// reports, whose PDFs drawn from either model are the same document, the
// same text and the same pixels.
#include "engines/exportlibs/pdf/EpfPageReader.h"
#include "engines/exportlibs/pdf/PdfPageDrawer.h"
#include "export/supervisor/ExportReportPages.h"
#include "fields/manager/RDFieldManager.h"
#include "formatting/adapters/PFReportPages.h"
#include "formatting/pages/PFFormattedPage.h"
#include "formatting/pages/PFLineAndBoxFormatter.h"
#include "foundation/utilities/RunProgram.h"
#include "objects/formats/objectformats/RDFontColour.h"
#include "objects/text/RDParagraph.h"
#include "objects/text/RDTextDefinition.h"
#include "objects/text/RDTextElement.h"
#include "objects/text/RDTextObject.h"
#include "report/definition/RDReportDefinition.h"
#include "report/document/RDReportDocument.h"
#include "report/objects/RDReportObject.h"
#include "tests/support/MissingTool.h"
#include "tests/tools/lumora/InProcessCommandLine.h"
#include "tests/tools/lumora/report/HistorySampleTest.h"
#include "tools/lumora/pages/FormattedReport.h"
#include "tools/lumora/report/HistoryStepWords.h"

#include <cairo-pdf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using exportlibs::EpfPage;

// Each page of a report as the reader reads its encapsulated form, and as
// the page export builds it straight (none where it leaves the page to
// its encapsulated form).
struct PdfModelledPage {
    EpfPage read;
    std::optional<EpfPage> built;
};

// `page` with its fonts and borders listed in the order its items first
// use them: the two models number them each in their own order (the
// reader the page's registrations, the builder the export's first use). A
// piece without text (a tab stop's) draws nothing in its font: its font
// is left out.
void pdfModelCanonicalIn(const EpfPage& fontsOf, EpfPage& page, std::vector<exportlibs::EpfFont>& fonts,
    std::vector<exportlibs::EpfBorder>& borders)
{
    const auto indexIn = [](auto& list, const auto& value) {
        const auto found = std::find(list.begin(), list.end(), value);
        if (found != list.end())
            return static_cast<uint16_t>(found - list.begin());
        list.push_back(value);
        return static_cast<uint16_t>(list.size() - 1);
    };
    for (exportlibs::EpfTextLine& line : page.texts)
        for (exportlibs::EpfTextSegment& segment : line.segments)
            segment.font = segment.text.empty() || segment.font >= fontsOf.fonts.size()
                ? 0xFFFF
                : indexIn(fonts, fontsOf.fonts[segment.font]);
    const auto border = [&](uint16_t index) {
        return index < fontsOf.borders.size() ? indexIn(borders, fontsOf.borders[index]) : uint16_t(0xFFFF);
    };
    for (exportlibs::EpfLine& line : page.lines)
        line.border = border(line.border);
    for (exportlibs::EpfBox& box : page.boxes)
        box.border = border(box.border);
    for (exportlibs::EpfSubPage& sub : page.subPages)
        pdfModelCanonicalIn(fontsOf, sub.content, fonts, borders);
}

EpfPage pdfModelCanonical(const EpfPage& page)
{
    EpfPage out = page;
    std::vector<exportlibs::EpfFont> fonts;
    std::vector<exportlibs::EpfBorder> borders;
    pdfModelCanonicalIn(page, out, fonts, borders);
    out.fonts = fonts;
    out.borders = borders;
    return out;
}

// The first difference of two canonical pages, for the failure's message.
std::string pdfModelFirstDifference(const EpfPage& a, const EpfPage& b)
{
    if (a.texts.size() != b.texts.size())
        return "texts " + std::to_string(a.texts.size()) + " and " + std::to_string(b.texts.size());
    for (size_t i = 0; i < a.texts.size(); ++i)
        if (!(a.texts[i] == b.texts[i])) {
            const auto& x = a.texts[i];
            const auto& y = b.texts[i];
            return "text " + std::to_string(i) + " (" + (x.segments.empty() ? "" : x.segments[0].text) + ") x "
                + std::to_string(x.x) + "/" + std::to_string(y.x) + " width " + std::to_string(x.width) + "/"
                + std::to_string(y.width) + " baseline " + std::to_string(x.baseline) + "/"
                + std::to_string(y.baseline) + " top " + std::to_string(x.top) + "/" + std::to_string(y.top)
                + " alignment " + std::to_string(x.alignment) + "/" + std::to_string(y.alignment) + " segments "
                + std::to_string(x.segments.size()) + "/" + std::to_string(y.segments.size()) + " clip "
                + std::to_string(x.clip.y) + "," + std::to_string(x.clip.height) + "/" + std::to_string(y.clip.y) + ","
                + std::to_string(y.clip.height);
        }
    if (!(a.fonts == b.fonts))
        return "fonts";
    if (!(a.fills == b.fills))
        return "fills";
    if (!(a.lines == b.lines) || !(a.boxes == b.boxes) || !(a.borders == b.borders))
        return "lines or boxes";
    return "geometry";
}

cairo_status_t pdfModelCollect(void* closure, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// The pages drawn as the PDF library draws them, into one document; its
// creation date, which differs from document to document, left out.
std::string pdfModelDrawn(const std::vector<const EpfPage*>& pages)
{
    std::string document;
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(pdfModelCollect, &document, 612, 792);
    lmxfpdf::PdfPageDrawer drawer;
    std::string why;
    for (const EpfPage* page : pages)
        EXPECT_TRUE(drawer.drawPage(surface, *page, why)) << why;
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
    return std::regex_replace(document, std::regex(R"(/CreationDate \(D:[^)]*\))"), "");
}

// What a page holds, for a failure's message.
std::string pdfModelSummaryOf(const EpfPage& page)
{
    std::string text = std::to_string(page.texts.size()) + " texts, " + std::to_string(page.lines.size())
        + " lines, " + std::to_string(page.boxes.size()) + " boxes, " + std::to_string(page.pictures.size())
        + " pictures, " + std::to_string(page.subPages.size()) + " subreport pages";
    for (const exportlibs::EpfLine& line : page.lines)
        text += "; line " + std::to_string(line.x1) + "," + std::to_string(line.y1) + " to " + std::to_string(line.x2)
            + "," + std::to_string(line.y2);
    for (const exportlibs::EpfBox& box : page.boxes)
        text += "; box " + std::to_string(box.frame.width) + " x " + std::to_string(box.frame.height);
    for (const exportlibs::EpfTextLine& line : page.texts) {
        text += "; text";
        for (const exportlibs::EpfTextSegment& segment : line.segments)
            text += " [" + segment.text + (segment.tabbed ? " tabbed" : "") + " mode " + std::to_string(segment.tabMode)
                + "]";
    }
    return text;
}

// The page header's title with a tab between its words, which a tab stop
// of its paragraph places.
uint32_t pdfModelWithTab(RDReportDocument& document)
{
    auto* text = dynamic_cast<RDTextObject*>(FindHistoryObject(document, "Text1"));
    const RDTextDefinition* definition = text ? text->getTextDefinition() : nullptr;
    const RDParagraph* paragraph = definition && definition->getParagraphCount() > 0 ? definition->getParagraph(0)
                                                                                     : nullptr;
    auto* element = paragraph && paragraph->getElementCount() > 0
        ? dynamic_cast<RDTextElement*>(paragraph->getElement(0))
        : nullptr;
    if (!element)
        return 1;
    element->setText(u"Orders\tby country");
    return 0;
}

// The page header's title with the page's first country after it: a text
// with a field in it, laid out anew on every page.
uint32_t pdfModelWithField(RDReportDocument& document)
{
    auto* text = dynamic_cast<RDTextObject*>(FindHistoryObject(document, "Text1"));
    RDReportDefinition* definition = document.getReportDefinition();
    auto* fields = definition ? dynamic_cast<RDFieldManager*>(definition->getFieldManager()) : nullptr;
    const RDTextDefinition* own = text ? text->getTextDefinition() : nullptr;
    const RDParagraph* paragraph = own && own->getParagraphCount() > 0 ? own->getParagraph(0) : nullptr;
    RDParagraphElement* element = paragraph && paragraph->getElementCount() > 0 ? paragraph->getElement(0) : nullptr;
    RDFieldDefinition* country = nullptr;
    if (!element || !fields || fields->findOrCreateDatabaseFieldByName(u"customers.country", country) || !country)
        return 1;
    return text->insertFieldElement(country, element->getFontColour().getFont(), 0, element->getLength());
}

// The page header's title as two paragraphs, spaced so that its box of
// 360 twips holds the first line and the top half of the second: the page
// prints a line more than a fifth inside a box that cannot grow.
uint32_t pdfModelWithTwoParagraphs(RDReportDocument& document)
{
    auto* text = dynamic_cast<RDTextObject*>(FindHistoryObject(document, "Text1"));
    if (!text || text->getBounds().bottom - text->getBounds().top != 360)
        return 1;
    if (uint32_t status = text->setPlainText(CString(u"Orders by country\r\nand their customers")))
        return status;
    text->setLineSpacing(240, RDParagraph::ExactSpacing);
    return 0;
}

class PdfPageModelTest : public HistorySampleTest {
protected:
    // The report at `path` run and each of its pages (at most `most`)
    // written and read back, and built as a model.
    // With `drawing`, that line or box of the report is laid out on the
    // pages as the page formatter lays out lines and boxes.
    std::vector<PdfModelledPage> modelledPages(const fs::path& path, uint32_t most = 1000,
        uint32_t (*edit)(RDReportDocument&) = nullptr, std::vector<std::string> parameters = {},
        const char* drawing = nullptr)
    {
        std::vector<PdfModelledPage> pages;
        ReleaseHostEngine();
        std::vector<std::string> words = {"lumora", "run", path.string(), "--dummy"};
        for (const std::string& parameter : parameters) {
            words.push_back("--param");
            words.push_back(parameter);
        }
        const CommandLineRun installed = RunCommandLineCaptured(words);
        EXPECT_EQ(installed.status, 0) << installed.output << installed.errors;
        ReleaseHostEngine();
        InstallSqliteQueryEngine();
        // As `lumora export` formats it (FormattedReport::open).
        FormattedReport report;
        ReportRunOptions options;
        options.parameters = std::move(parameters);
        if (edit)
            options.beforePass = edit;
        EXPECT_EQ(report.run.run(path.string(), options), 0);
        if (!report.run.document() || !report.run.dataSource() || !report.device.port())
            return pages;
        report.crossTabGrids = std::make_unique<CrossTabPageGrids>(report.run);
        report.pages
            = std::make_unique<PFReportPages>(*report.run.document(), *report.run.dataSource(), report.device.port());
        report.pages->setSubreportRunContext(report.run.formattingContext());
        RDReportDefinition* definition = report.run.document()->getReportDefinition();
        SIZE size{};
        if (definition && definition->getPrinter())
            definition->getPrintablePageWidth(size);
        if (size.cx > 0 && size.cy > 0)
            report.pages->setPageSize(size);
        // The PDF library's options, as the page export asks them.
        const std::map<uint16_t, uint32_t> pageOptions = PageExportOptions(0x806, 0, 0);
        ExportReportPages source(*report.pages, definition);
        RDReportDocument& document = *report.run.document();
        PFLineAndBoxModel drawings;
        if (RDReportObject* object = drawing ? FindHistoryObject(document, drawing) : nullptr)
            (object->isBoxObject() ? drawings.boxes : drawings.lines).push_back(object);
        drawings.sectionOrder = [&document](const RDSection* section) {
            int32_t order = 0;
            while (const RDSection* each = FindHistorySection(document, std::to_string(order))) {
                if (each == section)
                    return order;
                ++order;
            }
            return order;
        };
        lmxfpdf::EpfPageReader reader;
        for (uint32_t number = 1; number <= most && source.hasPage(number); ++number) {
            PdfModelledPage page;
            uint32_t asked = number;
            PFFormattedPage* formatted = nullptr;
            EXPECT_EQ(report.pages->getPage(asked, formatted), 0u);
            if (formatted && drawing) {
                EXPECT_EQ(formatted->ensureLinesAndBoxes(drawings), 0u);
            }
            ExportWrittenPage written;
            EXPECT_EQ(source.writePage(number, pageOptions, true, -1, written), 0u);
            EXPECT_TRUE(written.block && reader.read(written.block.get(), written.size, page.read))
                << "page " << number << ": " << reader.error();
            ExportWrittenPage modelled;
            bool built = false;
            EpfPage model;
            EXPECT_EQ(source.buildPageModel(number, pageOptions, model, modelled, built), 0u);
            if (built) {
                EXPECT_EQ(modelled.pageNumber, written.pageNumber);
                EXPECT_EQ(modelled.isLastPage, written.isLastPage);
                page.built = std::move(model);
            }
            pages.push_back(std::move(page));
        }
        return pages;
    }

    // Every built page is the page read, up to the order of its lists.
    static void expectSameModels(const std::vector<PdfModelledPage>& pages)
    {
        for (size_t i = 0; i < pages.size(); ++i) {
            if (!pages[i].built)
                continue;
            const EpfPage read = pdfModelCanonical(pages[i].read);
            const EpfPage built = pdfModelCanonical(*pages[i].built);
            EXPECT_TRUE(read == built) << "page " << i + 1 << ": " << pdfModelFirstDifference(read, built);
        }
    }

    fs::path sample(const char* name)
    {
        const fs::path path = m_folder.path() / name;
        const SampleReport* report = FindSampleReport(name);
        EXPECT_NE(report, nullptr) << name;
        EXPECT_EQ(report ? WriteSampleReport(*report, CString::FromUtf8(path.string())) : 1u, 0u) << name;
        return path;
    }

    ScopedEnvironment m_registry{"LUMORA_REGISTRY_DIR", (m_folder.path() / "registry").c_str()};
};

TEST_F(PdfPageModelTest, EachKindOfObjectIsBuiltAsItsPageIsReadOrLeftToItsEncapsulatedForm)
{
    struct Case {
        const char* kind;
        // A sample report, or orders-by-country edited by the script.
        const char* report;
        const char* script;
        // An edit of the report in the run, before its first pass.
        uint32_t (*edit)(RDReportDocument& document);
        // A line or box laid out on the pages.
        const char* drawing;
        bool built;
        // What page 1's model must hold.
        bool (*holds)(const EpfPage& page);
    };
    const Case cases[] = {
        {"fields", nullptr, "", nullptr, nullptr, true,
            [](const EpfPage& page) {
                return std::any_of(page.texts.begin(), page.texts.end(), [](const exportlibs::EpfTextLine& line) {
                    return !line.baselineKnown && !line.segments.empty()
                        && line.segments[0].text == "Sparkling Lemonade";
                });
            }},
        {"texts", nullptr, "text Text1 Sales by country and customer\n", nullptr, nullptr, true,
            [](const EpfPage& page) {
                return std::any_of(page.texts.begin(), page.texts.end(), [](const exportlibs::EpfTextLine& line) {
                    return line.baselineKnown && !line.segments.empty()
                        && line.segments.back().text.find("customer") != std::string::npos;
                });
            }},
        {"texts with fields", nullptr, "", pdfModelWithField, nullptr, true,
            [](const EpfPage& page) {
                return std::any_of(page.texts.begin(), page.texts.end(), [](const exportlibs::EpfTextLine& line) {
                    return line.baselineKnown && line.segments.size() >= 2
                        && line.segments.back().text == "Austria";
                });
            }},
        {"texts of two paragraphs", nullptr, "", pdfModelWithTwoParagraphs, nullptr, true,
            [](const EpfPage& page) {
                const auto lineOf = [&page](const char* text) {
                    return std::find_if(page.texts.begin(), page.texts.end(), [text](const exportlibs::EpfTextLine& line) {
                        std::string whole;
                        for (const exportlibs::EpfTextSegment& segment : line.segments)
                            whole += segment.text;
                        return line.baselineKnown && whole == text;
                    });
                };
                const auto first = lineOf("Orders by country");
                const auto second = lineOf("and their customers");
                return first != page.texts.end() && second != page.texts.end()
                    && second->baseline - first->baseline == 240 && second->clip.height == 240;
            }},
        {"tabs", nullptr, "", pdfModelWithTab, nullptr, true,
            [](const EpfPage& page) {
                return std::any_of(page.texts.begin(), page.texts.end(), [](const exportlibs::EpfTextLine& line) {
                    return std::any_of(line.segments.begin(), line.segments.end(),
                        [](const exportlibs::EpfTextSegment& segment) { return segment.tabbed; });
                });
            }},
        {"lines", nullptr, "insert line 0 0 500 4000 0\n", nullptr, "Line1", true,
            [](const EpfPage& page) { return page.lines.size() == 1 && page.lines[0].x2 - page.lines[0].x1 == 4000; }},
        {"boxes", nullptr, "insert box 0 100 100 2000 300\n", nullptr, "Box1", true,
            [](const EpfPage& page) {
                return page.boxes.size() == 1 && page.boxes[0].frame.width == 2000 && page.boxes[0].frame.height == 300;
            }},
        {"pictures", "product-pictures.rpt", nullptr, nullptr, nullptr, false,
            [](const EpfPage& page) { return !page.pictures.empty(); }},
        {"subreports", "customer-orders.rpt", nullptr, nullptr, nullptr, false,
            [](const EpfPage& page) { return !page.subPages.empty(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::path report = m_report;
        if (c.report) {
            report = sample(c.report);
        } else if (c.script && *c.script) {
            report = m_folder.path() / (std::string(c.kind) + ".rpt");
            const ProgramRun run = runHistoryScript(c.script, report);
            ASSERT_EQ(run.status, 0) << run.output;
        }
        const std::vector<PdfModelledPage> pages = modelledPages(report, 2, c.edit, {}, c.drawing);
        ASSERT_FALSE(pages.empty());
        EXPECT_EQ(pages[0].built.has_value(), c.built);
        const EpfPage& first = pages[0].built ? *pages[0].built : pages[0].read;
        EXPECT_TRUE(c.holds(first)) << pdfModelSummaryOf(first);
        expectSameModels(pages);
    }
}

TEST_F(PdfPageModelTest, TheSampleReportsDrawTheSamePdfFromEitherModel)
{
    const std::pair<const char*, std::vector<std::string>> reports[] = {{"orders-by-country.rpt", {}},
        {"every-kind.rpt", {"Region=North"}}, {"orders-crosstab.rpt", {}}, {"product-pictures.rpt", {}},
        {"customer-orders.rpt", {}}, {"customer-orders-on-demand.rpt", {}}};
    size_t builtPages = 0;
    std::string ordersRead, ordersEither;
    for (const auto& [name, parameters] : reports) {
        SCOPED_TRACE(name);
        const std::vector<PdfModelledPage> pages = modelledPages(sample(name), 12, nullptr, parameters);
        ASSERT_FALSE(pages.empty());
        expectSameModels(pages);
        std::vector<const EpfPage*> read, either;
        for (const PdfModelledPage& page : pages) {
            read.push_back(&page.read);
            either.push_back(page.built ? &*page.built : &page.read);
            builtPages += page.built ? 1 : 0;
        }
        const std::string fromRead = pdfModelDrawn(read);
        const std::string fromEither = pdfModelDrawn(either);
        EXPECT_EQ(fromRead.size(), fromEither.size());
        EXPECT_TRUE(fromRead == fromEither);
        if (std::string("orders-by-country.rpt") == name) {
            EXPECT_TRUE(std::all_of(pages.begin(), pages.end(), [](const PdfModelledPage& page) { return page.built; }));
            ordersRead = fromRead;
            ordersEither = fromEither;
        }
    }
    EXPECT_GT(builtPages, 0u);

    // Poppler reads the same text and paints the same pixels.
    if (!fs::exists("/usr/bin/pdftotext") || !fs::exists("/usr/bin/pdftoppm"))
        SKIP_OR_FAIL_FOR_MISSING_TOOL("poppler-utils");
    const fs::path read = m_folder.path() / "read.pdf";
    const fs::path built = m_folder.path() / "built.pdf";
    std::ofstream(read, std::ios::binary) << ordersRead;
    std::ofstream(built, std::ios::binary) << ordersEither;
    for (const char* tool : {"pdftotext", "pdftoppm"}) {
        std::vector<std::string> outputs;
        for (const fs::path& pdf : {read, built}) {
            const fs::path out = fs::path(pdf).replace_extension(tool);
            std::vector<CString> arguments;
            if (std::string(tool) == "pdftoppm")
                arguments = {u"-r", u"72", u"-f", u"1", u"-l", u"3"};
            arguments.push_back(CString::FromUtf8(pdf.string()));
            arguments.push_back(CString::FromUtf8(out.string()));
            int32_t exit = -1;
            const CString program = CString(u"/usr/bin/") + CString::FromUtf8(tool);
            EXPECT_TRUE(RunProgram(program.GetString(), arguments, 0, true, &exit));
            EXPECT_EQ(exit, 0) << tool;
            // pdftoppm writes a picture a page, named from its last word.
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(m_folder.path()))
                if (entry.path().string().rfind(out.string(), 0) == 0)
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            std::string all;
            for (const fs::path& file : files) {
                std::ifstream in(file, std::ios::binary);
                all += std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
            }
            outputs.push_back(all);
        }
        EXPECT_FALSE(outputs[0].empty()) << tool;
        EXPECT_TRUE(outputs[0] == outputs[1]) << tool;
    }
}

} // namespace
