#pragma once

namespace pagora {

// Starts SDL's audio, without the signal handlers SDL would install: the
// program answers SIGTERM and SIGINT itself. False when it cannot start.
bool StartSdlAudio();

// True when the audio system reports an output device it can open.
bool SoundDevicePresent();

}  // namespace pagora
