/*
 * Loads the player's account and shows it in a scrolling page whose frame follows the navigation
 * controller's width. viewDidLoad builds the view first and then starts the loader, whose answer
 * comes back to loadingEndSuccess; that fills in the credits, the name, the avatar and the strip
 * of games. The loader's dictionary is the one store of account data, and both the later refresh
 * in viewWillAppear and the settings page work from it. A page made with type true also writes the
 * loaded account into the session before showing it. Closing is asked for by a posted notice, not
 * done here.
 */
#include "REZuzIravurev/UserCenter/Older/KYMYAccountViewController.h"

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "REZuzIravurev/Core/ReZuzIravurev.h"
#include "REZuzIravurev/UI/KYResourceBundle.h"
#include "REZuzIravurev/UserCenter/KYMyOrdersViewController.h"
#include "REZuzIravurev/UserCenter/KYMySettingViewController.h"
#include "REZuzIravurev/UserCenter/KYUserCenterSetting.h"
#include "REZuzIravurev/Utility/KYImageViewWebCache.h"
#include "os/foundation/Notification.h"
#include "os/foundation/NotificationCenter.h"
#include "os/ui/NavigationController.h"

using os::Ref;
using os::ui::Rect;

namespace {

// A value that is there and not the null value.
bool present(const Ref<os::Object>& value) { return value && !os::as<os::Null>(value); }

// A value with some text: a non-empty string, or any other present value.
bool nonEmpty(const Ref<os::Object>& value) {
  if (!present(value)) return false;
  auto* text = os::as<os::String>(value);
  // A value that is not a string counts as text, so a number passes; of the present values only a
  // zero-length string is turned away.
  return !text || !text->empty();
}

// A 64-bit mix (splitmix64's finaliser), so that nearby inputs spread over the table.
std::uint64_t mixGameHash(std::uint64_t x) {
  // Each step can be undone (a shifted xor, or a multiplication by an odd number modulo 2^64), so
  // two different inputs never come out the same.
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

// A hash that agrees with os::valuesEqual: equal values hash alike. Numbers hash by their value
// as a double (an integer equals a real of the same value, a boolean the integer 0 or 1), a
// dictionary by its entries in any order; values compared by identity hash by their address.
std::uint64_t gameEntryHash(const os::Object* value) {
  // The small numbers xored in below keep the kinds apart, so an empty array (5) and an empty
  // dictionary (6) start from different values. A chance collision does no harm: setScrollView
  // confirms each match with os::valuesEqual.
  if (!value) return 0x9e3779b97f4a7c15ULL;
  if (auto* text = dynamic_cast<const os::String*>(value)) return mixGameHash(std::hash<std::string>()(text->utf8()) ^ 1);
  if (auto* number = dynamic_cast<const os::Number*>(value)) {
    double real = number->doubleValue();
    if (real == 0) real = 0;  // -0.0 equals 0.0
    return mixGameHash(std::hash<double>()(real) ^ 2);
  }
  if (dynamic_cast<const os::Null*>(value)) return 3;
  if (auto* data = dynamic_cast<const os::Data*>(value)) return mixGameHash(std::hash<std::string>()(data->bytes()) ^ 4);
  if (auto* array = dynamic_cast<const os::Array*>(value)) {
    std::uint64_t h = mixGameHash(array->count() ^ 5);
    // Each item is folded into the hash so far, so the order of an array counts, as it must not
    // for a dictionary.
    for (const Ref<os::Object>& item : *array) h = mixGameHash(h ^ gameEntryHash(item.get()));
    return h;
  }
  if (auto* dictionary = dynamic_cast<const os::Dictionary*>(value)) {
    std::uint64_t h = mixGameHash(dictionary->count() ^ 6);
    // A sum modulo 2^64 is the same in whatever order the entries are walked. Key and value are
    // first mixed into one term, so that swapping the values of two keys changes the sum.
    for (const auto& [key, item] : *dictionary)
      h += mixGameHash(std::hash<std::string>()(key) ^ mixGameHash(gameEntryHash(item.get())));
    return h;
  }
  return mixGameHash(reinterpret_cast<std::uintptr_t>(value));
}

// Type 0, which updateInfo sets, has no case of its own and takes the default icon like other
// unlisted numbers.
const char* accountTypeIcon(int type) {
  switch (type) {
    case 1: return "QQ_log.png";
    case 2: return "Sina_log.png";
    case 3: return "kr_icon.png";
    default: return "tarvoIcon.png";
  }
}

}  // namespace

Ref<KYMYAccountViewController> KYMYAccountViewController::initWithType(bool type) {
  Ref<KYMYAccountViewController> page = os::make<KYMYAccountViewController>();
  // Has to be set before the account arrives, because loadingEndSuccess reads it then.
  page->theType_ = type;
  return page;
}

KYMYAccountViewController::~KYMYAccountViewController() {
  // The loader and the view are shared references and may outlive the page, so both must forget it
  // as their delegate. They are null if viewDidLoad never ran.
  if (dataManagerAccount_) dataManagerAccount_->setDelegate(nullptr);
  if (accountView_) accountView_->setDelegate(nullptr);
}

void KYMYAccountViewController::viewDidLoad() {
  os::ui::NavigationController* nav = navigationController();
  // No navigation controller, or a width other than exactly 302, gives the landscape box.
  const bool portrait = nav && nav->view()->frame().size.width == kPortraitWidth;
  const Rect frame = portrait ? Rect(0, 0, 302, 438) : Rect(0, 0, 460, 276);
  view()->setFrame(frame);

  // The view has to exist before the loader starts, since loadingEndSuccess drops an answer that
  // finds no accountView_.
  accountView_ = os::make<KYMyAccountView>(frame);
  accountView_->setDelegate(this);
  view()->addSubview(accountView_);
  // Usable only once the account has loaded.
  if (os::ui::Button* left = accountView_->settingTopView()->buttonLeft()) left->setEnabled(false);

  dataManagerAccount_ = KYMYAccountDataManager::make();
  dataManagerAccount_->setDelegate(this);
  dataManagerAccount_->startLoading();

  if (KYShouldLoadMyOrders()) {
    accountView_->buttonCheck()->setHidden(false);
    // The orders button appears at y 230, where the quit button (y 233) would overlap it, so the
    // quit button moves down: 230 + 44 = 274 leaves a gap of 16, and 290 + 44 = 334 still fits the
    // scroll content's height of 335.
    accountView_->buttonQuit()->setFrame(Rect((frame.size.width - 260) / 2, 290, 260, 44));
    if (!portrait) setForHorizontalScreen();
  }
  accountView_->imageType()->setImage(KYResourceBundle::image(accountTypeIcon(ReZuzIravurev::getCurrentLoginType())));
}

void KYMYAccountViewController::setForHorizontalScreen() {
  // Side by side in the 460-wide box: 17 + 203 = 220, a gap of 20, then 240 + 203 = 443. It must
  // run after the quit button's other place has been set, because it replaces it.
  accountView_->buttonQuit()->setFrame(Rect(240, 240, 203, 44));
  accountView_->buttonCheck()->setFrame(Rect(17, 240, 203, 44));
}

void KYMYAccountViewController::showAvatar(const os::Dictionary& account) {
  Ref<os::Object> url = account.object("user_imageUrl");
  Ref<os::ui::Image> placeholder = KYResourceBundle::image("ky_myAvatar.png");
  if (nonEmpty(url))
    KYImageViewWebCache::setImageWithURL(*accountView_->imageMyAvatar(), os::textOf(url), placeholder, false);
  else
    accountView_->imageMyAvatar()->setImage(placeholder);
}

void KYMYAccountViewController::loadingEndSuccess(bool success) {
  if (!accountView_) return;
  accountView_->messageView()->stopActivity();
  os::ui::Button* left = accountView_->settingTopView()->buttonLeft();
  // Off until the answer proves good: the failure return below leaves it so, and an answer without
  // a dictionary counts as a failure even when success is true.
  if (left) left->setEnabled(false);
  const Ref<os::Dictionary>& account = dataManagerAccount_ ? dataManagerAccount_->theMainDictionary() : nullptr;
  if (!success || !account) {
    accountView_->messageView()->showImageMessage(dataManagerAccount_->errorInfo().value_or(""), 3, 0);
    return;
  }
  // The e-mail address wins when it is a non-empty string; otherwise a string in mobile_number is
  // taken. With neither, username is left out and updateInfo passes no user name on.
  if (theType_) {
    Ref<os::Dictionary> info = os::Dictionary::make();
    info->set("nickname", account->object("user_name"));
    Ref<os::Object> email = account->object("email");
    Ref<os::Object> mobile = account->object("mobile_number");
    if (auto* text = os::as<os::String>(email); text && !text->empty())
      info->set("username", email);
    else if (os::as<os::String>(mobile))
      info->set("username", mobile);
    updateInfo(info);
  }
  if (left) left->setEnabled(true);
  // A missing or null field leaves its label as it is instead of clearing it.
  if (Ref<os::Object> credit = account->object("user_credit"); present(credit))
    accountView_->labelCredit()->setText("积分" + os::textOf(credit));
  if (Ref<os::Object> name = account->object("user_name"); present(name))
    accountView_->labelName()->setText(os::textOf(name));
  showAvatar(*account);
  setScrollView();
}

void KYMYAccountViewController::viewWillAppear(bool animated) {
  if (accountView_ && dataManagerAccount_) {
    // Shows the name and avatar again whenever the page comes back, for example from the settings
    // page. Without an image address the avatar is left alone, not set back to the placeholder.
    if (const Ref<os::Dictionary>& account = dataManagerAccount_->theMainDictionary()) {
      if (nonEmpty(account->object("user_imageUrl"))) showAvatar(*account);
      if (Ref<os::Object> name = account->object("user_name"); present(name))
        accountView_->labelName()->setText(os::textOf(name));
    }
  }
  os::ui::ViewController::viewWillAppear(animated);
}

void KYMYAccountViewController::updateInfo(const Ref<os::Dictionary>& info) {
  auto text = [&](const char* key) -> std::optional<std::string> {
    Ref<os::Object> value = info ? info->object(key) : nullptr;
    if (!present(value)) return std::nullopt;
    return os::textOf(value);
  };
  // State, type and names are set before the account list is updated and the notice posted, so
  // whoever reacts to either finds the finished session.
  ReZuzIravurev::setCurrentLoginState(ReZuzIravurev::kFullAccount);
  ReZuzIravurev::setCurrentLoginType(0);
  ReZuzIravurev::setUserName(text("username"));
  ReZuzIravurev::setNickname(text("nickname"));
  ReZuzIravurev::defaultPlatform().updateAccountList();
  // The dictionary is the notification's object.
  os::Notification improved;
  improved.name = kKyCPUserImproveAccount;
  improved.object = nlohmann::ordered_json{{"result", "1"}};
  os::NotificationCenter::defaultCenter().post(improved);
}

void KYMYAccountViewController::setScrollView() {
  const Ref<os::Dictionary>& account = dataManagerAccount_ ? dataManagerAccount_->theMainDictionary() : nullptr;
  auto* games = account ? os::as<os::Array>(account->object("user_games")) : nullptr;
  // The icons are added to whatever the strip already holds, so this method counts on running once
  // for a view.
  if (!games || games->count() == 0) return;
  os::ui::ScrollView* strip = accountView_->scrollMain();
  // Tiles are 72 apart and 46 wide, so four end at 3 * 72 + 46 = 262, the strip's own width; five
  // get 5 * 72 = 360 and scroll. Repeated entries count here too.
  const double width = games->count() > 4 ? static_cast<double>(games->count()) * 72 : 262;
  strip->setContentSize(os::ui::Size{width, 65});
  strip->setPagingEnabled(false);
  strip->setScrollEnabled(true);
  strip->setDirectionalLockEnabled(true);
  strip->setShowsHorizontalScrollIndicator(false);
  Ref<os::ui::Image> placeholder = KYResourceBundle::image("ky_gameDefault.png");
  // Equal entries share the first one's place: each entry is compared only with the earlier
  // first entries of its hash, so a long list costs one pass.
  std::unordered_multimap<std::uint64_t, std::size_t> firstEntries;
  firstEntries.reserve(games->count());
  for (std::size_t index = 0; index < games->count(); ++index) {
    const Ref<os::Object>& entry = games->at(index);
    const std::uint64_t hash = gameEntryHash(entry.get());
    // Stays the entry's own index unless an equal earlier entry is found. With A, B, A, C the
    // second A is drawn at 0, over the first, and C at 3 * 72 = 216, so place 2 stays empty.
    std::size_t position = index;
    for (auto [it, last] = firstEntries.equal_range(hash); it != last; ++it) {
      ++gamePositionComparisons_;
      if (os::valuesEqual(games->at(it->second).get(), entry.get())) {
        position = it->second;
        break;
      }
    }
    // Only first entries go into the table, so a third copy also finds the first one.
    if (position == index) firstEntries.emplace(hash, index);
    Ref<os::ui::ImageView> icon = os::ui::ImageView::make(Rect(72.0 * static_cast<double>(position), 20, 46, 46));
    // An entry that is not a dictionary, or has no icon address, still gets a tile with the
    // placeholder.
    auto* game = os::as<os::Dictionary>(entry);
    Ref<os::Object> url = game ? game->object("icon") : nullptr;
    if (nonEmpty(url))
      KYImageViewWebCache::setImageWithURL(*icon, os::textOf(url), placeholder, false);
    else
      icon->setImage(placeholder);
    strip->addSubview(icon);
  }
}

void KYMYAccountViewController::leftTouchDown(os::ui::Control*) {
  os::ui::NavigationController* nav = navigationController();
  if (!nav || !dataManagerAccount_) return;
  nav->pushViewController(os::make<KYMySettingViewController>(dataManagerAccount_->theMainDictionary()), true);
}

void KYMYAccountViewController::rightTouchDown(os::ui::Control*) {
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice, nullptr);
}

void KYMYAccountViewController::quitTouchDown(os::ui::Control*) {
  ReZuzIravurev::defaultPlatform().KyEnterAccountManage();
  os::NotificationCenter::defaultCenter().post(KYCloseSettingViewNotice, nullptr);
}

void KYMYAccountViewController::jumpOrderView() {
  if (os::ui::NavigationController* nav = navigationController())
    nav->pushViewController(os::make<KYMyOrdersViewController>(nullptr), true);
}
