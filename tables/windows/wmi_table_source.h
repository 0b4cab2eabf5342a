// The SMBIOS table from Windows Management Instrumentation: the first instance of
// MSSmBios_RawSMBiosTables in root\WMI, reached by late-bound automation.
#pragma once

#include <oaidl.h>

#include <functional>

#include "smbios/table_source.h"

namespace velmora::tables {

// Creates the WMI scripting locator ("WbemScripting.SWbemLocator") as IDispatch, with
// one reference for the caller; throws ETableSourceError with the system's message.
IDispatch* CreateWbemLocator();

// A source that asks WMI. `createLocator` is the seam where tests put an object of
// their own in place of the system's locator.
TableSource WmiTableSource(std::function<IDispatch*()> createLocator = CreateWbemLocator);

}  // namespace velmora::tables
