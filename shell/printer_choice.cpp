/*
 * Picks the printer for a run without a window, trying in turn a name given by the caller, a
 * printer named by an environment variable when no default is stored, and the stored default. Each
 * failure fills the caller's error with a message naming the printers there are. printerList gives
 * one tab-separated line per printer and marks the one that choice would make.
 */
#include "shell/printer_choice.h"

#include "platform/drivers/printer_drivers.h"
#include "platform/system/profile.h"
#include "shell/terminal_text.h"

namespace {

// "the printers are "Print to PDF", "lp"", for a message about a name that matched none.
std::string printersThereAre() {
    std::string names;
    // Names are joined with a comma and none comes before the first; with no printers, the list
    // after "are" is empty.
    for (const platform::DeviceNames& printer : platform::listPrinters())
        names += (names.empty() ? "" : ", ") + quotedText(printer.device);
    return "the printers are " + names + " (reamwise --list-printers)";
}

}  // namespace

std::optional<platform::DeviceNames> choosePrinter(const std::optional<std::string>& named,
                                                   std::string& error) {
    if (named) {
        if (auto printer = platform::findPrinter(*named)) return printer;
        error = "there is no printer called " + quotedText(*named) + "; " + printersThereAre();
        return std::nullopt;
    }
    // The environment counts only where win.ini names no printer.
    if (auto variable = platform::printerNamedByEnvironment();
        variable && !platform::defaultPrinterIsStored()) {
        if (auto printer = platform::findPrinter(variable->second)) return printer;
        error = "$" + variable->first + " names " + quotedText(variable->second) +
                ", which is no printer; " + printersThereAre();
        return std::nullopt;
    }
    if (auto printer = platform::defaultPrinter()) return printer;
    error = "no default printer: set one in the \"Device\" entry of section [windows] of " +
            platform::profilePath("win.ini");
    return std::nullopt;
}

// The mark goes to the printer matching the choice in both driver and device; when no choice can
// be made, no line is marked.
std::string printerList() {
    std::string ignored;
    const std::optional<platform::DeviceNames> chosen = choosePrinter(std::nullopt, ignored);
    std::string list;
    for (const platform::DeviceNames& printer : platform::listPrinters()) {
        list += printer.device + "\t" + printer.driver;
        if (chosen && chosen->driver == printer.driver && chosen->device == printer.device)
            list += "\tdefault";
        list += "\n";
    }
    return list;
}
