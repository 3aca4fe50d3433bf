#include <QAction>
#include <QCheckBox>
#include <QDropEvent>
#include <QFontDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRadioButton>
#include <QTest>
#include <QUrl>
#include <cstdlib>
#include <thread>

#include "dialogs/options_dialog.h"
#include "frame_fixture.h"
#include "layout/status_pane.h"
#include "platform/pump_budget.h"
#include "platform/widgets/print_dialog.h"
#include "resources/reamwise/command_ids.h"

namespace {

// Drop events carry their data by pointer: the data lives as long as the test.
QMimeData* UrlsOf(const std::vector<std::string>& paths) {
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
void PostDrop(QWidget* target, const std::vector<std::string>& paths) {
    QMimeData* mime = UrlsOf(paths);
    QCoreApplication::postEvent(target, new QDragEnterEvent(QPoint(5, 5), Qt::CopyAction, mime,
                                                            Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(target, new QDropEvent(QPointF(5, 5), Qt::CopyAction, mime,
                                                       Qt::LeftButton, Qt::NoModifier));
}

int Accept(QDialog& dialog) {
    dialog.accept();
    return dialog.result();
}

}  // namespace

TEST_F(FrameTest, the_list_fills_the_window_above_a_status_strip_one_base_unit_high) {
    Make();
    for (QSize size : {QSize(500, 400), QSize(320, 220)}) {
        frame->resize(size);
        Pump();
        const QWidget* client = frame->clientArea();
        const int cy = frame->layoutTable().units().cy;
        ASSERT_GT(client->height(), cy);
        EXPECT_EQ(frame->statusPane()->geometry(),
                  QRect(0, client->height() - cy, client->width(), cy));
        EXPECT_EQ(frame->listBox()->geometry(),
                  QRect(0, 0, client->width(), client->height() - cy));
    }
}

TEST_F(FrameTest, the_command_line_queues_its_files_and_posts_files_added_only_when_given) {
    Make();
    frame->PostCommand(IDM_COMMAND_LINE);
    Pump();
    EXPECT_EQ(Handled(IDM_COMMAND_LINE), 1);
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 0);
    EXPECT_TRUE(frame->queue().empty());

    profile.values["AutoStart"] = "1";
    const std::string a = TextFile("a.txt");
    Make({a, dir / "*.none"});
    frame->PostCommand(IDM_COMMAND_LINE);
    Pump();
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Printed(runs[0]), std::vector<std::string>{"a.txt"});
    EXPECT_TRUE(frame->queue().empty());
}

TEST_F(FrameTest, dropped_files_join_the_queue_shown_lowered_and_post_files_added_once) {
    Make();
    const std::string upper = TextFile("\xC3\x84RGER.TXT");  // "ÄRGER.TXT"
    const std::string plain = TextFile("b.txt");

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, UrlsOf({upper}), Qt::LeftButton,
                          Qt::NoModifier);
    enter.setAccepted(false);
    QCoreApplication::sendEvent(frame.get(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("not a file"));
    QDragEnterEvent refused(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    refused.setAccepted(false);
    QCoreApplication::sendEvent(frame.get(), &refused);
    EXPECT_FALSE(refused.isAccepted());

    PostDrop(frame.get(), {upper, plain});
    Pump();

    ASSERT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(frame->queue().at(0).path, upper);  // opened by the name it has
    EXPECT_EQ(Shown()[0], LowerCase(upper, LowerRule::Ansi));
    EXPECT_NE(Shown()[0].find("/\xC3\xA4rger.txt"), std::string::npos);  // "/ärger.txt"
    EXPECT_EQ(Shown()[1], LowerCase(plain, LowerRule::Ansi));
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 1);
    EXPECT_TRUE(runs.empty());  // AutoStart is off
}

TEST_F(FrameTest, files_chosen_in_select_keep_the_blanks_in_their_names) {
    const std::string a = TextFile("my notes.txt");
    const std::string b = TextFile("Second File.cpp");
    chosenFiles = std::vector<std::string>{a, b, dir / "gone meanwhile.txt"};
    Make();
    frame->OnCommand(IDM_SELECT);
    Pump();

    ASSERT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(frame->queue().at(0).path, a);
    EXPECT_EQ(frame->queue().at(1).path, b);
    EXPECT_EQ(Shown()[1], LowerCase(b, LowerRule::Ascii));
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 1);

