#pragma once
// The platform view that carries the GL surface. It owns the renderer, forwards touches to the
// engine's GL view, presents each frame, redraws after layout, is the text-input client that
// feeds the engine's text input, reports keyboard movements in design coordinates and can slide
// itself to keep an edited text field visible. One view exists. Main thread only.
#include <GLES2/gl2.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "os/foundation/NotificationCenter.h"
#include "os/foundation/Registration.h"
#include "os/input/Keyboard.h"
#include "os/input/TouchSource.h"
#include "os/values/Object.h"
#include "tessera/base/Rect.h"
#include "tessera/base/Size.h"
#include "tessera/platform/linux/TextRange.h"

namespace os::gl {
class Context;
}
namespace os::ui {
class View;
class Window;
}

namespace tessera {

class CCES2Renderer;
class EAGLTreeView;

// The platform's colour formats of the drawable.
extern const char* const kEAGLColorFormatRGBA8;   // "EAGLColorFormatRGBA8"
extern const char* const kEAGLColorFormatRGB565;  // "EAGLColorFormat565"

class CCEAGLView : public os::input::TextInputClient {
public:
    // The view is owned by the caller (the window); null when the surface cannot be set up.
    // The shorter forms default to RGB565, no depth, no retained backing, no share group and no
    // multisampling. A share group here is a context the renderer works in instead of its own.
    static CCEAGLView* viewWithFrame(const Rect& frame);
    static CCEAGLView* viewWithFrame(const Rect& frame, const char* format);
    static CCEAGLView* viewWithFrame(const Rect& frame, const char* format, GLenum depth);
    static CCEAGLView* viewWithFrame(const Rect& frame, const char* format, GLenum depth, bool retained,
                                     os::gl::Context* sharegroup, bool multisampling, unsigned int samples);
    // A view restored from an archive (a window layout made elsewhere) of the given frame: RGB565,
    // no depth, no multisampling, in a context of its own, at the archive's content scale (1).
    // Null when the surface cannot be set up. It becomes the shared view.
    static CCEAGLView* viewWithCoder(const Rect& archivedFrame);
    static CCEAGLView* sharedEGLView();

    // The depth format of the launch: depth 16, or depth 24 + stencil 8 when the setting
    // "gl.depthStencil" is true (clipping needs the stencil).
    static GLenum launchDepthFormat();
    // "EAGLColorFormat565" gives GL_RGB565, anything else GL_RGBA8_OES.
    static GLenum convertPixelFormat(const std::string& format);

    ~CCEAGLView() override;

    // ---- surface and drawing ----
    bool setupSurfaceWithSharegroup(os::gl::Context* sharegroup);
    // The renderer takes storage of the view's size, then the director draws a frame at once.
    void layoutSubviews();
    // Lays out in the next pass of the main run loop.
    void setNeedsLayout();
    void swapBuffers();
    int getWidth() const;   // pixels
    int getHeight() const;  // pixels
    Size surfaceSize() const { return _size; }

    const std::string& pixelFormat() const { return _pixelformat; }
    GLenum depthFormat() const { return _depthFormat; }
    os::gl::Context* context() const { return _context; }
    CCES2Renderer* renderer() const { return _renderer; }
    bool multiSampling() const { return _multiSampling; }
    void setMultiSampling(bool on) { _multiSampling = on; }
    bool isKeyboardShown() const { return _isKeyboardShown; }
    // Null when none is kept.
    const os::Notification* keyboardShowNotification() const { return _keyboardShowNotification.get(); }

    // ---- geometry (points) ----
    const Rect& frame() const { return _frame; }
    // The view of the view tree moves with it.
    void setFrame(const Rect& frame);
    const Rect& originalRect() const { return _originalRect; }
    float contentScaleFactor() const { return _contentScaleFactor; }
    void setContentScaleFactor(float scale) { _contentScaleFactor = scale; }

    // ---- the window ----
    // The GL view as a view of the view tree (kind GLView): the root controller's view of the game's
    // window. Touches hit-tested onto it reach the engine's handlers below; entering a window it
    // observes the keyboard and lays out, leaving one it stops.
    os::ui::View* uiView() const;
    // Puts the view in a window of its own (of the view's size, made key and visible) unless it
    // is in one already.
    void addToWindow();
    void removeFromSuperview();
    bool isInWindow() const { return _inWindow; }
    void didMoveToWindow();
    void willLeaveWindow();
    // Text fields shown over the GL view (the edit box's).
    void addSubview(os::input::TextInputClient* textField);
    void removeSubview(os::input::TextInputClient* textField);

