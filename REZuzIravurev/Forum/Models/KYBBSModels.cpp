/*
 * Turns dictionaries of a forum reply into record objects. Each initialiser makes an empty record
 * and fills it field by field through the small helpers below, which settle what a missing or null
 * value becomes. Since the helpers accept a null dictionary, an initialiser given one still
 * returns a record, with its fields in their missing-value forms. Nested objects and arrays only
 * pass a type check and are stored undecoded.
 */
#include "REZuzIravurev/Forum/Models/KYBBSModels.h"

#include "REZuzIravurev/Utility/KYUtil.h"

namespace {

// Folds a missing dictionary into a missing value, so the callers below need no check of their
// own.
os::Ref<os::Object> valueAt(const os::Dictionary* dictionary, const char* key) {
  return dictionary ? dictionary->object(key) : nullptr;
}

// "As received": the value's text, none for a missing or null value.
std::optional<std::string> receivedText(const os::Dictionary* dictionary, const char* key) {
  os::Ref<os::Object> value = valueAt(dictionary, key);
  if (!value || os::as<os::Null>(value)) return std::nullopt;
  return os::textOf(value);
}

int integerAt(const os::Dictionary* dictionary, const char* key) { return os::intValue(valueAt(dictionary, key)); }

// A missing date goes on as 0, so the field holds whatever text the formatter makes of second 0;
// unlike the optional fields it has no "none" to test for.
std::string dateAt(const os::Dictionary* dictionary, const char* key) {
  return KYUtil::getDateStringNoYear(os::integerValue(valueAt(dictionary, key)));
}

}  // namespace

os::Ref<KYBBSThread> KYBBSThread::initWithDictionary(const os::Dictionary* d) {
  auto thread = os::make<KYBBSThread>();
  thread->pid = integerAt(d, "pid");
  thread->uid = integerAt(d, "authorid");
  thread->floorNum = integerAt(d, "number");
  // An attachments value of another type, such as an array, gives none, and the rest of the post
  // is still read.
  thread->attachments = KYBBSPostSetting::fecthDictionary(valueAt(d, "attachments"));
  thread->avatarSrc = receivedText(d, "avatarurl");
  thread->author = receivedText(d, "author");
  thread->postDate = receivedText(d, "dateline");
  thread->message = receivedText(d, "message");
  return thread;
}

os::Ref<KYUserFavor> KYUserFavor::initWithDictionary(const os::Dictionary* d) {
  auto favor = os::make<KYUserFavor>();
  favor->title = receivedText(d, "title");
  favor->addTime = dateAt(d, "dbdateline");
  return favor;
}

os::Ref<KYUserTopic> KYUserTopic::initWithDictionary(const os::Dictionary* d) {
  auto topic = os::make<KYUserTopic>();
  topic->title = receivedText(d, "subject");
  topic->replyCount = receivedText(d, "replies");
  topic->author = receivedText(d, "author");
  topic->postTime = dateAt(d, "dbdateline");
  return topic;
}

os::Ref<KYBBSThreadCategory> KYBBSThreadCategory::initWithDictionary(const os::Dictionary* d) {
  auto category = os::make<KYBBSThreadCategory>();
  category->fid = integerAt(d, "fid");
  category->postCount = integerAt(d, "posts");
  category->threadCount = integerAt(d, "threads");
  category->todayPostCount = integerAt(d, "todayposts");
  // Read by hand because receivedText would turn a null name into none, the same as a missing one.
  os::Ref<os::Object> name = valueAt(d, "name");
  if (name) category->name = os::as<os::Null>(name) ? std::string() : os::textOf(name);
  return category;
}

os::Ref<os::Dictionary> KYBBSPostSetting::fecthDictionary(const os::Ref<os::Object>& value) {
  return os::cast<os::Dictionary>(value);
}

os::Ref<os::Array> KYBBSPostSetting::fetchArray(const os::Ref<os::Object>& value) { return os::cast<os::Array>(value); }

os::Ref<KYBBSPostSetting> KYBBSPostSetting::initWithDictionary(const os::Dictionary* d) {
  auto setting = os::make<KYBBSPostSetting>();
  setting->appFid = integerAt(d, "appfid");
  setting->customerFid = integerAt(d, "customer_fid");
  setting->maxPostSize = integerAt(d, "maxpostsize");
  setting->minPostSize = integerAt(d, "minpostsize");
  setting->page = integerAt(d, "page");
  setting->perPage = integerAt(d, "perpage");
  setting->postCount = integerAt(d, "posts");
  setting->threadCount = integerAt(d, "threads");
  setting->todayPostCount = integerAt(d, "todayposts");
  setting->tpp = integerAt(d, "tpp");
  // These three bypass receivedText, so a null isn't filtered out and code that uses them has to
  // expect its text form.
  setting->cookiePre = os::textOf(valueAt(d, "cookiepre"));
  setting->formHash = os::textOf(valueAt(d, "formhash"));
  setting->forumName = os::textOf(valueAt(d, "forum_name"));
  setting->cookie = fecthDictionary(valueAt(d, "cookie"));
  setting->threadList = fetchArray(valueAt(d, "forum_threadlist"));
  setting->subList = fetchArray(valueAt(d, "sublist"));
  return setting;
}
