/*
 * Tests PreviewWindow with a real Qt event loop. The fixture's services make printer contexts (a
 * real PDF context when the driver is "PDF", a recording context otherwise, or none when
 * printerWorks is false), screen contexts wrapped so that their calls land in lastPage once the
 * window drops them, and a print callback that collects queue entries. The main tests print a file
 * through printFile on a PDF context and require the window to draw the same texts at the same
 * places on every page, and the same glyphs from the same faces. Others cover scale and paper,
 * keys and wheel, waiting for the last page, clamping, new settings, the print gate, read errors,
 * files that change, empty files and unusable printers.
 */
#include "preview/preview_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWheelEvent>
#include <filesystem>
#include <tuple>
#include <vector>

#include "doubles/recording_layer.h"
#include "listing/print_file.h"
#include "listing/print_run.h"
#include "listing_fixture.h"
#include "platform/devices/pdf_device_context.h"
#include "platform/devices/screen_device_context.h"
#include "platform/printing/print_sink.h"
#include "support/temp_dir.h"

namespace {

using platform::RecordingDeviceContext;
using Call = RecordingDeviceContext::Call;

// A text drawn: what, where and within what.
using TextRun = std::tuple<platform::DeviceOp, std::string, int, int, int, int, int, int>;

// Only text draws are kept, in the order drawn.
std::vector<TextRun> textRuns(const std::vector<Call>& calls) {
    std::vector<TextRun> runs;
    for (const Call& c : calls)
        if (c.op == platform::DeviceOp::DrawTextAt || c.op == platform::DeviceOp::DrawTextRight ||
            c.op == platform::DeviceOp::DrawTextClipped)
            runs.emplace_back(c.op, c.text, c.x, c.y, c.rect.left, c.rect.top, c.rect.right,
                              c.rect.bottom);
    return runs;
}

// The texts of each page of a recorded document.
std::vector<std::vector<TextRun>> pagesOf(const std::vector<Call>& calls) {
    std::vector<std::vector<TextRun>> pages;
    std::vector<Call> page;
    for (const Call& c : calls) {
        // The buffer is cleared at StartPage, and a page is only emitted at EndPage, so the calls
        // of a page that never ended are dropped.
        if (c.op == platform::DeviceOp::StartPage) page.clear();
        page.push_back(c);
        if (c.op == platform::DeviceOp::EndPage) pages.push_back(textRuns(page));
    }
    return pages;
}

// A screen device context whose calls are recorded; the record is handed over when the
// window is done with the page.
class RecordedScreen : public platform::RecordingLayer {
  public:
    // The base layer binds to *screen before the pointer is moved into m_screen; moving the
    // unique_ptr does not move the context itself, so the reference stays valid.
    RecordedScreen(std::unique_ptr<platform::DeviceContext> screen, std::vector<Call>* keep)
        : RecordingLayer(*screen), m_screen(std::move(screen)), m_keep(keep) {}
    // The recorded calls are copied out when the window destroys this context, so the vector
    // behind m_keep must outlive it.
    ~RecordedScreen() override { *m_keep = calls; }

  private:
    std::unique_ptr<platform::DeviceContext> m_screen;
    std::vector<Call>* m_keep;
};

// One character of a listing line as a device drew it: where, from which face (empty for
// the listing font, else the fallback face's family) and which glyph.
using DrawnCell = std::tuple<double, QString, std::uint16_t>;

// The listing lines a device context drew, character by character, page by page. `Device`
// is a context with lastLine() and fallbackFamily(), which sits under this layer.
template <typename Device>
class CellLayer : public platform::RecordingLayer {
  public:
    // The layer forwards to device and also keeps it, to read back each drawn line's characters.
    explicit CellLayer(Device& device) : RecordingLayer(device), m_device(device) {}

    std::vector<std::vector<std::vector<DrawnCell>>> pages;  // lines of each page

