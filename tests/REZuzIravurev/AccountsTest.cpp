/*
 * Exercises the remembered-account list, the saved user records, the keychain wrapper and the
 * account models against a scoped app home. The list and record tests first fill the static
 * session fields through logInAs; updateAccountList and saveUserInfo then take their data from
 * that session, so it has to be set before either call. The list goes through a named pasteboard
 * that other processes share, while records go to the user defaults with their token held in the
 * keychain. The helpers read those stores directly, so a test can compare what the facade returns
 * with what was really stored.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "REZuzIravurev/Core/KYAccountModels.h"
#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/Utility/KYKeychain.h"
#include "os/crypto/Base64.h"
#include "os/device/Keychain.h"
#include "os/device/Pasteboard.h"
#include "os/foundation/Paths.h"
#include "os/foundation/PropertyList.h"
#include "os/foundation/UserDefaults.h"
#include "os/values/ValueConversion.h"
#include "tests/support/TestSupport.h"

namespace {

// Sets all five session fields on every call, so nothing from an earlier login carries over.
// Leaving out the token clears the previous one.
void logInAs(const std::string& userId, std::optional<std::string> name, std::optional<std::string> nick, int type = 0,
             std::optional<std::string> token = std::nullopt) {
  ReZuzIravurev::setUserId(userId);
  ReZuzIravurev::setUserName(std::move(name));
  ReZuzIravurev::setNickname(std::move(nick));
  ReZuzIravurev::setCurrentLoginType(type);
  ReZuzIravurev::setSessionId(std::move(token));
}

// Returns the ids in list order, front first, and keeps duplicates, so a comparison checks order
// and uniqueness together.
std::vector<std::string> listedIds() {
  std::vector<std::string> ids;
  os::Ref<os::Array> list = ReZuzIravurev::defaultPlatform().readAccountList();
  for (const os::Ref<os::Object>& entry : *list)
    ids.push_back(os::textOf(os::as<os::Dictionary>(entry)->object("KR_Platform_UserID")));
  return ids;
}

// TearDown runs before the members are destroyed, so the log capture is still there to be
// searched. The facade is held by reference and is not owned by the fixture.
class RememberedAccountsTest : public ::testing::Test {
 protected:
  // No log line may hold a token the test used.
  void TearDown() override {
    for (const std::string& token : tokens_) EXPECT_FALSE(logs_.contains(token)) << "a log line holds a token";
  }

  vorta::test::ScopedAppHome home_;
  vorta::test::ScopedLogCapture logs_;
  ReZuzIravurev& facade_ = ReZuzIravurev::defaultPlatform();
  // Tests add a token here before its first use; TearDown then still checks the logs when a failed
  // ASSERT ends the test early.
  std::vector<std::string> tokens_;
};

TEST_F(RememberedAccountsTest, AnEmptyPasteboardGivesAnEmptyListAndNoAccount) {
  EXPECT_EQ(facade_.readAccountList()->count(), 0u);
  EXPECT_FALSE(facade_.KyGetLastLoginUserInfo());
  EXPECT_FALSE(facade_.getUserInfoByUid("7"));
}

TEST_F(RememberedAccountsTest, TheLastLoginIsAtTheFrontOnceAndLeadingZerosNameTheSameUser) {
  logInAs("7", "seven@example.com", "七", 0);
  facade_.updateAccountList();
  logInAs("12", "twelve", "十二", 3);
  facade_.updateAccountList();
  // Logging in again moves an entry instead of adding one: the list goes from [7] to [12, 7] to
  // [7, 12].
  logInAs("7", "seven@example.com", "七", 0);
  facade_.updateAccountList();
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"7", "12"}));
  // ordered_json compares key order too, so this pins the layout of an entry. The type was set as
  // the integer 3 but is stored as the string "3".
  EXPECT_EQ(os::toJson(facade_.readAccountList()->at(1).get()),
            nlohmann::ordered_json({{"KR_Platform_UserID", "12"}, {"KR_Platform_UserType", "3"},
                                    {"KR_Platform_UserName", "twelve"}, {"KR_Platform_NickName", "十二"}}));

  // Ids match by numeric value, so "07" replaces the entry "7". The stored spelling is that of the
  // latest login, and a lookup with "7" returns the entry spelled "07".
  logInAs("07", "seven@example.com", "七", 0);
  facade_.updateAccountList();
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"07", "12"}));
  EXPECT_EQ(os::textOf(facade_.getUserInfoByUid("7")->object("KR_Platform_UserID")), "07");

  facade_.deleteAccount("99");  // not listed: the list stays
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"07", "12"}));
  facade_.deleteAccount("12");
  EXPECT_EQ(listedIds(), (std::vector<std::string>{"07"}));
  facade_.clearAccount();
  EXPECT_TRUE(listedIds().empty());
}

TEST_F(RememberedAccountsTest, ASessionWithoutAUserNameListsIdAndTypeOnly) {
  // A nickname is given here, yet without a user name the entry carries neither of them.
  logInAs("31", std::nullopt, "nick", -1);
  facade_.updateAccountList();
  EXPECT_EQ(os::toJson(facade_.readAccountList()->at(0).get()),
            nlohmann::ordered_json({{"KR_Platform_UserID", "31"}, {"KR_Platform_UserType", "-1"}}));
  // The last login is read in the order type, nick name, user name, id, up to the first gap.
  os::Ref<KyLastLoginUserInfo> last = facade_.KyGetLastLoginUserInfo();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->userType(), "-1");
  // The entry does hold the id "31", but it has no nickname. Reading stops at that gap, right
  // after the type, so the id is never reached and stays empty.
  EXPECT_EQ(last->uid(), "");
}

TEST_F(RememberedAccountsTest, StoredListsOfOtherFormsAndIdsThatAreNoNumbers) {
  // Writes straight to the board and type that the facade reads, which allows list contents that
  // updateAccountList would not produce from a normal login.
  std::unique_ptr<os::device::Pasteboard> board = os::device::Pasteboard::named("com.tarvo.pboard.private", true);
  ASSERT_TRUE(board);
  os::Ref<os::Array> list = os::Array::make(
      {os::Dictionary::make({{"KR_Platform_UserID", os::String::make("7abc")}}),
       os::Dictionary::make({{"KR_Platform_UserID", os::String::make("../7")}}),
       os::Dictionary::make({{"KR_Platform_UserID", os::String::make("8")}, {"KR_Platform_UserType", os::String::make("0")},
                             {"KR_Platform_UserName", os::String::make("eight")},
                             {"KR_Platform_NickName", os::String::make("八")}})});
  // The serialised form is read like the array itself.
  ASSERT_TRUE(board->setValue("com.tarvo.sdk.userInfos", os::Data::make(*os::plistXml(list.get()))));
  // Reading the list does not filter it: the two entries whose ids are no numbers are counted as
  // well.
  EXPECT_EQ(facade_.readAccountList()->count(), 3u);
  // Neither "7abc" nor "../7" may pass for user 7. A lenient parse that stops at the first
  // non-digit would turn "7abc" into 7 and fail here.
  EXPECT_FALSE(facade_.getUserInfoByUid("7"));
  ASSERT_TRUE(facade_.getUserInfoByUid("8"));

  os::Ref<KyLastLoginUserInfo> last;
  // The last login is taken from the front of the list, so entry 8 is stored alone. It has type,
  // nickname and user name, so the read gets through to the id.
  ASSERT_TRUE(board->setValue("com.tarvo.sdk.userInfos", os::Array::make({list->at(2)})));
  last = facade_.KyGetLastLoginUserInfo();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->uid(), "8");
  EXPECT_EQ(last->userName(), "eight");
  EXPECT_EQ(last->nickName(), "八");

  // A value that is no list reads as an empty list, not as null, so callers can ask for its count
  // without a check.
  ASSERT_TRUE(board->setValue("com.tarvo.sdk.userInfos", os::String::make("junk")));
  EXPECT_EQ(facade_.readAccountList()->count(), 0u);
}

// Runs `body` in a child process (another app of the platform) and waits for it.
pid_t startChild(const std::function<void()>& body) {
  // fork returns 0 in the child and the child's id in the parent, so the return below is reached
  // in the parent, which must wait for that id.
  pid_t pid = fork();
  if (pid == 0) {
    body();
    // _exit skips destructors and exit handlers. A normal exit could run cleanup for state that
    // the parent is still using.
    _exit(0);
  }
  return pid;
}

TEST_F(RememberedAccountsTest, OtherProcessesShareTheListAndConcurrentWritersLoseNothing) {
  // The child sets the session in its own copy of memory, so the parent can learn of user 500
  // through the shared store alone.
  pid_t writer = startChild([] {
    logInAs("500", "other-app", "别的", 0);
    ReZuzIravurev::defaultPlatform().updateAccountList();
  });
  // Starts at a nonzero value, so a wait that never fills it in cannot look like a clean exit.
  int status = -1;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(listedIds(), std::vector<std::string>{"500"});

  constexpr int kEach = 25;
  // Returns a closure that holds its own copy of first. The two ranges, 1000 to 1024 and 2000 to
  // 2024, overlap neither each other nor 500, so a lost update shows up as a missing entry.
  auto writeRange = [](int first) {
    return [first] {
      for (int i = 0; i < kEach; ++i) {
        logInAs(std::to_string(first + i), "u", "n", 0);
        ReZuzIravurev::defaultPlatform().updateAccountList();
      }
    };
  };
  // Both children start before either is waited for, so their read-and-write cycles can
  // interleave. Waiting in between would run them one after the other and prove nothing about
  // concurrency.
  pid_t a = startChild(writeRange(1000)), b = startChild(writeRange(2000));
  ASSERT_EQ(waitpid(a, &status, 0), a);
  EXPECT_EQ(status, 0);
  ASSERT_EQ(waitpid(b, &status, 0), b);
  EXPECT_EQ(status, 0);
  std::vector<std::string> ids = listedIds();
  std::set<std::string> unique(ids.begin(), ids.end());
  // 2 * 25 new ids plus the 500 from the first child make 51. The set comparison below then rules
  // out a duplicate standing in for a lost id.
  EXPECT_EQ(ids.size(), 2u * kEach + 1);
  EXPECT_EQ(unique.size(), ids.size());
}

std::string fileText(const std::string& path) {
  std::string text;
  os::readFile(path, text);
  return text;
}

// The token the keychain file holds for a record key.
std::optional<std::string> keychainToken(const std::string& account) {
  std::optional<std::string> data;
  // Any status other than success gives nullopt, not just a missing item. The record key is the
  // account and "KR_Platform_Token" the service.
  if (os::device::Keychain::findData(account, "KR_Platform_Token", &data) != os::device::kKeychainSuccess) return std::nullopt;
  return data;
}

TEST_F(RememberedAccountsTest, TheTokenLivesInTheKeychainAndNotInTheDefaults) {
  const std::string token = "secret-token-6d1e";
  tokens_.push_back(token);
  logInAs("42", "answer", "答", 0, token);
  facade_.saveUserInfo("42");
  // The read joins both stores: the token comes back from the keychain and sits right after the
  // id, as if the record were kept in one place. Unlike a list entry, the record has no user type.
  EXPECT_EQ(os::toJson(facade_.readUserInfo("42").get()),
            nlohmann::ordered_json({{"KR_Platform_UserID", "42"}, {"KR_Platform_Token", token},
                                    {"KR_Platform_UserName", "answer"}, {"KR_Platform_NickName", "答"}}));
  EXPECT_EQ(keychainToken("KR_Platform_42"), token);
  std::string defaults = fileText(os::UserDefaults::standardPath());
  // Finding the record key shows that the file was read and holds the record, which gives the two
  // absence checks below their meaning.
  EXPECT_NE(defaults.find("KR_Platform_42"), std::string::npos);
  EXPECT_EQ(defaults.find(token), std::string::npos);
  // XML property lists write binary data as base64, so a token stored as data would escape the
  // plain text search.
  EXPECT_EQ(defaults.find(os::crypto::base64Encode(token)), std::string::npos);

  // A session without a token leaves no token behind.
  logInAs("42", "answer", "答", 0, std::nullopt);
  facade_.saveUserInfo("42");
  // Without a token the saved record shrinks to the id: the user name and nickname set above are
  // left out too.
  EXPECT_EQ(os::toJson(facade_.readUserInfo("42").get()), nlohmann::ordered_json({{"KR_Platform_UserID", "42"}}));
  EXPECT_EQ(keychainToken("KR_Platform_42"), std::nullopt);

  facade_.delUserInfo("42");
  EXPECT_FALSE(facade_.readUserInfo("42"));
  // Ids that are no numbers make no records.
  facade_.saveUserInfo("../42");
  EXPECT_FALSE(os::UserDefaults::standard().objectForKey("KR_Platform_../42"));
}

TEST_F(RememberedAccountsTest, ALegacyRecordHasItsTokenMovedToTheKeychain) {
  const std::string token = "legacy-token-88aa";
  tokens_.push_back(token);
  os::UserDefaults& defaults = os::UserDefaults::standard();
  // Plants a record of the older form, with the token inside the defaults, bypassing saveUserInfo
  // because that would put the token in the keychain.
  defaults.setObject("KR_Platform_9", os::PlistValue::dictionary({{"KR_Platform_UserID", "9"},
                                                                  {"KR_Platform_Token", token},
                                                                  {"KR_Platform_UserName", "nine"}}));
  defaults.synchronize();
  // This first read does the move. It returns the full record, and afterwards the token is gone
  // from the defaults file and present in the keychain.
  EXPECT_EQ(os::toJson(facade_.readUserInfo("9").get()),
            nlohmann::ordered_json({{"KR_Platform_UserID", "9"}, {"KR_Platform_Token", token}, {"KR_Platform_UserName", "nine"}}));
  EXPECT_EQ(fileText(os::UserDefaults::standardPath()).find(token), std::string::npos);
  EXPECT_EQ(keychainToken("KR_Platform_9"), token);
  // A second read must still give the token, which by now can come from the keychain alone.
  EXPECT_EQ(os::textOf(facade_.readUserInfo("9")->object("KR_Platform_Token")), token);
}

TEST(KYKeychainTest, WritesReadsAndItsErrors) {
  vorta::test::ScopedAppHome home;
  const std::optional<std::string> service = std::string("svc"), key = std::string("k");
  os::Ref<os::Error> error;

  // Never written: none, and no error.
  EXPECT_EQ(KYKeychain::fetchValueInKeychainForKey(key, service, &error), std::nullopt);
  EXPECT_FALSE(error);

  // Missing arguments.
  EXPECT_FALSE(KYKeychain::writeValueToKeychain(std::nullopt, key, service, true, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), KYKeychainErrorDomain);
  EXPECT_EQ(error->code(), -2000);
  // Cleared so that the next check cannot pass on the error left by the previous call.
  error = nullptr;
  EXPECT_EQ(KYKeychain::fetchValueInKeychainForKey(key, std::nullopt, &error), std::nullopt);
  EXPECT_EQ(error->code(), -2000);

  // The same value twice: one addition, then true without a write (a failing store is not touched).
  error = nullptr;
  EXPECT_TRUE(KYKeychain::writeValueToKeychain(std::string("v1"), key, service, true, &error));
  os::device::KeychainItem item;
  ASSERT_EQ(os::device::Keychain::findAttributes("k", "svc", &item), os::device::kKeychainSuccess);
  EXPECT_EQ(item.label, "svc");
  EXPECT_TRUE(KYKeychain::writeValueToKeychain(std::string("v1"), key, service, true, &error));

  // Update off keeps the old value; on replaces it.
  EXPECT_TRUE(KYKeychain::writeValueToKeychain(std::string("v2"), key, service, false, &error));
  EXPECT_EQ(KYKeychain::fetchValueInKeychainForKey(key, service, &error), "v1");
  EXPECT_TRUE(KYKeychain::writeValueToKeychain(std::string("v2"), key, service, true, &error));
  EXPECT_EQ(KYKeychain::fetchValueInKeychainForKey(key, service, &error), "v2");
  EXPECT_FALSE(error);

  // An item without a value: reading it is -1999; a write deletes and replaces it.
  ASSERT_EQ(os::device::Keychain::add({"empty", "svc", "svc", std::nullopt}), os::device::kKeychainSuccess);
  EXPECT_EQ(KYKeychain::fetchValueInKeychainForKey(std::string("empty"), service, &error), std::nullopt);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code(), -1999);
  error = nullptr;
  // The update flag is false, yet the write goes through: the flag protects an existing value, and
  // this item has none.
  EXPECT_TRUE(KYKeychain::writeValueToKeychain(std::string("filled"), std::string("empty"), service, false, &error));
  EXPECT_EQ(KYKeychain::fetchValueInKeychainForKey(std::string("empty"), service, &error), "filled");

  // The keychain's own status passes through.
  os::device::Keychain::failNext(os::device::kKeychainIo);
  EXPECT_FALSE(KYKeychain::deleteItemInKeychainForKey(key, service, &error));
  EXPECT_EQ(error->code(), os::device::kKeychainIo);
  EXPECT_TRUE(KYKeychain::deleteItemInKeychainForKey(key, service, &error));
  // Deleting an item that is already gone is reported as an error, so a caller that does not mind
  // has to accept the not-found status.
  EXPECT_FALSE(KYKeychain::deleteItemInKeychainForKey(key, service, &error));
  EXPECT_EQ(error->code(), os::device::kKeychainItemNotFound);
}

TEST(KYKeychainTest, TheDeviceIdIsMadeOnceAndKept) {
  vorta::test::ScopedAppHome home;
  std::string id = KYKeychain::fetchDeviceID();
  EXPECT_FALSE(id.empty());
  EXPECT_EQ(KYKeychain::fetchDeviceID(), id);
  // The id is kept under a public key in the same store, so the general lookup returns it too.
  EXPECT_EQ(KYKeychain::objectForKey(kKYKeychainDeviceID), id);
}

TEST(AccountModelsTest, RepliesAndListEntries) {
  // The nested braces after "user_games" build an array with one object. The user id is a string
  // here and must still come out as the integer 815.
  os::Ref<os::Dictionary> reply = os::cast<os::Dictionary>(os::fromJson(nlohmann::ordered_json{
      {"access_token", "t"}, {"user_id", "815"}, {"source", -1}, {"user_name", "昵称"}, {"user_credit", 12},
      {"user_games", {{{"appId", 3}, {"description", "d"}, {"icon", "i"}, {"userId", "815"}}}}}));
  KYLoginInfo info(reply.get());
  EXPECT_EQ(info.userID(), 815);
  EXPECT_EQ(info.source(), -1);
  EXPECT_EQ(info.userName(), "昵称");
  EXPECT_EQ(info.email(), "");
  ASSERT_EQ(info.userGameArray().size(), 1u);
  EXPECT_EQ(info.userGameArray()[0]->description(),
            "-[KYUserGame description] : {appID : 3, descriptionInfo : d, icon : i, userID : 815}");
  KYUser user(reply.get());
  EXPECT_EQ(user.userID(), 815);
  ASSERT_TRUE(user.userGameArray());
  EXPECT_EQ(user.userGameArray()->count(), 1u);

  // "user_id" as a number reads the same; no "user_games": an empty list, and no list for KYUser.
  os::Ref<os::Dictionary> bare = os::cast<os::Dictionary>(os::fromJson(nlohmann::ordered_json{{"user_id", 815}}));
  EXPECT_EQ(KYLoginInfo(bare.get()).userID(), 815);
  EXPECT_TRUE(KYLoginInfo(bare.get()).userGameArray().empty());
  // The two models differ when "user_games" is absent: KYLoginInfo gives an empty container, while
  // KYUser gives a null reference that must be checked before use.
  EXPECT_FALSE(KYUser(bare.get()).userGameArray());

  EXPECT_FALSE(KyLastLoginUserInfo::initWithDictionary(nullptr));
  os::Ref<os::Dictionary> entry = os::Dictionary::make(
      {{"userType", os::String::make("0")}, {"userName", os::String::make("name")}, {"userId", os::String::make("5")}});
  os::Ref<KyLastLoginUserInfo> last = KyLastLoginUserInfo::initWithDictionary(entry.get());
  EXPECT_EQ(last->userName(), "name");
  // A missing nickname reads as empty and the id after it is still filled in.
  // KyGetLastLoginUserInfo, by contrast, stops at the first gap.
  EXPECT_EQ(last->nickName(), "");
  EXPECT_EQ(last->uid(), "5");
}

}  // namespace
