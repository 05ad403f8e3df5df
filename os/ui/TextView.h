#pragma once
// A multi-line text view: a scroll view over its UTF-8 text (wrapped at its width, the content as
// tall as the text), edited through the keyboard model when it is editable (a tap makes it first
// responder and brings the keyboard up). The return key types a line break (the keyboard
// client's own return), which the delegate's check sees like any typed text. Its delegate may
// refuse to begin or end editing and veto each change in UTF-16 ranges, and hears every change
// of the text and of the selection. Editing posts "UITextViewTextDidBeginEditingNotification",
// "...DidChange..." and "...DidEndEditingNotification" with the view as sender. Main thread only.
#include <string>

#include "os/ui/Font.h"
#include "os/ui/ScrollView.h"
#include "os/ui/TextEditor.h"
#include "os/ui/WeakPointer.h"

namespace os::ui {

inline constexpr const char* kTextViewTextDidBeginEditingNotification = "UITextViewTextDidBeginEditingNotification";
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

class TextView;

class TextViewDelegate {
 public:
  virtual ~TextViewDelegate() = default;
  virtual bool textViewShouldBeginEditing(TextView*) { return true; }
  virtual void textViewDidBeginEditing(TextView*) {}
  virtual bool textViewShouldEndEditing(TextView*) { return true; }
  virtual void textViewDidEndEditing(TextView*) {}
  // `range` (UTF-16 units of the current text) would become `replacement`; false refuses it.
  virtual bool textViewShouldChangeTextInRange(TextView*, Utf16Range, const std::string&) { return true; }
  virtual void textViewDidChange(TextView*) {}
  virtual void textViewDidChangeSelection(TextView*) {}
};

class TextView : public ScrollView, public TextEditor {
 public:
  static Ref<TextView> make(const Rect& frame = Rect()) { return os::make<TextView>(frame); }
  explicit TextView(const Rect& frame = Rect());

  // ---- text (the text, its selection and the editing state: TextEditor) ----
  // Replaces the text without asking the delegate; the caret goes to the end.
  void setText(std::string text);
  const Font& font() const { return font_; }
  void setFont(const Font& font);
  const Color& textColor() const { return color_; }
  void setTextColor(const Color& color);
  TextAlignment textAlignment() const { return alignment_; }
  void setTextAlignment(TextAlignment alignment);
  bool isEditable() const { return editable_; }
  // Not editable: it ends editing and cannot begin.
  void setEditable(bool on);
  // Between the bounds and the text.
  const EdgeInsets& textContainerInset() const { return textInset_; }
  void setTextContainerInset(const EdgeInsets& inset);
  // Offers `range` -> `replacement` to the delegate and makes it when allowed.
  bool replace(Utf16Range range, const std::string& replacement) { return replaceText(range, replacement); }

  // ---- editing ----
  TextViewDelegate* delegate() const { return delegate_.get(); }
  void setDelegate(TextViewDelegate* delegate) { delegate_ = delegate; }
  bool canBecomeFirstResponder() const override { return editable_; }
  bool becomeFirstResponder() override { return beginTextEditing(); }
  bool resignFirstResponder() override { return endTextEditing(); }
  // Where the caret is drawn (content coordinates).
  Rect caretRect() const;
  // Scrolls the least that shows the caret.
  void scrollCaretToVisible();

  void layoutSubviews() override;
  void drawRect(Canvas& canvas, const Rect& rect) override;
  std::string shownText() const override { return textWithMarkedText(); }
  ViewKind kind() const override { return ViewKind::TextView; }
  bool isKind(ViewKind k) const override { return k == ViewKind::TextView || ScrollView::isKind(k); }

 protected:
  ~TextView() override;
  void tapped(Point) override;

  bool editorMayBegin() const override { return editable_; }
  bool editorShouldBegin() override;
  void editorDidBegin() override;
  bool editorShouldEnd() override;
  void editorDidEnd() override;
  bool editorShouldChange(Utf16Range range, const std::string& replacement) override;
  void editorDidChange() override;
  void editorDidChangeSelection() override;
  void editorNeedsDisplay() override;

 private:
  // The width the text wraps at.
  double textWidth() const;
  void updateContentSize();

  Font font_ = Font::system(12);
  Color color_ = Color::rgba(0, 0, 0);
  TextAlignment alignment_ = TextAlignment::Left;
  EdgeInsets textInset_{8, 8, 8, 8};
  bool editable_ = true;
  WeakPointer<TextViewDelegate> delegate_;
};

}  // namespace os::ui