    chosenFiles.reset();  // cancelled
    frame->OnCommand(IDM_SELECT);
    Pump();
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 1);
}

TEST_F(FrameTest, deselect_beeps_without_a_selection_and_removes_the_selected_line) {
    Make();
    frame->OnFilesDropped({TextFile("a.txt"), TextFile("b.txt"), TextFile("c.txt")});
    Pump();

    frame->OnCommand(IDM_DESELECT);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(frame->queue().size(), 3);

    frame->listBox()->setCurrentRow(1);
    frame->OnCommand(IDM_DESELECT);
    EXPECT_EQ(beeps, 1);
    ASSERT_EQ(frame->queue().size(), 2);
    EXPECT_EQ(frame->queue().at(1).path, dir / "c.txt");
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_TRUE(frame->listBox()->selectedItems().isEmpty());
    Pump();
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 1);  // from the drop; Deselect posts nothing
}

TEST_F(FrameTest, accelerator_keys_reach_their_commands) {
    std::vector<QString> dialogs;
    answerDialog = [&](QDialog& d) {
        dialogs.push_back(d.windowTitle());
        return int(QDialog::Rejected);
    };
    Make();
    QApplication::setActiveWindow(frame.get());
    Pump();
    QTest::keyClick(frame->listBox(), Qt::Key_Insert);
    QTest::keyClick(frame->listBox(), Qt::Key_F12, Qt::ControlModifier);
    QTest::keyClick(frame->listBox(), Qt::Key_Delete);
    QTest::keyClick(frame->listBox(), Qt::Key_F1);
    QTest::keyClick(frame->listBox(), Qt::Key_F12, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(frame->listBox(), Qt::Key_F2,
                    Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    Pump();
    EXPECT_EQ(fileDialogs, 2);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialogs, (std::vector<QString>{"About Reamwise", "Print", "Print"}));
}

TEST_F(FrameTest, a_print_run_greys_commands_and_prints_files_dropped_meanwhile) {
    profile.values["AutoStart"] = "1";
    const std::string a = TextFile("a.txt", 4);
    const std::string b = TextFile("b.txt", 4);
    const std::string c = TextFile("c.txt", 2);
    std::map<int, bool> enabled;
    int dialogs = 0;
    answerDialog = [&](QDialog&) {
        ++dialogs;
        return int(QDialog::Rejected);
    };
    prepareContext = [&](platform::RecordingDeviceContext& dc) {
        dc.onLine = [&](int line) {
            // The pump turns once its interval has passed: the drop comes in on one turn,
            // its file joins the queue on the next.
            if (line == 3) std::this_thread::sleep_for(platform::PumpBudget::kInterval);
            if (line != 2) return;
            for (int id : {IDM_EXIT, IDM_ABOUT, IDM_PRINT, IDM_SELECT, IDM_PRINTER, IDM_FONT,
                           IDM_OPTIONS, IDM_DESELECT, IDM_HELP_INDEX, IDM_HELP_ON_HELP})
                enabled[id] = frame->action(id)->isEnabled();
            PostDrop(frame.get(), {c});  // delivered by the pump between two lines
            std::this_thread::sleep_for(platform::PumpBudget::kInterval);
            frame->listBox()->setCurrentRow(0);
            frame->OnCommand(IDM_DESELECT);  // the head is being printed: refused
            frame->OnCommand(IDM_OPTIONS);   // greyed: the key delivers nothing
            frame->OnCommand(IDM_PRINT);
            frame->OnCommand(IDM_EXIT);
        };
    };
    Make();
    frame->OnFilesDropped({a, b});
    Pump();

    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Printed(runs[0]), (std::vector<std::string>{"a.txt", "b.txt", "c.txt"}));
    const std::map<int, bool> expected = {
        {IDM_EXIT, false},      {IDM_ABOUT, true},       {IDM_PRINT, false},   {IDM_SELECT, true},
        {IDM_PRINTER, false},   {IDM_FONT, false},       {IDM_OPTIONS, false}, {IDM_DESELECT, true},
        {IDM_HELP_INDEX, true}, {IDM_HELP_ON_HELP, true}};
    EXPECT_EQ(enabled, expected);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialogs, 0);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(Handled(IDM_FILES_ADDED), 2);
    EXPECT_TRUE(frame->queue().empty());
    EXPECT_FALSE(frame->printing());
    EXPECT_TRUE(frame->action(IDM_PRINT)->isEnabled());
    EXPECT_TRUE(frame->action(IDM_EXIT)->isEnabled());
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
}

