/*
 * Drives the interface from code by finding views, sending touches and keys through the input
 * sources, and reading back what is shown. Lookups start from `shownViews()`, which walks the
 * visible windows front to back. Most actions on a view lay the tree out, turn a point of the view
 * into screen points and end in `tapAt`, so hit testing decides what receives the touch. A scroll
 * drag is the one gesture that outlasts a call: its finger is kept in a static record until
 * `releaseScrollView` lifts it.
 */
#include "os/ui/Driver.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "os/foundation/RunLoop.h"
#include "os/input/Keyboard.h"
#include "os/input/TouchSource.h"
#include "os/ui/ActionSheet.h"
#include "os/ui/AlertView.h"
#include "os/ui/Application.h"
#include "os/ui/Compositor.h"
#include "os/ui/ImagePickerController.h"
#include "os/ui/PickerView.h"
#include "os/ui/PopoverList.h"
#include "os/ui/ProgressOverlay.h"
#include "os/ui/ScrollView.h"
#include "os/ui/Toolbar.h"
#include "os/ui/TreeState.h"
#include "os/ui/WebView.h"
#include "os/ui/Window.h"

namespace os::ui {

namespace {

// Parents come before their subviews, and a hidden view cuts off its whole subtree, so a view
// under a hidden ancestor is not reported even if its own flag is clear.
void collect(View* v, std::vector<View*>& out) {
  if (v->isHidden()) return;
  out.push_back(v);
  for (const Ref<View>& sub : v->subviews()) collect(sub.get(), out);
}

// The visible windows, front (highest level, latest) first.
std::vector<Window*> frontToBack() {
  std::vector<Window*> windows = Application::shared().windows();
  // Reversing first puts the latest window in front, and the stable sort keeps that order among
  // equal levels. Windows A (level 0), B (level 0) and C (level 1), in creation order, come out as
  // C, B, A.
  std::reverse(windows.begin(), windows.end());
  std::stable_sort(windows.begin(), windows.end(),
                   [](const Window* a, const Window* b) { return a->windowLevel() > b->windowLevel(); });
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](const Window* w) { return w->isHidden(); }),
                windows.end());
  return windows;
}

}  // namespace

std::vector<View*> Driver::shownViews() {
  std::vector<View*> out;
  for (Window* w : frontToBack()) collect(w, out);
  return out;
}

// The whole text must match. When a view and one of its subviews report the same text, the outer
// one is returned, as it comes first in the walk.
View* Driver::findByText(const std::string& text) {
  for (View* v : shownViews())
    if (v->shownText() == text) return v;
  return nullptr;
}

View* Driver::findByTag(int tag) {
  for (View* v : shownViews())
    if (v->tag() == tag) return v;
  return nullptr;
}

View* Driver::findByKind(ViewKind kind) {
  for (View* v : shownViews())
    if (v->isKind(kind)) return v;
  return nullptr;
}

std::vector<View*> Driver::findAllByKind(ViewKind kind) {
  std::vector<View*> out;
  for (View* v : shownViews())
    if (v->isKind(kind)) out.push_back(v);
  return out;
}

Point Driver::screenCenter(const View* view) {
  const Rect& b = view->bounds();
  // The middle of the bounds is in the view's own coordinates, so a bounds origin other than zero
  // counts: y from 40 to 100 gives 70. Converting to null gives window coordinates, which the
  // window then turns into screen points.
  Point p = view->convertPointTo(Point{b.midX(), b.midY()}, nullptr);
  if (Window* w = view->window()) p = w->screenPointFromWindow(p);
  return p;
}

bool Driver::tap(const View* view) {
  if (!view) return false;
  runLayoutPass();
  Point p = screenCenter(view);
  // The hit test comes before the tap because the tap's actions may move or remove views. The tap
  // is sent even when something else covers the view; the result only tells which case it was.
  View* hit = Application::shared().hitTest(p.x, p.y);
  bool onView = hit && hit->isDescendantOf(view);
  tapAt(p.x, p.y);
  return onView;
}

void Driver::tapAt(double x, double y) {
  input::TouchSource::shared().tap(static_cast<float>(x), static_cast<float>(y));
}

