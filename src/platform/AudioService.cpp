#include "platform/AudioService.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <QCoreApplication>
#include <cstdlib>

#include "platform/Folders.h"

namespace pagora::audio {

namespace {

// Debian's General MIDI font; SDL looks only for a few other names.
constexpr const char* kFallbackSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

enum class State { Untried, Open, Failed, Closed };
State state = State::Untried;

void Close() {
    if (state != State::Open)
        return;
    state = State::Closed;
    // No finished-hook may reach for the application once it is gone.
    Mix_HookMusicFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// SDL must not install signal handlers: the program answers SIGTERM and
// SIGINT itself.
bool StartSdlAudio() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

bool Open() {
    if (state != State::Untried)
        return state == State::Open;
    state = State::Failed;
    if (!StartSdlAudio())
        return false;
    // WAV needs no decoder library; MP3 and MIDI fail at their open if theirs is missing.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_MID);
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    if (Mix_GetSoundFonts() == nullptr && FileExists(kFallbackSoundFont))
        Mix_SetSoundFonts(kFallbackSoundFont);
    state = State::Open;
    if (QCoreApplication::instance() != nullptr)
        qAddPostRoutine(Close);
    else
        std::atexit(Close);
    return true;
}

bool DevicePresent() {
    if (!StartSdlAudio())
        return false;
    int count = SDL_GetNumAudioDevices(0);
    bool present = count > 0;
    if (count < 0) {
        // The driver cannot list its devices; whether the default opens decides.
        SDL_AudioSpec wanted{};
        wanted.freq = 22050;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 512;
        SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
        present = device != 0;
        if (device)
            SDL_CloseAudioDevice(device);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return present;
}

}  // namespace pagora::audio
