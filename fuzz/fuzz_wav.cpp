// The WAV readers on any bytes, into the emulated UltraSound (256 KB): litfmt
// against a plain search for the tags; loadpetitwav against the conversion
// it promises (every step-th byte, signed, below GusMem, nothing at all for a
// refused file); charge_les_samples packing the file twice; the voices then
// started on what was loaded and the mixer run over it.
#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "fuzz_support.h"
#include "pc/gf1.h"
#include "support/card_machine.h"
#include "game/sound/gus.h"
#include "game/sound/gusmotor.h"
#include "game/sound/litwav.h"

namespace {

constexpr uint32_t kCardBytes = 256 * 1024;

struct Card {
  Card() { FUZZ_CHECK(pc.found == 1 && sound::GusMem == kCardBytes); }
  testing_support::CardMachine pc{kCardBytes / 1024};
  pc::Gf1& gf1 = pc.card;
};

uint32_t le(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

// Where the tag first stands; a tag at the very start counts as absent.
std::optional<size_t> find_tag(const uint8_t* data, size_t size, const char* tag) {
  const uint8_t* end = data + size;
  const uint8_t* at = std::search(data, end, tag, tag + 4);
  if (at == end || at == data) return std::nullopt;
  return static_cast<size_t>(at - data);
}

struct Reference {
  bool readable = false;  // litfmt succeeds
  bool plain_pcm = false;  // format 1, or extensible of sub-format 1
  sound::wavfmt fmt{};
  size_t data_start = 0;  // litfmt's result
};

Reference read_reference(const uint8_t* data, size_t size) {
  Reference r;
  const auto fmt = find_tag(data, size, "fmt ");
  if (!fmt || *fmt + 28 > size) return r;
  const auto tag = find_tag(data, size, "data");
  if (!tag || *tag + 8 > size) return r;
  const uint8_t* f = data + *fmt + 8;
  r.fmt.format = static_cast<int16_t>(le(f, 2));
  r.fmt.chanel = static_cast<int16_t>(le(f + 2, 2));
  r.fmt.sampling_rate = static_cast<int32_t>(le(f + 4, 4));
  r.fmt.aver_bps = static_cast<int32_t>(le(f + 8, 4));
  r.fmt.ba = static_cast<int16_t>(le(f + 12, 2));
  r.fmt.nbbits = static_cast<int16_t>(le(f + 14, 2));
  r.fmt.taille_en_octets = le(data + *tag + 4, 4);
  r.data_start = *tag + 8;
  r.readable = true;
  const auto format = static_cast<uint16_t>(r.fmt.format);
  const bool sub_format_held = le(data + *fmt + 4, 4) >= 40 && *fmt + 34 <= size;
  r.plain_pcm = format == 1 || (format == 0xFFFE && sub_format_held && le(data + *fmt + 32, 2) == 1);
  return r;
}

bool playable(const Reference& r) {
  return r.readable && r.plain_pcm && (r.fmt.nbbits == 8 || r.fmt.nbbits == 16) && r.fmt.chanel >= 1;
}

// Checks one upload at `addr` and returns where it ended.
int32_t check_upload(const Card& card, const uint8_t* data, size_t size, const Reference& r, uint32_t addr,
                     bool low_memory, int32_t result, int32_t freq) {
  const size_t start = r.data_start + (r.fmt.nbbits == 16 ? 1 : 0);
  const uint64_t available = size > start ? size - start : 0;
  const uint64_t usable = std::min<uint64_t>(r.fmt.taille_en_octets, available);
  const uint64_t step = uint64_t(r.fmt.nbbits / 8) * uint64_t(r.fmt.chanel) * (low_memory ? 2 : 1);
  const uint64_t taken = usable == 0 ? 0 : (usable - 1) / step + 1;
  const uint64_t room = addr < kCardBytes ? kCardBytes - addr : 0;
  const uint64_t written = std::min(taken, room);
  FUZZ_CHECK(result == static_cast<int32_t>(addr + written));
  const int32_t rate = low_memory ? r.fmt.sampling_rate / 2 : r.fmt.sampling_rate;
  FUZZ_CHECK(freq == static_cast<int32_t>(int64_t{rate} * 11 / 441));
  for (uint64_t k = 0; k < written; ++k) {
    const uint8_t byte = data[start + k * step];
    const uint8_t card_byte = r.fmt.nbbits == 8 ? static_cast<uint8_t>(byte + 128) : byte;
    FUZZ_CHECK(card.gf1.peek_dram(static_cast<uint32_t>(addr + k)) == card_byte);
  }
  return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Card card;
  fuzz::enter_workspace();
  fuzz::write_file("f.wav", data, size);
  const bool low_memory = (size & 1) != 0;
  const uint32_t addr = size % 3 == 0 ? kCardBytes - 64 : 1;

  const Reference r = read_reference(data, size);
  sound::wavfmt fmt{};
  const int32_t data_pos = sound::litfmt(&fmt, "f.wav");
  if (!r.readable) {
    FUZZ_CHECK(data_pos == -1);
  } else {
    FUZZ_CHECK(data_pos == static_cast<int32_t>(r.data_start));
    FUZZ_CHECK(std::memcmp(&fmt, &r.fmt, sizeof fmt) == 0);
  }

  sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = low_memory ? 1 : 0;
  int32_t freq = -12345;
  card.pc.machine.bus.start_trace();
  const int32_t end = sound::loadpetitwav(static_cast<int32_t>(addr), "f.wav", &freq);
  const auto trace = card.pc.machine.bus.stop_trace();
  if (!playable(r)) {
    FUZZ_CHECK(end == -1 && freq == -12345 && trace.empty());
  } else {
    check_upload(card, data, size, r, addr, low_memory, end, freq);
  }

  // The bank: the same file twice, packed from address 1, into a bank
  // emptied of the last input's (the card stays found).
  sound::reset_bank_globals();
  sound::DO_LOWMEM_IN_LOAD_PETIT_WAV = 0;
  const char* const list[] = {"f.wav", "f.wav", ""};
  const int16_t loaded = sound::charge_les_samples(list, low_memory ? 1 : 0);
  const sound::Sample* bank = sound::Tableau_Samples;
  if (!playable(r)) {
    FUZZ_CHECK(loaded == 0 && bank[0].deb == 1 && bank[0].fin == -1 && sound::sample_reellement_charge == 0);
  } else {
    FUZZ_CHECK(bank[0].deb == 1);
    check_upload(card, data, size, r, 1, low_memory, bank[0].fin, bank[0].freq);
    if (static_cast<uint32_t>(bank[0].fin) + 1 >= kCardBytes) {
      FUZZ_CHECK(loaded == -1 && sound::sample_reellement_charge == 0);
    } else {
      FUZZ_CHECK(bank[1].deb == bank[0].fin + 1);
      check_upload(card, data, size, r, static_cast<uint32_t>(bank[1].deb), low_memory, bank[1].fin, bank[1].freq);
      const bool full = static_cast<uint32_t>(bank[1].fin) + 1 >= kCardBytes;
      FUZZ_CHECK(loaded == (full ? -1 : 1) && sound::sample_reellement_charge == (full ? 1 : 2));
    }
  }

  // Whatever loaded plays; refused numbers touch nothing.
  for (int16_t n = 0; n < 3; ++n) sound::joue_un_sample(n, 0, n == 1, n == 2);
  std::array<int16_t, 2 * 256> audio{};
  card.gf1.render(audio.data(), 256);
  sound::shutdowngus();
  return 0;
}
