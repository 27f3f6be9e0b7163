#include "formats.h"

namespace artgen {

namespace {

void put16(Bytes& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(Bytes& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void put_tag(Bytes& out, const char (&tag)[5]) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

}  // namespace

Bytes encode_nik(const Canvas& picture) {
  Bytes out;
  put16(out, static_cast<uint32_t>(picture.width()));
  put16(out, static_cast<uint32_t>(picture.height()));
  out.insert(out.end(), picture.pixels().begin(), picture.pixels().end());
  return out;
}

Bytes encode_pal(const Palette& palette) { return Bytes(palette.begin(), palette.end()); }

void encode_pcx_line(const uint8_t* line, int length, Bytes& out) {
  int i = 0;
  while (i < length) {
    const uint8_t v = line[i];
    int run = 1;
    while (i + run < length && run < 63 && line[i + run] == v) ++run;
    if (run == 1 && v < 0xC0) {
      out.push_back(v);
    } else {
      out.push_back(static_cast<uint8_t>(0xC0 | run));
      out.push_back(v);
    }
    i += run;
  }
}

Bytes encode_pcx(const Canvas& picture, const Palette& palette) {
  const int w = picture.width();
  const int h = picture.height();
  Bytes out;
  out.push_back(0x0A);  // manufacturer: ZSoft
  out.push_back(5);     // version 5: 256-colour palette at the end
  out.push_back(1);     // run-length encoding
  out.push_back(8);     // bits per pixel per plane
  put16(out, 0);        // xmin, ymin, xmax, ymax
  put16(out, 0);
  put16(out, static_cast<uint32_t>(w - 1));
  put16(out, static_cast<uint32_t>(h - 1));
  put16(out, 72);  // resolution, dots per inch
  put16(out, 72);
  out.insert(out.end(), 48, 0);  // 16-colour palette, unused
  out.push_back(0);              // reserved
  out.push_back(1);              // colour planes
  put16(out, static_cast<uint32_t>(w + (w & 1)));  // bytes per line, even
  put16(out, 1);                                   // palette holds colours
  put16(out, static_cast<uint32_t>(w));            // screen size
  put16(out, static_cast<uint32_t>(h));
  out.insert(out.end(), 128 - out.size(), 0);

  std::vector<uint8_t> line(static_cast<size_t>(w + (w & 1)), 0);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) line[x] = picture.at(x, y);
    encode_pcx_line(line.data(), static_cast<int>(line.size()), out);
  }
  out.push_back(0x0C);
  for (uint8_t c : palette) out.push_back(widen_component(c));
  return out;
}

Bytes encode_wav8(const std::vector<uint8_t>& samples, uint32_t rate_hz) {
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size());
  Bytes out;
  put_tag(out, "RIFF");
  put32(out, 36 + data_bytes + (data_bytes & 1));
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);        // PCM
  put16(out, 1);        // mono
  put32(out, rate_hz);
  put32(out, rate_hz);  // bytes per second
  put16(out, 1);        // bytes per frame
  put16(out, 8);        // bits per sample
  put_tag(out, "data");
  put32(out, data_bytes);
  out.insert(out.end(), samples.begin(), samples.end());
  if (data_bytes & 1) out.push_back(128);  // chunks are padded to even sizes
  return out;
}

}  // namespace artgen
