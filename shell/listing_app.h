// The listing printer's application object: loads the section name, makes the main frame,
// shows it and posts the command-line notification.
#pragma once

#include <memory>

#include "platform/profile.h"
#include "shell/listing_frame.h"

class ListingApp {
  public:
    /// The application for `arguments` (files and patterns), with its settings in quill.ini.
    explicit ListingApp(std::vector<std::string> arguments);
    ~ListingApp();

    /// Runs once before the message loop. False when there is no frame to run.
    bool InitInstance();

    ListingFrame* frame() const { return m_frame.get(); }

  private:
    std::vector<std::string> m_arguments;
    platform::IniFile m_profile;
    std::unique_ptr<ListingFrame> m_frame;
};
