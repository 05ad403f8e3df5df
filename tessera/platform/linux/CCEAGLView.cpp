/*
 * Hosts the game's OpenGL ES surface in the UI view tree and connects it to touch, text and
 * keyboard events. Initialisation records the format and frame, creates the renderer and its
 * context, then publishes the shared view and makes a tree view that forwards frame changes,
 * window changes and touches to it. Layout resizes the renderer and draws, while swapBuffers lays
 * the UI over the game's frame and presents it. Keyboard notifications are converted to the game's
 * coordinates for the IME router, and they also decide whether touches reach the game or dismiss
 * the keyboard.
 */
#include "tessera/platform/linux/CCEAGLView.h"

#include <GLES2/gl2ext.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "os/foundation/Log.h"
#include "os/foundation/Notification.h"
#include "os/foundation/RunLoop.h"
#include "os/device/Profile.h"
#include "os/foundation/Settings.h"
#include "os/gl/Context.h"
#include "os/input/WindowInput.h"
#include "os/ui/Application.h"
#include "os/ui/Compositor.h"
#include "os/ui/FramePresenter.h"
#include "os/ui/Touch.h"
#include "os/ui/Window.h"
#include "tessera/base/Create.h"
#include "tessera/director/Director.h"
#include "tessera/input/IMERouter.h"
#include "tessera/platform/linux/CCES2Renderer.h"
#include "tessera/platform/linux/EGLView.h"
#include "tessera/platform/linux/StatusBarOrientation.h"

namespace tessera {

const char* const kEAGLColorFormatRGBA8 = "EAGLColorFormatRGBA8";
// convertPixelFormat compares against this same text, so the two must stay equal. Other names
// select RGBA8.
const char* const kEAGLColorFormatRGB565 = "EAGLColorFormat565";

namespace {
// Set when an init succeeds and cleared by the destructor of the view it points to. It doesn't own
// the view.
CCEAGLView* s_sharedView = nullptr;
constexpr int kMaxTouchesPerCallback = 10;

float mainScreenScale() { return static_cast<float>(os::device::current().scale); }

Rect toRect(const os::input::KeyboardRect& r) {
    return Rect(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                static_cast<float>(r.height));
}

// Gives an empty rectangle when the info isn't an object or lacks the key, so callers need no
// check of their own.
Rect rectFromUserInfo(const nlohmann::ordered_json& info, const char* key) {
    if (!info.is_object()) return Rect();
    auto it = info.find(key);
    return it == info.end() ? Rect() : toRect(os::input::rectFromJson(*it));
}
}  // namespace

// The GL view's place in the view tree. Touches that land on it go to the platform view's
// handlers in window points; its frame is the platform view's.
class EAGLTreeView final : public os::ui::View {
public:
    // Reads the owner's frame at once, so the owner must have set _frame before it makes this
    // view.
    explicit EAGLTreeView(CCEAGLView* owner) : os::ui::View(toUi(owner->frame())), _owner(owner) {
        setMultipleTouchEnabled(true);
    }

    os::ui::ViewKind kind() const override { return os::ui::ViewKind::GLView; }
    void setFrame(const os::ui::Rect& frame) override {
        os::ui::View::setFrame(frame);
        // Writes the owner's field directly. Going through the owner's setFrame would call back
        // into this view.
        if (_owner) _owner->_frame = fromUi(this->frame());
    }
    // The opposite direction: the base class version is called, so nothing is written back to the
    // owner.
    void setFrameFromOwner(const Rect& frame) { os::ui::View::setFrame(toUi(frame)); }
    void didMoveToWindow() override {
        if (_owner && window()) _owner->didMoveToWindow();
    }
    void willMoveToWindow(os::ui::Window* window) override {
        // Only a null window counts as leaving. A move straight to another window is handled by
        // the owner's didMoveToWindow, which renews its observers.
        if (_owner && !window) _owner->willLeaveWindow();
    }
    void touchesBegan(const os::ui::Touches& touches) override {
        if (_owner) _owner->touchesBegan(points(touches));
    }
    void touchesMoved(const os::ui::Touches& touches) override {
        if (_owner) _owner->touchesMoved(points(touches));
    }
    void touchesEnded(const os::ui::Touches& touches) override {
        if (_owner) _owner->touchesEnded(points(touches));
    }
    void touchesCancelled(const os::ui::Touches& touches) override {
        if (_owner) _owner->touchesCancelled(points(touches));
    }

