#include "app/front/TextFit.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace front {

namespace {

constexpr int kSmallest = 4;

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

float Widest(const std::vector<std::string>& words, int size,
             const std::function<float(const std::string&, int)>& measure) {
    float widest = 0.f;
    for (const std::string& w : words) widest = std::max(widest, measure(w, size));
    return widest;
}

}  // namespace

int FitWordsToWidth(const std::string& text, int pixelSize, float width,
                    const std::function<float(const std::string&, int)>& measure) {
    if (pixelSize <= kSmallest || !(width > 0.f)) return pixelSize;
    const std::vector<std::string> words = Words(text);
    float widest = Widest(words, pixelSize, measure);
    if (widest <= width) return pixelSize;
    // Glyph widths grow about in step with the size: start from the proportional guess, then step
    // down while hinting still leaves the word a pixel too wide.
    int size =
        std::max(kSmallest, static_cast<int>(std::floor(static_cast<float>(pixelSize) * width / widest)));
    while (size > kSmallest && Widest(words, size, measure) > width) --size;
    return size;
}

}  // namespace front
