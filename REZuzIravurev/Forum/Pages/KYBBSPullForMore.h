#pragma once
// The pull-up footer of the forum's paged lists: a pull while the next page is on its way only puts
// the footer back; otherwise the page asks for its next page after `delay`, if it is still there.
#include "os/foundation/RunLoop.h"
#include "os/ui/BottomPullRefreshManager.h"

template <class Page>
void KYBBSPullForMore(Page* page, bool& isRefreshing, os::ui::BottomPullRefreshManager* footer, double delay) {
  if (isRefreshing) {
    footer->tableViewReloadFinished();
    return;
  }
  isRefreshing = true;
  os::Weak<os::Object> self(page);
  os::RunLoop::main().after(delay, [self] {
    os::Ref<os::Object> alive = self.lock();
    if (auto* list = static_cast<Page*>(alive.get())) list->fetchMorePostData();
  });
}
