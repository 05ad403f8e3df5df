#pragma once
// A one-line text field: UTF-8 text edited through the keyboard model (it is a text-input client:
// becoming first responder shows the keyboard, resigning hides it), with ranges in UTF-16 units;
// a delegate that may refuse to begin or end editing and veto each change, and hears return;
// placeholder, secure entry (bullets), border styles, left and right views, overridable text and
// editing rectangles, a caret while editing. Editing posts "UITextFieldTextDidBeginEditing...",
// "...DidChange..." and "...DidEndEditingNotification" and sends the editing control events.
// Main thread only.
#include <string>

#include "os/ui/Control.h"
#include "os/ui/Font.h"
#include "os/ui/Image.h"
#include "os/ui/TextEditor.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

inline constexpr const char* kTextFieldTextDidBeginEditingNotification = "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification = "UITextFieldTextDidEndEditingNotification";

class TextField;

class TextFieldDelegate {
 public:
  virtual ~TextFieldDelegate() = default;
  virtual bool textFieldShouldBeginEditing(TextField*) { return true; }
  virtual void textFieldDidBeginEditing(TextField*) {}
  virtual bool textFieldShouldEndEditing(TextField*) { return true; }
  virtual void textFieldDidEndEditing(TextField*) {}
  virtual bool textFieldShouldReturn(TextField*) { return true; }
  // `range` (UTF-16 units of the current text) would become `replacement`; false refuses it.
  virtual bool textFieldShouldChangeCharacters(TextField*, Utf16Range, const std::string&) { return true; }
};

enum class TextBorderStyle { None = 0, Line = 1, Bezel = 2, RoundedRect = 3 };
enum class TextFieldViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

class TextField : public Control, public TextEditor {
 public:
  static Ref<TextField> make(const Rect& frame = Rect()) { return os::make<TextField>(frame); }
  explicit TextField(const Rect& frame = Rect());

  // ---- text (the text, its selection and the editing state: TextEditor) ----
  // Replaces the text without asking the delegate; the caret goes to the end.
  void setText(std::string text) { setEditorText(std::move(text)); }
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return color_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  // Offers `range` -> `replacement` to the delegate and makes it when allowed (then the editing-
  // changed event and notification). The typed text of the keyboard comes here.
  bool replace(Utf16Range range, const std::string& replacement) { return replaceText(range, replacement); }

  // ---- settings kept for the keyboard (the phone's numbers) ----
  bool isSecureTextEntry() const { return secure_; }
  void setSecureTextEntry(bool on);
  TextBorderStyle borderStyle() const { return border_; }
  void setBorderStyle(TextBorderStyle style);
  int clearButtonMode() const { return clearMode_; }
  void setClearButtonMode(int mode) { clearMode_ = mode; }

  // Drawn under everything else, over the bounds (cap insets honoured); none by default.
  const Ref<Image>& background() const { return background_; }
  void setBackground(const Ref<Image>& image);

  // ---- side views ----
  View* leftView() const { return left_.get(); }
  void setLeftView(const Ref<View>& view);
  void setLeftViewMode(TextFieldViewMode mode);
  View* rightView() const { return right_.get(); }
  void setRightView(const Ref<View>& view);
  void setRightViewMode(TextFieldViewMode mode);

  // ---- rectangles (overridable) ----
  virtual Rect textRectForBounds(const Rect& bounds) const;
  virtual Rect editingRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
  virtual Rect placeholderRectForBounds(const Rect& bounds) const { return textRectForBounds(bounds); }
  virtual Rect leftViewRectForBounds(const Rect& bounds) const;
  virtual Rect rightViewRectForBounds(const Rect& bounds) const;
  // Draws the placeholder while the field shows no text; `rect` is the placeholder rectangle
  // moved to the origin, in whose coordinates the canvas draws. Subclasses draw their own.
  virtual void drawPlaceholderInRect(Canvas& canvas, const Rect& rect);
  // Where the caret is drawn while editing (bounds' coordinates).
  Rect caretRect() const;

  // ---- editing ----
  TextFieldDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }
  bool canBecomeFirstResponder() const override { return isEnabled(); }
  bool becomeFirstResponder() override { return beginTextEditing(); }
  bool resignFirstResponder() override { return endTextEditing(); }

  // ---- the keyboard's calls (the rest: TextEditor) ----
  // A typed line break is the return key.
  void insertText(const std::string& utf8) override;
  void returnKey() override;

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  // What is shown: the text (bullets when secure), else the placeholder.
  std::string shownText() const override;
  ViewKind kind() const override { return ViewKind::TextField; }
  bool isKind(ViewKind k) const override { return k == ViewKind::TextField || Control::isKind(k); }

 protected:
  ~TextField() override;
  void tappedInside() override;

  bool editorMayBegin() const override { return isEnabled(); }
  bool editorShouldBegin() override;
  void editorDidBegin() override;
  bool editorShouldEnd() override;
  void editorDidEnd() override;
  bool editorShouldChange(Utf16Range range, const std::string& replacement) override;
  void editorDidChange() override;
  void editorNeedsDisplay() override { setNeedsDisplay(); }

 private:
  std::string displayedText() const;
  bool sideShown(TextFieldViewMode mode) const;

  std::string placeholder_;
  Font font_ = Font::system(17);
  Color color_ = Color::rgba(0, 0, 0);
  TextAlignment alignment_ = TextAlignment::Left;
  bool secure_ = false;
  int clearMode_ = 0;
  TextBorderStyle border_ = TextBorderStyle::None;
  Ref<Image> background_;
  Ref<View> left_, right_;
  TextFieldViewMode leftMode_ = TextFieldViewMode::Never, rightMode_ = TextFieldViewMode::Never;
  WeakPointer<TextFieldDelegate> delegate_;
};

}  // namespace os::ui