    // The page entry is opened before forwarding, so lines drawn on this page are filed under it.
    int startPage() override {
        pages.emplace_back();
        return RecordingLayer::startPage();
    }
    void drawTextClipped(int x, int y, const platform::Rect& clip, std::string_view text) override {
        RecordingLayer::drawTextClipped(x, y, clip, text);
        std::vector<DrawnCell> line;
        // lastLine is read after forwarding and holds the characters the device has just drawn; a
        // negative fallback means the listing font, stored as an empty family.
        for (const platform::DrawnCharacter& c : m_device.lastLine())
            line.emplace_back(c.x, c.fallback < 0 ? QString() : m_device.fallbackFamily(c.fallback),
                              c.glyph);
        // Lines drawn before any startPage are not recorded.
        if (!pages.empty()) pages.back().push_back(std::move(line));
    }

  private:
    Device& m_device;
};

class QuietContext : public ListingContext {
  public:
    explicit QuietContext(const ListingSettings& settings) : m_settings(settings) {}
    const ListingSettings& settings() const override { return m_settings; }
    void setStatusText(std::string_view) override {}
    void setProgress(std::uint64_t, std::uint64_t) override {}
    PumpResult pumpMessages() override { return PumpResult::Continue; }

  private:
    const ListingSettings& m_settings;
};

platform::DeviceMode a4() {
    platform::DeviceMode mode;
    mode.deviceName = "Print to PDF";
    mode.fields = platform::kHasOrientation | platform::kHasPaperSize | platform::kHasCopies;
    mode.paperSize = platform::kPaperA4;
    return mode;
}

class PreviewWindowTest : public ::testing::Test {
  protected:
    TempDir dir;
    ListingSettings settings = fixedSettings();
    // By default the printer is the recording driver named Recorder, with no device mode and the
    // PDF fallback off.
    PreviewPrinter printer{{"Recording", "Recorder", ""}, std::nullopt, false};
    // Setting printerWorks to false makes every later printer context request return null;
    // printersMade counts the requests.
    bool printerWorks = true;
    int printersMade = 0;
    std::vector<Call> lastPage;  ///< what the window drew last, as the screen was asked
    std::vector<QueueEntry> printed;
    std::unique_ptr<PreviewWindow> window;

    void TearDown() override {
        // The window is destroyed first, then queued events are handled before the next test
        // begins.
        window.reset();
        QCoreApplication::processEvents();
    }

    PreviewServices services() {
        PreviewServices s;
        s.createPrinterContext =
            [this](const platform::DeviceNames& names,
                   const platform::DeviceMode* mode) -> std::unique_ptr<platform::DeviceContext> {
            ++printersMade;
            // A null context models a printer that cannot be used.
            if (!printerWorks) return nullptr;
            // The real PDF context is used by the tests that compare the window with a PDF of the
            // file.
            if (names.driver == "PDF") return platform::createPrinterContext(names, mode);
            return std::make_unique<RecordingDeviceContext>();
        };
        s.createScreenDC = [this](QPainter& painter, const PageGeometry& page, double scale,
                                  QPointF origin) -> std::unique_ptr<platform::DeviceContext> {
            // Each painted page gets a fresh screen context whose calls are handed to lastPage
            // when the window drops it.
            return std::make_unique<RecordedScreen>(
                std::make_unique<platform::ScreenDeviceContext>(painter, page.width, page.height,
                                                                page.dpi, scale, origin),
                &lastPage);
        };
        s.print = [this](const QueueEntry& file) { printed.push_back(file); };
        return s;
    }

    /// Shows the window with the file at `path`.
    void Show(const std::string& path) {
        window = std::make_unique<PreviewWindow>(services());
        window->show();
        window->activateWindow();
        // The file is shown only once the window is active, so key clicks sent later reach it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->showFile(QueueEntry{path, path}, settings, printer);
    }

    /// Lets the window handle what is waiting until `done` holds (or a generous while).
    template <typename Done>
    bool WaitFor(Done done) {
        QElapsedTimer timer;
        timer.start();
        // Events are handled in slices of up to 10 ms for at most 10 seconds, and the condition is
        // checked once more at the end.
        while (!done() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return done();
    }

    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(window.get(), key, modifiers);
    }

