#pragma once

#include <QImage>
#include <cstdint>
#include <functional>

#include "book/PageSlot.h"
#include "platform/LatestRequest.h"

namespace pagora {

class AlbumArchive;

// The spread's pages to load: the one numbered and the one before it.
struct PageRequest {
    int32_t Page = 0;
    PageDirection Direction = PageDirection::Forward;
};

// A worker that loads pages on request and otherwise waits. Idle (nothing
// requested, nothing being loaded, the thread waiting) is when the window may
// read the slots or hand over the next request.
class TLoadCustomThread : public LatestRequestWorker<PageRequest> {
  public:
    void Request(int32_t page, PageDirection direction) { Post({page, direction}); }
};

// The book's page loader: fills the window's four page slots with the two
// pages of a spread, the right one first, decoding and scaling off the window
// thread. A request made while a job runs replaces any earlier queued one.
//
// It extracts from the book's archive while the window thread, the music and
// the thumbnails do too; that is safe only because the archive reads by
// position and never changes after it is opened.
class TLoadThread final : public TLoadCustomThread {
  public:
    // The slots are the window's and are written only on its thread.
    TLoadThread(const AlbumArchive& archive, PageSlot (&pageSlots)[4], int picWidth, int picHeight);
    ~TLoadThread() override;

    // Called on the window thread after each delivery, with the slot and the
    // page it now holds.
    std::function<void(int slot, int64_t page)> Delivered;

    // Read on the loader's thread only, and by Deliver while the loader waits.
    uint8_t Half = 0;
    QImage WorkBmp;
    std::shared_ptr<const std::vector<HotSpotRecord>> WorkInfo;
    PageRequest Job;

  protected:
    void Serve(const PageRequest& request) override;

  private:
    void LoadHalf();
    void Deliver();

    const AlbumArchive& archive_;
    PageSlot* slots_;  // four
    const int picWidth_, picHeight_;
};

}  // namespace pagora
