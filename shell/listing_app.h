// The listing printer's application object: loads the section name, makes the main frame,
// shows it and has it queue the command-line arguments once the message loop runs.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/profile.h"
#include "shell/listing_frame.h"

class ListingApp {
  public:
    /// The application for `arguments` (files and patterns), with its settings in quill.ini.
    /// `report` tells the user what belongs to no window, such as an argument that matched
    /// no file.
    ListingApp(std::vector<std::string> arguments,
               std::function<void(const std::string& message)> report);
    ~ListingApp();

    /// Runs once before the message loop. False when there is no frame to run.
    bool start();

    ListingFrame* frame() const { return m_frame.get(); }

  private:
    std::vector<std::string> m_arguments;
    std::function<void(const std::string& message)> m_report;
    platform::IniFile m_profile;
    std::unique_ptr<ListingFrame> m_frame;
};