    std::string Label() const { return window->navigation().label(); }
};

TEST_F(PreviewWindowTest, draws_the_same_texts_at_the_same_places_as_the_pdf_of_the_file) {
    struct Case {
        const char* what;
        bool textModes;  // Encoding=utf-8, Wrap and FormFeed on
        std::string contents;
    };
    const Case cases[] = {
        {"the defaults", false, numberedLines(300) + "\tint x;\n"},
        {"utf-8, wrapped lines, form feeds", true,
         numberedLines(100) + "na\xC3\xAFve caf\xC3\xA9 \xE2\x80\x94 \xC3\xBC\t\xCE\x95\xCE\xBB\n" +
             std::string(300, 'w') + "\n\f" + numberedLines(150) + "bad \xFF\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Settings are shared by both cases, so each case sets encoding, wrap and form feed
        // afresh.
        settings.encoding = c.textModes ? "utf-8" : "";
        settings.wrap = settings.formFeed = c.textModes;
        const std::string path = dir.write("main.c", c.contents);
        // The old PDF is removed so that the existence check below proves this case wrote a new
        // one.
        std::filesystem::remove(dir / "main.c.pdf");
        printer = PreviewPrinter{{"PDF", "Print to PDF", dir.path()}, a4(), false};

        // The file printed on the PDF printer, every call recorded on its way.
        std::vector<std::vector<TextRun>> pdfPages;
        {
            auto pdf = platform::createPrinterContext(printer.names, &*printer.mode);
            ASSERT_TRUE(pdf);
            platform::RecordingLayer layer(*pdf);
            platform::FontRequest font = settings.font;
            // The font height is scaled to the PDF context's vertical dpi, as a print run does.
            font.height = scaleFontHeight(font.height, layer.dotsPerInchY());
            const auto id = layer.createFont(font);
            QuietContext context(settings);
            ASSERT_TRUE(printFile(layer, id, path, path, context));
            pdfPages = pagesOf(layer.calls);
        }
        // At least two pages are needed for the paging loop below to test anything.
        ASSERT_GE(pdfPages.size(), 2u);
        ASSERT_TRUE(std::filesystem::exists(dir / "main.c.pdf"));

        Show(path);
        // Waiting for the counting pass to finish means the page count is known before pages are
        // compared.
        ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
        EXPECT_EQ(window->navigation().pageCount(), int(pdfPages.size()));
        for (size_t page = 1; page <= pdfPages.size(); ++page) {
            SCOPED_TRACE(page);
            EXPECT_EQ(window->navigation().page(), int(page));
            // After each PageDown, the next comparison reads the calls of the page the window has
            // just drawn.
            EXPECT_EQ(textRuns(lastPage), pdfPages[page - 1]);
            EXPECT_FALSE(window->pageImage().isNull());
            Key(Qt::Key_PageDown);
        }
        // Paging through the whole file must leave no notice.
        EXPECT_TRUE(window->notice().isEmpty()) << window->notice().toStdString();
    }
}

TEST_F(PreviewWindowTest, draws_each_character_from_the_face_the_pdf_takes_it_from_on_its_cells) {
    // A fallback face's snowman, a byte that is not UTF-8, a character no installed face has
    // and a wide character, each on the listing font's cells.
    settings.encoding = std::string(kEncodingUtf8);
    const std::string path =
        dir.write("faces.txt", numberedLines(3) +
                                   "snow \xE2\x98\x83 man\nbad \xFF byte\n"
                                   "box \xEE\x80\x80 and \xE4\xB8\xAD\ttab\n\xC3\xA9t\xC3\xA9\n");
    platform::DeviceMode mode = a4();
    printer = PreviewPrinter{{"PDF", "Print to PDF", dir.path()}, mode, false};

    std::vector<std::vector<std::vector<DrawnCell>>> printed;
    {
        platform::PdfDeviceContext pdf(std::make_unique<platform::FolderSink>(dir.path()), mode);
        // Line recording makes the PDF context keep per-character cells for lastLine().
        pdf.recordLines(true);
        CellLayer<platform::PdfDeviceContext> layer(pdf);
        platform::FontRequest font = settings.font;
        font.height = scaleFontHeight(font.height, layer.dotsPerInchY());
        const auto id = layer.createFont(font);
        QuietContext context(settings);
        ASSERT_TRUE(printFile(layer, id, path, path, context));
        printed = layer.pages;
    }
    // This short file fits on a single page.
    ASSERT_EQ(printed.size(), 1u);

    std::vector<std::vector<std::vector<DrawnCell>>> shown;
    // The lambda runs at once, building the fixture's services but with the screen context
    // replaced by one that records cells.
    window = std::make_unique<PreviewWindow>([&] {
        PreviewServices s = services();
        s.createScreenDC = [&](QPainter& painter, const PageGeometry& page, double scale,
                               QPointF origin) -> std::unique_ptr<platform::DeviceContext> {
            // As with RecordedScreen, the layer binds to *dc before dc is moved into screen, and
            // the pages are copied into shown on destruction.
            struct Screen : CellLayer<platform::ScreenDeviceContext> {
                Screen(std::unique_ptr<platform::ScreenDeviceContext> dc,
                       std::vector<std::vector<std::vector<DrawnCell>>>* keep)
                    : CellLayer(*dc), screen(std::move(dc)), keep(keep) {}
                ~Screen() override { *keep = pages; }
                std::unique_ptr<platform::ScreenDeviceContext> screen;
                std::vector<std::vector<std::vector<DrawnCell>>>* keep;
            };
            return std::make_unique<Screen>(
                std::make_unique<platform::ScreenDeviceContext>(painter, page.width, page.height,
                                                                page.dpi, scale, origin),
                &shown);
        };
        return s;
    }());
    window->show();
    window->showFile(QueueEntry{path, path}, settings, printer);
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    ASSERT_EQ(shown.size(), 1u);
    // Both sides must draw the same number of listing lines before the cells are compared line by
    // line.
    ASSERT_EQ(shown[0].size(), printed[0].size());
    for (size_t line = 0; line < printed[0].size(); ++line)
        EXPECT_EQ(shown[0][line], printed[0][line]) << "line " << line;

    // The listing font has no snowman: both draw it from a fallback face.
    bool fallback = false;
    // Index 3 is the first line after the three numbered lines.
    for (const DrawnCell& cell : printed[0][3]) fallback |= !std::get<1>(cell).isEmpty();
    EXPECT_TRUE(fallback);
}

TEST_F(PreviewWindowTest, the_page_is_drawn_at_the_zooms_scale_with_the_paper_around_it) {
    Show(dir.write("a.c", numberedLines(10)));
    const PageGeometry& page = *window->page();
    // The recording page is 800 dots wide at 300 dpi, so half an inch is 150 dots each side,
    // giving 1100.
    EXPECT_EQ(page.paperWidth, 800 + 300);  // no paper known: half an inch all round
    const QImage& image = window->pageImage();
    ASSERT_FALSE(image.isNull());
    // The image is the paper size times the scale, give or take a pixel of rounding.
    EXPECT_NEAR(image.width(), page.paperWidth * window->pageScale(), 1);
    EXPECT_NEAR(image.height(), page.paperHeight * window->pageScale(), 1);
    const QSize room = window->findChild<QScrollArea*>()->maximumViewportSize();
    // Fit page is the starting zoom, so the whole page fits the scroll area's viewport.
    EXPECT_LE(image.height(), room.height()) << "fit page: the whole page in the window";

    Key(Qt::Key_1);
    EXPECT_EQ(window->zoom().label(), "100%");
    // At 100%, each page dot covers logicalDpiY / 300 screen pixels, because the page is laid out
    // at 300 dpi.
    EXPECT_NEAR(window->pageScale(), window->logicalDpiY() / 300.0, 1e-9);
    EXPECT_NEAR(window->pageImage().width(), 1100 * window->pageScale(), 1);
}

TEST_F(PreviewWindowTest, keys_and_the_wheel_page_and_zoom) {
    Show(dir.write("a.c", numberedLines(400)));  // 4 pages of 116 lines
    // Before the counting pass ends, the count is still unknown.
    EXPECT_EQ(Label(), "Page 1 of ...");
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    EXPECT_EQ(Label(), "Page 1 of 4");

    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* label;
        const char* zoom;
    } steps[] = {
        {Qt::Key_PageDown, Qt::NoModifier, "Page 2 of 4", "Fit page"},
        {Qt::Key_End, Qt::NoModifier, "Page 4 of 4", "Fit page"},
        {Qt::Key_PageDown, Qt::NoModifier, "Page 4 of 4", "Fit page"},
        {Qt::Key_PageUp, Qt::NoModifier, "Page 3 of 4", "Fit page"},
        {Qt::Key_Home, Qt::NoModifier, "Page 1 of 4", "Fit page"},
        {Qt::Key_1, Qt::NoModifier, "Page 1 of 4", "100%"},
        {Qt::Key_Plus, Qt::NoModifier, "Page 1 of 4", "125%"},
        {Qt::Key_Plus, Qt::ControlModifier, "Page 1 of 4", "150%"},
        {Qt::Key_Minus, Qt::NoModifier, "Page 1 of 4", "125%"},
        {Qt::Key_2, Qt::NoModifier, "Page 1 of 4", "Fit width"},
        {Qt::Key_0, Qt::ControlModifier, "Page 1 of 4", "Fit page"},
    };
    // From 100% each plus or minus step moves by 25%, and Control makes no difference to it; 2
    // chooses fit width and Ctrl+0 fit page.
    for (const auto& step : steps) {
        Key(step.key, step.modifiers);
        EXPECT_EQ(Label(), step.label);
        EXPECT_EQ(window->zoom().label(), step.zoom);
    }

    QWidget* viewport = window->findChild<QScrollArea*>()->viewport();
    const QPointF at(10, 10);
    // A Control wheel turn of +120 is sent to the viewport, where it should zoom in and switch to
    // a factor zoom.
    QWheelEvent in(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &in);
    EXPECT_EQ(window->zoom().mode(), ZoomMode::Factor);
    const double zoomedIn = window->zoom().factor();
    QWheelEvent plain(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &plain);
    EXPECT_EQ(window->zoom().factor(), zoomedIn) << "without Ctrl the wheel scrolls";

    Key(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(PreviewWindowTest, the_last_page_before_the_count_is_known_is_shown_once_it_is) {
    Show(dir.write("a.c", numberedLines(2000)));
    // End is pressed before the count is known, so the window waits and shows the last page when
    // counting ends.
    Key(Qt::Key_End);
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    // 2000 lines at 116 a page fill 17 pages (1972 lines) and leave 28 for an 18th.
    EXPECT_EQ(Label(), "Page 18 of 18");
    // The last text drawn on the last page is the file's last line.
    EXPECT_EQ(std::get<1>(textRuns(lastPage).back()), "2000: line 2000");
}

TEST_F(PreviewWindowTest, a_page_typed_past_the_end_shows_the_last_page) {
    Show(dir.write("a.c", numberedLines(400)));
    // The page is asked for before waiting on counting; afterwards the navigation is already on
    // page 4 with the count known as 4.
    window->showPage(50);
    EXPECT_EQ(window->navigation().page(), 4);
    EXPECT_EQ(window->navigation().pageCount(), 4);
}

TEST_F(PreviewWindowTest, new_settings_are_shown_on_the_same_page) {
    Show(dir.write("a.c", numberedLines(400)));
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    Key(Qt::Key_PageDown);
    // Counting printer contexts shows whether setSource measures the printer again.
    const int before = printersMade;
    settings.columns = 1;
    settings.lineNumbers = 0;
    window->setSource(settings, printer);
    EXPECT_EQ(printersMade, before + 1) << "the printer is measured again";
    EXPECT_EQ(window->navigation().page(), 2);
    EXPECT_EQ(std::get<1>(textRuns(lastPage).at(2)), "line 59");  // one column of 58 lines
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    // 400 lines at 58 a page fill 6 pages (348 lines) and leave 52 for a 7th.
    EXPECT_EQ(Label(), "Page 2 of 7");
}

TEST_F(PreviewWindowTest, print_prints_the_file_shown_unless_the_program_is_printing) {
    const std::string path = dir.write("a.c", numberedLines(3));
    Show(path);
    QPushButton* print = window->printButton();
    ASSERT_TRUE(print->isEnabled());
    // While the program is printing, the button, the action and Ctrl+P all do nothing.
    window->setPrinting(true);
    EXPECT_FALSE(print->isEnabled());
    EXPECT_FALSE(window->perform(PreviewAction::Print));
    Key(Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(printed.empty());
    window->setPrinting(false);
    // Once printing is allowed again, a click queues exactly one entry for the file shown.
    print->click();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].path, path);
}

TEST_F(PreviewWindowTest, a_file_that_cannot_be_read_is_reported_in_the_window) {
    const struct {
        const char* name;
        std::string path;
        const char* reason;
    } cases[] = {
        {"missing", dir / "missing.c", "No such file or directory"},
        {"a folder", dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The notice must name the path, give the system's reason and say that the queue is
        // unchanged.
        Show(c.path);
        const std::string notice = window->notice().toStdString();
        EXPECT_NE(notice.find("Cannot read " + c.path), std::string::npos) << notice;
        EXPECT_NE(notice.find(c.reason), std::string::npos) << notice;
        EXPECT_NE(notice.find("the queue is unchanged"), std::string::npos) << notice;
        EXPECT_TRUE(window->pageImage().isNull());
        EXPECT_FALSE(window->printButton()->isEnabled());
        EXPECT_FALSE(window->perform(PreviewAction::Print));
        // Paging does nothing, and no counting pass is left running.
        Key(Qt::Key_PageDown);
        EXPECT_TRUE(WaitFor([&] { return !window->counting(); }));
        EXPECT_TRUE(printed.empty());
    }
}

TEST_F(PreviewWindowTest, a_file_that_goes_away_or_changes_while_shown_is_reported) {
    const std::string path = dir.write("a.c", numberedLines(100));
    Show(path);
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    EXPECT_EQ(Label(), "Page 1 of 1");

    std::filesystem::remove(path);
    ASSERT_TRUE(WaitFor([&] { return window->pageImage().isNull(); }))
        << "the window notices by itself";
    EXPECT_NE(window->notice().toStdString().find("Cannot read"), std::string::npos);

    // The file comes back with 300 lines, which makes 3 pages: more than 232 and at most 348.
    dir.write("a.c", numberedLines(300));
    ASSERT_TRUE(WaitFor([&] { return !window->pageImage().isNull(); }))
        << "the window notices by itself that the file is back";
    EXPECT_NE(window->notice().toStdString().find("changed while it was shown"), std::string::npos)
        << window->notice().toStdString();
    ASSERT_TRUE(WaitFor([&] { return !window->counting(); }));
    EXPECT_EQ(Label(), "Page 1 of 3");
}

TEST_F(PreviewWindowTest, an_empty_file_has_no_pages) {
    // An empty file gives "No pages", a notice that it is empty, and no page image.
    Show(dir.write("empty.c", ""));
    EXPECT_EQ(Label(), "No pages");
    EXPECT_NE(window->notice().toStdString().find("is empty"), std::string::npos);
    EXPECT_TRUE(window->pageImage().isNull());
}

TEST_F(PreviewWindowTest, a_printer_that_cannot_be_used_or_stands_in_is_named) {
    // With the PDF fallback flagged, the notice names the Recorder printer while its pages are
    // still drawn.
    printer.pdfFallback = true;
    Show(dir.write("a.c", numberedLines(3)));
    EXPECT_NE(window->notice().toStdString().find("No printer is set up: the pages are shown "
                                                  "as Recorder would print them."),
              std::string::npos);
    EXPECT_FALSE(window->pageImage().isNull());

    // From now on printer contexts come back null, so setSource finds the printer unusable.
    printerWorks = false;
    printer.pdfFallback = false;
    window->setSource(settings, printer);
    EXPECT_EQ(window->notice(),
              QStringLiteral("The printer Recorder cannot be used, so its pages cannot be shown."));
    EXPECT_TRUE(window->pageImage().isNull());
    EXPECT_FALSE(window->printButton()->isEnabled());
    // With no usable printer, paging and zooming start no counting pass.
    Key(Qt::Key_PageDown);
    Key(Qt::Key_Plus);
    EXPECT_FALSE(window->counting());
}

}  // namespace
