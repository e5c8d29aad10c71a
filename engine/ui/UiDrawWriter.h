#pragma once
// Fills a UiDrawList frame after frame without giving memory back: items are written
// over the ones of the last frame (their strings keep their capacity) and only the tail
// is cut off at the end.

#include <cstddef>

#include "engine/ui/UiAffine.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class UiDrawWriter {
  public:
    explicit UiDrawWriter(UiDrawList& list) : list_(list) {}
    UiDrawWriter(const UiDrawWriter&) = delete;
    UiDrawWriter& operator=(const UiDrawWriter&) = delete;
    ~UiDrawWriter() { list_.resize(count_); }

    // The next item, reset to a plain white image at the given place.
    UiDrawItem& Next(const UiAffine& toScreen, const Rect& localRect, const Rect* clip);
    std::size_t Count() const { return count_; }

  private:
    UiDrawList& list_;
    std::size_t count_ = 0;
};

// The screen rectangle and turn of a local rectangle seen through a map: the rectangle
// is centred where the local one's centre lands, and turned about that centre.
void PlaceOnScreen(const UiAffine& toScreen, const Rect& localRect, Rect& screenRect,
                   float& rotationDegrees);

}  // namespace engine