TEST_F(FrameTest, deselect_during_a_run_removes_a_waiting_file_which_is_then_skipped) {
    profile.values["AutoStart"] = "1";
    prepareContext = [&](platform::RecordingDeviceContext& dc) {
        dc.onLine = [&](int line) {
            if (line != 1) return;
            frame->listBox()->setCurrentRow(1);
            frame->OnCommand(IDM_DESELECT);
        };
    };
    Make();
    frame->OnFilesDropped({TextFile("a.txt"), TextFile("b.txt"), TextFile("c.txt")});
    Pump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Printed(runs[0]), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(beeps, 0);
}

TEST_F(FrameTest, esc_cancels_the_file_being_printed_and_leaves_the_rest_queued) {
    profile.values["AutoStart"] = "1";
    prepareContext = [&](platform::RecordingDeviceContext& dc) {
        dc.onLine = [&](int line) {
            if (line != 5) return;  // the second line of b.txt
            QCoreApplication::postEvent(
                frame->listBox(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier,
                                                QStringLiteral("\x1b")));
            std::this_thread::sleep_for(platform::PumpBudget::kInterval);  // the pump is due
        };
    };
    Make();
    const std::string c = TextFile("c.txt");
    frame->OnFilesDropped({TextFile("a.txt"), TextFile("b.txt"), c});
    Pump();

    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Printed(runs[0]), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(std::count_if(runs[0].begin(), runs[0].end(),
                            [](const auto& call) { return call.op == "startDoc"; }),
              2);
    ASSERT_EQ(frame->queue().size(), 1);
    EXPECT_EQ(frame->queue().at(0).path, c);
    EXPECT_EQ(Shown().size(), 1u);
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
    EXPECT_FALSE(frame->printing());
}

TEST_F(FrameTest, closing_during_a_run_cancels_the_file_and_closes_once_the_run_has_ended) {
    profile.values["AutoStart"] = "1";
    bool visibleAfterClose = false;
    bool printingAfterClose = false;
    prepareContext = [&](platform::RecordingDeviceContext& dc) {
        dc.onLine = [&](int line) {
            if (line != 2) return;
            frame->close();
            visibleAfterClose = frame->isVisible();
            printingAfterClose = frame->printing();
        };
    };
    Make();
    frame->OnCommand(IDM_HELP_INDEX);
    ASSERT_NE(help.window(), nullptr);
    const std::string b = TextFile("b.txt");
    frame->OnFilesDropped({TextFile("a.txt"), b});
    Pump();

    EXPECT_TRUE(visibleAfterClose);
    EXPECT_TRUE(printingAfterClose);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(Printed(runs[0]).empty());
    ASSERT_EQ(frame->queue().size(), 1);
    EXPECT_EQ(frame->queue().at(0).path, b);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(!help.window() || !help.window()->isVisible());
}

TEST_F(FrameTest, without_any_printer_print_printer_and_font_say_so_and_change_nothing) {
    defaultPrinter.reset();
    printers.clear();
    int dialogs = 0;
    answerDialog = [&](QDialog&) {
        ++dialogs;
        return int(QDialog::Accepted);
    };
    Make();
    for (int id : {IDM_PRINT, IDM_PRINTER, IDM_FONT}) frame->OnCommand(id);
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(dialogs, 0);

    profile.values["AutoStart"] = "1";
    Make();
    frame->OnFilesDropped({TextFile("a.txt")});
    Pump();
    EXPECT_EQ(warnings.size(), 4u);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->queue().size(), 1);
}

TEST_F(FrameTest, without_a_default_printer_the_print_dialog_offers_the_installed_ones) {
    defaultPrinter.reset();
    answerDialog = Accept;
    Make();
    frame->OnFilesDropped({TextFile("a.txt")});
    frame->OnCommand(IDM_PRINT);
    EXPECT_TRUE(warnings.empty());
    ASSERT_TRUE(frame->printerSelection().names.has_value());
    EXPECT_EQ(frame->printerSelection().names->device, "Print to PDF");
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Printed(runs[0]), std::vector<std::string>{"a.txt"});
}

