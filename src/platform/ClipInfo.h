// Lengths of sound files, read from their headers without decoding the sound.
#pragma once

#include <memory>
#include <string>

#include "platform/Resources.h"

namespace dalawa::rt {

// Reads the length in seconds of a WAV (PCM or IEEE float) or Ogg Vorbis file; the kind is told by
// the file's first bytes, not its name. A truncated, damaged or unknown file returns false and a
// reason in error; nothing else happens (the caller logs it).
bool readClipInfo(const std::string& path, double& seconds, std::string& error);

// A clip of a sound file made on this device (a synthesized word or name), with its id and name as
// given and its length from the file; null with the reason when the file cannot be read.
std::unique_ptr<AudioClip> clipOfFile(const std::string& id, const std::string& name, const std::string& path,
                                      std::string& error);

}  // namespace dalawa::rt
