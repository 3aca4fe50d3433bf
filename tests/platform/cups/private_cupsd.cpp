/*
 * Runs a private CUPS scheduler for tests, together with the helpers around it.
 * PrivateCupsd::start builds a temporary folder holding the scheduler's own configuration on a
 * free loopback port, forks cupsd in the foreground and polls until the port accepts; addQueue
 * then runs lpadmin through runCommand, and stop, pause and resume signal the child. runCommand
 * forks a program with a changed environment and gathers its output, and pdfInfo parses pdfinfo's
 * output the same way. CupsdTest fixtures share one scheduler, made on first use in each process,
 * which also points HOME, TMPDIR and CUPS_SERVER at it, and they query its jobs through libcups.
 */
#include "platform/cups/private_cupsd.h"

#include <arpa/inet.h>
#include <cups/cups.h>
#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A name holding a slash is used as it is; otherwise each PATH entry is tried, then /usr/sbin and
// /sbin. With PATH "/bin::/usr/bin" the tries are /bin, /usr/bin, /usr/sbin, /sbin, the empty
// entry being skipped; the result is "" when nothing executable is found.
std::string findProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return name;
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    path += ":/usr/sbin:/sbin";
    size_t start = 0;
    // "<=" lets the last entry be reached; start passes the end only after it.
    while (start <= path.size()) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) end = path.size();
        std::string candidate = path.substr(start, end - start) + "/" + name;
        if (end > start && ::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

// A port of 127.0.0.1 that nothing listens on now.
int freePort() {
    // Binding port 0 makes the kernel pick a free port, which getsockname reports. The socket is
    // closed again, so another program can take the port before cupsd binds it; start retries for
    // that reason. Returns 0 if bind or getsockname fails.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

// True once a TCP connect to the loopback port succeeds, which is how start tells that the
// scheduler is listening.
bool accepts(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// A printer description whose one filter copies the PDF unchanged, so the queue's file holds
// exactly what was submitted. (A raw queue with a file device writes nothing.)
constexpr const char* kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "TESTPDF.PPD"
*Manufacturer: "Test"
*Product: "(Test)"
*ModelName: "Test PDF file"
*ShortNickName: "Test PDF file"
*NickName: "Test PDF file"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsFilter2: "application/pdf application/vnd.cups-pdf 0 gziptoany"
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4: ""
*PageSize Letter: ""
*CloseUI: *PageSize
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*ImageableArea Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
*PaperDimension Letter: "612 792"
)PPD";

}  // namespace

// Keeps the old value, or none when unset, so the destructor can restore it or remove the
// variable.
ScopedEnv::ScopedEnv(const char* name, const std::string& value) : m_name(name) {
    if (const char* old = std::getenv(name)) m_old = old;
    ::setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (m_old)
        ::setenv(m_name.c_str(), m_old->c_str(), 1);
    else
        ::unsetenv(m_name.c_str());
}

// argv[0] is resolved through findProgram. Each env entry "NAME=value" is applied in the child
// only, and one ending in "=" removes NAME. Output and error text are gathered in full before
// waiting for the child.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& env) {
    CommandResult result;
    const std::string program = findProgram(argv.at(0));
    if (program.empty()) {
        // A missing program gives this message in err without forking.
        result.err = argv[0] + ": not found";
        return result;
    }
    int out[2], err[2];
    if (::pipe(out) != 0) return result;
    if (::pipe(err) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return result;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        // Nothing to read: a program that reads standard input when it is a pipe finds none.
        const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (nothing >= 0) ::dup2(nothing, STDIN_FILENO);
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        for (const std::string& setting : env) {
            size_t eq = setting.find('=');
            std::string name = setting.substr(0, eq);
            if (eq + 1 == setting.size())
                ::unsetenv(name.c_str());
            else
                ::setenv(name.c_str(), setting.substr(eq + 1).c_str(), 1);
        }
        // The pointers point into argv's strings, which stay alive until execv replaces the child.
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        ::execv(program.c_str(), args.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    // Read both pipes together so that neither can fill up and stall the program.
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.out, &result.err};
    int open = 2;
    // Waits until both pipes are at end of file; a read of 0 bytes or an error closes that pipe
    // and stops it being polled.
    while (open > 0 && ::poll(fds, 2, -1) > 0) {
        for (int i = 0; i < 2; ++i) {
            // POLLHUP is included so the end of a pipe is still read after the child has closed
            // it.
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, size_t(n));
            } else {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child ended by a signal gives -1.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Any failure of pdfinfo returns the default PdfInfo. Lines are split at the first colon, so "Page
// size:      595 x 842 pts" gives width 595 and height 842.
PdfInfo pdfInfo(const std::string& path) {
    PdfInfo info;
    CommandResult result = runCommand({"pdfinfo", path});
    if (result.status != 0) return info;
    size_t start = 0;
    while (start < result.out.size()) {
        size_t end = result.out.find('\n', start);
        if (end == std::string::npos) end = result.out.size();
        const std::string line = result.out.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        // pdfinfo pads values with spaces after the colon; these are skipped.
        const size_t value = line.find_first_not_of(' ', colon + 1);
        const std::string text = value == std::string::npos ? "" : line.substr(value);
        if (key == "Title")
            info.title = text;
        else if (key == "Pages")
            info.pages = std::atoi(text.c_str());
        else if (key == "Page size")
            std::sscanf(text.c_str(), "%lf x %lf", &info.width, &info.height);
    }
    return info;
}

// Binds a loopback port but never listens on it, so while the object lives a connection to m_port
// is refused and no other program can take the port.
NoServer::NoServer() : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &size) == 0)
        m_port = ntohs(address.sin_port);
}

