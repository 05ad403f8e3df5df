#pragma once
// What the views that edit text (one-line fields, multi-line text views) share: the UTF-8 text
// with its selection counted in UTF-16 units, the composing text of an input method, the edits
// the keyboard makes (each offered to the view's delegate first), and the steps of taking and
// giving up the keyboard as first responder. The keyboard passes from one editing view to the
// next without going down. A view derives from its view class and from this, and answers the
// hooks with its own delegate's calls, events and notifications. Main thread only.
#include <string>

#include "os/input/Keyboard.h"
#include "os/values/Utf16.h"

namespace os::ui {

class Responder;

class TextEditor : public input::TextInputClient {
 public:
  const std::string& text() const { return text_; }
  // The selection (its length 0: the caret), UTF-16 units.
  Utf16Range selectedRange() const { return selection_; }
  // Clamped to the text.
  void setSelectedRange(Utf16Range range);
  bool isEditing() const { return editing_; }
  // The text of an input method's composition, not yet committed.
  const std::string& markedText() const { return marked_; }

  // ---- settings kept for the keyboard (the phone's numbers) ----
  int keyboardType() const { return keyboardType_; }
  void setKeyboardType(int type) { keyboardType_ = type; }
  int returnKeyType() const { return returnKeyType_; }
  void setReturnKeyType(int type) { returnKeyType_ = type; }
  int autocorrectionType() const { return autocorrection_; }
  void setAutocorrectionType(int type) { autocorrection_ = type; }
  int autocapitalizationType() const { return autocapitalization_; }
  void setAutocapitalizationType(int type) { autocapitalization_ = type; }

  // ---- the keyboard's calls ----
  bool canBecomeFirstResponder() override { return editorMayBegin(); }
  void didResignFirstResponder() override;
  void insertText(const std::string& utf8) override;
  void deleteBackward() override;
  void setMarkedText(const std::string& utf8) override;
  void unmarkText() override;

 protected:
  // `self` is the view doing the editing (the responder that becomes first responder).
  explicit TextEditor(Responder& self) : self_(self) {}
  ~TextEditor() override;

  // ---- the view's answers ----
  // Whether it may edit at all (enabled, editable).
  virtual bool editorMayBegin() const = 0;
  virtual bool editorShouldBegin() { return true; }
  // Editing began (the keyboard is asked to come up after this).
  virtual void editorDidBegin() {}
  virtual bool editorShouldEnd() { return true; }
  virtual void editorDidEnd() {}
  // `range` of the text would become `replacement`: false refuses it.
  virtual bool editorShouldChange(Utf16Range, const std::string&) { return true; }
  virtual void editorDidChange() {}
  virtual void editorDidChangeSelection() {}
  // What is shown changed (text, caret, composition): draw it again.
  virtual void editorNeedsDisplay() = 0;

  // ---- the view's calls ----
  // Replaces the text without asking anybody; the caret goes to the end.
  void setEditorText(std::string text);
  // Offers the change to the view and makes it when allowed; the caret follows the replacement.
  bool replaceText(Utf16Range range, const std::string& replacement);
  // The bodies of the view's becomeFirstResponder and resignFirstResponder.
  bool beginTextEditing();
  bool endTextEditing();
  // The text as shown: the composing text at the caret.
  std::string textWithMarkedText() const;

 private:
  Utf16Range clamp(Utf16Range range) const;
  void finishEditing();

  Responder& self_;
  std::string text_, marked_;
  Utf16Range selection_{0, 0};
  bool editing_ = false;
  int keyboardType_ = 0, returnKeyType_ = 0, autocorrection_ = 0, autocapitalization_ = 0;
};

}  // namespace os::ui
