#pragma once
// What every forum request shares: the forum server's two addresses (settings of the game), the
// common parameters that identify the platform user, and the digest they are signed with.
#include <cstdint>
#include <string>
#include <vector>

#include "os/values/Value.h"

// The entry point every forum request goes to (setting "platform.forumEntry": the forum server's
// address followed by "api/tarvo/index.php").
std::string KYForumEntryPoint();
// The forum server's root address, ending in "/", below which attachments lie (setting
// "platform.forumRoot").
std::string KYForumRootAddress();

// A thread's number of posts from its reply count (the replies and the first post), read in 64
// bits and held within an int: a count at the int's end never wraps round.
int KYForumPostCount(std::int64_t replies);

// Adds user_id, app_id, access_token, t and sign (upper-case MD5 of the four values and the
// application key) to `info`. The transport puts its own signed set over them.
void KYForumAddCommonParameters(os::Dictionary& info);

// The frame's digest: the strings joined in order, passed to KYUtil::UtilMD5.
std::string KYForumMD5WithArray(const std::vector<std::string>& strings);
