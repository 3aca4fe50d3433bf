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
