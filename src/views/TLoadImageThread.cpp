#include "views/TLoadImageThread.h"

#include <utility>

#include "platform/Automation.h"

namespace pagora {

TLoadImageThread::TLoadImageThread(const AlbumArchive& archive, QSize screen)
    : archive_(archive), screen_(screen) {
    Resume();
}

TLoadImageThread::~TLoadImageThread() {
    Stop();
}

void TLoadImageThread::Serve(const PictureRequest& request) {
    // A fresh picture each time: the one handed over stays shared with the view.
    std::string failed;
    loaded_ = LoadPicSlot(archive_, request.Name, screen_, &failed);
    if (!failed.empty() && automation::Active())
        automation::Record("viewer loader " + failed);
    Synchronize([this, &request] { Deliver(request.Slot); });
    loaded_ = PicSlot();
}

void TLoadImageThread::Deliver(PicSlotSide slot) {
    if (Delivered)
        Delivered(slot, loaded_);
}

}  // namespace pagora
