#pragma once

#include <QImage>
#include <cstdint>
#include <memory>
#include <vector>

#include "archive/HotSpotRecord.h"

namespace pagora {

// One of the four page slots of the cache: a page picture and its hot spots,
// parsed once when the page arrives. A null picture is a page without one:
// the paper shows; null hot spots, a page without its information member.
struct PageSlot {
    QImage Picture;
    std::shared_ptr<const std::vector<HotSpotRecord>> Info;
};

// Which pair of slots a page load fills.
enum class PageDirection : uint8_t { Backward, Forward };

// Which slot a loaded page goes to: backward jobs fill 0 and 1, forward jobs
// 2 and 3; the right page of the pair takes the higher one.
inline int SlotIndex(PageDirection direction, uint8_t half) {
    return (direction == PageDirection::Forward ? 2 : 0) + half;
}

}  // namespace pagora
