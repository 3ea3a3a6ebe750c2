/*
 * Starts the album's background music off the owner's thread. The constructor sets the player's
 * Tag to 1 and starts the thread. Execute extracts the track if its file is missing, then runs
 * StartMusic through Synchronize, which opens and plays the track and always sets Tag back to 0,
 * even if playing fails. The book window waits for that reset before it loads pages.
 */
#include "book/TPlaythread.h"

#include "archive/MemberLimits.h"
#include "book/MusicFiles.h"
#include "platform/AudioService.h"
#include "platform/Folders.h"

namespace pagora {

TPlaythread::TPlaythread(MediaPlayer* player, std::string backMusic, bool backMusicOn,
                         const AlbumArchive* archive, std::string musicName)
    : player_(player),
      backMusic_(std::move(backMusic)),
      backMusicOn_(backMusicOn),
      archive_(archive),
      musicName_(std::move(musicName)),
      fileName_(player->FileName.toStdString()) {
    SetPriority(ThreadPriority::Higher);
    player_->Tag = 1;
    Resume();
}

void TPlaythread::Execute() {
    // A track that cannot be extracted stays missing; the start still runs,
    // or the tag would stay 1.
    if (fileName_ != kNoMusic && !FileExists(fileName_))
        ExtractOptional(*archive_, musicName_, fileName_, kMaxMusicLength);
    Synchronize([this] { StartMusic(); });
}

void TPlaythread::StartMusic() {
    try {
        const std::string file = player_->FileName.toStdString();
        if (file != kNoMusic && FileExists(file) && backMusicOn_) {
            if (!backMusic_.empty())
                player_->FileName = QString::fromStdString(backMusic_);
            if (audio::DevicePresent()) {
                player_->Open();
                player_->Play();
            }
        }
    } catch (const std::exception&) {
        // No music, and no message.
    }
    // Runs after the try block, so Tag returns to 0 whether or not playing succeeded.
    player_->Tag = 0;
}

}  // namespace pagora