TEST_F(FrameTest, print_runs_the_queue_only_once_its_dialog_is_confirmed) {
    Make();
    frame->OnFilesDropped({TextFile("a.txt"), TextFile("b.txt")});
    Pump();
    EXPECT_TRUE(runs.empty());

    frame->OnCommand(IDM_PRINT);
    EXPECT_TRUE(runs.empty());
    EXPECT_EQ(frame->queue().size(), 2);

    answerDialog = Accept;
    frame->OnCommand(IDM_PRINT);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(Printed(runs[0]), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(frame->queue().empty());

    frame->OnCommand(IDM_PRINT);  // an empty queue: a run that prints nothing
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(Printed(runs[1]).empty());
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
}

TEST_F(FrameTest, options_ok_writes_the_five_keys_in_order_and_refusals_write_nothing) {
    Make();
    answerDialog = [](QDialog& d) {
        auto& options = dynamic_cast<OptionsDialog&>(d);
        options.columnsEdit()->setText(QStringLiteral("3"));
        options.tabsEdit()->setText(QStringLiteral("4"));
        for (int id : {IDC_HEADER, IDC_LINE_NUMBERS, IDC_AUTO_START})
            options.checkBox(id)->setChecked(false);
        return Accept(d);
    };
    frame->OnCommand(IDM_OPTIONS);
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"Columns=3", "LineNumbers=0", "Tabs=4",
                                                        "Header=0", "AutoStart=0"}));
    EXPECT_EQ(frame->settings().m_nColumns, 3);
    EXPECT_EQ(frame->settings().m_nTabs, 4);

    profile.writes.clear();
    answerDialog = [](QDialog& d) {
        dynamic_cast<OptionsDialog&>(d).columnsEdit()->setText(QStringLiteral("0"));
        return Accept(d);  // refused: it beeps and the dialog does not end
    };
    frame->OnCommand(IDM_OPTIONS);
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(profile.writes.empty());
    EXPECT_EQ(frame->settings().m_nColumns, 3);

    profile.failWrites = true;
    answerDialog = Accept;
    frame->OnCommand(IDM_OPTIONS);
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(FrameTest, font_ok_stores_size_face_and_type_converted_through_the_display) {
    profile.values["FontType"] = "768";  // bold italic
    QFont offered;
    QString chosenFamily;
    answerDialog = [&](QDialog& d) {
        auto& fonts = dynamic_cast<QFontDialog&>(d);
        offered = fonts.currentFont();
        chosenFamily = offered.family();
        return Accept(d);
    };
    Make();
    frame->OnCommand(IDM_FONT);

    EXPECT_TRUE(offered.bold());
    EXPECT_TRUE(offered.italic());
    EXPECT_EQ(profile.writes,
              (std::vector<std::string>{"FontSize=-10", "FontFace=" + chosenFamily.toStdString(),
                                        "FontType=768"}));
    EXPECT_EQ(frame->settings().m_logFont.height, -10);
    EXPECT_GE(frame->settings().m_logFont.weight, 600);

    profile.writes.clear();
    answerDialog = [](QDialog& d) {
        d.reject();
        return d.result();
    };
    frame->OnCommand(IDM_FONT);
    EXPECT_TRUE(profile.writes.empty());
}

TEST_F(FrameTest, printer_setup_reads_the_orientation_back_even_when_cancelled) {
    printerMode.orientation = platform::kOrientLandscape;
    Make();
    frame->OnCommand(IDM_PRINTER);  // cancelled
    EXPECT_EQ(profile.writes, std::vector<std::string>{"Landscape=1"});

    answerDialog = [](QDialog& d) {
        dynamic_cast<platform::PrintDialog&>(d).portraitButton()->setChecked(true);
        return Accept(d);
    };
    frame->OnCommand(IDM_PRINTER);
    EXPECT_EQ(profile.writes, (std::vector<std::string>{"Landscape=1", "Landscape=0"}));
    EXPECT_EQ(frame->printerSelection().mode->orientation, platform::kOrientPortrait);

    answerDialog = Accept;
    frame->OnCommand(IDM_PRINTER);  // unchanged: nothing written
    EXPECT_EQ(profile.writes.size(), 2u);
}

