#pragma once

#include <cups/cups.h>

#include <string>

namespace platform::cups {

/// How long a connection waits for the print server to answer, in milliseconds. Without a
/// server the connection is refused at once; the wait only matters for a server that does not
/// answer at all, and keeps the programs' start-up short then.
constexpr int kConnectTimeoutMs = 1000;

/// How long a request waits for a server that has connected to answer or to take more data,
/// in seconds: a server silent for that long is taken as gone, so a hung server cannot hang
/// the programs.
constexpr double kAnswerTimeoutS = 5;

/// A connection to the print server the user's CUPS configuration names (CUPS_SERVER,
/// client.conf, else the local scheduler). Closed with the object.
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Null when the server could not be reached.
    http_t* http() const { return m_http; }
    /// The server's name, with its port when it is not the usual one, for messages.
    const std::string& server() const { return m_server; }

  private:
    http_t* m_http = nullptr;
    std::string m_server;
};

/// The server's destinations with the user's default options from lpoptions merged in.
/// Freed with the object.
class Destinations {
  public:
    /// Empty when the connection is null.
    explicit Destinations(http_t* http);
    ~Destinations();
    Destinations(const Destinations&) = delete;
    Destinations& operator=(const Destinations&) = delete;

    int count() const { return m_count; }
    /// False when the server did not answer (or there was no connection).
    bool answered() const { return m_answered; }
    cups_dest_t* all() const { return m_dests; }
    /// The destination a device name stands for ("queue" or "queue/instance"); null if none.
    cups_dest_t* find(const std::string& device) const;

  private:
    int m_count = 0;
    cups_dest_t* m_dests = nullptr;
    bool m_answered = false;
};

/// The device name of a destination: its name, with "/instance" for an instance.
std::string deviceName(const cups_dest_t& dest);

/// Splits a device name into queue and instance (empty when there is none).
void splitDeviceName(const std::string& device, std::string& queue, std::string& instance);

}  // namespace platform::cups
