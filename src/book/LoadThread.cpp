#include "book/LoadThread.h"

#include <exception>
#include <string>

#include "archive/AlbumArchive.h"
#include "archive/HotSpotRecord.h"
#include "archive/MemberLimits.h"
#include "archive/MemberNames.h"
#include "gfx/PictureFile.h"
#include "platform/Automation.h"

namespace pagora {

TLoadThread::TLoadThread(const AlbumArchive& archive, PageSlot (&pageSlots)[4], int picWidth,
                         int picHeight)
    : archive_(archive), slots_(pageSlots), picWidth_(picWidth), picHeight_(picHeight) {
    Resume();
}

TLoadThread::~TLoadThread() {
    Stop();
}

void TLoadThread::Serve(const PageRequest& request) {
    Job = request;
    // The right page first: it is the one the next forward turn shows.
    Half = 1;
    LoadHalf();
    Half = 0;
    LoadHalf();
}

void TLoadThread::LoadHalf() {
    const int64_t page = Half == 1 ? int64_t{Job.Page} : int64_t{Job.Page} - 1;
    const std::string name = PagePictureName(page);
    std::optional<std::vector<uint8_t>> bytes;
    // A page that cannot be read or decoded is delivered as bare paper rather
    // than ending the loader, so the turns that wait on it still end.
    try {
        bytes = archive_.Extract(name, kMaxPagePictureLength);
        if (!bytes)
            return;  // the slot keeps what it had
        WorkBmp = DecodeJpegToBox(*bytes, name, picWidth_, picHeight_, false, true);
    } catch (const std::exception& error) {
        WorkBmp = QImage();
        if (automation::Active())
            automation::Record(std::string("loader ") + error.what());
    }
    bytes.reset();
    WorkInfo.reset();
    try {
        if (auto info = archive_.Extract(PageInfoName(page), HotSpotRecord::kMaxMemberLength))
            WorkInfo = std::make_shared<const std::vector<HotSpotRecord>>(ReadHotSpots(*info));
    } catch (const std::exception& error) {
        WorkInfo.reset();
        if (automation::Active())
            automation::Record(std::string("loader ") + error.what());
    }
    Synchronize([this] { Deliver(); });
}

void TLoadThread::Deliver() {
    const int index = SlotIndex(Job.Direction, Half);
    // Shares the pixels; the loader decodes the next page into a new picture.
    slots_[index].Picture = WorkBmp;
    slots_[index].Info = WorkInfo;
    if (Delivered)
        Delivered(index, Half == 1 ? int64_t{Job.Page} : int64_t{Job.Page} - 1);
}

}  // namespace pagora