void Driver::drag(Point from, Point to, int steps) {
  auto& source = input::TouchSource::shared();
  int id = source.allocateId();
  source.touch(id, input::TouchPhase::Began, static_cast<float>(from.x), static_cast<float>(from.y));
  // At least one move is made, so the finger reaches `to` before it is lifted. From x 0 to 100 in
  // 4 steps, the moves land on 25, 50, 75 and 100.
  steps = std::max(steps, 1);
  for (int i = 1; i <= steps; ++i) {
    double t = double(i) / steps;
    source.touch(id, input::TouchPhase::Moved, static_cast<float>(from.x + (to.x - from.x) * t),
                 static_cast<float>(from.y + (to.y - from.y) * t));
  }
  source.touch(id, input::TouchPhase::Ended, static_cast<float>(to.x), static_cast<float>(to.y));
}

void Driver::typeText(const std::string& utf8) { input::Keyboard::shared().typeText(utf8); }

void Driver::tapWebPoint(const WebView* view, Point point) {
  runLayoutPass();
  Point p = view->convertPointTo(point, nullptr);
  if (Window* w = view->window()) p = w->screenPointFromWindow(p);
  tapAt(p.x, p.y);
}

bool Driver::tapWebElement(WebView* view, const std::string& selector) {
  // The selector becomes a JavaScript string literal, so quotes and backslashes in it are escaped:
  // a[id="x"] is passed as "a[id=\"x\"]". Without this a quote would end the literal early.
  std::string quoted = "\"";
  for (char c : selector) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  quoted += "\"";
  // A player taps what the page finally shows: pictures still loading move what lies below them
  // when they arrive, so the element is measured once they are in (or after a few seconds).
  RunLoop::main().runUntil(
      [view] {
        // The result of the wait is not used: after 5 seconds the element is measured wherever it
        // is by then.
        return view->evaluateScript("Array.prototype.every.call(document.images,function(i){return i.complete;})"
                                    "?'yes':'no'") == "yes";
      },
      5);
  // The element's centre in the page's viewport, which is the view's own points.
  std::string at = view->evaluateScript("(function(){var e=document.querySelector(" + quoted +
                                        ");if(!e)return '';e.scrollIntoView({block:'nearest'});"
                                        "var r=e.getBoundingClientRect();return (r.left+r.width/2)+' '+(r.top+r.height/2);})()");
  double x = 0, y = 0;
  // The script returns the centre as two numbers with a space between, such as "120.5 48", or an
  // empty string when nothing matches. Both numbers must be read before anything is tapped.
  if (at.empty() || std::sscanf(at.c_str(), "%lf %lf", &x, &y) != 2) return false;
  tapWebPoint(view, Point{x, y});
  return true;
}

std::string Driver::webText(WebView* view) {
  return view->evaluateScript("document.body ? document.body.innerText : ''");
}

std::string Driver::webHTML(WebView* view) { return view->loadedHTML(); }

void Driver::pressReturn() { input::Keyboard::shared().pressReturn(); }

bool Driver::clickAlertButton(int index) {
  // The last alert in the list is taken as the newest. A null button for the index gives false
  // without a tap.
  std::vector<AlertView*> alerts = AlertView::visibleAlerts();
  if (alerts.empty()) return false;
  Button* button = alerts.back()->buttonAtIndex(index);
  layout();
  return button && tap(button);
}

bool Driver::setOrientation(int orientation) { return Application::shared().rotateInterface(orientation); }

void Driver::advance(double seconds) { RunLoop::main().advance(seconds); }

void Driver::layout() { runLayoutPass(); }

std::vector<std::string> Driver::shownTexts() {
  std::vector<std::string> out;
  for (View* v : shownViews()) {
    std::string t = v->shownText();
    if (!t.empty()) out.push_back(t);
  }
  return out;
}

