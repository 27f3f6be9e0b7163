/*
 * Routes port reads and writes to devices through a table of 65,536 slots, one per port, which
 * claim fills and a PortClaim empties when it is released or destroyed. Unclaimed reads give all
 * ones and unclaimed writes are dropped. While tracing is on, each access is appended to a log
 * that stop_trace hands over and clears.
 */
#include "pc/bus.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace pc {

uint16_t PortDevice::read16(uint16_t port) {
  // Low byte at the port, high byte at port + 1: reads of 34h then 12h give 1234h.
  const uint8_t lo = read8(port);
  const uint8_t hi = read8(static_cast<uint16_t>(port + 1));
  return static_cast<uint16_t>(lo | (hi << 8));
}

void PortDevice::write16(uint16_t port, uint16_t value) {
  write8(port, static_cast<uint8_t>(value & 0xFF));
  write8(static_cast<uint16_t>(port + 1), static_cast<uint8_t>(value >> 8));
}

PortClaim::PortClaim(PortBus* bus, uint16_t first, uint16_t last) : bus_(bus), first_(first), last_(last) {}

// The moved-from claim loses its bus pointer, so its destructor unclaims nothing and the ports
// stay with the new owner.
PortClaim::PortClaim(PortClaim&& other) noexcept
    : bus_(std::exchange(other.bus_, nullptr)), first_(other.first_), last_(other.last_) {}

PortClaim& PortClaim::operator=(PortClaim&& other) noexcept {
  // Without this check a self-move would release the claim, then take back a null bus pointer and
  // lose the ports.
  if (this != &other) {
    release();
    bus_ = std::exchange(other.bus_, nullptr);
    first_ = other.first_;
    last_ = other.last_;
  }
  return *this;
}

PortClaim::~PortClaim() { release(); }

void PortClaim::release() {
  if (bus_ != nullptr) {
    bus_->unclaim(first_, last_);
    bus_ = nullptr;
  }
}

PortBus::PortBus() : devices_(0x10000, nullptr) {}

PortClaim PortBus::claim(uint16_t first, uint16_t last, PortDevice& device) {
  // The counter is 32-bit so that last = FFFFh ends the loop instead of wrapping to 0 and running
  // forever.
  for (uint32_t p = first; p <= last; ++p) {
    // A device may claim again ports it already holds; only another device's claim aborts.
    if (devices_[p] != nullptr && devices_[p] != &device) {
      std::fprintf(stderr, "port %03Xh claimed twice\n", static_cast<unsigned>(p));
      std::abort();
    }
  }
  for (uint32_t p = first; p <= last; ++p) devices_[p] = &device;
  return PortClaim(this, first, last);
}

void PortBus::unclaim(uint16_t first, uint16_t last) {
  for (uint32_t p = first; p <= last; ++p) devices_[p] = nullptr;
}

uint8_t PortBus::in8(uint16_t port) {
  PortDevice* dev = devices_[port];
  const uint8_t value = dev != nullptr ? dev->read8(port) : 0xFF;
  // A read is recorded after the device answers, so the trace holds the value returned.
  if (tracing_) record(port, 8, value, PortAccess::Dir::In);
  return value;
}

uint16_t PortBus::in16(uint16_t port) {
  PortDevice* dev = devices_[port];
  const uint16_t value = dev != nullptr ? dev->read16(port) : 0xFFFF;
  if (tracing_) record(port, 16, value, PortAccess::Dir::In);
  return value;
}

void PortBus::out8(uint16_t port, uint8_t value) {
  if (tracing_) record(port, 8, value, PortAccess::Dir::Out);
  if (PortDevice* dev = devices_[port]) dev->write8(port, value);
}

void PortBus::out16(uint16_t port, uint16_t value) {
  if (tracing_) record(port, 16, value, PortAccess::Dir::Out);
  if (PortDevice* dev = devices_[port]) dev->write16(port, value);
}

void PortBus::start_trace() {
  trace_.clear();
  tracing_ = true;
}

std::vector<PortAccess> PortBus::stop_trace() {
  tracing_ = false;
  return std::exchange(trace_, {});
}

void PortBus::record(uint16_t port, uint8_t width, uint16_t value, PortAccess::Dir dir) {
  trace_.push_back(PortAccess{port, width, value, dir});
}

}  // namespace pc
