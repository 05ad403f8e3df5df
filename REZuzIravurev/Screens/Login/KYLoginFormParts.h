#pragma once
// What the login family's form views share: the two-line input frame that holds two fields, the
// top bar with its back button, trimming a field's text, and closing whichever field is editing.
#include <optional>
#include <string>

#include "REZuzIravurev/UI/KYProTopBar.h"
#include "REZuzIravurev/UI/KYTextField.h"
#include "os/ui/ImageView.h"

namespace KYLoginForm {

// The two-line input frame, stretched across its width, taking touches for its fields.
os::Ref<os::ui::ImageView> doubleInputArea();
// A factory field with the placeholder, a clear background, the return key and the clear button
// while editing.
os::Ref<KYTextField> field(const std::string& placeholder, int returnKeyType);
// The top bar with a back button.
os::Ref<KYProTopBar> topBarWithBack();
// The field's text without leading and trailing white space and line breaks.
std::string trimmed(const os::ui::TextField* field);
// Resigns the first of the fields that is editing and announces the keyboard's leaving; nothing
// when neither is.
void dismissKeyboard(os::ui::TextField* first, os::ui::TextField* second);

// The phone's numbers.
inline constexpr int kReturnNext = 4;
inline constexpr int kReturnDone = 9;
inline constexpr int kKeyboardNumbersAndPunctuation = 2;

}  // namespace KYLoginForm
