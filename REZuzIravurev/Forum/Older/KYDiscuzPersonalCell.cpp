/*
 * Lays out a caption and a value side by side and fills them from the profile store, choosing
 * between a fixed table of facts and the list of credits by section.
 */
#include "REZuzIravurev/Forum/Older/KYDiscuzPersonalCell.h"

#include <algorithm>
#include <optional>

using os::ui::Rect;

namespace {

os::Ref<os::ui::Label> personalCellLabel(const Rect& frame) {
  os::Ref<os::ui::Label> label = os::ui::Label::make(frame);
  label->setFont(os::ui::Font::system(16));
  label->setBackgroundColor(os::ui::Color::clear());
  return label;
}

}  // namespace

KYDiscuzPersonalCell::KYDiscuzPersonalCell(os::ui::TableViewCellStyle style, std::string reuseIdentifier)
    : os::ui::TableViewCell(style, std::move(reuseIdentifier)) {
  labelMain_ = personalCellLabel(Rect(18, 13, 85, 18));
  labelUserInfo_ = personalCellLabel(Rect(134, 13, 145, 18));
  labelUserInfo_->setTextAlignment(os::ui::TextAlignment::Right);
  contentView()->addSubview(labelMain_);
  contentView()->addSubview(labelUserInfo_);
}

// For a page 320 wide the value's frame runs from 155 to 300.
void KYDiscuzPersonalCell::setXPoint(double x) { labelUserInfo_->setFrame(Rect(x - 165, 13, 145, 18)); }

void KYDiscuzPersonalCell::updateWithRow(os::ui::IndexPath path, const KYDiscuzPersonalStore& store) {
  if (path.section == 1) {
    // Pairs a caption with a pointer to the store member that holds its value, so the row number
    // alone picks both. The order of the table is the order of the rows.
    struct Fact {
      const char* caption;
      const std::optional<std::string> KYDiscuzPersonalStore::*value;
    };
    static const Fact facts[] = {
        {"用户名", &KYDiscuzPersonalStore::stringUserName},    {"用户组", &KYDiscuzPersonalStore::stringUserGroup},
        {"注册时间", &KYDiscuzPersonalStore::stringReqDate},   {"在线时间", &KYDiscuzPersonalStore::stringOnlineTime},
        {"最后访问", &KYDiscuzPersonalStore::stringLastViDate}, {"上次发表", &KYDiscuzPersonalStore::stringLastPuDate},
    };
    // Clamping keeps the index inside the six entries: row 7 reads entry 5.
    const Fact& fact = facts[std::clamp(path.row, 0, 5)];
    labelMain_->setText(fact.caption);
    labelUserInfo_->setText((store.*fact.value).value_or(""));
    return;
  }
  // Cells are reused, so both labels are always written; a missing list or an entry that is not a
  // dictionary blanks them.
  auto* credit = store.arrayGolds ? os::as<os::Dictionary>(store.arrayGolds->at(static_cast<std::size_t>(path.row))) : nullptr;
  labelMain_->setText(credit ? os::textOf(credit->object("keyName")) : std::string());
  labelUserInfo_->setText(credit ? os::textOf(credit->object("keyCredit")) : std::string());
}
