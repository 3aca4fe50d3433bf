#pragma once

#include <cstdio>
#include <string>

/// The output of a command, or empty when it could not run.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        ::pclose(pipe);
    }
    return out;
}

/// The text of a PDF as pdftotext reads it back, laid out as on the page.
inline std::string pdfText(const std::string& pdf) {
    return commandOutput("pdftotext -layout '" + pdf + "' - 2>/dev/null");
}

/// The "Pages:" figure of pdfinfo, or -1.
inline int pdfPages(const std::string& pdf) {
    std::string info = commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
    size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

/// What `qpdf --check` reports of a PDF when it finds a fault or a warning; empty when the
/// document passes.
inline std::string pdfFaults(const std::string& pdf) {
    const std::string out = commandOutput("qpdf --check '" + pdf + "' 2>&1; echo \"exit $?\"");
    const bool passes =
        out.find("No syntax or stream encoding errors found") != std::string::npos &&
        out.size() >= 7 && out.compare(out.size() - 7, 7, "exit 0\n") == 0;
    return passes ? std::string() : out;
}

/// The value pdfinfo gives for `key` ("Title", "Creator", ...), or empty.
inline std::string pdfInfo(const std::string& pdf, const std::string& key) {
    const std::string info = "\n" + commandOutput("pdfinfo -isodates '" + pdf + "' 2>/dev/null");
    size_t at = info.find("\n" + key + ":");
    if (at == std::string::npos) return {};
    at = info.find_first_not_of(' ', at + key.size() + 2);
    return info.substr(at, info.find('\n', at) - at);
}
