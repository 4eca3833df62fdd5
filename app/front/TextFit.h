// Keeps a label's words whole: the largest type size, up to the authored one, at which the label's
// widest word fits the width of its box. Lines then break only between words.
#pragma once

#include <functional>
#include <string>

namespace front {

// `measure(text, size)` is the width of `text` on one line at `size` pixels. Sizes stay at 4 or more.
int FitWordsToWidth(const std::string& text, int pixelSize, float width,
                    const std::function<float(const std::string&, int)>& measure);

}  // namespace front
