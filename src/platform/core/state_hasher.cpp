#include "platform/core/state_hasher.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace platform {
namespace {

// The bits of a number, every NaN alike (libc++ 13 has no std::bit_cast).
template <class Word, class F>
Word BitsOf(F number) {
  static_assert(sizeof(Word) == sizeof(F));
  if (number != number) number = std::numeric_limits<F>::quiet_NaN();
  Word word;
  std::memcpy(&word, &number, sizeof word);
  return word;
}

}  // namespace

void StateHasher::Add(float number) {
  Add(std::uint64_t{BitsOf<std::uint32_t>(number)});
}

void StateHasher::Add(double number) {
  Add(BitsOf<std::uint64_t>(number));
}

void StateHasher::Add(std::string_view text) {
  Add(text.size());
  for (std::size_t i = 0; i < text.size(); i += 8) {
    std::uint64_t word = 0;
    const std::size_t length = std::min<std::size_t>(8, text.size() - i);
    for (std::size_t b = 0; b < length; ++b)
      word |= std::uint64_t{static_cast<unsigned char>(text[i + b])} << (8 * b);
    Add(word);
  }
}

void StateHasher::AddObject(const Object* object) {
  if (!object) return Add(kNone);
  const auto found = ordinals_.find(object);
  Add(found == ordinals_.end() ? kOutside : found->second);
}

}  // namespace platform
