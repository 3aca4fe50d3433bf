#include <langinfo.h>
#include <locale.h>
#include <paper.h>
#include <sys/stat.h>

#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/printing/printer_records.h"
#include "platform/system/files.h"

namespace platform {

namespace {

struct Paper {
    int code;
    const char* name;
    double width;  // millimetres
    double height;
};

constexpr Paper kPapers[] = {
    {kPaperA4, "a4", 210, 297},           {kPaperLetter, "letter", 215.9, 279.4},
    {kPaperLegal, "legal", 215.9, 355.6}, {kPaperA3, "a3", 297, 420},
    {kPaperA5, "a5", 148, 210},
};

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace

int paperSizeFromName(std::string_view name) {
    std::string n = lower(name);
    for (const Paper& p : kPapers)
        if (n == p.name) return p.code;
    return 0;
}

bool isKnownPaperSize(int paperSize) {
    for (const Paper& p : kPapers)
        if (p.code == paperSize) return true;
    return false;
}

void paperDimensions(int paperSize, double& widthMm, double& heightMm) {
    for (const Paper& p : kPapers) {
        if (p.code == paperSize) {
            widthMm = p.width;
            heightMm = p.height;
            return;
        }
    }
    widthMm = 210;
    heightMm = 297;
}

namespace {

// libpaper opens the file of the system's paper without looking first: one that is there but
// is no regular file (a FIFO would block it for good) is passed over, with a word once.
bool paperFileUsable() {
    const char* size = std::getenv("PAPERSIZE");
    if (size && *size) return true;  // the file is not read
    const char* conf = std::getenv("PAPERCONF");
    const std::string path = conf && *conf ? conf : "/etc/papersize";
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return true;
    static std::once_flag once;
    std::call_once(once, [&] {
        const std::string why =
            S_ISDIR(st.st_mode) ? errorText(EISDIR) : notRegularReason(st.st_mode);
        std::fprintf(stderr, "%s: %s: %s; it is ignored\n", program_invocation_short_name,
                     path.c_str(), why.c_str());
    });
    return false;
}

}  // namespace

int systemPaperSize() {
    // libpaper's choice: $PAPERSIZE, the file $PAPERCONF names, /etc/papersize.
    if (char* name = paperFileUsable() ? systempapername() : nullptr) {
        const int code = paperSizeFromName(name);
        std::free(name);
        if (code) return code;
    }
#ifdef _NL_PAPER_WIDTH
    // The locale's paper, as glibc keeps it for LC_PAPER (letter in the US, A4 elsewhere).
    if (locale_t locale = newlocale(LC_PAPER_MASK, "", locale_t(0))) {
        auto value = [&](nl_item item) {
            return static_cast<int>(reinterpret_cast<std::intptr_t>(nl_langinfo_l(item, locale)));
        };
        int width = value(_NL_PAPER_WIDTH), height = value(_NL_PAPER_HEIGHT);
        freelocale(locale);
        if (width == 216 && height == 279) return kPaperLetter;
        if (width == 216 && height == 356) return kPaperLegal;
    }
#endif
    return kPaperA4;
}

}  // namespace platform
