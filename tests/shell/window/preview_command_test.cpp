// File, Preview in the main frame: which file it shows, on which printer's page, how it follows
// the settings, and printing from it.
#include <QAction>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <filesystem>

#include "dialogs/options_dialog.h"
#include "frame_fixture.h"
#include "layout/status_pane.h"
#include "platform/widgets/print_dialog.h"
#include "preview/preview_window.h"
#include "resources/reamwise/command_ids.h"

namespace {

// Closes the dialog as accepted and returns QDialog::result(), which is Accepted after accept(),
// so an answerDialog handler can stand in for a user pressing OK.
int Accept(QDialog& dialog) {
    dialog.accept();
    return dialog.result();
}

// Gives FrameTest access to the frame's preview window, which stays null until a Preview command
// has opened one.
class PreviewCommandTest : public FrameTest {
  protected:
    PreviewWindow* Preview() const { return frame->previewWindow(); }

    /// Waits (a generous while at most) for the preview's page count.
    void AwaitCount() {
        // Pumps events in 10 ms slices for at most 10 s, because the page count is found while
        // events are processed; the assertion fails the test if counting has not finished by then.
        QElapsedTimer timer;
        timer.start();
        while (Preview()->counting() && timer.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        ASSERT_FALSE(Preview()->counting());
    }

    // The navigation label, such as "Page 1 of 2", which the tests use to read the page count.
    std::string Label() const { return Preview()->navigation().label(); }
};

TEST_F(PreviewCommandTest, shows_the_selected_file_or_else_the_first_and_beeps_on_an_empty_queue) {
    // With an empty queue, Preview only beeps and opens no window.
    make();
    frame->onCommand(Command::Preview);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(Preview(), nullptr);

    const std::string a = TextFile("a.txt"), b = TextFile("b.txt");
    frame->onFilesDropped({a, b});
    pump();
    frame->onCommand(Command::Preview);
    PreviewWindow* const first = Preview();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(Preview()->isVisible());
    EXPECT_EQ(Preview()->file().path, a);
    EXPECT_EQ(Preview()->windowTitle(), QStringLiteral("a.txt - Preview"));

    frame->listBox()->setCurrentRow(1);
    // Window shortcuts reach only the active window, so the frame is made active before Ctrl+F2 is
    // sent to the list box.
    QApplication::setActiveWindow(frame.get());
    QTest::keyClick(frame->listBox(), Qt::Key_F2, Qt::ControlModifier);
    // handled counts every call to onCommand: the one on the empty queue, the one after the drop
    // and the one from the key click, which shows that the shortcut reaches the same command.
    EXPECT_EQ(handled(Command::Preview), 3);
    EXPECT_EQ(Preview()->file().path, b);
    EXPECT_EQ(Preview(), first) << "one window, reused";
    EXPECT_EQ(Shown(), (std::vector<std::string>{a, b})) << "the queue is as it was";
    // Showing a file does not print it: the last run printed no document.
    EXPECT_TRUE(printed(runs.back()).empty()) << "nothing was printed";
    EXPECT_EQ(beeps, 1);
}

TEST_F(PreviewCommandTest, without_a_printer_it_shows_the_pdf_printers_page_and_says_so) {
    // With no default printer, the preview still draws its page on the PDF printer's paper and
    // shows a notice, not a warning box.
    defaultPrinter.reset();
    make();
    frame->onFilesDropped({TextFile("a.txt")});
    pump();
    frame->onCommand(Command::Preview);
    EXPECT_EQ(Preview()->notice(), QStringLiteral("No printer is set up: the pages are shown as "
                                                  "Print to PDF would print them."));
    EXPECT_FALSE(Preview()->pageImage().isNull());
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreviewCommandTest, follows_the_options_and_the_printer_setup_while_open) {
    make();
    frame->onFilesDropped({TextFile("a.txt", 100)});  // 58 lines a column on the recorder
    pump();
    frame->onCommand(Command::Preview);
    AwaitCount();
    EXPECT_EQ(Label(), "Page 1 of 1");

    answerDialog = [](QDialog& d) {
        dynamic_cast<OptionsDialog&>(d).columnsEdit()->setText(QStringLiteral("1"));
        return Accept(d);
    };
    frame->onCommand(Command::Options);
    AwaitCount();
    // At 58 lines a column, 100 lines fit on one page when there are two or more columns. With one
    // column they take 58 + 42 lines, so two pages, and the open preview recounts without being
    // reopened.
    EXPECT_EQ(Label(), "Page 1 of 2");

    // The page starts in portrait. After Printer Setup switches to landscape, the open preview
    // shows the wider page.
    EXPECT_LT(Preview()->page()->paperWidth, Preview()->page()->paperHeight);
    answerDialog = [](QDialog& d) {
        dynamic_cast<platform::PrintDialog&>(d).landscapeButton()->setChecked(true);
        return Accept(d);
    };
    frame->onCommand(Command::PrinterSetup);
    EXPECT_GT(Preview()->page()->paperWidth, Preview()->page()->paperHeight);
}

TEST_F(PreviewCommandTest, print_in_the_preview_prints_that_file_alone_and_it_leaves_the_queue) {
    const std::string a = TextFile("a.txt"), b = TextFile("b.txt", 5), c = TextFile("c.txt");
    std::vector<bool> greyed;  // Preview and the preview's Print, in the middle of the run
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            if (line != 2) return;
            // Captured as "is disabled", so {true, true} means both the menu command and the
            // preview's button were greyed during the run.
            greyed = {!frame->action(Command::Preview)->isEnabled(),
                      !Preview()->printButton()->isEnabled()};
            frame->onCommand(Command::Preview);  // greyed: delivers nothing
        };
    };
    int dialogs = 0;
    answerDialog = [&](QDialog& d) {
        ++dialogs;
        return Accept(d);
    };
    make();
    frame->onFilesDropped({a, b, c});
    pump();
    frame->listBox()->setCurrentRow(1);
    frame->onCommand(Command::Preview);
    ASSERT_EQ(Preview()->file().path, b);

