/*
 * Scales a picture in two separable passes. set_source or set_source_rows keeps a copy of the
 * picture and marks the source rows that changed. scale() rebuilds the taps whenever the source,
 * output or factor size changes. It then scales each marked source row across to the output width
 * in across_, and writes down into `out` each output row that reads a marked row. Finally it
 * clears the marks, so a picture must be set before each scale() for there to be work.
 */
#include "frontend/window/sharp_scaler.h"

#include <algorithm>
#include <cstring>

namespace frontend {

namespace {

// a and b blended, `weight` of b in 1/256 steps, rounded; red and blue
// together, then green, in 32-bit lanes that cannot overflow.
inline Pixel mix(Pixel a, Pixel b, int weight) {
  const uint32_t wa = 256 - static_cast<uint32_t>(weight);
  const auto wb = static_cast<uint32_t>(weight);
  // Weights sum to 256 and each channel is at most 255, so a lane peaks at 255*256+128 and never
  // spills into its neighbour. For example, weight 128 with red 0 and 255 gives (32640+128)>>8 =
  // 128. The top byte comes out zero.
  const uint32_t red_blue = (((a & 0xFF00FF) * wa + (b & 0xFF00FF) * wb + 0x800080) >> 8) & 0xFF00FF;
  const uint32_t green = (((a & 0x00FF00) * wa + (b & 0x00FF00) * wb + 0x008000) >> 8) & 0x00FF00;
  return red_blue | green;
}

inline Pixel blend(Pixel a, Pixel b, int weight) { return weight == 0 ? a : mix(a, b, weight); }

// A whole row at one weight, with no branch, so that the compiler vectorises it.
void mix_row(const Pixel* __restrict a, const Pixel* __restrict b, Pixel* __restrict out, int count, int weight) {
  for (int x = 0; x < count; ++x) out[x] = mix(a[x], b[x], weight);
}

}  // namespace

std::vector<SharpScaler::Tap> SharpScaler::taps(int source, int factor, int output) {
  const int64_t enlarged = static_cast<int64_t>(source) * factor;
  std::vector<Tap> t(static_cast<std::size_t>(output));
  for (int x = 0; x < output; ++x) {
    // The sample point in 1/256 of an enlarged pixel.
    int64_t u = (2 * x + 1) * enlarged * 256 / (2 * static_cast<int64_t>(output)) - 128;
    u = std::clamp<int64_t>(u, 0, (enlarged - 1) * 256);
    const int64_t e0 = u >> 8;
    // Clamping keeps `second` inside the source at the last enlarged pixel.
    const int64_t e1 = std::min(e0 + 1, enlarged - 1);
    const int first = static_cast<int>(e0 / factor);
    const int second = static_cast<int>(e1 / factor);
    // Both enlarged pixels on one source pixel give weight 0, so blend() skips the mix.
    t[x] = first == second ? Tap{first, first, 0} : Tap{first, second, static_cast<int>(u & 0xFF)};
  }
  return t;
}

void SharpScaler::set_source(const Pixel* pixels, Size size) {
  const auto count = static_cast<std::size_t>(size.w) * size.h;
  // A new size copies everything and marks every row changed.
  if (size != source_size_) {
    source_size_ = size;
    source_.assign(pixels, pixels + count);
    row_changed_.assign(static_cast<std::size_t>(size.h), true);
    return;
  }
  const auto row_bytes = static_cast<std::size_t>(size.w) * sizeof(Pixel);
  for (int y = 0; y < size.h; ++y) {
    Pixel* kept = source_.data() + static_cast<std::size_t>(y) * size.w;
    const Pixel* fresh = pixels + static_cast<std::size_t>(y) * size.w;
    // Only rows whose bytes differ are copied and marked.
    if (std::memcmp(kept, fresh, row_bytes) != 0) {
      std::memcpy(kept, fresh, row_bytes);
      row_changed_[y] = true;
    }
  }
}

void SharpScaler::set_source_rows(const Pixel* pixels, Size size, int first, int last) {
  if (size != source_size_) {
    set_source(pixels, size);
    return;
  }
  const auto row_bytes = static_cast<std::size_t>(size.w) * sizeof(Pixel);
  // The range is clamped to the picture, and its rows are marked without being compared.
  for (int y = std::max(first, 0); y < std::min(last, size.h); ++y) {
    const auto offset = static_cast<std::size_t>(y) * size.w;
    std::memcpy(source_.data() + offset, pixels + offset, row_bytes);
    row_changed_[y] = true;
  }
}

void SharpScaler::prepare(Size output, Size factor) {
  prepared_source_ = source_size_;
  output_ = output;
  factor_ = factor;
  columns_ = taps(source_size_.w, factor.w, output.w);
  rows_ = taps(source_size_.h, factor.h, output.h);
  // across_ starts zeroed, but scale() forces `whole` after prepare(), so every row is refilled.
  across_.assign(static_cast<std::size_t>(source_size_.h) * output.w, 0);
}

RowRange SharpScaler::scale(Pixel* out, Size output, Size factor, bool whole) {
  // With an empty size nothing is written and the row marks stay set.
  if (source_size_.w <= 0 || source_size_.h <= 0 || output.w <= 0 || output.h <= 0) return {};
  factor = {std::max(1, factor.w), std::max(1, factor.h)};
  if (output != output_ || factor != factor_ || source_size_ != prepared_source_) {
    prepare(output, factor);
    whole = true;
  }
  // Across: each changed source row to the output's width.
  for (int y = 0; y < source_size_.h; ++y) {
    if (!whole && !row_changed_[y]) continue;
    const Pixel* in = source_.data() + static_cast<std::size_t>(y) * source_size_.w;
    Pixel* row = across_.data() + static_cast<std::size_t>(y) * output.w;
    for (int x = 0; x < output.w; ++x) {
      const Tap& c = columns_[x];
      row[x] = blend(in[c.first], in[c.second], c.weight);
    }
  }
  // Down: the output rows drawn from a changed source row.
  RowRange written{output.h, 0};
  for (int y = 0; y < output.h; ++y) {
    const Tap& r = rows_[y];
    // An output row is rewritten when either source row it blends changed.
    if (!whole && !row_changed_[r.first] && !row_changed_[r.second]) continue;
    const Pixel* a = across_.data() + static_cast<std::size_t>(r.first) * output.w;
    const Pixel* b = across_.data() + static_cast<std::size_t>(r.second) * output.w;
    Pixel* line = out + static_cast<std::size_t>(y) * output.w;
    if (r.weight == 0) {
      std::memcpy(line, a, static_cast<std::size_t>(output.w) * sizeof(Pixel));
    } else {
      mix_row(a, b, line, output.w, r.weight);
    }
    written.first = std::min(written.first, y);
    written.last = y + 1;
  }
  // Marks are cleared only after both passes have read them.
  std::fill(row_changed_.begin(), row_changed_.end(), false);
  // `written` starts as {h, 0}, which is empty, and an empty result is returned as {0, 0}.
  return written.empty() ? RowRange{} : written;
}

}  // namespace frontend
