// Sharp scaling on the processor, for windows drawn without a graphics
// processor: the picture enlarged by whole numbers (nearest pixel), then
// smoothed down to its place (linear), done as one separable pass; only the
// rows that differ from the last picture are scaled again, so a runner's
// step costs its own rows, not the screen.
//
// Along each axis, output pixel X samples the enlarged picture at
// u = (X + 0.5) * enlarged / output - 0.5 (clamped to the enlarged picture),
// blending enlarged pixels floor(u) and floor(u) + 1 by the fraction of u, in
// 1/256 steps; enlarged pixel e is source pixel e / factor.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/window/display_geometry.h"
#include "frontend/picture/screen_picture.h"

namespace frontend {

// The output rows [first, last) that a scale() changed; empty when none.
struct RowRange {
  int first = 0;
  int last = 0;
  bool empty() const { return first >= last; }
  friend bool operator==(const RowRange&, const RowRange&) = default;
};

class SharpScaler {
 public:
  // Takes a new picture (width x height, row-major); its rows are compared
  // with the last one's.
  void set_source(const Pixel* pixels, Size size);
  // The same when only rows [first, last) of `pixels` can differ from the
  // last picture (the text cursor's cell): the others are not compared.
  void set_source_rows(const Pixel* pixels, Size size, int first, int last);

  // Scales the picture into `out` (`output` pixels, row-major, `output.w`
  // pixels a row), enlarged by `factor` first. Writes only the rows that
  // changed since the last call, unless the sizes changed or `out` is new to
  // it (`whole`). Returns the rows written.
  RowRange scale(Pixel* out, Size output, Size factor, bool whole = false);

  Size source_size() const { return source_size_; }

 private:
  struct Tap {
    int first;   // source index
    int second;  // source index
    int weight;  // of `second`, 0..256
  };
  static std::vector<Tap> taps(int source, int factor, int output);
  void prepare(Size output, Size factor);

  Size source_size_;
  std::vector<Pixel> source_;
  std::vector<bool> row_changed_;  // source rows since the last scale()
  Size prepared_source_;  // the sizes the taps were made for
  Size output_;
  Size factor_;
  std::vector<Tap> columns_;
  std::vector<Tap> rows_;
  std::vector<Pixel> across_;  // each source row scaled across to output.w
};

}  // namespace frontend
