/*
 * Declares a small chain of delegates. The field turns a button tap or the return key into one
 * searchWithKeyword call; the page receives it and is also the delegate of the list view and of
 * the data source, so scrolling, row taps and load results all meet in one object. That object
 * keeps the paging flags which decide whether a new load may start and how its result is shown.
 */
#pragma once
// The thread search: a search field in the top bar and the paged list of matching threads; a
// tapped result opens its post page. Nothing is asked for until the player searches. Main
// thread only.
#include <optional>
#include <string>

#include "REZuzIravurev/Forum/KYBBSBaseDatasource.h"
#include "REZuzIravurev/Forum/KYBBSDelegates.h"
#include "REZuzIravurev/Forum/Pages/KYBBSInfoListView.h"
#include "REZuzIravurev/Screens/KYBaseViewController.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "os/ui/Button.h"

// Receives the text as the field holds it; checking for an empty keyword is left to the receiver.
class KYSearchFieldDelegate {
 public:
  virtual ~KYSearchFieldDelegate() = default;
  virtual void searchWithKeyword(const std::optional<std::string>& text) = 0;
};

// A bordered text field with the search button at its right end.
class KYSearchField : public os::ui::View, public os::ui::TextFieldDelegate {
 public:
  explicit KYSearchField(const os::ui::Rect& frame);
  ~KYSearchField() override;

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(const std::string& text);
  KYSearchFieldDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(KYSearchFieldDelegate* delegate) { delegate_ = delegate; }
  KYBorderedTextField* searchTextField() const { return searchTextField_.get(); }
  os::ui::Button* searchBtn() const { return searchBtn_.get(); }

  // Puts the keyboard away first and then searches; the return key does the two in the opposite
  // order.
  void buttonDidTapped();
  bool textFieldShouldReturn(os::ui::TextField*) override;
  void layoutSubviews() override;

 private:
  void endEditing();
  os::Ref<KYBorderedTextField> searchTextField_;
  os::Ref<os::ui::Button> searchBtn_;
  std::string placeholder_;
  // Can be null, so both callers test it before use.
  os::ui::WeakPointer<KYSearchFieldDelegate> delegate_;
};

class KYBBSSearchViewController : public KYBaseViewController,
                                  public KYBBSInfoListViewDelegate,
                                  public KYBBSBaseDatasourceDelegate,
                                  public KYSearchFieldDelegate {
 public:
  // Seconds between the pull and the request for the next page.
  static constexpr double kLoadMoreDelay = 0.3;

  static os::Ref<KYBBSSearchViewController> initWithDatasourceType(int type) {
    return os::make<KYBBSSearchViewController>(type);
  }
  explicit KYBBSSearchViewController(int type);
  ~KYBBSSearchViewController() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void deviceOrientationDidChange() override;

  void searchWithKeyword(const std::optional<std::string>& text) override;
  // Runs `then` when the text holds more than spaces; shows "关键字不能为空" otherwise.
  void checkForm(const std::optional<std::string>& text, const std::function<void()>& then);
  // Called by the pull helper after the delay; it raises the page index before it asks.
  void fetchMorePostData();

  void loadingSuccess(KYBBSBaseDatasource& datasource, bool success, const os::Ref<KYBBSPostSetting>& result,
                      const std::optional<std::string>& error) override;
  void didSelectRow(os::ui::TableView* table, os::ui::IndexPath path) override;
  void scrollViewDidScroll(os::ui::ScrollView*) override;
  void scrollViewDidEndDragging(os::ui::ScrollView*, bool) override;
  void bottomPullRefreshTriggered(os::ui::BottomPullRefreshManager* footer) override;
  void kyTopBarButtonDidTapped(int index) override;

  bool isRefreshing() const { return isRefreshing_; }
  bool isSearching() const { return isSearching_; }
  const std::string& keyword() const { return keyword_; }
  KYBBSBaseDatasource* dataSource() const { return dataSource_.get(); }
  KYBBSInfoListView* infoListView() const { return infoListView_.get(); }
  KYSearchField* searchField() const { return searchField_.get(); }

 private:
  // Set when a pull is accepted, cleared by loadingSuccess or when all rows are already held.
  // While it is set, further pulls just put the footer back.
  bool isRefreshing_ = false;
  // True while the latest load asked for is a further page, which stops loadingSuccess from
  // scrolling to the top.
  bool shouldLoadMore_ = false;
  // Held from the start of a search until loadingSuccess ends, whether it succeeded or failed; a
  // search made meanwhile starts no load.
  bool isSearching_ = false;
  // The last text with its spaces removed, kept for the empty test and the choice of failure
  // message.
  std::string keyword_;
  os::Ref<KYBBSBaseDatasource> dataSource_;
  // Null until viewDidLoad, like the search field.
  os::Ref<KYBBSInfoListView> infoListView_;
  os::Ref<KYSearchField> searchField_;
};
