// Contacts of a frame and their changes.
#include "platform/ui/pointer_contacts.h"

#include <algorithm>

namespace platform {
namespace {

const PointerContact* Find(const std::vector<PointerContact>& contacts, int id) {
  const auto found =
      std::find_if(contacts.begin(), contacts.end(), [id](const PointerContact& c) { return c.id == id; });
  return found == contacts.end() ? nullptr : &*found;
}

}  // namespace

std::vector<PointerContact> ContactsOf(const InputFrame& frame) {
  std::vector<PointerContact> contacts;
  for (const Touch& touch : frame.touches) contacts.push_back({touch.id, touch.position});
  // A browser reports a finger also as a mouse; with touches present the mouse is that echo.
  if (contacts.empty() && frame.pointerHeld) contacts.push_back({kMouseContact, frame.pointerPosition});
  return contacts;
}

void ContactTracker::Reset(const InputFrame& now) {
  current_ = ContactsOf(now);
}

ContactTracker::Changes ContactTracker::Update(const InputFrame& frame) {
  std::vector<PointerContact> next = ContactsOf(frame);
  Changes changes;
  for (const PointerContact& contact : next)
    if (!Find(current_, contact.id)) changes.began.push_back(contact);
  for (const PointerContact& contact : current_)
    if (!Find(next, contact.id)) changes.ended.push_back(contact);
  current_ = std::move(next);
  return changes;
}

std::optional<Vec2> ContactTracker::PositionOf(int id) const {
  const PointerContact* contact = Find(current_, id);
  return contact ? std::optional<Vec2>(contact->position) : std::nullopt;
}

}  // namespace platform