TEST_F(FrameTest, a_stored_landscape_is_forced_onto_the_default_printer_at_start) {
    profile.values["Landscape"] = "7";
    Make();
    EXPECT_EQ(frame->printerSelection().mode->orientation, platform::kOrientLandscape);
    EXPECT_TRUE(profile.writes.empty());  // applied to the selection, not stored
}

TEST_F(FrameTest, help_index_and_help_on_help_differ_only_by_command_and_exit_closes_help) {
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "shared").c_str(), 1);
    const std::string document = dir.write("bin/reamwise.html",
                                           "<html><head><title>Test Help</title></head>"
                                           "<body>Contents</body></html>");
    Make();
    EXPECT_EQ(frame->helpFile(), document);

    frame->OnCommand(IDM_HELP_INDEX);
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_EQ(help.window()->file().toStdString(), document);

    frame->OnCommand(IDM_HELP_ON_HELP);
    EXPECT_TRUE(help.window()->file().isEmpty());  // the engine's own page, same window

    frame->OnCommand(IDM_EXIT);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(!help.window() || !help.window()->isVisible());
    ::unsetenv("XDG_DATA_HOME");
    ::unsetenv("XDG_DATA_DIRS");
}

TEST_F(FrameTest, a_stored_position_is_applied_unless_it_lies_off_every_screen) {
    profile.values["Position"] = "100,50,400,300";
    Make();
    EXPECT_EQ(frame->pos(), QPoint(100, 50));
    EXPECT_EQ(frame->size(), QSize(400, 300));

    profile.values["Position"] = "9000,7000,400,300";  // a monitor since removed
    Make();
    EXPECT_NE(frame->pos(), QPoint(9000, 7000));

    profile.values["Position"] = "-4,-4,648,488";
    Make();
    EXPECT_NE(frame->size(), QSize(648, 488));
}

TEST_F(FrameTest, moving_and_resizing_write_the_position_but_minimising_does_not) {
    Make();
    Pump();
    frame->move(30, 40);
    frame->resize(500, 350);
    EXPECT_TRUE(QTest::qWaitFor([&] { return profile.values["Position"] == "30,40,500,350"; },
                                10 * LayoutFrame::kSaveDelayMs))
        << profile.values["Position"];

    const size_t writes = profile.writes.size();
    frame->showMinimized();
    QTest::qWait(LayoutFrame::kSaveDelayMs * 2);
    EXPECT_EQ(profile.writes.size(), writes);
}

TEST_F(FrameTest, the_status_pane_names_the_file_printed_and_shows_how_much_is_done) {
    profile.values["AutoStart"] = "1";
    QString text;
    layout::Fraction during;
    prepareContext = [&](platform::RecordingDeviceContext& dc) {
        dc.onLine = [&](int line) {
            if (line != 5) return;
            text = frame->statusPane()->text();
            during = frame->statusPane()->fraction();
        };
    };
    Make();
    frame->OnFilesDropped({TextFile("Notes.TXT", 10)});  // ten lines of 7 and 8 bytes
    Pump();

    EXPECT_EQ(text, QStringLiteral("Printing notes.txt.  Hit <ESC> to abort and stop printing."));
    EXPECT_EQ(during.total, 71u);
    EXPECT_EQ(during.done, 35u);
    EXPECT_TRUE(frame->statusPane()->text().isEmpty());
    EXPECT_EQ(frame->statusPane()->splitX(), frame->statusPane()->clientRect().left());
}

TEST_F(FrameTest, a_file_that_cannot_be_read_stops_the_run_says_why_and_stays_queued) {
    profile.values["AutoStart"] = "1";
    Make();
    frame->OnFilesDropped({dir / "missing.txt", TextFile("b.txt")});
    Pump();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_TRUE(Printed(runs[0]).empty());
    EXPECT_EQ(frame->queue().size(), 2);
    EXPECT_TRUE(frame->statusPane()->text().contains(QStringLiteral("missing.txt")));
    EXPECT_FALSE(frame->printing());
    EXPECT_TRUE(frame->action(IDM_PRINT)->isEnabled());
}
