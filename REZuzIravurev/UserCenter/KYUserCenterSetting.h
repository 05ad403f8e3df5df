#pragma once
// The game's build setting of the user centre: whether the centre loads the player's orders
// itself ("platform.shouldLoadMyOrders", off by default), any thread; and the signed account-server
// request its loaders send.

#include <string>

#include "REZuzIravurev/Core/KYRequest.h"

bool KYShouldLoadMyOrders();

// Main thread: a signed POST of the account server's `path` for `delegate`, sent at once (nothing
// goes out without a network); the request `previous` no longer reports.
os::Ref<KYRequest> KYUserCenterPost(const std::string& path, KYRequestDelegate* delegate, const os::Ref<KYRequest>& previous);
