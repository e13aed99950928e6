// Lists lent out for the length of one call and given back with their storage, so that calls
// which gather objects as they go (and may run inside one another, as creation can activate
// further objects) stop allocating once the deepest nesting has been seen.
#pragma once

#include <utility>
#include <vector>

namespace platform {

template <class T>
class VectorLender {
 public:
  class Lease {
   public:
    explicit Lease(VectorLender& lender) : lender_(lender), list_(lender.Take()) {}
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    ~Lease() { lender_.GiveBack(std::move(list_)); }

    std::vector<T>& operator*() { return list_; }
    std::vector<T>* operator->() { return &list_; }

   private:
    VectorLender& lender_;
    std::vector<T> list_;
  };

  Lease Borrow() { return Lease(*this); }

 private:
  std::vector<T> Take() {
    if (spare_.empty()) return {};
    std::vector<T> list = std::move(spare_.back());
    spare_.pop_back();
    return list;
  }
  void GiveBack(std::vector<T> list) {
    list.clear();
    spare_.push_back(std::move(list));
  }

  std::vector<std::vector<T>> spare_;
};

}  // namespace platform