    // ---- touches (window points, in enumeration order) ----
    void touchesBegan(const std::vector<os::input::TouchPoint>& touches);
    void touchesMoved(const std::vector<os::input::TouchPoint>& touches);
    void touchesEnded(const std::vector<os::input::TouchPoint>& touches);
    void touchesCancelled(const std::vector<os::input::TouchPoint>& touches);
    void handleTouchesAfterKeyboardShow();

    // ---- text input ----
    bool canBecomeFirstResponder() override;
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool hasText() const { return false; }
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void setMarkedText(const std::string& markedText) override;
    void unmarkText() override;
    const std::optional<std::string>& markedText() const { return _markedText; }
    Rect caretRectForPosition(const TextPosition& = {}) const { return _caretRect; }

    // The rest of the text-input protocol. Holding no text, the view answers every query with an
    // empty or missing result (none: the text system's nil) and ignores every change.
    TextRange selectedTextRange() const { return TextRange(); }
    void setSelectedTextRange(const TextRange&) {}
    std::optional<TextRange> markedTextRange() const { return std::nullopt; }
    void setMarkedTextRange(const TextRange&) {}
    std::optional<nlohmann::ordered_json> markedTextStyle() const;
    void setMarkedTextStyle(const nlohmann::ordered_json&) {}
    std::string textInRange(const TextRange&) const { return std::string(); }
    void replaceRange(const TextRange&, const std::string&) {}
    std::optional<TextPosition> beginningOfDocument() const { return std::nullopt; }
    std::optional<TextPosition> endOfDocument() const { return std::nullopt; }
    std::optional<TextRange> textRangeFromPosition(const TextPosition&, const TextPosition&) const {
        return std::nullopt;
    }
    std::optional<TextPosition> positionFromPosition(const TextPosition&, long) const { return std::nullopt; }
    std::optional<TextPosition> positionFromPosition(const TextPosition&, TextLayoutDirection, long) const {
        return std::nullopt;
    }
    int comparePosition(const TextPosition&, const TextPosition&) const { return 0; }
    long offsetFromPosition(const TextPosition&, const TextPosition&) const { return 0; }
    std::optional<TextPosition> positionWithinRange(const TextRange&, TextLayoutDirection) const {
        return std::nullopt;
    }
    std::optional<TextRange> characterRangeByExtendingPosition(const TextPosition&, TextLayoutDirection) const {
        return std::nullopt;
    }
    WritingDirection baseWritingDirectionForPosition(const TextPosition&, TextLayoutDirection) const {
        return WritingDirection::Natural;
    }
    void setBaseWritingDirection(WritingDirection, const TextRange&) {}
    // The null rectangle: infinite origin, no size.
    Rect firstRectForRange(const TextRange&) const;
    std::optional<TextPosition> closestPositionToPoint(const Point&) const { return std::nullopt; }
    std::optional<TextPosition> closestPositionToPoint(const Point&, const TextRange&) const { return std::nullopt; }
    std::optional<TextRange> characterRangeAtPoint(const Point&) const { return std::nullopt; }
    std::optional<std::vector<Rect>> selectionRectsForRange(const TextRange&) const { return std::nullopt; }
    bool isUseUITextField() const { return _isUseUITextField; }

    // ---- keyboard ----
    void onUIKeyboardNotification(const os::Notification& notification);
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);
    void doAnimationWhenAnotherEditBeClicked();

private:
    friend struct CreateAccess;
    friend class EAGLTreeView;
    CCEAGLView() = default;
    bool initWithFrame(const Rect& frame, const char* format, GLenum depth, bool retained,
                       os::gl::Context* sharegroup, bool multisampling, unsigned int samples);
    bool initWithCoder(const Rect& archivedFrame);
    void forwardTouches(os::input::TouchPhase phase, const std::vector<os::input::TouchPoint>& touches);

    CCES2Renderer* _renderer = nullptr;
    os::gl::Context* _context = nullptr;
    std::string _pixelformat = kEAGLColorFormatRGB565;
    GLenum _depthFormat = 0;
    bool _preserveBackbuffer = false;
    Size _size;
    unsigned int _requestedSamples = 0;
    bool _isUseUITextField = true;
    std::optional<std::string> _markedText;
    Rect _caretRect;
    Rect _originalRect;
    std::unique_ptr<os::Notification> _keyboardShowNotification;
    bool _isKeyboardShown = false;
    bool _multiSampling = false;

    Rect _frame;
    float _contentScaleFactor = 1.0f;
    bool _inWindow = false;
    bool _layoutPending = false;
    std::vector<os::input::TextInputClient*> _subviews;
    os::Subscriptions _keyboardObservers;
    os::Registration _windowInput;  // the window's events, in windowed mode
    os::Ref<EAGLTreeView> _uiView;
    os::Ref<os::ui::Window> _ownWindow;  // the window addToWindow made
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);  // for tasks posted to the run loop
};

}  // namespace tessera
