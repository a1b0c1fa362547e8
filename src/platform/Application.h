// Facts about the running program that components may read: its version and the persistent data
// folder. The program sets them at start-up; tests set them to temporary folders.
#pragma once

#include <string>

namespace dalawa::rt::Application {

// The program's version string, as the build defines it ("0.1.0").
const std::string& version();
void setVersion(std::string v);

// The folder for every file the app writes (player records, save files); exists once set.
const std::string& persistentDataPath();
void setPersistentDataPath(std::string path);

// A new random GUID in its standard 36-character form (lower-case hexadecimal, version 4). Drawn
// from the system's entropy, not the seedable generator: ids must differ between replayed runs.
std::string newGuid();

}  // namespace dalawa::rt::Application
