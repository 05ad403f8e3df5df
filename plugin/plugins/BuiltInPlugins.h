#pragma once
// The plugin classes the game loads by name ("AnalyticsBaidu", "ShareWeixin"), registered with
// the object runtime once for the life of the process.
namespace tessera::plugin {

void registerBuiltInPlugins();

}  // namespace tessera::plugin
