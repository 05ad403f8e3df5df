#include "os/ui/TextEditor.h"

#include <algorithm>

#include "os/ui/Responder.h"

namespace os::ui {

namespace {

// The editing view taking over as first responder: the one it takes over from leaves the
// keyboard up, which moves to the newcomer without hiding.
TextEditor* g_textEditorIncoming = nullptr;

}  // namespace

TextEditor::~TextEditor() = default;

Utf16Range TextEditor::clamp(Utf16Range range) const {
  std::size_t n = utf16Length(text_);
  range.location = std::min(range.location, n);
  range.length = std::min(range.length, n - range.location);
  return range;
}

void TextEditor::setEditorText(std::string text) {
  text_ = std::move(text);
  selection_ = Utf16Range{utf16Length(text_), 0};
  editorNeedsDisplay();
}

void TextEditor::setSelectedRange(Utf16Range range) {
  range = clamp(range);
  if (range == selection_) return;
  selection_ = range;
  editorNeedsDisplay();
  if (editing_) {
    Ref<Responder> keep(&self_);
    editorDidChangeSelection();
  }
}

bool TextEditor::replaceText(Utf16Range range, const std::string& replacement) {
  range = clamp(range);
  Ref<Responder> keep(&self_);
  if (!editorShouldChange(range, replacement)) return false;
  text_ = replaceUtf16Range(text_, range, replacement);
  Utf16Range caret{range.location + utf16Length(replacement), 0};
  bool moved = caret != selection_;
  selection_ = caret;
  editorNeedsDisplay();
  if (moved && editing_) editorDidChangeSelection();
  editorDidChange();
  return true;
}

std::string TextEditor::textWithMarkedText() const {
  if (marked_.empty()) return text_;
  return replaceUtf16Range(text_, Utf16Range{selection_.location, 0}, marked_);
}

// ---- first responder ----

bool TextEditor::beginTextEditing() {
  if (self_.isFirstResponder()) return true;
  if (!editorMayBegin()) return false;
  Ref<Responder> keep(&self_);
  if (!editorShouldBegin()) return false;
  g_textEditorIncoming = this;
  bool became = self_.Responder::becomeFirstResponder();
  g_textEditorIncoming = nullptr;
  if (!became) return false;
  editing_ = true;
  selection_ = Utf16Range{utf16Length(text_), 0};
  editorNeedsDisplay();
  // Editing has begun before the keyboard says it will show (as on the phone: the kit's
  // keyboard observers find the view already editing).
  editorDidBegin();
  if (self_.isFirstResponder()) input::Keyboard::shared().becomeFirstResponder(this);
  return true;
}

bool TextEditor::endTextEditing() {
  if (!self_.isFirstResponder()) return true;
  Ref<Responder> keep(&self_);
  if (!editorShouldEnd()) return false;
  if (!self_.Responder::resignFirstResponder()) return false;
  // Handing over to another editing view keeps the keyboard up; it moves to that view.
  if (!g_textEditorIncoming) input::Keyboard::shared().resignFirstResponder(this);
  finishEditing();
  return true;
}

void TextEditor::didResignFirstResponder() {
  // The keyboard took first responder away (another client, a touch on the game): editing ends
  // without asking.
  if (!editing_) return;
  Ref<Responder> keep(&self_);
  if (self_.isFirstResponder()) {
    editorShouldEnd();
    Responder::dropFirstResponder();
  }
  finishEditing();
}

void TextEditor::finishEditing() {
  if (!editing_) return;
  editing_ = false;
  marked_.clear();
  editorNeedsDisplay();
  editorDidEnd();
}

// ---- the keyboard's calls ----

void TextEditor::insertText(const std::string& utf8) {
  if (!editing_) return;
  marked_.clear();
  replaceText(selection_, utf8);
}

void TextEditor::deleteBackward() {
  if (!editing_) return;
  if (!marked_.empty()) {
    std::u16string m = toUtf16(marked_);
    m.pop_back();
    marked_ = toUtf8(m);
    editorNeedsDisplay();
    return;
  }
  Utf16Range range = selection_;
  if (range.length == 0) {
    if (range.location == 0) return;
    // One character back: two units for a surrogate pair.
    std::u16string t = toUtf16(text_);
    std::size_t back = 1;
    char16_t last = t[range.location - 1];
    if (last >= 0xDC00 && last <= 0xDFFF && range.location >= 2) {
      char16_t before = t[range.location - 2];
      if (before >= 0xD800 && before <= 0xDBFF) back = 2;
    }
    range = Utf16Range{range.location - back, back};
  }
  replaceText(range, "");
}

void TextEditor::setMarkedText(const std::string& utf8) {
  if (!editing_) return;
  marked_ = utf8;
  editorNeedsDisplay();
}

void TextEditor::unmarkText() {
  if (marked_.empty()) return;
  std::string committed = std::move(marked_);
  marked_.clear();
  replaceText(selection_, committed);
}

}  // namespace os::ui