// Walks every subview, hidden ones included, unlike `shownViews()`. The view describes itself
// first, a window then adds its level and key state, and "subviews" is left out when there are
// none.
nlohmann::ordered_json Driver::dump(const View* view) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  view->describe(out);
  if (view->isKind(ViewKind::Window)) {
    auto* w = static_cast<const Window*>(view);
    out["level"] = w->windowLevel();
    out["key"] = w->isKeyWindow();
  }
  if (!view->subviews().empty()) {
    nlohmann::ordered_json subs = nlohmann::ordered_json::array();
    for (const Ref<View>& sub : view->subviews()) subs.push_back(dump(sub.get()));
    out["subviews"] = std::move(subs);
  }
  return out;
}

std::vector<std::uint8_t> Driver::screenshot(int* width, int* height) {
  return Compositor::shared().screenshot(width, height);
}

nlohmann::ordered_json Driver::dump() {
  nlohmann::ordered_json windows = nlohmann::ordered_json::array();
  for (Window* w : Application::shared().windows()) windows.push_back(dump(w));
  return nlohmann::ordered_json{{"windows", windows}};
}

// ---- progress overlays and popovers ----

std::vector<ProgressOverlay*> Driver::shownOverlays() {
  std::vector<ProgressOverlay*> out;
  for (View* v : shownViews())
    if (v->isKind(ViewKind::ProgressOverlay) && static_cast<ProgressOverlay*>(v)->isShowing())
      out.push_back(static_cast<ProgressOverlay*>(v));
  return out;
}

std::vector<PopoverView*> Driver::shownPopovers() { return PopoverView::shownPopovers(); }

bool Driver::tapOutsidePopover() {
  std::vector<PopoverView*> popovers = PopoverView::shownPopovers();
  if (popovers.empty()) return false;
  // The popover's superview is the layer that must receive the tap.
  View* layer = popovers.back()->superview();
  if (!layer) return false;
  runLayoutPass();
  // The layer's corners and the middles of its edges, a point in: the first that is not under
  // the popover.
  const Rect& b = layer->bounds();
  const Point candidates[] = {{b.minX() + 1, b.minY() + 1}, {b.maxX() - 1, b.minY() + 1}, {b.minX() + 1, b.maxY() - 1},
                              {b.maxX() - 1, b.maxY() - 1}, {b.midX(), b.minY() + 1},     {b.midX(), b.maxY() - 1},
                              {b.minX() + 1, b.midY()},     {b.maxX() - 1, b.midY()}};
  for (Point p : candidates) {
    Point s = layer->convertPointTo(p, nullptr);
    if (Window* w = layer->window()) s = w->screenPointFromWindow(s);
    // The hit must be the layer itself, not a descendant, so a point covered by the popover or by
    // another view is passed over. On a layer of 320 x 480 at origin 0 the first points tried are
    // (1, 1) and (319, 1).
    if (Application::shared().hitTest(s.x, s.y) == layer) {
      tapAt(s.x, s.y);
      return true;
    }
  }
  return false;
}

bool Driver::tapPopoverListRow(int index) {
  std::vector<PopoverView*> popovers = PopoverView::shownPopovers();
  // Newest first, skipping popovers that are not lists. The first list found settles the result,
  // even when it lacks the row.
  for (auto it = popovers.rbegin(); it != popovers.rend(); ++it) {
    if (!(*it)->isKind(ViewKind::PopoverList)) continue;
    TableView* table = static_cast<PopoverList*>(*it)->tableView();
    runLayoutPass();
    if (index < 0 || index >= table->numberOfRows(0)) return false;
    IndexPath row{0, index};
    // A row without a cell is scrolled to, and the layout pass gives the table the chance to make
    // one before the second lookup. Only section 0 is addressed.
    if (!table->cellForRow(row)) {
      table->scrollToRow(row);
      runLayoutPass();
    }
    TableViewCell* cell = table->cellForRow(row);
    return cell && tap(cell);
  }
  return false;
}

// ---- input views: action sheets, pickers and toolbars ----

bool Driver::clickSheetButton(int index) {
  std::vector<ActionSheet*> sheets = ActionSheet::visibleSheets();
  if (sheets.empty()) return false;
  Button* button = sheets.back()->buttonAtIndex(index);
  // Layout runs after the button is looked up, so its frame is current when its centre is
  // computed.
  layout();
  return button && tap(button);
}

