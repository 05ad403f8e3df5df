#pragma once
// The older thread page: one thread of the older forum as HTML in a web view, a top-bar menu
// (refresh, add to favourites, reverse the order, reply to the thread), replies to the thread or
// to a post typed in the window's reply bar with pictures, an avatar tap opening the author's
// forum profile and a tap on a picture link opening it full screen. Opened by the older lists
// with the chosen row (its "tid", else its "id") and their title. Main thread only.
//
// The page's script talks back through navigations the page refuses: the next-page address,
// "http://replyindex=<i>" and "http://imageindex=<i>" (-1: the player's own profile). An index
// that names no loaded post is ignored. Picture links open in the viewer and other links leave
// for the system browser, both only when they are http or https; the rest are ignored.
#include <functional>
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/Older/Frame/KYDiscuzBasicViewController.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzImagePicking.h"
#include "REZuzIravurev/Forum/Older/KYDiscuzThreadDataManager.h"
#include "REZuzIravurev/Forum/Older/KYReplyView.h"
#include "REZuzIravurev/Forum/Pages/KYAttatchImageShowView.h"
#include "os/ui/Label.h"
#include "os/ui/PullRefreshView.h"
#include "os/ui/TableView.h"
#include "os/ui/WebView.h"

class KYDisuzThreadViewController : public KYDiscuzBasicViewController,
                                    public KYDiscuzBasicDataManagerDelegate,
                                    public os::ui::WebViewDelegate,
                                    public KYReplyViewDelegate,
                                    public os::ui::ScrollViewDelegate,
                                    public os::ui::PullRefreshViewDelegate {
 public:
  // The address the page's script goes to when more posts are wanted (shared with the template).
  static constexpr const char* kNextPageURL = "http://ky.nextpage/?type=nextpage";
  static constexpr const char* kReplyIndexPrefix = "http://replyindex=";
  static constexpr const char* kImageIndexPrefix = "http://imageindex=";
  static constexpr const char* kReplyThread = "回复主题";
  static constexpr const char* kLoading = "加载中";
  static constexpr double kReplyBarHeight = 109;
  static constexpr int kToastSeconds = 3;
  enum MenuEntry { kRefresh = 0, kFavourite = 1, kOrder = 2, kReplyToThread = 3 };

  // The forum profile page of a user id (none: the profile the session names), filled by the part
  // that makes it; without it an avatar tap opens nothing.
  using ProfilePage = std::function<os::Ref<os::ui::ViewController>(const std::optional<std::string>& uid)>;
  static ProfilePage& personalPage();

  static os::Ref<KYDisuzThreadViewController> initWithDictionary(const os::Ref<os::Dictionary>& row,
                                                                 const std::string& name) {
    return os::make<KYDisuzThreadViewController>(row, name);
  }
  KYDisuzThreadViewController(const os::Ref<os::Dictionary>& row, std::string name);
  ~KYDisuzThreadViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  // ---- the top bar's menu ----
  bool answersRightTouchDown() const override { return true; }
  void rightTouchDown(os::ui::Button* entry) override;
  // ---- the requests ----
  void loadingSuccess(KYDiscuzBasicDataManager& manager, bool success, const os::Ref<os::Dictionary>& result,
                      const std::optional<std::string>& error) override;
  // ---- the reply field and the keyboard button ----
  bool textFieldShouldReturn(os::ui::TextField* field) override;
  void buttonForKeyboard(os::ui::Button* button) override;
  // ---- the web view ----
  bool webViewShouldStartLoad(os::ui::WebView* web, const os::net::Request& request, os::ui::WebNavigationType) override;
  void webViewDidFinishLoad(os::ui::WebView* web) override;
  // ---- pictures for the reply: the sheet and the picker; the reply field gets the keyboard back ----
  void addNewImage() override;

  // Whether the address ends in ".jpg", ".png" or ".jpeg" (case as written).
  static bool judgeImageUrl(const std::string& url);
  // The web view's scroll view (or else the last scroll view among its subviews).
  static os::ui::ScrollView* scrollViewOfWebView(os::ui::WebView* web);

  // ---- a page-position badge and a pull-to-refresh view over the page; the page installs
  // neither itself ----
  // The badge on the navigation view: "KYDisuzPageIndex.png" with a small centred label.
  void addPageIndex();
  // The refresh view above the web page's content: pulled and let go, it reloads the thread
  // like the menu's refresh.
  void addRefreshView();
  // Nothing: the badge is not kept up to date.
  void updateWithIndex(int) {}
  // The web page's scrolling, passed on to the refresh view when there is one.
  void scrollViewDidScroll(os::ui::ScrollView* scrollView) override;
  void scrollViewDidEndDragging(os::ui::ScrollView* scrollView, bool decelerate) override;
  void pullRefreshViewDidTriggerRefresh(os::ui::PullRefreshView* view) override;
  bool pullRefreshViewIsLoading(os::ui::PullRefreshView*) override { return lock_; }
  std::optional<double> pullRefreshViewLastUpdated(os::ui::PullRefreshView*) override;

  bool lock() const { return lock_; }
  const os::Ref<os::Dictionary>& dictionaryNowThreadInfo() const { return dictionaryNowThreadInfo_; }
  os::ui::WebView* webViewMain() const { return webViewMain_.get(); }
  KYDiscuzThreadDataManager* dataManagerDiscuzPosts() const { return dataManagerDiscuzPosts_.get(); }
  KYReplyView* replyViewMain() const { return replyViewMain_.get(); }
  KYAttatchImageShowView* arratchShowMain() const { return arratchShowMain_.get(); }
  const std::string& stringName() const { return stringName_; }
  os::ui::PullRefreshView* refreshViewTop() const { return refreshViewTop_.get(); }
  os::ui::Label* labelNowIndex() const { return labelNowIndex_.get(); }
  int intNowIndex() const { return intNowIndex_; }
  os::ui::PopoverController* popoverController() const { return picking_ ? picking_->popoverController() : nullptr; }

 private:
  void addWebView();
  // The window's reply bar and its field answer to this page.
  void claimReplyBar();
  void load(int type);
  void toast(const std::string& text, int type);
  void endReplyEditing();
  void fitContentWidth();
  bool online() const;
  void replied(const os::Dictionary& reply);
  void replyTo(int index);
  void openProfile(int index);
  // The menu's refresh: the thread again from its first page.
  void refresh();

  bool lock_ = false;
  os::Ref<os::Dictionary> dictionaryNowThreadInfo_;
  os::Ref<os::ui::WebView> webViewMain_;
  os::Ref<KYDiscuzThreadDataManager> dataManagerDiscuzPosts_;
  os::Ref<os::ui::PullRefreshView> refreshViewTop_;
  os::Ref<os::ui::Label> labelNowIndex_;
  int intNowIndex_ = 0;  // not used
  os::Ref<KYReplyView> replyViewMain_;
  std::string stringName_;
  os::Ref<KYAttatchImageShowView> arratchShowMain_;
  os::Ref<KYDiscuzImagePicking> picking_;
};

// One post as a table row (the older page shows posts as HTML and does not use it): a message
// bubble, the avatar, the author, the date and the floor.
class KYDisuzThreadCell : public os::ui::TableViewCell {
 public:
  KYDisuzThreadCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier);
  void updateWithStore(const KYDiscuzThreadStore& store);

  os::ui::ImageView* imageViewAvatar() const { return imageViewAvatar_.get(); }
  os::ui::ImageView* imageViewMessageBG() const { return imageViewMessageBG_.get(); }
  os::ui::Label* labelName() const { return labelName_.get(); }
  os::ui::Label* labelTime() const { return labelTime_.get(); }
  os::ui::Label* labelPlies() const { return labelPlies_.get(); }

 private:
  os::Ref<os::ui::ImageView> imageViewAvatar_, imageViewMessageBG_;
  os::Ref<os::ui::Label> labelName_, labelTime_, labelPlies_;
};
