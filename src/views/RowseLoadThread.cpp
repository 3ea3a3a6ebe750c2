/*
 * Fills the browser's preview cache on a worker thread, one pass per request over the pictures of
 * the page shown. The page is read at the start of a pass and again after each preview, and a
 * change reposts the request and ends the pass. Each stored preview is announced to the window
 * thread with its cell, and a pause is noticed before each new preview.
 */
#include "views/RowseLoadThread.h"

#include <exception>
#include <string>

#include "archive/AlbumArchive.h"
#include "archive/MemberLimits.h"
#include "archive/MemberNames.h"
#include "gfx/Orientation.h"
#include "platform/Automation.h"
#include "views/BrowserGrid.h"
#include "views/PreviewCache.h"

namespace pagora::rowse {

TLoadThread::TLoadThread(const AlbumArchive& archive, PreviewCache& cache,
                         const std::atomic<int>& thumbPage, QSize previewBox)
    : archive_(archive), cache_(cache), thumbPage_(thumbPage), previewBox_(previewBox) {
    Resume();
}

TLoadThread::~TLoadThread() {
    Stop();
}

void TLoadThread::Serve(const PassRequest& request) {
    const int page = thumbPage_.load(std::memory_order_acquire);
    const PageRange range = PagePictures(page, cache_.Count());
    for (int k = range.First; k <= range.Last; ++k) {
        if (cache_.Has(k))
            continue;
        if (Dropped())
            return;
        Preview = MakePreview(k);
        cache_.Store(k, Preview);
        Preview = QImage();
        // The cell within its page, e.g. with 12 cells a page picture 25 is in cell 1.
        LoadedCell = k % BrowserGrid::kPerPage;
        if (thumbPage_.load(std::memory_order_acquire) != page) {
            // The page changed: its pass starts at once, unless a pause came too.
            PostAgain(request);
            return;
        }
        // Synchronize waits for the window thread, so LoadedCell cannot change while CellLoaded
        // reads it.
        Synchronize([this] {
            if (CellLoaded)
                CellLoaded(LoadedCell);
        });
    }
}

QImage TLoadThread::MakePreview(int k) {
    // Names are numbered from 1 for the 0-based k; widening first keeps k + 1 from overflowing
    // int.
    const std::string name = SmallPictureName(int64_t{k} + 1);
    // A missing or damaged preview leaves its cell empty for the run.
    try {
        if (auto bytes = archive_.Extract(name, kMaxPreviewLength))
            return DecodeUprightJpegToBox(*bytes, name, previewBox_.width(), previewBox_.height(),
                                          false, false);
        if (automation::Active())
            automation::Record("browser " + name + ": the album has no such picture");
    } catch (const std::exception& error) {
        if (automation::Active())
            automation::Record(std::string("browser ") + error.what());
    }
    return {};
}

}  // namespace pagora::rowse
