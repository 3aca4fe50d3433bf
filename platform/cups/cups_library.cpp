/*
 * Opens libcups with dlopen and resolves each function the driver uses into a Library table, once
 * per run. load() runs on the first call of library(), libraryProblem() or api(), and its result,
 * complete or not, is kept for the rest of the run. library() hands out the table only when every
 * lookup succeeded, and api() relies on that, aborting otherwise.
 */
#include "platform/cups/cups_library.h"

#include <dlfcn.h>

#include <cstdlib>

namespace platform::cups {

namespace {

// The soname of the libcups the program was built against.
constexpr const char* kLibraryName = "libcups.so.2";

// complete is true only when every symbol resolved; problem holds the dlopen error or the first
// missing symbol.
struct Loaded {
    Library functions{};
    bool complete = false;
    std::string problem;
};

// Looks `name` up in `handle` into `function`; false, with the reason, when it is not there.
template <typename Function>
bool resolve(void* handle, const char* name, Function& function, std::string& problem) {
    function = reinterpret_cast<Function>(::dlsym(handle, name));
    // Only the first failure is recorded, since later calls find problem already set: lacking both
    // httpConnect2 and cupsGetDest reports only httpConnect2.
    if (function == nullptr && problem.empty())
        problem = std::string(kLibraryName) + " has no " + name;
    return function != nullptr;
}

Loaded load() {
    Loaded loaded;
    // Kept open for the rest of the run: its connections and option lists live that long.
    void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = ::dlerror();
        // dlerror() can return null, and then the message just names the library.
        loaded.problem = why ? why : std::string(kLibraryName) + " cannot be opened";
        return loaded;
    }
    Library& f = loaded.functions;
    std::string& p = loaded.problem;
    // Using &= instead of && keeps every lookup running after a failure, though library()
    // withholds the partly filled table either way.
    bool all = true;
    all &= resolve(handle, "cupsServer", f.server, p);
    all &= resolve(handle, "ippPort", f.port, p);
    all &= resolve(handle, "cupsEncryption", f.encryption, p);
    all &= resolve(handle, "httpConnect2", f.connect, p);
    all &= resolve(handle, "httpSetTimeout", f.setTimeout, p);
    all &= resolve(handle, "httpClose", f.close, p);
    all &= resolve(handle, "httpError", f.error, p);
    all &= resolve(handle, "cupsGetDests2", f.getDests, p);
    all &= resolve(handle, "cupsFreeDests", f.freeDests, p);
    all &= resolve(handle, "cupsGetDest", f.getDest, p);
    all &= resolve(handle, "cupsGetDefault2", f.getDefault, p);
    all &= resolve(handle, "cupsCopyDestInfo", f.copyDestInfo, p);
    all &= resolve(handle, "cupsFreeDestInfo", f.freeDestInfo, p);
    all &= resolve(handle, "cupsFindDestDefault", f.findDestDefault, p);
    all &= resolve(handle, "cupsGetOption", f.getOption, p);
    all &= resolve(handle, "cupsAddOption", f.addOption, p);
    all &= resolve(handle, "cupsFreeOptions", f.freeOptions, p);
    all &= resolve(handle, "ippGetValueTag", f.getValueTag, p);
    all &= resolve(handle, "ippGetInteger", f.getInteger, p);
    all &= resolve(handle, "ippGetString", f.getString, p);
    all &= resolve(handle, "cupsCreateJob", f.createJob, p);
    all &= resolve(handle, "cupsStartDocument", f.startDocument, p);
    all &= resolve(handle, "cupsWriteRequestData", f.writeRequestData, p);
    all &= resolve(handle, "cupsFinishDocument", f.finishDocument, p);
    all &= resolve(handle, "cupsCancelJob2", f.cancelJob, p);
    all &= resolve(handle, "cupsLastErrorString", f.lastErrorString, p);
    all &= resolve(handle, "pwgMediaForPWG", f.mediaForPwg, p);
    all &= resolve(handle, "pwgMediaForLegacy", f.mediaForLegacy, p);
    all &= resolve(handle, "pwgMediaForPPD", f.mediaForPpd, p);
    all &= resolve(handle, "pwgMediaForSize", f.mediaForSize, p);
    // A single missing function makes the whole library unusable, so no caller meets a null
    // function pointer.
    loaded.complete = all;
    return loaded;
}

const Loaded& loaded() {
    static const Loaded once = load();  // thread-safe, and tried once a run
    return once;
}

}  // namespace

const Library* library() {
    // A failed load gives null on every call; it is never tried again.
    return loaded().complete ? &loaded().functions : nullptr;
}

std::string libraryProblem() {
    return loaded().problem;
}

const Library& api() {
    const Library* functions = library();
    if (functions == nullptr) std::abort();  // no Connection opens without the library
    return *functions;
}

}  // namespace platform::cups
