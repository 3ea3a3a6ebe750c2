// Reads the input as a page's or a picture's hot-spot records and uses them
// as the book and the viewer do: the hover's hit test, the balloon's and the
// viewer's information text.
#include <cstdint>
#include <string>
#include <vector>

#include "archive/HelperLibrary.h"
#include "archive/HotSpotRecord.h"
#include "book/HotSpotScale.h"
#include "platform/GbkText.h"
#include "views/PictureInfoText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    const std::vector<pagora::HotSpotRecord> spots = pagora::ReadHotSpots(bytes);
    for (const pagora::HotSpotRecord& spot : spots) {
        for (int screenW : {640, 1024, 3840}) {
            const int64_t left = pagora::HotSpotToScreen(spot.Left, screenW);
            const int64_t width = pagora::HotSpotToScreen(spot.Width, screenW);
            (void)(left <= 100 && 100 <= left + width);
        }
        pagora::FromGbk(spot.Title);
        pagora::FromGbk(spot.Description);
        pagora::FromGbk(pagora::ChineseDateText(spot.ShootTime));
        pagora::FromGbk(pagora::EnglishDateText(spot.ShootTime));
        pagora::PictureInfoLines(spots, spot.PictureName, true);
        pagora::PictureInfoLines(spots, spot.PictureName, false);
    }
    return 0;
}
