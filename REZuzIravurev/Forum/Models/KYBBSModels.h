#pragma once
// The forum's records, each made by one initialiser from an object of a forum reply and never
// written back: a post of a thread page, a favourite, a row of the thread lists, a board, and the
// variables of a list reply.
//
// Conversions: an "integer" is the value read as a number (a missing or null value gives 0); a
// text field "as received" holds the value's text (a number its decimal text) and is none for a
// missing or null value unless the field says otherwise; a date is the integer taken as Unix
// seconds and shown as local "MM-dd HH:mm".
#include <optional>
#include <string>

#include "os/values/Value.h"

// One post (floor) of a thread page.
class KYBBSThread : public os::Object {
 public:
  static os::Ref<KYBBSThread> initWithDictionary(const os::Dictionary* dictionary);

  int pid = 0;       // the post id
  int uid = 0;       // the author's user id ("authorid")
  int floorNum = 0;  // the floor number shown beside the post ("number")
  // Attachment id -> {attachment, url, filename}; none unless the reply holds an object.
  os::Ref<os::Dictionary> attachments;
  std::optional<std::string> avatarSrc;
  std::optional<std::string> author;
  std::optional<std::string> postDate;  // as the server formats it
  std::optional<std::string> message;   // HTML with "[attach]id[/attach]" marks
};

// A row of the favourites list.
class KYUserFavor : public os::Object {
 public:
  static os::Ref<KYUserFavor> initWithDictionary(const os::Dictionary* dictionary);

  std::optional<std::string> title;
  std::string addTime;  // date of "dbdateline"
};

// A row of the user's own threads, the sticky threads and the search results.
class KYUserTopic : public os::Object {
 public:
  static os::Ref<KYUserTopic> initWithDictionary(const os::Dictionary* dictionary);

  std::optional<std::string> title;       // "subject"
  std::optional<std::string> replyCount;  // "replies"
  std::optional<std::string> author;
  std::string postTime;  // date of "dbdateline"
};

// A board of the post list.
class KYBBSThreadCategory : public os::Object {
 public:
  static os::Ref<KYBBSThreadCategory> initWithDictionary(const os::Dictionary* dictionary);

  int fid = 0;
  int postCount = 0;
  int threadCount = 0;
  int todayPostCount = 0;
  std::optional<std::string> name;  // a null name gives empty text, a missing one none
};

// The "Variables" object of a datasource reply.
class KYBBSPostSetting : public os::Object {
 public:
  static os::Ref<KYBBSPostSetting> initWithDictionary(const os::Dictionary* dictionary);
  // The value when it is an object (or an array), none for null and anything else.
  static os::Ref<os::Dictionary> fecthDictionary(const os::Ref<os::Object>& value);
  static os::Ref<os::Array> fetchArray(const os::Ref<os::Object>& value);

  int appFid = 0;
  int customerFid = 0;
  int maxPostSize = 0;
  int minPostSize = 0;
  int page = 0;
  int perPage = 0;  // the total number of items of the list
  int postCount = 0;
  int threadCount = 0;
  int todayPostCount = 0;
  int tpp = 0;  // items per page
  // The value's text form: empty text when missing, "<null>" for null.
  std::string cookiePre;
  std::string formHash;
  std::string forumName;
  os::Ref<os::Dictionary> cookie;
  os::Ref<os::Array> threadList;
  os::Ref<os::Array> subList;
};
