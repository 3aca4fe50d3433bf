/*
 * Builds the application: the constructor keeps the arguments and the report callback and resolves
 * the settings file's path. start fills the frame's services, makes and shows the frame, and
 * schedules the frame's startUp.
 */
#include "shell/listing_app.h"

#include <QTimer>

#include "resources/reamwise/string_table.h"

ListingApp::ListingApp(std::vector<std::string> arguments,
                       std::function<void(const std::string& message)> report)
    : m_arguments(std::move(arguments)),
      m_report(std::move(report)),
      m_profile(platform::profilePath(kSettingsFile)) {}

ListingApp::~ListingApp() = default;

bool ListingApp::start() {
    FrameServices services;
    services.profile = &m_profile;
    // The section name from the string table is also the frame's caption and the settings section
    // it uses.
    services.section = std::string(resourceString(IDS_SECTION));
    services.arguments = m_arguments;
    services.report = m_report;
    m_frame = std::make_unique<ListingFrame>(std::move(services));
    if (!m_frame) return false;
    m_frame->show();
    // The arguments are queued, and perhaps printed, once the message loop runs, with the
    // window up.
    QTimer::singleShot(0, m_frame.get(), &ListingFrame::startUp);
    return true;
}
