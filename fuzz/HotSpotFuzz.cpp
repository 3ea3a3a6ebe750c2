// Reads the input as a page's or a picture's hot-spot records and uses them
// as the book and the viewer do: the hover's hit test, the balloon's and the
// viewer's information text.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "archive/HelperLibrary.h"
#include "archive/HotSpotRecord.h"
#include "book/BookZones.h"
#include "layout/BookLayout.h"
#include "platform/GbkText.h"
#include "views/PictureInfoText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const std::vector<pagora::HotSpotRecord> spots = pagora::ReadHotSpots(bytes);
    // The hover's zone search over a grid of points, with the records on
    // both pages and stacks on both sides.
    for (const auto [screenW, screenH] : {std::pair{640, 480}, std::pair{3840, 2160}}) {
        const pagora::BookLayout layout = pagora::ComputeBookLayout(screenW, screenH);
        const pagora::BookScene scene{layout, 2, 40, 5, 9, spots, spots, {}};
        for (int y = 0; y < screenH; y += screenH / 8)
            for (int x = 0; x < screenW; x += screenW / 16)
                pagora::FindZone(scene, x, y);
    }
    for (const pagora::HotSpotRecord& spot : spots) {
        pagora::FromGbk(spot.Title);
        pagora::FromGbk(spot.Description);
        pagora::FromGbk(pagora::ChineseDateText(spot.ShootTime));
        pagora::FromGbk(pagora::EnglishDateText(spot.ShootTime));
        pagora::PictureInfoLines(spots, spot.PictureName, true);
        pagora::PictureInfoLines(spots, spot.PictureName, false);
    }
    return 0;
}