NoServer::~NoServer() {
    ::close(m_fd);
}

// Stops the scheduler if it is still running; stop does nothing after an earlier stop.
PrivateCupsd::~PrivateCupsd() {
    stop();
}

std::string PrivateCupsd::program() {
    return findProgram("cupsd");
}

bool PrivateCupsd::start(std::string& error) {
    const std::string cupsd = program();
    if (cupsd.empty()) {
        error = "cupsd is not installed";
        return false;
    }
    m_folder = std::make_unique<TempDir>();
    const std::string& dir = m_folder->path();
    ::chmod(dir.c_str(), 0755);
    for (const char* sub : {"spool", "tmp", "cache", "state"})
        std::filesystem::create_directories(dir + "/" + sub);
    m_folder->write("test.ppd", kPpd);

    std::string files = "ServerRoot " + dir + "\nRequestRoot " + dir + "/spool\nTempDir " + dir +
                        "/tmp\nCacheDir " + dir + "/cache\nStateDir " + dir + "/state\n" +
                        "AccessLog " + dir + "/access_log\nErrorLog " + dir + "/error_log\n" +
                        "PageLog " + dir + "/page_log\n" + "Printcap " + dir +
                        "/printcap\nFileDevice Yes\n";
    // As root the scheduler runs its filters as "lp"; otherwise as the user running the tests.
    if (::getuid() != 0) {
        // If the user or group cannot be looked up, no User or Group line is written.
        if (passwd* user = ::getpwuid(::getuid()))
            files += std::string("User ") + user->pw_name + "\n";
        if (group* grp = ::getgrgid(::getgid()))
            files += std::string("Group ") + grp->gr_name + "\n";
    }
    m_folder->write("cups-files.conf", files);

    // Up to three attempts, each on a new port, since the port freePort found may be taken before
    // cupsd binds it.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_port = freePort();
        m_folder->write("cupsd.conf", "Listen 127.0.0.1:" + std::to_string(m_port) +
                                          "\nLogLevel warn\nDefaultAuthType None\n"
                                          "Browsing No\nWebInterface No\n"
                                          "<Policy default>\n  <Limit All>\n"
                                          "    Order deny,allow\n  </Limit>\n</Policy>\n");
        // Recorded before fork so the child can tell whether the parent died before prctl took
        // effect.
        pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            // The scheduler dies with the tests, even when they crash.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            // If the parent is already gone, the death signal would never come, so the child quits
            // instead of leaving a scheduler behind.
            if (::getppid() != parent) ::_exit(1);
            // The scheduler's own output goes to cupsd.out, which is quoted in the error when it
            // exits.
            int log = ::open((dir + "/cupsd.out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(log, STDOUT_FILENO);
            ::dup2(log, STDERR_FILENO);
            // -f keeps cupsd in the foreground, so m_pid is the scheduler itself and the signals
            // sent by stop, pause and resume reach it.
            const std::string conf = dir + "/cupsd.conf", filesConf = dir + "/cups-files.conf";
            ::execl(cupsd.c_str(), cupsd.c_str(), "-f", "-c", conf.c_str(), "-s", filesConf.c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // Checks every 20 ms for up to 10 s whether the port accepts, ending early if the child
        // exits.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (accepts(m_port)) return true;
            int status;
            if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
                exited = true;
                break;
            }
            std::this_thread::sleep_for(20ms);
        }
        // A scheduler still running but not listening is stopped, and there is no retry.
        if (!exited) {
            stop();
            error = "cupsd did not accept connections within 10 s";
            return false;
        }
        m_pid = -1;  // probably lost the port to another program: try another one
        // Only the last attempt's logs are kept; after three exits start returns false with them.
        error = "cupsd exited: " + m_folder->read("cupsd.out") + m_folder->read("error_log");
    }
    return false;
}

