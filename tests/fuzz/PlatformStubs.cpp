// The operating-system services as the fuzz targets see them: nothing is run, opened or
// made outside the engine's own file handling, whatever an input asks for.
#include "platform/Platform.h"

namespace platform {

bool AppDataFolder(std::string&) { return false; }
int MakeFolder(const char*) { return -1; }
int ChangeFolder(const char*) { return -1; }
int RunCommand(const char*) { return -1; }
bool OpenWithDesktop(const char*) { return false; }
void GiveBackFreeMemory() {}

}  // namespace platform
