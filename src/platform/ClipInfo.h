// Lengths of sound files, read from their headers without decoding the sound.
#pragma once

#include <string>

namespace dalawa::rt {

// Reads the length in seconds of a WAV (PCM or IEEE float) or Ogg Vorbis file; the kind is told by
// the file's first bytes, not its name. A truncated, damaged or unknown file returns false and a
// reason in error; nothing else happens (the caller logs it).
bool readClipInfo(const std::string& path, double& seconds, std::string& error);

}  // namespace dalawa::rt
