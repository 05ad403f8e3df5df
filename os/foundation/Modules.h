#pragma once
// Parts of the program kept in shared objects of their own (the web engine, the movie decoder),
// opened when they are first needed instead of at start, so that the libraries under them are
// neither loaded nor required by a run that does not use them. A module is looked up in the
// folder of the setting "os.moduleDir" (the build's module folder when unset) and resolves the
// program's own functions from the executable that opens it. Main thread.
#include <string>

namespace os {

// The module of that file name, opened on the first call of the process; null when it cannot be
// opened, and then the first call logs "<what> is not available: <reason>" (the reason names
// the missing file or library) and later calls return null at once.
void* openModule(const std::string& fileName, const std::string& what);
// The address of a module's entry (a function of C linkage); null when absent.
void* moduleEntry(void* module, const char* name);
// The folder modules are looked up in.
std::string moduleDirectory();

}  // namespace os