// -E enables the queue and -v sends its output to the file outputPath(name); CUPS_SERVER is given
// to lpadmin alone so it reaches this scheduler.
bool PrivateCupsd::addQueue(const std::string& name, std::string& error) {
    CommandResult result = runCommand({"lpadmin", "-p", name, "-E", "-v",
                                       "file://" + outputPath(name), "-P", folder() + "/test.ppd"},
                                      {"CUPS_SERVER=" + server()});
    if (result.status != 0) error = "lpadmin -p " + name + ": " + result.err;
    return result.status == 0;
}

// SIGTERM first, then SIGKILL if the child has not exited after 10 s; m_pid is reset so later
// calls do nothing.
void PrivateCupsd::stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (::waitpid(m_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(20ms);
    }
    m_pid = -1;
}

// A stopped scheduler still has its listening socket, so clients connect but get no answer, which
// is different from a refused connection.
void PrivateCupsd::pause() {
    if (m_pid > 0) ::kill(m_pid, SIGSTOP);
}

void PrivateCupsd::resume() {
    if (m_pid > 0) ::kill(m_pid, SIGCONT);
}

namespace {

// The process's scheduler and the folders set in its environment, made on first use.
struct SharedScheduler {
    // Queues testq and other are added; the environment is changed only after the scheduler
    // started and both queues exist.
    PrivateCupsd cupsd;
    TempDir home;
    TempDir tmp;
    // Holds why the start failed; started stays false then.
    std::string error;
    bool started = false;

    SharedScheduler() {
        std::string why;
        if (!cupsd.start(why) || !cupsd.addQueue("testq", why) || !cupsd.addQueue("other", why)) {
            error = why;
            return;
        }
        ::setenv("HOME", home.path().c_str(), 1);
        ::setenv("TMPDIR", tmp.path().c_str(), 1);
        ::setenv("CUPS_SERVER", cupsd.server().c_str(), 1);
        ::unsetenv("LPDEST");
        ::unsetenv("PRINTER");
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        cupsSetServer(nullptr);  // libcups reads CUPS_SERVER again
        started = true;
    }
};

// The function-local static is made once per process on first call and destroyed at exit, which
// stops the scheduler.
SharedScheduler& sharedScheduler() {
    static SharedScheduler scheduler;
    return scheduler;
}

// The value is written as text into a 1024-byte buffer, so longer values are cut off.
std::string attributeText(ipp_attribute_t* attr) {
    char text[1024];
    ippAttributeString(attr, text, sizeof text);
    return text;
}

}  // namespace

