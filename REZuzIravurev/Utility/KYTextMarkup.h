#pragma once
// Text with {...} marks as styled text: plain runs grey (0.46) in Helvetica 12 pt, marked runs
// black in the renderer's own font, every run with 4-pt line spacing. The restore manager draws
// the temporary account's recovery-code picture with it. No state.
#include <string>

#include "os/ui/StyledText.h"

class KYTextMarkup {
 public:
  KYTextMarkup() = delete;

  // Each piece after a "{" is marked up to its first "}" and plain after it; what follows a
  // second "}" in the same piece is dropped. A "}" before any "{" marks the text before it.
  static os::ui::StyledText attrStringFromMarkup(const std::string& text);
};
