#pragma once

#include <QSize>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/LatestRequest.h"
#include "views/PicSlot.h"

namespace pagora {

class AlbumArchive;

// Which of the viewer's two slots a picture is for.
enum class PicSlotSide : uint8_t { Previous, Next };

struct PictureRequest {
    std::string Name;
    PicSlotSide Slot = PicSlotSide::Next;
};

// A worker that loads one picture on request and otherwise waits. Idle
// (nothing requested, nothing being loaded, the thread waiting) is when the
// view may exchange its slots or make the next request.
class TcustomLoadImageThread : public LatestRequestWorker<PictureRequest> {
  public:
    void RequestLoad(const std::string& name, PicSlotSide slot) { Post({name, slot}); }
};

// The picture viewer's loader: decodes the pictures beside the current one off
// the window thread, fitted to the screen, and hands each over on the window
// thread. A request made before the thread has taken the last one replaces it.
class TLoadImageThread final : public TcustomLoadImageThread {
  public:
    // The archive is the viewer's own; the screen is in device pixels.
    TLoadImageThread(const AlbumArchive& archive, QSize screen);
    ~TLoadImageThread() override;

    // Called on the window thread with each load, for the slot it was asked for.
    std::function<void(PicSlotSide slot, PicSlot picture)> Delivered;

  protected:
    void Serve(const PictureRequest& request) override;

  private:
    void Deliver(PicSlotSide slot);

    const AlbumArchive& archive_;
    const QSize screen_;
    // The loader's own, and read by Deliver while the loader waits for it.
    PicSlot loaded_;
};

}  // namespace pagora