    // Not owned. The owner's destructor sets it to null, because other references may keep this
    // tree view alive longer, and hence the checks before each use.
    CCEAGLView* _owner;

private:
    static os::ui::Rect toUi(const Rect& r) { return os::ui::Rect(r.origin.x, r.origin.y, r.size.width, r.size.height); }
    static Rect fromUi(const os::ui::Rect& r) {
        return Rect(static_cast<float>(r.origin.x), static_cast<float>(r.origin.y), static_cast<float>(r.size.width),
                    static_cast<float>(r.size.height));
    }
    // In the window's points, as the platform view's handlers take them.
    static std::vector<os::input::TouchPoint> points(const os::ui::Touches& touches) {
        std::vector<os::input::TouchPoint> out;
        out.reserve(touches.size());
        for (const os::Ref<os::ui::Touch>& t : touches) {
            os::ui::Point p = t->locationInWindow();
            out.push_back(os::input::TouchPoint{t->id(), static_cast<float>(p.x), static_cast<float>(p.y), t->tapCount(),
                                                t->timestamp()});
        }
        return out;
    }
};

// ---- creation ----

CCEAGLView* CCEAGLView::viewWithFrame(const Rect& frame) {
    // The defaults are 565 colour, no depth buffer, no retained back buffer and no multisampling.
    return viewWithFrame(frame, kEAGLColorFormatRGB565, 0, false, nullptr, false, 0);
}

CCEAGLView* CCEAGLView::viewWithFrame(const Rect& frame, const char* format) {
    return viewWithFrame(frame, format, 0, false, nullptr, false, 0);
}

CCEAGLView* CCEAGLView::viewWithFrame(const Rect& frame, const char* format, GLenum depth) {
    return viewWithFrame(frame, format, depth, false, nullptr, false, 0);
}

CCEAGLView* CCEAGLView::viewWithFrame(const Rect& frame, const char* format, GLenum depth, bool retained,
                                      os::gl::Context* sharegroup, bool multisampling, unsigned int samples) {
    return makeOwned<CCEAGLView>(&CCEAGLView::initWithFrame, frame, format, depth, retained, sharegroup,
                                 multisampling, samples);
}

CCEAGLView* CCEAGLView::viewWithCoder(const Rect& archivedFrame) {
    return makeOwned<CCEAGLView>(&CCEAGLView::initWithCoder, archivedFrame);
}

CCEAGLView* CCEAGLView::sharedEGLView() { return s_sharedView; }

namespace {

// A page about to block the main thread draws its frame first, through the shared view (the
// process's one GL view): once for the process, and nothing while there is no view.
void installFramePresenter() {
    // The initialiser of a local static runs once, so later views don't install a second
    // presenter. The handler looks up the shared view on each call and so follows a replaced or
    // destroyed view.
    static const bool installed = [] {
        os::ui::FramePresenter::install([] {
            CCEAGLView* view = CCEAGLView::sharedEGLView();
            if (!view || !view->context()) return;
            // GL calls act on the current context, so it must be made current before the scene
            // draws.
            view->context()->makeCurrent();
            Director::getInstance()->drawScene();
        }).keep();
        return true;
    }();
    (void)installed;
}

}  // namespace

GLenum CCEAGLView::launchDepthFormat() {
    return os::Settings::instance().getBool("gl.depthStencil", false) ? GL_DEPTH24_STENCIL8_OES : GL_DEPTH_COMPONENT16;
}

GLenum CCEAGLView::convertPixelFormat(const std::string& format) {
    return format == "EAGLColorFormat565" ? GL_RGB565 : GL_RGBA8_OES;
}

// The format, depth, frame and scale are stored first because setupSurfaceWithSharegroup reads
// them from the members. The shared pointer and the tree view follow only when that succeeds.
bool CCEAGLView::initWithFrame(const Rect& frame, const char* format, GLenum depth, bool retained,
                               os::gl::Context* sharegroup, bool multisampling, unsigned int samples) {
    _frame = frame;
    _isUseUITextField = true;
    _pixelformat = format ? format : kEAGLColorFormatRGB565;
    _depthFormat = depth;
    _multiSampling = multisampling;
    _requestedSamples = samples;
    _preserveBackbuffer = retained;
    _markedText.reset();
    // The drawable is made at the screen's scale.
    _contentScaleFactor = mainScreenScale();
    if (!setupSurfaceWithSharegroup(sharegroup)) return false;

    s_sharedView = this;
    _uiView = os::make<EAGLTreeView>(this);
    // Remembers the undisturbed position, from which doAnimationWhenKeyboardMoveWithDuration
    // computes its offsets.
    _originalRect = _frame;
    _keyboardShowNotification.reset();
    _contentScaleFactor = mainScreenScale();
    os::input::Keyboard::shared().setScreenSize(_frame.size.width, _frame.size.height);
    return true;
}

// Takes only a frame; the other options are fixed to 565 colour, no depth buffer and no
// multisampling.
bool CCEAGLView::initWithCoder(const Rect& archivedFrame) {
    _frame = archivedFrame;
    _pixelformat = kEAGLColorFormatRGB565;
    _depthFormat = 0;
    _multiSampling = false;
    _requestedSamples = 0;
    _size = archivedFrame.size;  // the layer's bounds, until the first layout
    _markedText.reset();
    if (!setupSurfaceWithSharegroup(nullptr)) return false;
    s_sharedView = this;
    _uiView = os::make<EAGLTreeView>(this);
    return true;
}

std::optional<nlohmann::ordered_json> CCEAGLView::markedTextStyle() const { return std::nullopt; }

Rect CCEAGLView::firstRectForRange(const TextRange&) const {
    // Whatever the range, the answer is an empty rectangle at infinity, so no on-screen position
    // is reported for text.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    return Rect(kInfinity, kInfinity, 0, 0);
}

// Clearing the _alive flag first makes a layout still waiting in the run loop do nothing.
CCEAGLView::~CCEAGLView() {
    *_alive = false;
    // Leaves the tree while _owner is still set, so that the tree view can report the departure
    // and the keyboard observers are dropped.
    removeFromSuperview();
    if (_uiView) _uiView->_owner = nullptr;
    _uiView.reset();
    _ownWindow.reset();
    _windowInput.reset();
    if (os::input::Keyboard::shared().isFirstResponder(this)) os::input::Keyboard::shared().resignFirstResponder(this);
    // The context was obtained from the renderer, so the compositor is told to forget it before
    // the renderer is deleted.
    os::ui::Compositor::shared().forget(_context);
    delete _renderer;
    _renderer = nullptr;
    _keyboardShowNotification.reset();
    if (s_sharedView == this) s_sharedView = nullptr;
}

bool CCEAGLView::setupSurfaceWithSharegroup(os::gl::Context* sharegroup) {
    // The drawable's properties: its size and format.
    os::gl::SurfaceConfig drawable;
    drawable.width = getWidth();
    drawable.height = getHeight();
    drawable.scale = _contentScaleFactor;
    // The combined format asks for 24 depth and 8 stencil bits, another non-zero format for 16 and
    // 0, and zero for neither buffer.
    drawable.depthBits = _depthFormat == GL_DEPTH24_STENCIL8_OES ? 24 : (_depthFormat ? 16 : 0);
    drawable.stencilBits = _depthFormat == GL_DEPTH24_STENCIL8_OES ? 8 : 0;
    drawable.title = os::Settings::instance().getString("app.name", "VorTa");
    drawable.windowScale = static_cast<float>(os::Settings::instance().getDouble("window.scale", 1));

    _renderer = makeOwned<CCES2Renderer>(&CCES2Renderer::initWithDepthFormat, _depthFormat,
                                         convertPixelFormat(_pixelformat), sharegroup, _multiSampling,
                                         _requestedSamples, drawable);
    // A failed renderer goes to os::fatal and not into the return value; the only value returned
    // here is true.
    if (!_renderer) os::fatal("OpenGL ES 2.O is required.");
    _context = _renderer->context();

    // Window events are attached in windowed mode only, and not again while an attachment is
    // active. Both the view's size and the window's size are passed, as they may differ.
    if (_context->mode() == os::gl::Mode::Windowed && !_windowInput.active()) {
        // The window's mouse, finger and key events become touches and text.
        _windowInput = os::input::attachWindowInput(_frame.size.width, _frame.size.height, _context->windowWidth(),
                                                    _context->windowHeight());
    }
    installFramePresenter();
    checkGLError(__func__, __LINE__);
    return true;
}

void CCEAGLView::layoutSubviews() {
    // Cleared before the work starts, so a request made during the resize or the draw is posted as
    // a new layout.
    _layoutPending = false;
    if (!_renderer) return;
    _renderer->resizeFromLayer(this);
    // From here on _size holds the backing size in pixels, not the frame's size in points.
    _size = Size(static_cast<float>(_renderer->backingWidth()), static_cast<float>(_renderer->backingHeight()));
    Director::getInstance()->drawScene();
}

void CCEAGLView::setNeedsLayout() {
    // Several requests before the run loop gets to them lead to a single layout.
    if (_layoutPending) return;
    _layoutPending = true;
    // The task may run after the view is gone. It touches the view only if the flag still exists
    // and is true, and it skips the work if a direct layoutSubviews call has already cleared
    // _layoutPending.
    std::weak_ptr<bool> alive = _alive;
    os::RunLoop::main().post([this, alive] {
        auto a = alive.lock();
        if (a && *a && _layoutPending) layoutSubviews();
    });
}

// The order matters: the multisampled image is copied to the default framebuffer, the UI is drawn
// over it, and only then is the result presented.
void CCEAGLView::swapBuffers() {
    if (!_renderer) return;
    int w = _renderer->backingWidth(), h = _renderer->backingHeight();
    if (_multiSampling) {
        // The stand-in for the multisample resolve.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, _renderer->msaaFrameBuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, _renderer->defaultFrameBuffer());
        // Source and destination rectangles are equal, so the copy doesn't scale the image.
        glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    // The view tree over the game's frame, as the player sees them together.
    os::ui::Compositor::shared().compositeOver(_context, _renderer->defaultFrameBuffer(), w, h, _contentScaleFactor);
    _context->present(_renderer->defaultFrameBuffer());
    // The steps above leave other framebuffers bound; this makes the next frame draw into the
    // multisampled one again.
    if (_multiSampling) glBindFramebuffer(GL_FRAMEBUFFER, _renderer->msaaFrameBuffer());
}

// Points become pixels and any fraction is cut off: a width of 320 at scale 2 gives 640.
int CCEAGLView::getWidth() const { return static_cast<int>(_frame.size.width * _contentScaleFactor); }

int CCEAGLView::getHeight() const { return static_cast<int>(_frame.size.height * _contentScaleFactor); }

// ---- the window ----

os::ui::View* CCEAGLView::uiView() const { return _uiView.get(); }

// Updates both copies of the frame, here and in the tree view. This method itself requests no
// layout.
void CCEAGLView::setFrame(const Rect& frame) {
    _frame = frame;
    if (_uiView) _uiView->setFrameFromOwner(frame);
}

void CCEAGLView::addToWindow() {
    // Does nothing when the view already sits in a window, so a host's window isn't replaced by
    // one made here.
    if (!_uiView || _uiView->window()) return;
    _ownWindow = os::ui::Window::make(os::ui::Rect(0, 0, _frame.size.width, _frame.size.height));
    _ownWindow->addSubview(_uiView);
    _ownWindow->makeKeyAndVisible();
}

void CCEAGLView::removeFromSuperview() {
    if (_uiView) _uiView->removeFromSuperview();
}

void CCEAGLView::didMoveToWindow() {
    _inWindow = true;
    os::ui::Application::shared().routeTouches();
    // Old observers go first, so a move between windows doesn't leave each notification handled
    // twice.
    _keyboardObservers.clear();
    auto& center = os::NotificationCenter::defaultCenter();
    for (const char* name : {os::input::kKeyboardWillShowNotification, os::input::kKeyboardDidShowNotification,
                             os::input::kKeyboardWillHideNotification, os::input::kKeyboardDidHideNotification}) {
        _keyboardObservers.add(
            center.observe(name, nullptr, [this](const os::Notification& n) { onUIKeyboardNotification(n); }));
    }
    // Posted, not run at once, so the layout and its draw happen after the move has finished.
    setNeedsLayout();
}

void CCEAGLView::willLeaveWindow() {
    _inWindow = false;
    // The observers capture this object, so they must not outlast its stay in the window.
    _keyboardObservers.clear();
}

void CCEAGLView::addSubview(os::input::TextInputClient* textField) {
    // Null and repeated fields are ignored. The list keeps plain pointers, so a field has to be
    // taken out with removeSubview before it is destroyed.
    if (textField && std::find(_subviews.begin(), _subviews.end(), textField) == _subviews.end())
        _subviews.push_back(textField);
}

void CCEAGLView::removeSubview(os::input::TextInputClient* textField) {
    _subviews.erase(std::remove(_subviews.begin(), _subviews.end(), textField), _subviews.end());
}

// ---- touches ----

void CCEAGLView::forwardTouches(os::input::TouchPhase phase, const std::vector<os::input::TouchPoint>& touches) {
    intptr_t ids[kMaxTouchesPerCallback] = {};
    float xs[kMaxTouchesPerCallback] = {};
    float ys[kMaxTouchesPerCallback] = {};
    // The shared view's scale takes precedence; this view's own is used only when there is no
    // shared view.
    float scale = s_sharedView ? s_sharedView->contentScaleFactor() : _contentScaleFactor;
    int count = 0;
    for (const auto& touch : touches) {
        if (count == kMaxTouchesPerCallback) break;  // further touches are ignored
        ids[count] = static_cast<intptr_t>(touch.id);
        // Location in this view, in pixels.
        xs[count] = (touch.x - _frame.origin.x) * scale;
        // Touches arrive in window points. With y at 110, a frame origin of 10 and scale 2, the
        // result is 200.
        ys[count] = (touch.y - _frame.origin.y) * scale;
        ++count;
    }
    // The first count entries of the three arrays belong together by index, one touch each.
    EGLView* view = EGLView::getInstance();
    switch (phase) {
        case os::input::TouchPhase::Began:
            view->handleTouchesBegin(count, ids, xs, ys);
            break;
        case os::input::TouchPhase::Moved:
            view->handleTouchesMove(count, ids, xs, ys);
            break;
        case os::input::TouchPhase::Ended:
            view->handleTouchesEnd(count, ids, xs, ys);
            break;
        case os::input::TouchPhase::Cancelled:
            view->handleTouchesCancel(count, ids, xs, ys);
            break;
    }
}

void CCEAGLView::touchesBegan(const std::vector<os::input::TouchPoint>& touches) {
    // While the keyboard is up, a new touch only dismisses it and the game never sees it. The flag
    // changes at the "did" notifications, so touches still pass while the keyboard slides in and
    // are held back until it has gone.
    if (_isKeyboardShown) {
        handleTouchesAfterKeyboardShow();
        return;
    }
    forwardTouches(os::input::TouchPhase::Began, touches);
}

void CCEAGLView::touchesMoved(const std::vector<os::input::TouchPoint>& touches) {
    if (_isKeyboardShown) return;
    forwardTouches(os::input::TouchPhase::Moved, touches);
}

void CCEAGLView::touchesEnded(const std::vector<os::input::TouchPoint>& touches) {
    if (_isKeyboardShown) return;
    forwardTouches(os::input::TouchPhase::Ended, touches);
}

void CCEAGLView::touchesCancelled(const std::vector<os::input::TouchPoint>& touches) {
    if (_isKeyboardShown) return;
    forwardTouches(os::input::TouchPhase::Cancelled, touches);
}

void CCEAGLView::handleTouchesAfterKeyboardShow() {
    auto& keyboard = os::input::Keyboard::shared();
    for (os::input::TextInputClient* field : _subviews) {
        if (keyboard.isFirstResponder(field)) {
            keyboard.resignFirstResponder(field);
            // Only one field can have the focus. Returning at once also avoids walking on through
            // _subviews if resigning changed the list.
            return;
        }
    }
}

// ---- text input ----

bool CCEAGLView::canBecomeFirstResponder() {
    // The question has a side effect: any unfinished composition is discarded.
    _markedText.reset();
    return !_isUseUITextField;
}

bool CCEAGLView::becomeFirstResponder() {
    // Must be cleared before the keyboard is asked, because canBecomeFirstResponder refuses while
    // it is set.
    _isUseUITextField = false;
    return os::input::Keyboard::shared().becomeFirstResponder(this);
}

bool CCEAGLView::resignFirstResponder() {
    _isUseUITextField = true;
    return os::input::Keyboard::shared().resignFirstResponder(this);
}

void CCEAGLView::insertText(const std::string& text) {
    // Inserted text takes the place of the composition, so a later unmarkText has nothing left to
    // send. The length passed on is in bytes, not characters.
    _markedText.reset();
    IMERouter::getInstance()->routeInsertText(text.c_str(), static_cast<int>(text.size()));
}

void CCEAGLView::deleteBackward() {
    _markedText.reset();
    IMERouter::getInstance()->routeDeleteBackward();
}

// The composition is only stored here; the router receives it when unmarkText commits it.
void CCEAGLView::setMarkedText(const std::string& markedText) { _markedText = markedText; }

void CCEAGLView::unmarkText() {
    if (!_markedText) return;
    // The text is taken out and the member reset before routing, so a nested call finds no
    // composition and can't insert it twice.
    std::string text = std::move(*_markedText);
    _markedText.reset();
    IMERouter::getInstance()->routeInsertText(text.c_str(), static_cast<int>(text.size()));
}

// ---- keyboard ----

void CCEAGLView::onUIKeyboardNotification(const os::Notification& notification) {
    // The frames in this view's coordinates.
    Rect begin = rectFromUserInfo(notification.userInfo, os::input::kKeyboardFrameBeginUserInfoKey);
    // The start and end rectangles go through the same stages: view coordinates, interface
    // orientation, pixels, then division by the game view's scale.
    Rect end = rectFromUserInfo(notification.userInfo, os::input::kKeyboardFrameEndUserInfoKey);
    begin.origin = begin.origin - _frame.origin;
    end.origin = end.origin - _frame.origin;
    // Stays 0 when the notification carries no numeric duration.
    float duration = 0;
    if (notification.userInfo.is_object()) {
        auto d = notification.userInfo.find(os::input::kKeyboardAnimationDurationUserInfoKey);
        if (d != notification.userInfo.end() && d->is_number()) duration = d->get<float>();
    }

    float w = _frame.size.width, h = _frame.size.height;
    switch (getStatusBarOrientation()) {
        case kInterfaceOrientationPortrait:
            // Flips y so that it counts up from the bottom. With a view height of 480, a keyboard
            // at y 264 and 216 high gets y 0, and one waiting below the screen at y 480 gets -216.
            begin.origin.y = h - begin.origin.y - begin.size.height;
            end.origin.y = h - end.origin.y - end.size.height;
            break;
        case kInterfaceOrientationPortraitUpsideDown:
            begin.origin.x = w - (begin.origin.x + begin.size.width);
            end.origin.x = w - (end.origin.x + end.size.width);
            break;
        case kInterfaceOrientationLandscapeRight:
            for (Rect* r : {&begin, &end}) {
                std::swap(r->size.width, r->size.height);
                std::swap(r->origin.x, r->origin.y);
            }
            std::swap(w, h);
            break;
        case kInterfaceOrientationLandscapeLeft:
            for (Rect* r : {&begin, &end}) {
                std::swap(r->size.width, r->size.height);
                // Kept because x is overwritten before y is computed. The sizes are swapped
                // already, so size.height is the old width. With w 320, a rectangle at (158, 0)
                // sized 162 by 480 becomes 480 by 162 at (0, 0).
                float oldX = r->origin.x;
                r->origin.x = r->origin.y;
                r->origin.y = w - oldX - r->size.height;
            }
            // Swapped only after the loop, which still needs the unrotated width. The caret
            // computation below then uses h as the rotated height.
            std::swap(w, h);
            break;
        default:
            break;
    }

    // Only a scale of exactly 2 converts points to pixels; at other scales the values stay as they
    // are.
    if (_contentScaleFactor == 2.0f) {
        for (Rect* r : {&begin, &end}) {
            r->origin = r->origin * 2.0f;
            r->size = Size(r->size.width * 2.0f, r->size.height * 2.0f);
        }
    }

    EGLView* glView = EGLView::getInstance();
    float offestY = glView->getViewportRect().origin.y;
    if (offestY < 0.0f) {
        begin.origin.y += offestY;
        // Subtracting a negative offset enlarges the height: -20 turns 216 into 236.
        begin.size.height -= offestY;
        end.size.height -= offestY;
    }

    // Undoes the game view's scaling, so 640 pixels at scale 2 become 320.
    // doAnimationWhenKeyboardMoveWithDuration multiplies by the same vertical scale on the way
    // back.
    float scaleX = glView->getScaleX(), scaleY = glView->getScaleY();
    for (Rect* r : {&begin, &end}) {
        r->origin.x /= scaleX;
        r->origin.y /= scaleY;
        r->size.width /= scaleX;
        r->size.height /= scaleY;
    }

    KeyboardMoveInfo info;
    info.begin = begin;
    info.end = end;
    info.duration = duration;

    IMERouter* router = IMERouter::getInstance();
    const std::string& name = notification.name;
    if (name == os::input::kKeyboardWillShowNotification) {
        // A copy is kept so that doAnimationWhenAnotherEditBeClicked can post the same
        // notification again.
        _keyboardShowNotification = std::make_unique<os::Notification>(notification);
        router->routeKeyboardWillShow(info);
    } else if (name == os::input::kKeyboardDidShowNotification) {
        router->routeKeyboardDidShow(info);
        _caretRect = end;
        _caretRect.origin.y =
            h - (_caretRect.origin.y + _caretRect.size.height +
                 static_cast<float>(os::input::Keyboard::smallSystemFontSize()));
        // The caret rectangle takes its x and width from the keyboard's end frame but has no
        // height.
        _caretRect.size.height = 0;
        _isKeyboardShown = true;
    } else if (name == os::input::kKeyboardWillHideNotification) {
        router->routeKeyboardWillHide(info);
    } else if (name == os::input::kKeyboardDidHideNotification) {
        _caretRect = Rect();
        router->routeKeyboardDidHide(info);
        // Changed after routing, so listeners still run with the keyboard counted as shown.
        _isKeyboardShown = false;
    }
}

void CCEAGLView::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance) {
    // There is no view animation here: the view takes its end position at once.
    (void)duration;
    // Converts the game's distance back to points. A distance of 100 at vertical scale 1.5 is 150
    // pixels, or 75 points at content scale 2. Negative distances count as 0.
    distance = std::max(distance, 0.0f) * EGLView::getInstance()->getScaleY();
    if (_contentScaleFactor == 2.0f) distance /= 2.0f;
    // Starts from the original position and not the current one, so repeated calls don't add up
    // and a distance of 0 puts the view back.
    Rect frame = _originalRect;
    switch (getStatusBarOrientation()) {
        case kInterfaceOrientationPortrait:
            frame.origin.y -= distance;
            break;
        case kInterfaceOrientationPortraitUpsideDown:
            frame.origin.y += distance;
            break;
        case kInterfaceOrientationLandscapeRight:
            frame.origin.x += distance;
            break;
        case kInterfaceOrientationLandscapeLeft:
            frame.origin.x -= distance;
            break;
        default:
            // With an unknown orientation the view stays where it is.
            return;
    }
    setFrame(frame);
}

void CCEAGLView::doAnimationWhenAnotherEditBeClicked() {
    // Does nothing until a keyboard has been announced. Posting through the centre reaches the
    // other observers as well as this view, so they see the keyboard's show notification again
    // when the focus moves to another field.
    if (_keyboardShowNotification) os::NotificationCenter::defaultCenter().post(*_keyboardShowNotification);
}

}  // namespace tessera
