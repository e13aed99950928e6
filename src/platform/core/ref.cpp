// The slot table behind handles: a free list of slots, each with a generation counter.
#include "platform/core/ref.h"

#include <vector>

#include <fmt/format.h>

namespace platform {
namespace {

using handle_table::Slot;

struct Table {
  std::vector<Slot> slots;
  std::vector<std::uint32_t> freeSlots;
  std::size_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

void Acquire(Object* object, std::uint32_t& index, std::uint32_t& generation) {
  Table& table = TheTable();
  if (table.freeSlots.empty()) {
    table.slots.push_back({});
    handle_table::view = {.slots = table.slots.data(), .size = table.slots.size()};
    index = static_cast<std::uint32_t>(table.slots.size() - 1);
  } else {
    index = table.freeSlots.back();
    table.freeSlots.pop_back();
  }
  Slot& slot = table.slots[index];
  ++slot.generation;
  slot.object = object;
  generation = slot.generation;
  ++table.live;
}

}  // namespace

MissingReference::MissingReference(const std::string& typeName, const void* handle)
    : std::runtime_error(fmt::format("missing reference: the {} was destroyed or never set", typeName)),
      typeName_(typeName),
      handle_(handle) {}

std::string MissingReference::InField(std::string_view field) const {
  return fmt::format("missing reference: the {} in field \"{}\" was destroyed or never set", typeName_,
                     field);
}

Object::Object() {
  Acquire(this, index_, generation_);
}

Object::Object(const Object&) {
  Acquire(this, index_, generation_);
}

Object::~Object() {
  if (generation_ != 0) ReleaseHandle();
}

void Object::ReleaseHandle() {
  Table& table = TheTable();
  Slot& slot = table.slots[index_];
  slot.object = nullptr;
  ++slot.generation;  // old handles stop matching at once
  table.freeSlots.push_back(index_);
  --table.live;
  generation_ = 0;
}

void Object::TakeNewHandle() {
  Acquire(this, index_, generation_);
}

namespace handle_table {

std::size_t LiveCount() {
  return TheTable().live;
}

}  // namespace handle_table
}  // namespace platform
