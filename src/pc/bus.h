// The PC's I/O port bus.
//
// Devices claim port ranges; a read that no device claims returns FFh (open
// bus) and a write that no device claims is dropped, as on an ISA bus with
// nothing answering. A 16-bit access to a device that only decodes bytes is
// split into two byte accesses (low byte at the port, high byte at port + 1),
// the way the bus splits a word cycle for an 8-bit card.
//
// Tests can switch on a trace that records every access, claimed or not, to
// check exact register sequences.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class PortDevice {
 public:
  virtual ~PortDevice() = default;
  virtual uint8_t read8(uint16_t port) = 0;
  virtual void write8(uint16_t port, uint8_t value) = 0;
  // Devices with native 16-bit ports override these.
  virtual uint16_t read16(uint16_t port);
  virtual void write16(uint16_t port, uint16_t value);
};

struct PortAccess {
  enum class Dir : uint8_t { In, Out };
  uint16_t port;
  uint8_t width;  // 8 or 16
  uint16_t value;
  Dir dir;
  friend bool operator==(const PortAccess&, const PortAccess&) = default;
};

class PortBus;

// Removes its device's claim when destroyed, so a device never outlives its
// ports on the bus.
class PortClaim {
 public:
  PortClaim() = default;
  PortClaim(PortBus* bus, uint16_t first, uint16_t last);
  PortClaim(PortClaim&& other) noexcept;
  PortClaim& operator=(PortClaim&& other) noexcept;
  PortClaim(const PortClaim&) = delete;
  PortClaim& operator=(const PortClaim&) = delete;
  ~PortClaim();

 private:
  void release();
  PortBus* bus_ = nullptr;
  uint16_t first_ = 0;
  uint16_t last_ = 0;
};

class PortBus {
 public:
  PortBus();

  // Claims ports first..last inclusive for the device. A port already claimed
  // by another device is a wiring mistake and aborts.
  [[nodiscard]] PortClaim claim(uint16_t first, uint16_t last, PortDevice& device);

  uint8_t in8(uint16_t port);
  uint16_t in16(uint16_t port);
  void out8(uint16_t port, uint8_t value);
  void out16(uint16_t port, uint16_t value);

  void start_trace();
  // Hands back what was recorded since start_trace and stops recording.
  std::vector<PortAccess> stop_trace();
  bool tracing() const { return tracing_; }

 private:
  friend class PortClaim;
  void unclaim(uint16_t first, uint16_t last);
  void record(uint16_t port, uint8_t width, uint16_t value, PortAccess::Dir dir);

  std::vector<PortDevice*> devices_;  // one slot per port, null when unclaimed
  std::vector<PortAccess> trace_;
  bool tracing_ = false;
};

}  // namespace pc
