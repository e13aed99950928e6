#include "platform/scene/scene.h"

#include <algorithm>
#include <functional>

#include <fmt/format.h>

namespace platform {
void Scene::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (std::size_t i = 0; i < root.transform().childCount(); ++i)
    CollectSubtree(root.transform().GetChild(i)->gameObject(), out);
}

Scene::Scene(Log& log) : log_(log) {}

Scene::~Scene() {
  // Frames first (their locals may hold handles), then the objects while the services that
  // their components' destructors may talk to still stand.
  routines_.StopEverything();
  spares_.clear();
  objects_.clear();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  StructureChanged();
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  if (parent) {
    object.isTemplate_ = parent->isTemplate_;
    object.transform_->SetParent(&parent->transform());
  }
  return object;
}

GameObject& Scene::CreateTemplate(std::string name) {
  GameObject& object = CreateObject(std::move(name));
  object.isTemplate_ = true;
  return object;
}

GameObject* Scene::FindTemplate(std::string_view name) const {
  for (const auto& o : objects_)
    if (o->isTemplate_ && !o->parentObject() && o->name == name) return o.get();
  return nullptr;
}

GameObject* Scene::Find(std::string_view path) const {
  const std::size_t slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (const auto& o : objects_) {
    if (o->isTemplate_ || o->parentObject() || o->name != head || o->markedForDestroy_) continue;
    if (slash == std::string_view::npos) return o.get();
    if (GameObject* found = o->FindChild(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> roots;
  ForEachRoot([&roots](GameObject& root) { roots.push_back(&root); });
  return roots;
}

std::size_t Scene::objectCount() const {
  return static_cast<std::size_t>(
      std::count_if(objects_.begin(), objects_.end(), [](const auto& o) { return !o->isTemplate_; }));
}

void Scene::CopyObjectState(const GameObject& from, GameObject& to, ReferenceVisitor::Copies& copies,
                            std::vector<std::pair<GameObject*, bool>>& activeFlags) {
  to.activeSelf_ = false;
  activeFlags.emplace_back(&to, from.activeSelf_);
  to.tag = from.tag;
  to.layer = from.layer;
  to.transform_->localPosition_ = from.transform_->localPosition_;
  to.transform_->localRotation_ = from.transform_->localRotation_;
  to.transform_->localScale_ = from.transform_->localScale_;
  copies.emplace_back(&from, &to);
  copies.emplace_back(from.transform_.get(), to.transform_.get());
}

GameObject& Scene::CopyTree(const GameObject& from, GameObject* into, ReferenceVisitor::Copies& copies,
                            std::vector<std::pair<GameObject*, bool>>& activeFlags) {
  GameObject& to = CreateObject(from.name);
  CopyObjectState(from, to, copies, activeFlags);
  if (into) {
    to.transform_->parent_ = into;
    into->transform_->children_.push_back(&to);
  }
  to.components_.reserve(from.components_.size());
  for (const auto& component : from.components_)
    copies.emplace_back(component.get(), &to.AddComponent(component->Clone()));
  for (const GameObject* child : from.transform_->children_) CopyTree(*child, &to, copies, activeFlags);
  return to;
}

GameObject& Scene::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                               Transform* parent) {
  auto copies = copyLists_.Borrow();
  auto activeFlags = flagLists_.Borrow();
  // Copy the tree inactive, so nothing comes alive before every handle is remapped.
  GameObject* spare = ReuseSpare(original, *copies, *activeFlags);
  GameObject& copy = spare ? *spare : CopyTree(original, nullptr, *copies, *activeFlags);
  copy.copiedFrom_ = original.isTemplate_ ? &original : nullptr;

  std::sort(copies->begin(), copies->end(),
            [](const auto& a, const auto& b) { return std::less<>{}(a.first, b.first); });
  ReferenceVisitor remap(*copies);
  auto subtree = objectLists_.Borrow();
  CollectSubtree(copy, *subtree);
  for (GameObject* o : *subtree)
    for (const auto& component : o->components_) component->VisitReferences(remap);
  // Children get their flags back now; the root's flag, set last, brings the copy alive.
  for (auto [o, active] : *activeFlags)
    if (o != &copy) o->activeSelf_ = active;

  if (parent) copy.transform_->SetParent(parent);
  copy.transform_->SetPosition(position);
  copy.transform_->SetRotation(rotation);
  copy.activeSelf_ = activeFlags->front().second;
  Enliven(copy);
  return copy;
}

void Scene::Destroy(GameObject& object, float seconds) {
  if (seconds > 0.0f) {
    delayedDestroys_.push_back({time_.time + seconds, Ref<GameObject>(object)});
    return;
  }
  MarkForDestroy(object);
}

void Scene::MarkForDestroy(GameObject& object) {
  auto subtree = objectLists_.Borrow();
  CollectSubtree(object, *subtree);
  for (GameObject* o : *subtree) o->markedForDestroy_ = true;
  anyMarked_ = true;
  StructureChanged(object);
}

void Scene::Register(Component& component) {
  StructureChanged(component.gameObject());
  component.steps_ = component.OverriddenSteps();
  component.runOrder_ = nextRunOrder_++;
  if (begun_) Enliven(component.gameObject());
}

void Scene::Begin() {
  if (begun_) return;
  begun_ = true;
  Enliven(Roots());
}

void Scene::Enliven(GameObject& root) {
  GameObject* const roots[] = {&root};
  Enliven(roots);
}

void Scene::Enliven(std::span<GameObject* const> roots) {
  StructureChanged(roots);
  if (!begun_) return;
  auto subtree = objectLists_.Borrow();
  for (GameObject* root : roots)
    if (!root->isTemplate_) CollectSubtree(*root, *subtree);
  // Creation of every component that comes alive, then enable, as at load.
  auto wakingList = componentLists_.Borrow();
  std::vector<Component*>& waking = *wakingList;
  for (GameObject* o : *subtree) {
    const bool objectActive = o->activeInHierarchy() && !o->markedForDestroy_;
    for (const auto& c : o->components_) {
      const bool shouldLive = objectActive && c->enabled_;
      if (shouldLive && !c->live_) {
        waking.push_back(c.get());
      } else if (!shouldLive && c->live_) {
        c->live_ = false;
        UpdateRunner(*c);
        routines_.StopAll(*c);
        Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
    }
  }
  for (Component* c : waking) {
    if (c->awoken_) continue;
    c->awoken_ = true;
    Guarded(*c, "Awake", [&] { c->Awake(); });
  }
  for (Component* c : waking) {
    // Creation of an earlier component may have switched this one off again.
    if (c->live_ || !c->enabled_ || !c->gameObject().activeInHierarchy()) continue;
    c->live_ = true;
    UpdateRunner(*c);
    Guarded(*c, "OnEnable", [&] { c->OnEnable(); });
    if (!c->started_ && !c->startQueued_) {
      c->startQueued_ = true;
      pendingStarts_.push_back(c);
    }
  }
}

void Scene::UpdateRunner(Component& component) {
  const bool running = component.live_ && component.started_;
  if (running != component.running_) SetRunning(component, running);
}

void Scene::SetRunning(Component& component, bool running) {
  component.running_ = running;
  ++runnersVersion_;
  for (std::size_t i = 0; i < kStepCount; ++i) {
    if (!(component.steps_ & (1u << i))) continue;
    std::vector<Runner>& runners = runners_[i];
    const auto at =
        runners.begin() + static_cast<std::ptrdiff_t>(FirstRunnerFrom(runners, component.runOrder_));
    if (running) {
      runners.insert(at, Runner{component.runOrder_, &component});
    } else {
      runners.erase(at);
    }
  }
}

std::size_t Scene::FirstRunnerFrom(const std::vector<Runner>& runners, std::uint64_t order) {
  const auto first = std::lower_bound(runners.begin(), runners.end(), order,
                                      [](const Runner& runner, std::uint64_t o) { return runner.order < o; });
  return static_cast<std::size_t>(first - runners.begin());
}

void Scene::RunPendingStarts() {
  while (!pendingStarts_.empty()) {
    auto starting = componentLists_.Borrow();
    starting->swap(pendingStarts_);
    for (Component* c : *starting) {
      c->startQueued_ = false;
      if (!c->live_ || c->started_ || c->gameObject().markedForDestroy_) continue;
      c->started_ = true;
      UpdateRunner(*c);
      Guarded(*c, "Start", [&] { c->Start(); });
    }
  }
}

void Scene::ReportFailure(const Component& component, std::string_view phase, const std::exception& failure) {
  const auto* missing = dynamic_cast<const MissingReference*>(&failure);
  const std::string field = missing && missing->handle() ? component.FieldAt(missing->handle()) : "";
  ReportFailure(component, phase, field.empty() ? std::string(failure.what()) : missing->InField(field));
}

void Scene::ReportFailure(const Component& component, std::string_view phase, std::string_view what) {
  log_.WriteOnce(fmt::format("error: {} on {} in {}: {}", component.TypeName(), component.gameObject().Path(),
                             phase, what));
}

void Scene::CollectDestroyed() {
  if (!delayedDestroys_.empty()) {
    dueDestroys_.clear();
    std::erase_if(delayedDestroys_, [&](const DelayedDestroy& d) {
      if (d.due > time_.time + 1e-9) return false;
      dueDestroys_.push_back(d);
      return true;
    });
    for (const DelayedDestroy& d : dueDestroys_)
      if (GameObject* o = d.object.Get()) MarkForDestroy(*o);
  }
  if (!anyMarked_) return;
  anyMarked_ = false;
  // OnDestroy may destroy further objects; they go in this same pass.
  auto destroyedRoots = objectLists_.Borrow();
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& o = *objects_[i];
    if (!o.markedForDestroy_ || (o.parentObject() && o.parentObject()->markedForDestroy_)) continue;
    DestroyNow(o);
    destroyedRoots->push_back(&o);
  }
  auto doomed = [](const Component* c) { return c->gameObject().markedForDestroy_; };
  std::erase_if(pendingStarts_, doomed);
  KeepSpares(*destroyedRoots);
  std::erase_if(objects_, [](const auto& o) { return !o || o->markedForDestroy_; });
  tweens_.DropDestroyed();
}

void Scene::DestroyNow(GameObject& root) {
  StructureChanged(root);
  auto subtree = objectLists_.Borrow();
  CollectSubtree(root, *subtree);
  for (GameObject* o : *subtree) {
    for (const auto& c : o->components_) {
      routines_.StopAll(*c);
      if (c->live_) {
        c->live_ = false;
        UpdateRunner(*c);
        Guarded(*c, "OnDisable", [&] { c->OnDisable(); });
      }
      if (c->awoken_) Guarded(*c, "OnDestroy", [&] { c->OnDestroy(); });
    }
  }
  if (root.isTemplate_)
    std::erase_if(spares_, [&](const Spares& spares) { return spares.original == &root; });
  if (GameObject* parent = root.parentObject()) std::erase(parent->transform_->children_, &root);
  root.transform_->parent_ = nullptr;
  root.transform_->MarkWorldStale();
}

namespace {

bool SubtreeConcerns(const GameObject& root, Scene::Concern concern) {
  if (concern(root)) return true;
  const Transform& transform = root.transform();
  for (std::size_t i = 0; i < transform.childCount(); ++i)
    if (SubtreeConcerns(transform.GetChild(i)->gameObject(), concern)) return true;
  return false;
}

}  // namespace

void Scene::StructureChanged(std::span<GameObject* const> roots) {
  structureStamp_ = ++lastStructureStamp_;
  for (Watch& watch : watches_)
    if (std::any_of(roots.begin(), roots.end(),
                    [&](const GameObject* root) { return SubtreeConcerns(*root, watch.concern); }))
      watch.stamp = structureStamp_;
}

void Scene::StructureChanged() {
  structureStamp_ = ++lastStructureStamp_;
  for (Watch& watch : watches_) watch.stamp = structureStamp_;
}

std::uint64_t Scene::structureStampOf(Concern concern) const {
  for (const Watch& watch : watches_)
    if (watch.concern == concern) return watch.stamp;
  watches_.push_back({concern, structureStamp_});
  return structureStamp_;
}

void Scene::MoveKeptObjectsTo(Scene& other) {
  StructureChanged();
  other.StructureChanged();
  std::vector<GameObject*> moving;
  for (const auto& o : objects_)
    if (o->keptAcrossScenes_ && !o->parentObject() && !o->markedForDestroy_) CollectSubtree(*o, moving);
  for (GameObject* o : moving) {
    for (const auto& c : o->components_) {
      routines_.StopAll(*c);
      if (c->running_) SetRunning(*c, false);
      std::erase(pendingStarts_, c.get());
      c->runOrder_ = other.nextRunOrder_++;
      other.UpdateRunner(*c);
      if (c->startQueued_) other.pendingStarts_.push_back(c.get());
    }
    o->scene_ = &other;
    o->copiedFrom_ = nullptr;  // its template stays behind
  }
  for (auto& o : objects_) {
    if (o->scene_ != this) other.objects_.push_back(std::move(o));
  }
  std::erase(objects_, nullptr);
}

}  // namespace platform