// Each test gets its own XDG_CONFIG_HOME, and the shared HOME's lpoptions file is removed, so
// options set by an earlier test do not carry over; lpadmin -d then makes testq the default again.
void CupsdTest::SetUp() {
    if (PrivateCupsd::program().empty()) GTEST_SKIP() << "cupsd is not installed";
    SharedScheduler& scheduler = sharedScheduler();
    ASSERT_TRUE(scheduler.started) << scheduler.error;
    m_cupsd = &scheduler.cupsd;
    m_config = std::make_unique<TempDir>();
    m_configEnv = std::make_unique<ScopedEnv>("XDG_CONFIG_HOME", m_config->path());
    std::filesystem::remove(lpoptionsPath());
    CommandResult result = runCommand({"lpadmin", "-d", "testq"});
    ASSERT_EQ(result.status, 0) << result.err;
}

// The environment is restored before its folder is removed.
void CupsdTest::TearDown() {
    m_configEnv.reset();
    m_config.reset();
}

// HOME here is the shared scheduler's home folder set in SharedScheduler.
std::string CupsdTest::lpoptionsPath() {
    return std::string(std::getenv("HOME")) + "/.cups/lpoptions";
}

// Asks for jobs in every state of every user; each state is turned into its keyword text, such as
// "completed", and the list is sorted by ascending id.
std::vector<JobInfo> CupsdTest::jobs(const std::string& queue) {
    std::vector<JobInfo> all;
    cups_job_t* list = nullptr;
    int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &list, queue.c_str(), 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        JobInfo info;
        info.id = list[i].id;
        info.title = list[i].title ? list[i].title : "";
        info.state = ippEnumString("job-state", list[i].state);
        all.push_back(info);
    }
    cupsFreeJobs(count, list);
    std::sort(all.begin(), all.end(),
              [](const JobInfo& a, const JobInfo& b) { return a.id < b.id; });
    return all;
}

// Polls every 50 ms until at least count jobs have completed or 20 s have passed, and returns the
// list either way, so the caller must check the states itself.
std::vector<JobInfo> CupsdTest::waitForCompletedJobs(const std::string& queue, size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    for (;;) {
        std::vector<JobInfo> all = jobs(queue);
        size_t done = std::count_if(all.begin(), all.end(),
                                    [](const JobInfo& j) { return j.state == "completed"; });
        if (done >= count || std::chrono::steady_clock::now() > deadline) return all;
        std::this_thread::sleep_for(50ms);
    }
}

// job-name and job-state are always requested, along with names; job-name becomes title, job-state
// becomes state, and every other attribute goes into attributes as text. With no response only the
// id is set.
JobInfo CupsdTest::job(int id, const std::vector<std::string>& names) {
    JobInfo info;
    info.id = id;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    std::string uri = "ipp://localhost/jobs/" + std::to_string(id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                 cupsUser());
    std::vector<const char*> requested = {"job-name", "job-state"};
    for (const std::string& name : names) requested.push_back(name.c_str());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(requested.size()), nullptr, requested.data());
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    if (!response) return info;
    for (ipp_attribute_t* attr = ippFirstAttribute(response); attr;
         attr = ippNextAttribute(response)) {
        // Attributes without a name are skipped.
        if (!ippGetName(attr)) continue;
        std::string name = ippGetName(attr);
        if (name == "job-name")
            info.title = attributeText(attr);
        else if (name == "job-state")
            info.state = attributeText(attr);
        else
            info.attributes[name] = attributeText(attr);
    }
    ippDelete(response);
    return info;
}
