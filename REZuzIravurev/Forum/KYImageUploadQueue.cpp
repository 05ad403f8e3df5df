#include "REZuzIravurev/Forum/KYImageUploadQueue.h"

void KYImageUploadQueue::start() {
  if (index_ < 0 || index_ >= items_.count()) return;
  runningToken_ = ++nextToken_;
  items_.send(index_, runningToken_);
}

void KYImageUploadQueue::added() {
  if (index_ != -1) return;
  index_ = items_.count() - 1;
  start();
}

bool KYImageUploadQueue::accept(std::uint64_t token) {
  if (token != runningToken_) return false;  // an upload from before a reset
  runningToken_ = 0;
  if (index_ < 0 || index_ >= items_.count()) {
    // The upload was of the last item, since removed: nothing is stale any more.
    lock_ = false;
    index_ = -1;
    return false;
  }
  if (lock_) {
    // The upload was of an item since removed, or an earlier failed item is to go first.
    lock_ = false;
    start();
    return false;
  }
  return true;
}

void KYImageUploadQueue::next() {
  for (int i = index_ + 1; i < items_.count(); ++i) {
    if (!items_.done(i)) {
      index_ = i;
      start();
      return;
    }
  }
  index_ = -1;
}

void KYImageUploadQueue::retry(int k) {
  if (index_ == -1) {
    index_ = k;
    start();
  } else if (index_ > k) {
    lock_ = true;
    index_ = k;
  }
}

void KYImageUploadQueue::removed(int k) {
  if (k == index_)
    lock_ = true;
  else if (k < index_)
    --index_;
}

void KYImageUploadQueue::reset() {
  index_ = -1;
  lock_ = false;
  runningToken_ = 0;
}
