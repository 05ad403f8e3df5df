/*
 * Supplies the forum requests' addresses, signs their common parameters and turns reply counts
 * into post counts.
 */
#include "REZuzIravurev/Forum/Models/KYForumCommon.h"

#include <algorithm>
#include <limits>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYUtil.h"
#include "os/foundation/Settings.h"

std::string KYForumEntryPoint() { return os::Settings::instance().getString("platform.forumEntry"); }

std::string KYForumRootAddress() { return os::Settings::instance().getString("platform.forumRoot"); }

int KYForumPostCount(std::int64_t replies) {
  constexpr std::int64_t kMost = std::numeric_limits<int>::max(), kLeast = std::numeric_limits<int>::min();
  // Clamping to one below the top leaves room for the first post: 5 replies give 6, and 2147483647
  // is held to 2147483646 before the 1 is added.
  return static_cast<int>(std::clamp<std::int64_t>(replies, kLeast, kMost - 1) + 1);
}

void KYForumAddCommonParameters(os::Dictionary& info) {
  // One snapshot: a sign made of one session's user and another's token or key is refused.
  const ReZuzIravurev::SigningValues values = ReZuzIravurev::defaultPlatform().signingValues();
  std::string userId = values.userId.value_or("");
  std::string appId = std::to_string(values.appId);
  std::string token = values.token.value_or("");
  std::string t = KYUtil::timeText();
  info.setText("user_id", userId);
  info.setText("app_id", appId);
  info.setText("access_token", token);
  info.setText("t", t);
  // The digest covers the same texts as are sent, in this order and with no separator, then the
  // key, which isn't itself added to info. A missing user or token is signed as empty text.
  info.setText("sign", KYForumMD5WithArray({userId, appId, token, t, values.appKey}));
}

std::string KYForumMD5WithArray(const std::vector<std::string>& strings) {
  std::string joined;
  for (const std::string& text : strings) joined += text;
  return KYUtil::UtilMD5(joined);
}
