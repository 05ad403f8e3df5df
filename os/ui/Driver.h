#pragma once
// The test driver of the view tree: finds views by the text they show, their tag or their kind
// (in the visible windows, front window first, depth first), taps them through hit testing as a
// finger would, moves the run loop's clock, reads what is shown and dumps the tree as JSON.
// Main thread only.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "os/ui/Geometry.h"
#include "os/ui/ViewKind.h"

namespace os::ui {

class PickerView;
class View;
class PopoverView;
class ProgressOverlay;
class ScrollView;
class WebView;

class Driver {
 public:
  // Every view shown (not hidden, in a visible window, no hidden ancestor), topmost window first.
  static std::vector<View*> shownViews();
  static View* findByText(const std::string& text);
  static View* findByTag(int tag);
  static View* findByKind(ViewKind kind);
  static std::vector<View*> findAllByKind(ViewKind kind);

  // The centre of `view` in screen points.
  static Point screenCenter(const View* view);
  // A tap at the view's centre through the touch source: true when the hit test put it on the
  // view or one of its subviews.
  static bool tap(const View* view);
  static void tapAt(double x, double y);
  // A finger down at `from`, moved to `to` in `steps` moves, lifted there.
  static void drag(Point from, Point to, int steps = 4);

  // Runs the main run loop's timers and tasks up to `seconds` later on its clock.
  static void advance(double seconds);
  // Typing into the first responder, through its delegate's change check, and its return key.
  static void typeText(const std::string& utf8);
  // Web views: a tap at a point of the view (its own points); a tap on the centre of the first
  // element of the page matching a CSS selector (false when the page has none); the page's text
  // (document.body.innerText) and its HTML.
  static void tapWebPoint(const WebView* view, Point point);
  static bool tapWebElement(WebView* view, const std::string& selector);
  static std::string webText(WebView* view);
  static std::string webHTML(WebView* view);
  static void pressReturn();
  // Taps the button of that index of the newest alert shown; false without one.
  static bool clickAlertButton(int index);
  // Turns the device: the application asks the controllers and turns the interface when allowed.
  static bool setOrientation(int orientation);
  // Runs the layout pass now.
  static void layout();

  // The texts of the shown views, in the order of shownViews().
  static std::vector<std::string> shownTexts();
  // {"windows": [{"kind": "window", "level": .., "key": .., "frame": [..], "subviews": [..]}, ..]}
  // in creation order.
  static nlohmann::ordered_json dump();
  static nlohmann::ordered_json dump(const View* view);
  // The last frame shown, the game's GL frame with the tree over it (RGBA, top row first).
  static std::vector<std::uint8_t> screenshot(int* width = nullptr, int* height = nullptr);

  // ---- progress overlays and popovers ----
  // The progress overlays showing in the shown views, front window first.
  static std::vector<ProgressOverlay*> shownOverlays();
  // The popovers shown (views, lists and controllers' popovers), oldest first.
  static std::vector<PopoverView*> shownPopovers();
  // A tap on the screen outside the newest popover, on the layer under it; false without one.
  static bool tapOutsidePopover();
  // A tap on the row of that index of the newest popover list shown (scrolled into view first);
  // false without a list or such a row.
  static bool tapPopoverListRow(int index);

  // ---- input views: action sheets, pickers and toolbars ----
  // Taps the button of that index of the newest action sheet shown; false without one.
  static bool clickSheetButton(int index);
  // Turns the picker's wheel to `row` as a finger's flick would: the row is selected and the
  // delegate told. False when the picker is not shown or has no such row.
  static bool selectPickerRow(PickerView* picker, int row, int component = 0);
  // Taps the item of that title of a shown toolbar (front window first) through hit testing;
  // false when there is none or the tap did not land on it.
  static bool tapToolbarItem(const std::string& title);

  // ---- scroll views and the image picker ----
  // A finger put down at the scroll view's centre and moved by `translation` (screen points),
  // kept down: the content follows (at half pace past an edge when it bounces) and the delegate
  // hears the start of the drag and every scroll. Another call moves the same finger further.
  static void dragScrollView(const ScrollView* view, Point translation);
  // Lifts that finger: did end dragging (will decelerate), then the content settles over 0.3 s
  // on the clock and did end decelerating follows. False when no finger is down on it.
  static bool releaseScrollView(const ScrollView* view);
  // The newest image picker shown: the user chose the image file at `path` (PNG or JPEG), cut to
  // `crop` (pixels of the image; default the centred square) when the picker allows editing.
  // False when no picker is shown, the file does not decode or the crop leaves nothing.
  static bool pickImage(const std::string& path, std::optional<Rect> crop = std::nullopt);
  // The cancel button of the newest image picker shown, tapped; false when there is none.
  static bool cancelImagePicker();
};

}  // namespace os::ui
