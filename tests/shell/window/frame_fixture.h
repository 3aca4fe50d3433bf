// A main frame on the offscreen platform with every platform service answered by the test:
// an in-memory profile, one printer whose device contexts record what they print, and
// dialogs that the test answers for the user.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QListWidget>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/memory_profile.h"
#include "doubles/recording_device_context.h"
#include "platform/widgets/help_viewer.h"
#include "shell/listing_frame.h"
#include "support/temp_dir.h"

/// A recording device context that hands its record to the test when the run releases it.
class KeptRecording : public platform::RecordingDeviceContext {
  public:
    explicit KeptRecording(std::vector<Call>* keep) : m_keep(keep) {}
    ~KeptRecording() override { *m_keep = calls; }

    /// Runs between two printed lines, with the lines drawn so far: each drawn line posts it
    /// as a message, which the frame's pump delivers once the line has been reported.
    std::function<void(int line)> onLine;

    void drawTextClipped(int x, int y, const platform::Rect& clip, std::string_view text) override {
        RecordingDeviceContext::drawTextClipped(x, y, clip, text);
        ++m_lines;
        if (onLine)
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [hook = onLine, line = m_lines] { hook(line); },
                Qt::QueuedConnection);
    }

  private:
    std::vector<Call>* m_keep;
    int m_lines = 0;
};

class FrameTest : public ::testing::Test {
  protected:
    TempDir dir;
    MemoryProfile profile;
    platform::Profile* frameProfile = &profile;  ///< the profile the frame is given
    std::string section = "Reamwise";            ///< the caption and the position's section
    platform::HelpEngine help;

    std::optional<platform::DeviceNames> defaultPrinter =
        platform::DeviceNames{"PDF", "Print to PDF", ""};
    platform::DeviceMode printerMode{
        "Print to PDF",
        platform::kHasOrientation | platform::kHasPaperSize | platform::kHasCopies,
        platform::kOrientPortrait,
        platform::kPaperA4,
        1,
        {}};
    std::vector<platform::DeviceNames> printers{{"PDF", "Print to PDF", ""}};

    std::vector<Command> commands;  ///< every command handled, in order
    int beeps = 0;
    std::vector<QString> warnings;
    std::vector<std::string> reports;  ///< what the frame told outside any window
    std::deque<std::vector<platform::RecordingDeviceContext::Call>> runs;  ///< one per context
    std::function<void(KeptRecording&)> prepareContext;
    std::function<int(QDialog&)> answerDialog = [](QDialog&) { return int(QDialog::Rejected); };
    std::optional<std::vector<std::string>> chosenFiles;
    std::vector<int> storedPapers;  ///< paper sizes stored as the printer's default
    bool paperStores = true;        ///< whether storing one succeeds
    int fileDialogs = 0;

    std::unique_ptr<ListingFrame> frame;

    void SetUp() override { profile.values["AutoStart"] = "0"; }

    void TearDown() override {
        frame.reset();
        pump();
    }

    /// Builds and shows the frame with `arguments` on its command line.
    void make(std::vector<std::string> arguments = {}) {
        FrameServices s;
        s.profile = frameProfile;
        s.section = section;
        s.pumpInterval = std::chrono::milliseconds(0);  // every line, as the tests count them
        s.defaultPrinter = [this] { return defaultPrinter; };
        s.listPrinters = [this] { return printers; };
        s.printerSettings = [this](const platform::DeviceNames&) {
            return std::optional<platform::DeviceMode>(printerMode);
        };
        s.createPrinterContext = [this](const platform::DeviceNames&, const platform::DeviceMode*) {
            runs.emplace_back();
            auto dc = std::make_unique<KeptRecording>(&runs.back());
            if (prepareContext) prepareContext(*dc);
            return std::unique_ptr<platform::DeviceContext>(std::move(dc));
        };
        s.storePaperSize = [this](const platform::DeviceNames&, int paper, std::string& why) {
            storedPapers.push_back(paper);
            why = paperStores ? "" : "win.ini: Permission denied";
            return paperStores;
        };
        s.beep = [this](unsigned) { ++beeps; };
        s.warn = [this](QWidget*, const QString&, const QString& text) {
            warnings.push_back(text);
        };
        s.chooseFiles = [this](QWidget*, const platform::OpenFilesRequest&) {
            ++fileDialogs;
            return chosenFiles;
        };
        s.execDialog = [this](QDialog& d) { return answerDialog(d); };
        s.help = &help;
        s.programPath = dir / "bin/reamwise";
        s.arguments = std::move(arguments);
        s.report = [this](const std::string& message) { reports.push_back(message); };
        s.commandObserver = [this](Command id) { commands.push_back(id); };
        frame = std::make_unique<ListingFrame>(std::move(s));
        frame->show();
    }

    /// Lets the frame handle everything posted to it.
    static void pump() {
        for (int i = 0; i < 4; ++i) QCoreApplication::processEvents();
    }

    int handled(Command id) const { return int(std::count(commands.begin(), commands.end(), id)); }

    /// The lines of the list box, top to bottom.
    std::vector<std::string> Shown() const {
        std::vector<std::string> lines;
        for (int i = 0; i < frame->listBox()->count(); ++i)
            lines.push_back(frame->listBox()->item(i)->text().toStdString());
        return lines;
    }

    /// The titles of the documents a run finished, in order.
    static std::vector<std::string> printed(
        const std::vector<platform::RecordingDeviceContext::Call>& calls) {
        std::vector<std::string> titles;
        std::string title;
        for (const auto& c : calls) {
            if (c.op == platform::DeviceOp::StartDoc) title = c.text;
            if (c.op == platform::DeviceOp::EndDoc) titles.push_back(title);
        }
        return titles;
    }

    /// A text file of `lines` numbered lines in the test's folder.
    std::string TextFile(const std::string& name, int lines = 3) {
        std::string text;
        for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\n";
        return dir.write(name, text);
    }
};
