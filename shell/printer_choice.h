#pragma once

#include <optional>
#include <string>

#include "platform/printing/printer_records.h"

/// The printer a batch run prints on: the one `named` (-P), else the default printer of
/// win.ini when it names one, else the one $LPDEST or $PRINTER names, else the system's
/// default. Nothing, with the reason for the user in `error`, when the printer named does not
/// exist (the reason lists the ones that do) or there is no default printer.
std::optional<platform::DeviceNames> choosePrinter(const std::optional<std::string>& named,
                                                   std::string& error);

/// Every printer, one a line: its name, a tab and its driver, and a tab and "default" on the
/// one a run without -P prints on.
std::string printerList();
