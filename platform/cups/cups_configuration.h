// The CUPS configuration files libcups reads by itself (client.conf and lpoptions, the user's in
// ~/.cups and the system's in $CUPS_SERVERROOT or /etc/cups), kept from hanging the programs:
// libcups opens them without looking first, and a FIFO there would block it for good, a
// device feed it without end.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::cups {

/// A configuration file that is there but is no regular file, and what it is instead.
struct UnusableFile {
    std::string path;
    std::string reason;  ///< "is a FIFO, not a regular file", "Is a directory", ...
};

/// The files libcups would read (client.conf and lpoptions in `userFolder` and in
/// `serverRoot`) that are there but are no regular file, looked at without opening them.
std::vector<UnusableFile> unusableConfigurationFiles(const std::string& userFolder,
                                                     const std::string& serverRoot);

/// While it lives, libcups reads its configuration without ever opening a file that is no
/// regular file: when one of them is a FIFO, a device or a folder, it is ignored with a
/// one-line warning on stderr (once per process), and libcups is pointed at a private folder
/// of links to the other files of its folder. Put one around every libcups call that reads
/// client.conf or lpoptions (connecting, listing destinations).
class SafeConfiguration {
  public:
    SafeConfiguration();
    ~SafeConfiguration();
    SafeConfiguration(const SafeConfiguration&) = delete;
    SafeConfiguration& operator=(const SafeConfiguration&) = delete;

  private:
    std::optional<std::string> m_oldHome;
    bool m_homeChanged = false;
};

}  // namespace platform::cups
