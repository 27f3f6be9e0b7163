// PICNIK: loads NIK bitmaps and PAL palettes into heap blocks the caller owns.
//
// Files that do not hold what they announce are refused (PIC_BAD_FILE) rather
// than handed back with garbage in them: a header with a negative dimension
// or more pixels than one 65,535-byte block holds, a short header, pixel data
// or palette shorter than it should be.
#include "game/images/picnik.h"

#include <cstdio>
#include <cstdlib>

#include "pc/dos.h"

namespace images {

namespace {

constexpr int32_t kLargestBlock = 65535;
constexpr std::size_t kPaletteSize = 768;

// Closes the file on every way out of a reader.
class OpenFile {
 public:
  explicit OpenFile(const char* name) : file_(dos::fopen(name, "rb")) {}
  ~OpenFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;

  std::FILE* get() const { return file_; }
  bool read(void* into, std::size_t size) const { return std::fread(into, 1, size, file_) == size; }

 private:
  std::FILE* file_;
};

// A block filled from the file, or null with the block given back.
int16_t read_block(const OpenFile& file, std::size_t size, uint8_t** buf) {
  auto* block = static_cast<uint8_t*>(std::malloc(size));
  if (block == nullptr) {
    *buf = nullptr;
    return PIC_NO_MEMORY;
  }
  if (!file.read(block, size)) {
    std::free(block);
    *buf = nullptr;
    return PIC_BAD_FILE;
  }
  *buf = block;
  return PIC_OK;
}

}  // namespace

const char* pic_status_text(int16_t status) {
  switch (status) {
    case PIC_OK:
      return "loaded";
    case PIC_NO_MEMORY:
      return "no memory block for it, or it holds no pixels";
    case PIC_CANNOT_OPEN:
      return "cannot be opened";
    case PIC_BAD_FILE:
      return "damaged: shorter than it should be, or not laid out as expected";
    default:
      return "unknown failure";
  }
}

int16_t read_nik(const char* nf, int16_t* x, int16_t* y, uint8_t** buf) {
  const OpenFile file(nf);
  if (file.get() == nullptr) return PIC_CANNOT_OPEN;

  uint8_t header[4];
  if (!file.read(header, sizeof header)) {
    // No dimensions to hand back: the caller's variables keep theirs.
    *buf = nullptr;
    return PIC_BAD_FILE;
  }
  *x = static_cast<int16_t>(header[0] | (header[1] << 8));
  *y = static_cast<int16_t>(header[2] | (header[3] << 8));

  if (*x < 0 || *y < 0) {
    *buf = nullptr;
    return PIC_BAD_FILE;
  }
  const int32_t size = int32_t{*x} * int32_t{*y};
  if (size == 0) {
    *buf = nullptr;
    return PIC_NO_MEMORY;
  }
  if (size > kLargestBlock) {
    *buf = nullptr;
    return PIC_BAD_FILE;
  }
  return read_block(file, static_cast<std::size_t>(size), buf);
}

void delete_nik(uint8_t* buf) { std::free(buf); }

int16_t read_pal(const char* nf, uint8_t** buf) {
  const OpenFile file(nf);
  if (file.get() == nullptr) return PIC_CANNOT_OPEN;
  return read_block(file, kPaletteSize, buf);
}

void delete_pal(uint8_t* buf) { std::free(buf); }

void change_val(uint8_t new_col, uint8_t old_col, uint8_t* buf, uint16_t long_buf) {
  for (uint32_t i = 0; i < long_buf; ++i) {
    if (buf[i] == old_col) buf[i] = new_col;
  }
}

}  // namespace images