bool Driver::selectPickerRow(PickerView* picker, int row, int component) {
  if (!picker || row < 0 || row >= picker->numberOfRowsInComponent(component)) return false;
  std::vector<View*> shown = shownViews();
  // The picker must be among the shown views, so one that is hidden or whose window is hidden is
  // refused and its selection stays as it was.
  if (std::find(shown.begin(), shown.end(), picker) == shown.end()) return false;
  picker->spinToRow(row, component);
  return true;
}

// The search stops at the first toolbar that has the title; if that tap misses, toolbars behind it
// are not tried.
bool Driver::tapToolbarItem(const std::string& title) {
  for (View* v : findAllByKind(ViewKind::Toolbar))
    if (BarButtonItem* item = static_cast<Toolbar*>(v)->itemWithTitle(title)) {
      layout();
      return tap(item->view());
    }
  return false;
}

// ---- scroll views and the image picker ----

namespace {

// The finger that dragScrollView keeps down, and where it is.
struct DriverScrollDrag {
  // Weak, so a held drag does not keep the scroll view alive.
  Weak<View> view;
  int id = 0;
  Point at;
};

// One record for the whole process, so at most one scroll drag is tracked at a time.
DriverScrollDrag& driverScrollDrag() {
  static DriverScrollDrag drag;
  return drag;
}

}  // namespace

void Driver::dragScrollView(const ScrollView* view, Point translation) {
  if (!view) return;
  auto& source = input::TouchSource::shared();
  DriverScrollDrag& drag = driverScrollDrag();
  // A different view means a new finger. Any drag still held on another view is released first,
  // which also resets this same record before it is filled again.
  if (drag.view.lock().get() != view) {
    if (Ref<View> other = drag.view.lock()) releaseScrollView(static_cast<const ScrollView*>(other.get()));
    runLayoutPass();
    drag.view = Weak<View>(const_cast<ScrollView*>(view));
    drag.id = source.allocateId();
    drag.at = screenCenter(view);
    source.touch(drag.id, input::TouchPhase::Began, static_cast<float>(drag.at.x), static_cast<float>(drag.at.y));
  }
  // In steps, as a finger moves: the first ones carry it past the drag threshold.
  constexpr int kSteps = 4;
  // Moves are measured from where the last call left the finger, so translations add up: two calls
  // of 40 points move it 80 in all, each in steps of 10.
  Point from = drag.at;
  for (int i = 1; i <= kSteps; ++i) {
    double t = double(i) / kSteps;
    drag.at = Point{from.x + translation.x * t, from.y + translation.y * t};
    source.touch(drag.id, input::TouchPhase::Moved, static_cast<float>(drag.at.x), static_cast<float>(drag.at.y));
  }
}

bool Driver::releaseScrollView(const ScrollView* view) {
  DriverScrollDrag& drag = driverScrollDrag();
  if (!view || drag.view.lock().get() != view) return false;
  // Copied and reset before the touch is sent, so code that runs in answer to the lift finds no
  // drag held and may start another.
  DriverScrollDrag done = drag;
  drag = DriverScrollDrag{};
  input::TouchSource::shared().touch(done.id, input::TouchPhase::Ended, static_cast<float>(done.at.x),
                                     static_cast<float>(done.at.y));
  return true;
}

bool Driver::pickImage(const std::string& path, std::optional<Rect> crop) {
  std::vector<ImagePickerController*> pickers = ImagePickerController::shownPickers();
  if (pickers.empty()) return false;
  Ref<Image> image = Image::fromFile(path);
  // An image that cannot be loaded gives false and leaves the picker as it was; otherwise the
  // picker decides whether the crop is acceptable.
  return image && pickers.back()->finishPicking(image, crop);
}

bool Driver::cancelImagePicker() {
  std::vector<ImagePickerController*> pickers = ImagePickerController::shownPickers();
  if (pickers.empty()) return false;
  Button* cancel = pickers.back()->cancelButton();
  // A picker without a cancel button is cancelled directly, which counts as success; with one, the
  // result depends on the tap landing on it.
  if (!cancel) {
    pickers.back()->cancel();
    return true;
  }
  return tap(cancel);
}

}  // namespace os::ui
