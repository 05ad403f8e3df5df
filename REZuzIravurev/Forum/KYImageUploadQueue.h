#pragma once
// The queue behind the forum's image strips: the strip's items upload one at a time, the newest
// added starting when the queue is idle and each finished upload moving on to the first later
// item not yet uploaded. A retry of an item before the running one, or the removal of the running
// one, marks the running upload stale (`lock`): its result is dropped and the item now at the
// index is sent. Each upload carries a token; a result whose token is not the running upload's
// (one from before a reset) is dropped. The strip keeps the items and their looks and does the
// sending. Main thread only.
#include <cstdint>
#include <functional>

class KYImageUploadQueue {
 public:
  struct Items {
    std::function<int()> count;
    // The item shows itself uploaded.
    std::function<bool(int)> done;
    // Sends the item with the upload's token.
    std::function<void(int, std::uint64_t)> send;
  };
  explicit KYImageUploadQueue(Items items) : items_(std::move(items)) {}

  // The item of this index is being uploaded; -1 when the queue is idle.
  int index() const { return index_; }
  bool lock() const { return lock_; }

  // An item was appended: it is sent when the queue is idle.
  void added();
  // The result of the upload with `token` came: true when it is the result of the item at
  // index(), which the strip then takes and calls next(); false when it is dropped.
  bool accept(std::uint64_t token);
  // On to the first later item not uploaded, or idle.
  void next();
  // Item k failed and is tapped again (its spinner already shown).
  void retry(int k);
  // Item k is about to leave the strip.
  void removed(int k);
  // The strip emptied: idle, and the running upload forgotten.
  void reset();

 private:
  void start();

  Items items_;
  int index_ = -1;
  bool lock_ = false;
  std::uint64_t runningToken_ = 0;
  std::uint64_t nextToken_ = 0;
};
