// The forum's records from reply objects: integers, text as received, null against missing, the
// list variables' text forms, and the profile's credits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Forum/Models/KYBBSModels.h"
#include "REZuzIravurev/Forum/Models/KYDiscuzPersonalStore.h"
#include "os/values/ValueConversion.h"

namespace {

// Feeds JSON literals to the forum's record classes and the profile, then compares the fields that
// come out. object() writes the literal as text and reads it back with the program's own parser,
// so the classes get parsed values. The records are built from one dictionary each. The profile is
// one object updated twice, first with nothing and then with a reply, so the checks between the
// two updates see it still empty.
os::Ref<os::Dictionary> object(const nlohmann::ordered_json& value) { return os::cast<os::Dictionary>(os::parseJson(value.dump())); }

TEST(ForumModelsTest, RecordsTellNullFromMissingAndReadNumbersFromText) {
  // The Ref from object() lives to the end of this statement, so the raw pointer from get() holds
  // during the call.
  os::Ref<KYBBSThread> post = KYBBSThread::initWithDictionary(
      object({{"pid", "41"}, {"authorid", 7}, {"number", nullptr}, {"attachments", nlohmann::ordered_json::array()}, {"author", nullptr},
              {"dateline", 1700000000}, {"message", "m"}}).get());
  EXPECT_EQ(post->pid, 41);
  EXPECT_EQ(post->uid, 7);
  EXPECT_EQ(post->floorNum, 0);
  EXPECT_FALSE(post->attachments);  // an empty array is no attachment object
  EXPECT_FALSE(post->author);       // null counts as missing
  EXPECT_FALSE(post->avatarSrc);
  EXPECT_EQ(post->postDate, "1700000000");

  os::Ref<KYBBSThreadCategory> nullName = KYBBSThreadCategory::initWithDictionary(object({{"name", nullptr}, {"fid", nullptr}}).get());
  os::Ref<KYBBSThreadCategory> noName = KYBBSThreadCategory::initWithDictionary(object({{"posts", "12"}}).get());
  // A null name becomes an empty text, while a missing one below leaves no value at all.
  EXPECT_EQ(nullName->name, "");
  EXPECT_EQ(nullName->fid, 0);
  EXPECT_FALSE(noName->name);
  EXPECT_EQ(noName->postCount, 12);

  // The JSON library makes an object of a braced list whose elements are all pairs starting with a
  // string. So sublist is an object here, and forum_threadlist an array holding one object.
  os::Ref<KYBBSPostSetting> setting = KYBBSPostSetting::initWithDictionary(
      object({{"appfid", "36"}, {"perpage", nullptr}, {"tpp", 10}, {"cookiepre", nullptr}, {"forum_name", 5},
              {"cookie", nlohmann::ordered_json::array()}, {"forum_threadlist", {{{"subject", "s"}}}}, {"sublist", {{"a", 1}}}})
          .get());
  EXPECT_EQ(setting->appFid, 36);
  EXPECT_EQ(setting->perPage, 0);
  EXPECT_EQ(setting->tpp, 10);
  EXPECT_EQ(setting->formHash, "");  // missing
  EXPECT_EQ(setting->cookiePre, "<null>");
  EXPECT_EQ(setting->forumName, "5");
  EXPECT_FALSE(setting->cookie);
  ASSERT_TRUE(setting->threadList);
  EXPECT_EQ(setting->threadList->count(), 1u);
  EXPECT_FALSE(setting->subList);  // an object is no array

  os::Ref<KYUserTopic> topic = KYUserTopic::initWithDictionary(object({{"subject", "t"}, {"replies", 24}}).get());
  EXPECT_EQ(topic->replyCount, "24");
  // No date was given, so only the length of the text, 11 characters, is compared.
  EXPECT_EQ(topic->postTime.size(), std::string("01-01 00:00").size());
}

TEST(ForumModelsTest, TheProfileTakesLegalValuesAndListsEveryCreditWithTheTotalLast) {
  struct Case {
    const char* text;
    bool legal;
  };
  for (const Case& c : {Case{"", false}, Case{"null", false}, Case{"(null)", false}, Case{"<null>", false}, Case{"0", true},
                        Case{"玩家", true}})
    EXPECT_EQ(KYDiscuzPersonalStore::stringIsLegal(os::String::make(c.text).get()), c.legal) << c.text;
  EXPECT_FALSE(KYDiscuzPersonalStore::stringIsLegal(nullptr));
  EXPECT_FALSE(KYDiscuzPersonalStore::stringIsLegal(os::Null::null().get()));
  // A number is legal even when it is zero.
  EXPECT_TRUE(KYDiscuzPersonalStore::stringIsLegal(os::Number::integer(0).get()));

  auto profile = KYDiscuzPersonalStore::make();
  EXPECT_FALSE(profile->updateWithDictionary(nullptr));
  EXPECT_FALSE(profile->arrayGolds);
  ASSERT_TRUE(profile->updateWithDictionary(object({{"Variables",
                                                     {{"userinfo", {{"username", "(null)"}, {"grouptitle", "组"}, {"credits", 12}}},
                                                      {"extcredits", {{"9", {{"title", "银币"}, {"count", "<null>"}}},
                                                                      {"2", {{"title", "其它"}, {"count", 3}}}}}}}})
                                                 .get()));
  // The text "(null)" is not legal, so the name stays unset.
  EXPECT_FALSE(profile->stringUserName);
  EXPECT_EQ(profile->stringUserGroup, "组");
  // The illegal count "<null>" turns into "0", while the coupon, which has no entry in the reply,
  // stays unset.
  EXPECT_EQ(profile->stringCoin, "0");
  EXPECT_FALSE(profile->stringCoupon);
  EXPECT_EQ(profile->stringCredits, "12");
  EXPECT_EQ(profile->stringOnlineTime, "0");
  // Two credits and the total. They keep the reply's order, "9" before "2", which a JSON type
  // sorting its keys would turn round.
  ASSERT_EQ(profile->arrayGolds->count(), 3u);
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(profile->arrayGolds->at(0))->object("keyName")), "银币");
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(profile->arrayGolds->at(1))->object("keyCredit")), "3");
  EXPECT_EQ(os::textOf(os::as<os::Dictionary>(profile->arrayGolds->at(2))->object("keyName")), "积分");
}

}  // namespace
