// libcups, opened when a run first talks to a print server: a run that prints to no CUPS
// printer (a PDF file, --help, the calendar) never loads it, nor the TLS, Kerberos and
// service-discovery libraries it brings along.
#pragma once

#include <cups/cups.h>

#include <string>

namespace platform::cups {

/// The functions of libcups the CUPS driver and its jobs use.
struct Library {
    decltype(&::cupsServer) server;
    decltype(&::ippPort) port;
    decltype(&::cupsEncryption) encryption;
    decltype(&::httpConnect2) connect;
    decltype(&::httpSetTimeout) setTimeout;
    decltype(&::httpClose) close;
    decltype(&::httpError) error;
    decltype(&::cupsGetDests2) getDests;
    decltype(&::cupsFreeDests) freeDests;
    decltype(&::cupsGetDest) getDest;
    decltype(&::cupsGetDefault2) getDefault;
    decltype(&::cupsCopyDestInfo) copyDestInfo;
    decltype(&::cupsFreeDestInfo) freeDestInfo;
    decltype(&::cupsFindDestDefault) findDestDefault;
    decltype(&::cupsGetOption) getOption;
    decltype(&::cupsAddOption) addOption;
    decltype(&::cupsFreeOptions) freeOptions;
    decltype(&::ippGetValueTag) getValueTag;
    decltype(&::ippGetInteger) getInteger;
    decltype(&::ippGetString) getString;
    decltype(&::cupsCreateJob) createJob;
    decltype(&::cupsStartDocument) startDocument;
    decltype(&::cupsWriteRequestData) writeRequestData;
    decltype(&::cupsFinishDocument) finishDocument;
    decltype(&::cupsCancelJob2) cancelJob;
    decltype(&::cupsLastErrorString) lastErrorString;
    decltype(&::pwgMediaForPWG) mediaForPwg;
    decltype(&::pwgMediaForLegacy) mediaForLegacy;
    decltype(&::pwgMediaForPPD) mediaForPpd;
    decltype(&::pwgMediaForSize) mediaForSize;
};

/// libcups, opened on the first call; null when it cannot be opened or lacks a function, and
/// then `libraryProblem()` says why.
const Library* library();
std::string libraryProblem();

/// libcups for code that runs only with an open Connection, which a library that cannot be
/// opened never gives.
const Library& api();

}  // namespace platform::cups
