#pragma once
// One notification: its name, its sender and its payload. Included where payloads are made or
// read; NotificationCenter.h alone does not bring the JSON library in.
#include <nlohmann/json.hpp>

#include <string>

namespace os {

struct Notification {
  std::string name;
  const void* sender = nullptr;  // identity only, never dereferenced
  nlohmann::ordered_json object;
  nlohmann::ordered_json userInfo;
};

}  // namespace os
