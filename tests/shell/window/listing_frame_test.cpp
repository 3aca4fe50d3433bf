/*
 * Exercises the main listing window through a test fixture that records print runs, beeps,
 * warnings, dialogs and profile writes, checking its layout, how files reach its queue (command
 * line, drag and drop, the Select dialog), its keyboard commands, and what happens while a print
 * run is under way. Runs are driven either directly or by the fixture's `pump()`, and many tests
 * hook `prepareContext` so that code runs as each printed line is reported, letting them act in
 * the middle of a run. The last tests cover the printer, font and options dialogs, help, the
 * stored window position and the settings file.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "dialogs/options_dialog.h"
#include "frame_fixture.h"
#include "layout/status_pane.h"
#include "platform/drivers/printer_drivers.h"
#include "platform/system/pump_budget.h"
#include "platform/widgets/print_dialog.h"
#include "resources/reamwise/command_ids.h"

namespace {

// Drop events carry their data by pointer: the data lives as long as the test.
QMimeData* urlsOf(const std::vector<std::string>& paths) {
    // Function-local static, so every call appends one more object and none is freed before the
    // program ends; the pointers handed out stay valid because the vector moves the unique_ptrs,
    // not the objects they own.
    static std::vector<std::unique_ptr<QMimeData>> kept;
    auto mime = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const std::string& p : paths) urls << QUrl::fromLocalFile(QString::fromStdString(p));
    mime->setUrls(urls);
    kept.push_back(std::move(mime));
    return kept.back().get();
}

// Posts a drag of `paths` onto `target` as the window system delivers one: it enters, then it
// drops (the drop goes to the widget that accepted the enter).
void postDrop(QWidget* target, const std::vector<std::string>& paths) {
    // Both events share this one object, so the drop sees the same URLs that the enter offered.
    QMimeData* mime = urlsOf(paths);
    // Posted, not sent: Qt's event queue takes ownership of each event, and they arrive in order
    // on the next turn of the event loop.
    QCoreApplication::postEvent(target, new QDragEnterEvent(QPoint(5, 5), Qt::CopyAction, mime,
                                                            Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QDropEvent(QPointF(5, 5), Qt::CopyAction, mime,
                                                       Qt::LeftButton, Qt::NoModifier));
}

// Accepts the dialog and returns its result code, the same value exec() would report once the
// dialog is accepted; used as an `answerDialog` answer.
int Accept(QDialog& dialog) {
    dialog.accept();
    return dialog.result();
}

}  // namespace

TEST_F(FrameTest, the_list_fills_the_window_above_a_status_strip_one_base_unit_high) {
    make();
    // Two sizes, so the split is checked again after a resize and not only at the first layout.
    for (QSize size : {QSize(500, 400), QSize(320, 220)}) {
        frame->resize(size);
        pump();
        const QWidget* client = frame->clientArea();
        const int cy = frame->layoutTable().units().cy;
        ASSERT_GT(client->height(), cy);
        // For example, with a client area 380 high and cy 16, the status strip is expected at (0,
        // 364, width, 16) and the list at (0, 0, width, 364).
        EXPECT_EQ(frame->statusPane()->geometry(),
                  QRect(0, client->height() - cy, client->width(), cy));
        EXPECT_EQ(frame->listBox()->geometry(),
                  QRect(0, 0, client->width(), client->height() - cy));
    }
}

TEST_F(FrameTest, start_up_queues_the_arguments_and_prints_them_at_once_only_when_given) {
    // First case: automatic start is on, but there are no arguments.
    profile.values["AutoStart"] = "1";
    make();
    frame->startUp();
    pump();
    EXPECT_TRUE(frame->queue().empty());
    EXPECT_TRUE(runs.empty());  // nothing given: no run, though automatic start is on
    EXPECT_TRUE(reports.empty());

    const std::string a = TextFile("a.txt");
    const std::string b = TextFile("B.txt");
    profile.values["AutoStart"] = "0";
    // The middle argument is a pattern that matches nothing; it is reported and skipped, and the
    // files on either side of it are still queued in order.
    make({a, dir / "*.none", b});
    frame->startUp();
    EXPECT_EQ(Shown(), (std::vector<std::string>{a, b}));
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(reports, std::vector<std::string>{dir / "*.none" + ": no file to queue"});

    reports.clear();
    profile.values["AutoStart"] = "1";
    // With automatic start on, the run happens inside startUp itself, so the queue is already
    // empty when it returns.
    make({a, dir / "*.none"});
    frame->startUp();  // the run ends before start-up returns: nothing is posted
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(frame->queue().empty());
    EXPECT_EQ(reports, std::vector<std::string>{dir / "*.none" + ": no file to queue"});
    EXPECT_TRUE(warnings.empty());
    pump();
    // No FilesAdded is handled later, so no second run can start from the pump.
    EXPECT_EQ(handled(Command::FilesAdded), 0);
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(FrameTest, dropped_files_join_the_queue_shown_as_spelt_and_post_files_added_once) {
    make();
    const std::string upper = TextFile("\xC3\x84RGER.TXT");  // "ÄRGER.TXT"
    const std::string plain = TextFile("b.txt");

    // Sent synchronously, so the test can read the accept flag straight after the call; it starts
    // false so that only the frame can set it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, urlsOf({upper}), Qt::LeftButton,
                          Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    // A drag that carries only text, with no URLs, is expected to be refused.
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(frame.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    // Both files arrive in one drop, so FilesAdded is expected to be handled once, not once per
    // file.
    postDrop(frame.get(), {upper, plain});
    pump();

    ASSERT_EQ(frame->queue().size(), 2);
    // The non-ASCII upper-case name is kept as it is, both in the queue and in the list.
    EXPECT_EQ(frame->queue().at(0).path, upper);  // opened by the name it has
    EXPECT_EQ(Shown()[0], upper);
    EXPECT_EQ(Shown()[1], plain);
    EXPECT_EQ(handled(Command::FilesAdded), 1);
    EXPECT_TRUE(runs.empty());  // AutoStart is off
}

TEST_F(FrameTest, files_chosen_in_select_keep_the_blanks_in_their_names) {
    const std::string a = TextFile("my notes.txt");
    const std::string b = TextFile("Second File.cpp");
    // The third path is never created, so it is expected to be left out, leaving two queued files.
    chosenFiles = std::vector<std::string>{a, b, dir / "gone meanwhile.txt"};
    make();
    frame->onCommand(Command::Select);
    pump();

    ASSERT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(frame->queue().at(0).path, a);
    EXPECT_EQ(frame->queue().at(1).path, b);
    EXPECT_EQ(Shown()[1], b);
    EXPECT_EQ(handled(Command::FilesAdded), 1);

    // With no chosen files the dialog still opens, which the count of two shows, but it changes
    // neither the queue nor the FilesAdded count.
    chosenFiles.reset();  // cancelled
    frame->onCommand(Command::Select);
    pump();
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(handled(Command::FilesAdded), 1);
}

TEST_F(FrameTest, deselect_beeps_without_a_selection_and_removes_the_selected_line) {
    make();
    frame->onFilesDropped({TextFile("a.txt"), TextFile("b.txt"), TextFile("c.txt")});
    pump();

    // With no current row, Deselect beeps and leaves the queue as it was.
    frame->onCommand(Command::Deselect);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(frame->queue().size(), 3);

    frame->listBox()->setCurrentRow(1);
    // Row 1 is b.txt, so c.txt moves up to index 1, and afterwards no line is selected.
    frame->onCommand(Command::Deselect);
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(frame->queue().at(1).path, dir / "c.txt");
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(frame->listBox()->selectedItems().isEmpty());
    pump();
    EXPECT_EQ(handled(Command::FilesAdded), 1);  // from the drop; Deselect posts nothing
}

TEST_F(FrameTest, accelerator_keys_reach_their_commands) {
    std::vector<QString> dialogs;
    // Records the title of each dialog and rejects it, so that no command goes on to print.
    answerDialog = [&](QDialog& d) {
        dialogs.push_back(d.windowTitle());
        return int(QDialog::Rejected);
    };
    make();
    // Key shortcuts only fire in the active window, so the frame is activated before any key is
    // sent.
    QApplication::setActiveWindow(frame.get());
    pump();
    QTest::keyClick(frame->listBox(), Qt::Key_Insert);
    QTest::keyClick(frame->listBox(), Qt::Key_F12, Qt::ControlModifier);
    QTest::keyClick(frame->listBox(), Qt::Key_Delete);
    QTest::keyClick(frame->listBox(), Qt::Key_F1);
    QTest::keyClick(frame->listBox(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(frame->listBox(), Qt::Key_F2,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    pump();
    // Among the six keys above, two are expected to open the file dialog, one to beep on an empty
    // selection, and three to open dialogs, in the order About, Print, Print.
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialogs, (std::vector<QString>{"About Reamwise", "Print", "Print"}));

    // The desktop's keys: open, print and quit.
    QTest::keyClick(frame->listBox(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(frame->listBox(), Qt::Key_P, Qt::ControlModifier);
    pump();
    EXPECT_EQ(fileDialogs, 3);
    EXPECT_EQ(dialogs.back(), QStringLiteral("Print"));
    // Quit is sent last because it hides the window.
    QTest::keyClick(frame->listBox(), Qt::Key_Q, Qt::ControlModifier);
    pump();
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(FrameTest, during_a_print_the_keys_do_what_the_mouse_may_do) {
    profile.values["AutoStart"] = "1";
    std::vector<QString> dialogs;
    answerDialog = [&](QDialog& d) {
        dialogs.push_back(d.windowTitle());
        return int(QDialog::Rejected);
    };
    QString popup;
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            if (line != 2) return;
            QTest::keyClick(frame->listBox(), Qt::Key_F1);
            QTest::keyClick(frame->listBox(), Qt::Key_H, Qt::AltModifier);
            // Lets the Alt+H menu open so that it shows up as the active popup.
            QCoreApplication::processEvents();
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                popup = menu->title();
                // Closed at once so that the run can go on.
                menu->close();
            }
            QTest::keyClick(frame->listBox(), Qt::Key_P, Qt::ControlModifier);  // greyed
        };
    };
    make();
    QApplication::setActiveWindow(frame.get());
    pump();
    frame->onFilesDropped({TextFile("a.txt", 4)});
    pump();
    ASSERT_EQ(runs.size(), 1u);
    // Only F1's About dialog appears: the greyed print key opens nothing while printing.
    EXPECT_EQ(dialogs, std::vector<QString>{"About Reamwise"});
    EXPECT_EQ(popup, QStringLiteral("&Help"));
}

TEST_F(FrameTest, a_print_run_greys_commands_and_prints_files_dropped_meanwhile) {
    profile.values["AutoStart"] = "1";
    const std::string a = TextFile("a.txt", 4);
    const std::string b = TextFile("b.txt", 4);
    const std::string c = TextFile("c.txt", 2);
    std::map<Command, bool> enabled;
    int dialogs = 0;
    answerDialog = [&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            // The pump turns once its interval has passed: the drop comes in on one turn,
            // its file joins the queue on the next.
            if (line == 3) std::this_thread::sleep_for(platform::PumpBudget::kInterval);
            if (line != 2) return;
            // Takes a snapshot of every command's enabled state in the middle of the run, to
            // compare with `expected` below.
            for (Command id :
                 {Command::Exit, Command::About, Command::Print, Command::Select,
                  Command::PrinterSetup, Command::Font, Command::Options, Command::Deselect,
                  Command::HelpIndex, Command::HelpOnHelp, Command::Preview})
                enabled[id] = frame->action(id)->isEnabled();
            postDrop(frame.get(), {c});  // delivered by the pump between two lines
            // Waits for the pump to become due, so the posted drop can be delivered before the
            // next line.
            std::this_thread::sleep_for(platform::PumpBudget::kInterval);
            frame->listBox()->setCurrentRow(0);
            // Row 0 is the file being printed, so Deselect beeps, which makes the one beep counted
            // below.
            frame->onCommand(Command::Deselect);  // the head is being printed: refused
            frame->onCommand(Command::Options);   // greyed: the key delivers nothing
            // Print and Exit are expected to do nothing here: no dialog opens and the window stays
            // visible.
            frame->onCommand(Command::Print);
            frame->onCommand(Command::Exit);
        };
    };
    make();
    frame->onFilesDropped({a, b});
    pump();

    ASSERT_EQ(runs.size(), 1u);
    // c.txt was dropped during the run and is printed within that same run, after a and b.
    EXPECT_EQ(printed(runs[0]), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    const std::map<Command, bool> expected = {
        {Command::Exit, false},      {Command::About, true},         {Command::Print, false},
        {Command::Select, true},     {Command::PrinterSetup, false}, {Command::Font, false},
        {Command::Options, false},   {Command::Deselect, true},      {Command::HelpIndex, true},
        {Command::HelpOnHelp, true}, {Command::Preview, false}};
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(frame->isVisible());
    // Two: one from the drop of a and b, one from the drop of c during the run.
    EXPECT_EQ(handled(Command::FilesAdded), 2);
    EXPECT_TRUE(frame->queue().empty());
    EXPECT_FALSE(frame->printing());
    EXPECT_TRUE(frame->action(Command::Print)->isEnabled());
    EXPECT_TRUE(frame->action(Command::Exit)->isEnabled());
    // After the run, the greyed commands are enabled again and the pane sums up the run.
    EXPECT_EQ(frame->statusPane()->text(),
              QStringLiteral("3 files printed, the last to recording"));
}

TEST_F(FrameTest, the_list_loses_each_file_as_the_run_finishes_it) {
    profile.values["AutoStart"] = "1";
    std::map<int, std::vector<std::string>> shownAtLine;
    prepareContext = [&](KeptRecording& dc) {
        // Records the list as it stands when each line is reported; each file here has two lines.
        dc.onLine = [&](int line) { shownAtLine[line] = Shown(); };
    };
    make();
    const std::string a = TextFile("a.txt", 2);
    const std::string b = TextFile("b.txt", 2);
    frame->onFilesDropped({a, b});
    pump();

    const std::string shownA = a;
    const std::string shownB = b;
    const std::map<int, std::vector<std::string>> expected = {
        {1, {shownA, shownB}}, {2, {shownA, shownB}}, {3, {shownB}}, {4, {shownB}}};
    EXPECT_EQ(shownAtLine, expected);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(FrameTest, deselect_during_a_run_removes_a_waiting_file_which_is_then_skipped) {
    profile.values["AutoStart"] = "1";
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            if (line != 1) return;
            frame->listBox()->setCurrentRow(1);
            frame->onCommand(Command::Deselect);
        };
    };
    make();
    frame->onFilesDropped({TextFile("a.txt"), TextFile("b.txt"), TextFile("c.txt")});
    pump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(FrameTest, esc_cancels_the_file_being_printed_and_leaves_the_rest_queued) {
    profile.values["AutoStart"] = "1";
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            // Escape is posted rather than sent, so it only takes effect when the pump delivers it
            // during the run.
            if (line != 5) return;  // the second line of b.txt
            QCoreApplication::postEvent(
                frame->listBox(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                QStringLiteral("\x1b")));
            std::this_thread::sleep_for(platform::PumpBudget::kInterval);  // the pump is due
        };
    };
    make();
    const std::string c = TextFile("c.txt");
    frame->onFilesDropped({TextFile("a.txt"), TextFile("b.txt"), c});
    pump();

    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), std::vector<std::string>{"a.txt"});
    // Two documents were started, for a.txt and b.txt, but only a.txt is listed as printed, and
    // the run stops after the cancel.
    EXPECT_EQ(
        std::count_if(runs[0].begin(), runs[0].end(),
                      [](const auto& call) { return call.op == platform::DeviceOp::StartDoc; }),
        2);
    // The file after the cancelled one stays queued and in the list.
    ASSERT_EQ(frame->queue().size(), 1);
    EXPECT_EQ(frame->queue().at(0).path, c);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_EQ(frame->statusPane()->text().toStdString(),
              dir / "a.txt" + ": 1 page printed to recording; " + dir / "b.txt" +
                  ": cancelled, not printed");
    EXPECT_FALSE(frame->printing());
}

TEST_F(FrameTest, closing_during_a_run_cancels_the_file_and_closes_once_the_run_has_ended) {
    profile.values["AutoStart"] = "1";
    bool visibleAfterClose = false;
    bool printingAfterClose = false;
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            if (line != 2) return;
            // Closing during a run does not hide the window at once: the file is cancelled, and
            // the close takes effect only after the run has ended.
            frame->close();
            visibleAfterClose = frame->isVisible();
            printingAfterClose = frame->printing();
        };
    };
    make();
    // Opens help first so the test can check that the close shuts it too.
    frame->onCommand(Command::HelpIndex);
    ASSERT_NE(help.window(), nullptr);
    const std::string b = TextFile("b.txt");
    frame->onFilesDropped({TextFile("a.txt"), b});
    pump();

    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(printingAfterClose);
    ASSERT_EQ(runs.size(), 1u);
    // Nothing printed: a.txt was cancelled at its second line, and b.txt is left in the queue.
    EXPECT_TRUE(printed(runs[0]).empty());
    ASSERT_EQ(frame->queue().size(), 1);
    EXPECT_EQ(frame->queue().at(0).path, b);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(!help.window() || !help.window()->isVisible());
}

TEST_F(FrameTest, without_any_printer_print_printer_and_font_say_so_and_change_nothing) {
    // No default printer and no installed printers.
    defaultPrinter.reset();
    printers.clear();
    int dialogs = 0;
    answerDialog = [&](QDialog&) {
        ++dialogs;
        return int(QDialog::Accepted);
    };
    make();
    // Each of the three commands is expected to warn instead of opening a dialog.
    for (Command id : {Command::Print, Command::PrinterSetup, Command::Font}) frame->onCommand(id);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(dialogs, 0);

    profile.values["AutoStart"] = "1";
    make();
    frame->onFilesDropped({TextFile("a.txt")});
    pump();
    // Automatic start with no printer adds a fourth warning, starts no run and keeps the file.
    EXPECT_EQ(warnings.size(), 4u);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->queue().size(), 1);
}

TEST_F(FrameTest, without_a_default_printer_the_print_dialog_offers_the_installed_ones) {
    defaultPrinter.reset();
    // Every dialog is confirmed, so the print dialog chooses a printer from the installed ones.
    answerDialog = Accept;
    make();
    frame->onFilesDropped({TextFile("a.txt")});
    frame->onCommand(Command::Print);
    EXPECT_TRUE(warnings.empty());
    ASSERT_TRUE(frame->printerSelection().names.has_value());
    // With no default named, the selection is expected to take the installed PDF printer.
    EXPECT_EQ(frame->printerSelection().names->device, "Print to PDF");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), std::vector<std::string>{"a.txt"});
}

TEST_F(FrameTest, print_runs_the_queue_only_once_its_dialog_is_confirmed) {
    make();
    frame->onFilesDropped({TextFile("a.txt"), TextFile("b.txt")});
    pump();
    EXPECT_TRUE(runs.empty());

    // The fixture's default answer does not confirm the dialog, so this Print neither runs nor
    // touches the queue.
    frame->onCommand(Command::Print);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->queue().size(), 2);

    answerDialog = Accept;
    frame->onCommand(Command::Print);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(frame->queue().empty());

    // Confirmed on an empty queue, Print still makes a run, with nothing printed and nothing said
    // in the pane.
    frame->onCommand(Command::Print);  // an empty queue: a run that prints nothing
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(printed(runs[1]).empty());
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
}

TEST_F(FrameTest, options_ok_writes_the_five_keys_in_order_and_refusals_write_nothing) {
    make();
    answerDialog = [](QDialog& d) {
        auto& options = dynamic_cast<OptionsDialog&>(d);
        options.columnsEdit()->setText(QStringLiteral("3"));
        options.tabsEdit()->setText(QStringLiteral("4"));
        // The three boxes are cleared so that all five keys differ from what was read and each is
        // written.
        for (int id : {IDC_HEADER, IDC_LINE_NUMBERS, IDC_AUTO_START})
            options.checkBox(id)->setChecked(false);
        return Accept(d);
    };
    frame->onCommand(Command::Options);
    // The keys are written in this exact order, which is not the order the fields are set in
    // above.
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"Columns=3", "LineNumbers=0", "Tabs=4",
                                                        "Header=0", "AutoStart=0"}));
    EXPECT_EQ(frame->settings().columns, 3);
    EXPECT_EQ(frame->settings().tabs, 4);

    profile.writes.clear();
    answerDialog = [](QDialog& d) {
        // A column count of zero is refused.
        dynamic_cast<OptionsDialog&>(d).columnsEdit()->setText(QStringLiteral("0"));
        return Accept(d);  // refused: it beeps and the dialog does not end
    };
    frame->onCommand(Command::Options);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(profile.writes.empty());
    EXPECT_EQ(frame->settings().columns, 3);

    // When the profile refuses writes, one warning is expected.
    profile.failWrites = true;
    answerDialog = Accept;
    frame->onCommand(Command::Options);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(FrameTest, font_ok_stores_size_face_and_type_converted_through_the_display) {
    // Bold italic must be offered by the font dialog, read from the stored type.
    profile.values["FontType"] = "768";  // bold italic
    QFont offered;
    QString chosenFamily;
    answerDialog = [&](QDialog& d) {
        auto& fonts = dynamic_cast<QFontDialog&>(d);
        offered = fonts.currentFont();
        chosenFamily = offered.family();
        return Accept(d);
    };
    make();
    frame->onCommand(Command::Font);

    EXPECT_TRUE(offered.bold());
    EXPECT_TRUE(offered.italic());
    // The dialog is accepted unchanged, so the family it offered is the one stored, and the type
    // comes back as the same number.
    EXPECT_EQ(profile.writes,
              (std::vector<std::string>{"FontSize=-10", "FontFace=" + chosenFamily.toStdString(),
                                        "FontType=768"}));
    EXPECT_EQ(frame->settings().font.height, -10);
    EXPECT_GE(frame->settings().font.weight, 600);

    profile.writes.clear();
    answerDialog = [](QDialog& d) {
        // Rejected: the font settings are not written.
        d.reject();
        return d.result();
    };
    frame->onCommand(Command::Font);
    EXPECT_TRUE(profile.writes.empty());
}

TEST_F(FrameTest, printer_setup_reads_the_orientation_back_even_when_cancelled) {
    // The printer reports landscape before the dialog opens.
    printerMode.orientation = platform::kOrientLandscape;
    make();
    // Even though this setup is cancelled, the orientation read from the printer is still written.
    frame->onCommand(Command::PrinterSetup);  // cancelled
    EXPECT_EQ(profile.writes, std::vector<std::string>{"Landscape=1"});

    answerDialog = [](QDialog& d) {
        // Choosing portrait and confirming writes Landscape=0 and updates the selection's mode.
        dynamic_cast<platform::PrintDialog&>(d).portraitButton()->setChecked(true);
        return Accept(d);
    };
    frame->onCommand(Command::PrinterSetup);
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"Landscape=1", "Landscape=0"}));
    EXPECT_EQ(frame->printerSelection().mode->orientation, platform::kOrientPortrait);

    answerDialog = Accept;
    // A confirmed dialog whose orientation did not change writes nothing more.
    frame->onCommand(Command::PrinterSetup);  // unchanged: nothing written
    EXPECT_EQ(profile.writes.size(), 2u);
}

TEST_F(FrameTest, a_paper_size_chosen_in_setup_is_stored_as_the_printers_default) {
    make();
    // Builds a dialog answer that picks the named paper in the paper list and confirms.
    auto choose = [](const char* paper) {
        return [paper](QDialog& d) {
            QComboBox* box = dynamic_cast<platform::PrintDialog&>(d).paperBox();
            box->setCurrentIndex(box->findText(QString::fromLatin1(paper)));
            return Accept(d);
        };
    };
    answerDialog = choose("A5");
    frame->onCommand(Command::PrinterSetup);
    EXPECT_EQ(storedPapers, std::vector<int>{platform::kPaperA5});
    EXPECT_EQ(frame->printerSelection().mode->paperSize, platform::kPaperA5);

    // Same answer as before, so A5 is already the printer's paper and nothing more is stored.
    frame->onCommand(Command::PrinterSetup);  // the same paper again: nothing to store
    answerDialog = [](QDialog& d) {
        QComboBox* box = dynamic_cast<platform::PrintDialog&>(d).paperBox();
        box->setCurrentIndex(box->findText(QStringLiteral("Letter")));
        d.reject();
        return d.result();
    };
    // Letter is chosen but the dialog is cancelled, so nothing is stored and no warning appears.
    frame->onCommand(Command::PrinterSetup);  // cancelled
    EXPECT_EQ(storedPapers.size(), 1u);
    EXPECT_TRUE(warnings.empty());

    // Storing the paper now fails; the warning carries the failure text, yet the selection still
    // takes Letter.
    paperStores = false;
    answerDialog = choose("Letter");
    frame->onCommand(Command::PrinterSetup);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("win.ini: Permission denied")))
        << warnings[0].toStdString();
    EXPECT_EQ(frame->printerSelection().mode->paperSize, platform::kPaperLetter);
}

TEST(PrinterDefaults, a_stored_paper_size_is_the_pdf_printers_setting_from_then_on) {
    TempDir config;
    const char* before = std::getenv("XDG_CONFIG_HOME");
    // The old value is copied, because the pointer from getenv may no longer be valid once setenv
    // has run.
    const std::string saved = before ? before : "";
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // The printer's settings are kept under the temporary config directory pointed to above.
    const platform::DeviceNames pdf{"PDF", "Print to PDF", config.path()};
    for (int paper : {platform::kPaperA5, platform::kPaperLetter}) {
        std::string why;
        // Each stored paper must be read back as the printer's setting: A5 first, then Letter over
        // it.
        ASSERT_TRUE(platform::storePaperSize(pdf, paper, why)) << why;
        const auto mode = platform::printerSettings(pdf);
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->paperSize, paper);
    }
    std::string why;
    // A printer that does not exist cannot store a paper.
    EXPECT_FALSE(platform::storePaperSize({"NONE", "Nowhere", ""}, platform::kPaperA4, why));
    // Puts the environment back as it was: the old value, or no variable at all.
    if (before)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

TEST_F(FrameTest, a_stored_landscape_is_forced_onto_the_default_printer_at_start) {
    // A stored value other than 0 or 1 still leads to landscape.
    profile.values["Landscape"] = "7";
    make();
    EXPECT_EQ(frame->printerSelection().mode->orientation, platform::kOrientLandscape);
    EXPECT_TRUE(profile.writes.empty());  // applied to the selection, not stored
}

TEST_F(FrameTest, help_index_and_help_on_help_differ_only_by_command_and_exit_closes_help) {
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "shared").c_str(), 1);
    // The help page sits under bin/ in the test directory, and the frame is expected to find it
    // there.
    const std::string document = dir.write("bin/reamwise.html",
                                           "<html><head><title>Test Help</title></head>"
                                           "<body>Contents</body></html>");
    make();
    EXPECT_EQ(frame->helpFile(), document);

    frame->onCommand(Command::HelpIndex);
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_EQ(help.window()->file().toStdString(), document);

    frame->onCommand(Command::HelpOnHelp);
    // Help on help shows the help engine's own page in the same window, which is why no file is
    // set.
    EXPECT_TRUE(help.window()->file().isEmpty());  // the engine's own page, same window

    // Exit hides the frame and also closes the help window opened above.
    frame->onCommand(Command::Exit);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(!help.window() || !help.window()->isVisible());
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

TEST_F(FrameTest, a_stored_position_is_applied_unless_it_lies_off_every_screen) {
    profile.values["Position"] = "100,50,400,300";
    make();
    EXPECT_EQ(frame->pos(), QPoint(100, 50));
    EXPECT_EQ(frame->size(), QSize(400, 300));

    // The point lies on no screen, so the stored position is not used.
    profile.values["Position"] = "9000,7000,400,300";  // a monitor since removed
    make();
    EXPECT_NE(frame->pos(), QPoint(9000, 7000));

    // The test expects this stored size not to be applied as given.
    profile.values["Position"] = "-4,-4,648,488";
    make();
    EXPECT_NE(frame->size(), QSize(648, 488));
}

TEST_F(FrameTest, the_section_it_is_given_is_its_caption_and_holds_its_position) {
    // Two sections with different positions: the frame must read, and later write, only the one it
    // is given.
    const std::string stored = dir.write(
        "quill.ini", "[Reamwise]\nPosition=10,10,300,200\n[Listing]\nPosition=100,50,400,300\n");
    platform::IniFile ini(stored);
    frameProfile = &ini;
    section = "Listing";
    make();
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Listing"));
    EXPECT_EQ(frame->pos(), QPoint(100, 50));

    frame->move(30, 40);
    // The position is saved after a delay, so the test polls for up to ten save delays.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ini.readString("Listing", "Position", "") == "30,40,400,300"; },
        10 * LayoutFrame::kSaveDelayMs));
    // The other section is left as it was.
    EXPECT_EQ(ini.readString("Reamwise", "Position", ""), "10,10,300,200");
    // The frame is destroyed first, because the local IniFile it points to goes away at the end of
    // the test.
    frame.reset();
    frameProfile = &profile;
}

TEST_F(FrameTest, moving_and_resizing_write_the_position_but_minimising_does_not) {
    make();
    pump();
    frame->move(30, 40);
    frame->resize(500, 350);
    // One write after both the move and the resize, holding the latest position and size.
    EXPECT_TRUE(QTest::qWaitFor([&] { return profile.values["Position"] == "30,40,500,350"; },
                                10 * LayoutFrame::kSaveDelayMs))
        << profile.values["Position"];

    const size_t writes = profile.writes.size();
    frame->showMinimized();
    // Two save delays is enough time for a write to happen if minimising caused one.
    QTest::qWait(LayoutFrame::kSaveDelayMs * 2);
    EXPECT_EQ(profile.writes.size(), writes);
}

TEST_F(FrameTest, the_status_pane_names_the_file_printed_and_shows_how_much_is_done) {
    profile.values["AutoStart"] = "1";
    QString text;
    layout::Fraction during;
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            if (line != 5) return;
            text = frame->statusPane()->text();
            during = frame->statusPane()->fraction();
        };
    };
    make();
    frame->onFilesDropped({TextFile("Notes.TXT", 10)});  // ten lines of 7 and 8 bytes
    pump();

    EXPECT_EQ(text, QStringLiteral("Printing Notes.TXT.  Hit <ESC> to abort and stop printing."));
    // The numbers match byte counts: nine lines of 7 bytes and one of 8 give 9×7+8 = 71, and 5×7 =
    // 35 bytes are done once the fifth line is reported.
    EXPECT_EQ(during.total, 71u);
    EXPECT_EQ(during.done, 35u);
    EXPECT_EQ(frame->statusPane()->text().toStdString(),
              dir / "Notes.TXT" + ": 1 page printed to recording");
    // After the run the split sits at the left edge, so no progress bar is drawn.
    EXPECT_EQ(frame->statusPane()->splitX(), frame->statusPane()->clientRect().left());
}

TEST_F(FrameTest, the_run_outcome_stays_in_the_status_pane_until_the_next_command) {
    profile.values["AutoStart"] = "1";
    make();
    // A file with characters outside ASCII, which are expected to be left out when printed.
    const std::string a = dir.write("Caf\xC3\xA9.txt", "caf\xC3\xA9 cr\xC3\xA8me\n");
    const std::string b = TextFile("b.txt");
    frame->onFilesDropped({a, b});
    pump();
    ASSERT_EQ(runs.size(), 1u);

    const std::string said = frame->statusPane()->text().toStdString();
    // The pane shows the summary, then the note about the left-out characters.
    EXPECT_EQ(said, "2 files printed, the last to recording; " + a +
                        ": 2 characters outside ASCII were left out; Encoding in Options "
                        "prints them");
    // The tooltip holds every message, one per line, with the note ahead of the page counts.
    EXPECT_EQ(frame->statusPane()->toolTip().toStdString(),
              a + ": 2 characters outside ASCII were left out; Encoding in Options prints them\n" +
                  a + ": 1 page printed to recording\n" + b + ": 1 page printed to recording");

    // Any command clears both the text and the tooltip, even a Deselect that only beeps.
    frame->onCommand(Command::Deselect);  // any command: the pane is blank again
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
    EXPECT_TRUE(frame->statusPane()->toolTip().isEmpty());
}

TEST_F(FrameTest, a_file_that_cannot_be_read_stops_the_run_says_why_and_stays_queued) {
    profile.values["AutoStart"] = "1";
    make();
    // The first file does not exist, so the run stops before it, and both files stay queued.
    frame->onFilesDropped({dir / "missing.txt", TextFile("b.txt")});
    pump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(printed(runs[0]).empty());
    EXPECT_EQ(frame->queue().size(), 2);
    EXPECT_TRUE(frame->statusPane()->text().contains(QStringLiteral("missing.txt")));
    EXPECT_FALSE(frame->printing());
    EXPECT_TRUE(frame->action(Command::Print)->isEnabled());
}

TEST_F(FrameTest, a_binary_file_is_passed_over_and_the_run_says_so_and_what_it_cut) {
    profile.values["AutoStart"] = "1";
    make();
    // Bytes that the run is expected to treat as binary; the length 10 is passed so the embedded
    // zero bytes are kept.
    const std::string program = dir.write("prog", std::string("\x7F"
                                                              "ELF\0\0\0\0\x02\x01",
                                                              10));
    // The 600-character line is wider than a column and is expected to be cut.
    const std::string wide = dir.write("wide.txt", "short\n" + std::string(600, 'w') + "\n");
    frame->onFilesDropped({program, wide});
    pump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), (std::vector<std::string>{"wide.txt"}));
    EXPECT_TRUE(frame->queue().empty());
    const QString said = frame->statusPane()->text();
    EXPECT_TRUE(said.contains(QString::fromStdString(program + ": binary file, not printed")))
        << said.toStdString();
    // The message does not mention a "--force" option.
    EXPECT_FALSE(said.contains(QStringLiteral("--force"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("3 lines were cut at the column's edge")))
        << said.toStdString();
}

TEST_F(FrameTest, a_run_with_more_columns_than_fit_prints_fewer_and_says_so_once) {
    profile.values["AutoStart"] = "1";
    // Far more columns than fit on the page, so the run must print fewer.
    profile.values["Columns"] = "60";
    make();
    frame->onFilesDropped({TextFile("a.txt"), TextFile("b.txt")});
    pump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(printed(runs[0]), (std::vector<std::string>{"a.txt", "b.txt"}));
    // 800 dots wide, characters 8 wide: each line holds the number field and ten characters.
    for (const auto& c : runs[0]) {
        if (c.op == platform::DeviceOp::DrawTextClipped) {
            EXPECT_GE(c.rect.right - c.rect.left, 16 * 8);
        }
    }
    const QString said = frame->statusPane()->text();
    EXPECT_TRUE(said.contains(QStringLiteral("; the Columns setting 60 leaves too little room")))
        << said.toStdString();
    // The Columns setting is named once in the whole message, even though two files were printed.
    EXPECT_EQ(said.count(QStringLiteral("Columns")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("5 columns are printed"))) << said.toStdString();
}

TEST_F(FrameTest, after_the_run_removes_the_top_file_from_the_focused_list_no_line_is_selected) {
    profile.values["AutoStart"] = "1";
    std::vector<int> selectedAtLine;  // selected lines seen as each printed line is reported
    prepareContext = [&](KeptRecording& dc) {
        dc.onLine = [&](int line) {
            // Counts the selected lines as each printed line is reported.
            selectedAtLine.push_back(int(frame->listBox()->selectedItems().size()));
            if (line == 3)  // the first line of b.txt: cancel it
                QCoreApplication::postEvent(frame->listBox(),
                                            new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                          Qt::NoModifier, QStringLiteral("\x1b")));
        };
    };
    make();
    // Focus and an active window are needed for the list to mark its current row as selected.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    frame->listBox()->setFocus();
    frame->onFilesDropped({TextFile("a.txt", 2), TextFile("b.txt", 2), TextFile("c.txt")});
    // The top line is the current one, as the keyboard leaves it, and the one selected.
    frame->listBox()->setCurrentRow(0);
    ASSERT_TRUE(frame->listBox()->hasFocus());
    pump();

    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(selectedAtLine.at(2), 0) << "a line nobody chose looks selected during the run";
    EXPECT_TRUE(frame->listBox()->selectedItems().isEmpty());
    // With nothing selected after the run, Deselect only beeps.
    frame->onCommand(Command::Deselect);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(frame->queue().size(), 1);
}

TEST_F(FrameTest, automatic_start_without_a_chosen_printer_says_so_and_keeps_the_files) {
    // The built-in PDF printer is listed, but no default printer is named.
    defaultPrinter.reset();
    profile.values["AutoStart"] = "1";
    make();
    frame->onFilesDropped({TextFile("a.txt"), TextFile("b.txt")});
    pump();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->queue().size(), 2);
    ASSERT_EQ(warnings.size(), 1u);
    // The warning says that no printer was chosen and names win.ini.
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("no printer chosen")))
        << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("win.ini"))) << warnings[0].toStdString();

    // Started with files on its command line, it says so as well.
    warnings.clear();
    // Files given on the command line with automatic start and no chosen printer give the same
    // single warning.
    make({dir / "a.txt"});
    frame->startUp();
    pump();
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(FrameTest, settings_that_cannot_be_read_are_named_in_the_status_pane_once) {
    TempDir settings;
    const std::string path = settings / "quill.ini";
    // A directory stands where the settings file should be, so reading it fails.
    std::filesystem::create_directory(path);
    platform::IniFile folder(path);
    frameProfile = &folder;
    make();
    EXPECT_EQ(frame->statusPane()->text().toStdString(),
              path + ": Is a directory; the defaults are used instead");
    // Defaults are used when the settings cannot be read.
    EXPECT_EQ(frame->settings().columns, ListingSettings().columns);

    // A file that can be read, or none at all, says nothing.
    frame.reset();
    std::filesystem::remove(path);
    platform::IniFile missing(path);
    frameProfile = &missing;
    make();
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
    frame.reset();
    // The file is written at the same path the `missing` profile points to, so the next make()
    // reads Columns=3 through it.
    settings.write("quill.ini", "[Reamwise]\nColumns=3\n");
    make();
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
    EXPECT_EQ(frame->settings().columns, 3);
    // The frame is reset before the local profiles it points to go away.
    frame.reset();  // before the profiles it uses
}
