/*
 * Connects to the print server and lists its destinations, each object owning the libcups resource
 * it gets and freeing it on destruction. A Connection comes first; its handle, which may be null,
 * feeds Destinations, which then finds entries by "queue" or "queue/instance". Both wrap their
 * configuration-reading libcups calls in a SafeConfiguration.
 */
#include "platform/cups/cups_connection.h"

#include "platform/cups/cups_configuration.h"
#include "platform/cups/cups_library.h"

namespace platform::cups {

Connection::Connection() {
    const Library* cups = library();
    if (!cups) {
        // With no library, m_http stays null and m_server carries the reason, so the callers'
        // "cannot reach" messages show it.
        m_server = "(the CUPS library cannot be loaded: " + libraryProblem() + ")";
        return;
    }
    const SafeConfiguration safe;  // client.conf is read here
    // cupsServer() takes the port of "host:port" from CUPS_SERVER; ippPort() is read after it.
    const std::string host = cups->server();
    const int port = cups->port();
    m_http = cups->connect(host.c_str(), port, nullptr, AF_UNSPEC, cups->encryption(), 1,
                           kConnectTimeoutMs, nullptr);
    // The answer timeout is set only on a live handle and holds for every later request on it, the
    // destination listing included.
    if (m_http) cups->setTimeout(m_http, kAnswerTimeoutS, nullptr, nullptr);
    // A local socket has no port, and the usual port goes without saying.
    m_server = (!host.empty() && host.front() == '/') || port == IPP_PORT
                   ? host
                   : host + ":" + std::to_string(port);
}

Connection::~Connection() {
    if (m_http) api().close(m_http);
}

Destinations::Destinations(http_t* http) {
    if (!http) return;
    const SafeConfiguration safe;  // and lpoptions here
    m_count = api().getDests(http, &m_dests);
    // A negative count is taken as no destinations, so loops over count() run zero times.
    if (m_count < 0) m_count = 0;
    // True when the listing request got through, even if it returned zero destinations.
    m_answered = api().error(http) == 0;
}

Destinations::~Destinations() {
    if (m_dests) api().freeDests(m_count, m_dests);
}

cups_dest_t* Destinations::find(const std::string& device) const {
    std::string queue, instance;
    splitDeviceName(device, queue, instance);
    if (queue.empty()) return nullptr;
    // "office/duplex" asks for queue "office", instance "duplex"; "office" passes a null instance,
    // meaning the queue itself.
    return api().getDest(queue.c_str(), instance.empty() ? nullptr : instance.c_str(), m_count,
                         m_dests);
}

std::string deviceName(const cups_dest_t& dest) {
    std::string name = dest.name;
    if (dest.instance) name += std::string("/") + dest.instance;
    return name;
}

void splitDeviceName(const std::string& device, std::string& queue, std::string& instance) {
    const size_t slash = device.find('/');
    queue = device.substr(0, slash);
    // Splits at the first slash only: "a/b/c" gives queue "a" and instance "b/c".
    instance = slash == std::string::npos ? std::string() : device.substr(slash + 1);
}

}  // namespace platform::cups