    Preview()->printButton()->click();

    // The preview's Print shows the same single Print dialog that File, Print shows.
    EXPECT_EQ(dialogs, 1) << "the Print dialog, as File, Print shows it";
    EXPECT_EQ(printed(runs.back()), std::vector<std::string>{"b.txt"});
    // Only b.txt is printed and removed; a and c stay queued in their order.
    EXPECT_EQ(Shown(), (std::vector<std::string>{a, c}));
    EXPECT_EQ(greyed, (std::vector<bool>{true, true}));
    // Two calls: the one that opened the preview and the one made during the run.
    EXPECT_EQ(handled(Command::Preview), 2);
    EXPECT_TRUE(Preview()->printButton()->isEnabled());
    EXPECT_TRUE(frame->action(Command::Preview)->isEnabled());
    // After the run the frame is no longer printing, and both controls are enabled again.
    EXPECT_FALSE(frame->printing());
}

TEST_F(PreviewCommandTest, files_queued_while_it_prints_one_are_printed_after_it_as_usual) {
    profile.values["AutoStart"] = "1";
    const std::string a = TextFile("a.txt"), b = TextFile("b.txt", 5);
    const std::string late = TextFile("late.txt");
    answerDialog = [](QDialog& d) { return Accept(d); };
    bool dropped = false;
    prepareContext = [&](KeptRecording& dc) {
        // The drop is made only once, during the first line drawn, so late.txt joins the queue
        // while b.txt prints.
        dc.onLine = [&](int) {
            if (dropped) return;
            dropped = true;
            frame->onFilesDropped({late});  // handled by the pump, during the run
        };
    };
    make();
    // a and b are queued without starting a run, so only the preview's Print starts one.
    frame->queue().addToQueue({a, b});  // queued without starting a run
    frame->listBox()->setCurrentRow(1);
    frame->onCommand(Command::Preview);

    Preview()->printButton()->click();
    // With AutoStart on, the pump lets the queue carry on after b: first a, then late.txt, which
    // was dropped during the run.
    pump();

    std::vector<std::string> documents;
    for (const auto& run : runs)
        for (const std::string& title : printed(run)) documents.push_back(title);
    EXPECT_EQ(documents, (std::vector<std::string>{"b.txt", "a.txt", "late.txt"}));
    EXPECT_TRUE(Shown().empty());
}

TEST_F(PreviewCommandTest, a_file_that_cannot_be_read_is_reported_and_stays_queued) {
    answerDialog = [](QDialog& d) { return Accept(d); };
    make();
    const std::string a = TextFile("a.txt");
    frame->onFilesDropped({a});
    pump();
    // The file is removed after it is queued, so the preview cannot read it.
    std::filesystem::remove(a);
    frame->onCommand(Command::Preview);

    EXPECT_NE(Preview()->notice().toStdString().find("Cannot read " + a), std::string::npos)
        << Preview()->notice().toStdString();
    // Print is greyed for a file that could not be read, and the file stays in the queue.
    EXPECT_FALSE(Preview()->printButton()->isEnabled());
    EXPECT_EQ(Shown(), std::vector<std::string>{a});

    // Printed anyway (it was there when the button was pressed): the run's own rule holds.
    frame->printFromPreview(Preview()->file());
    EXPECT_EQ(Shown(), std::vector<std::string>{a});
    EXPECT_NE(frame->statusPane()->text().toStdString().find("; it stays queued"),
              std::string::npos);
    EXPECT_TRUE(warnings.empty());
}

TEST_F(PreviewCommandTest, closing_the_main_window_closes_the_preview) {
    make();
    frame->onFilesDropped({TextFile("a.txt")});
    pump();
    frame->onCommand(Command::Preview);
    ASSERT_TRUE(Preview()->isVisible());
    // Closing the main frame also hides the preview it owns.
    frame->close();
    EXPECT_FALSE(Preview()->isVisible());
}

}  // namespace
