#pragma once
// The platform logo with a turning ring (pull-to-refresh lists): start (either way), stop, pause
// and resume through the ring layer's clock, or roll it by a pulled distance. And the small
// spinning icon.
#include "os/ui/ImageView.h"

class KYActivityView : public os::ui::ImageView {
 public:
  KYActivityView() : KYActivityView(os::ui::Rect(0, 0, 32, 32)) {}
  explicit KYActivityView(const os::ui::Rect& frame);

  // Turns the ring (clockwise when true); nothing while it turns already.
  void activityStart(bool clockwise);
  void activityStop();
  void activityPause();
  void activityResume();
  // Rolls the ring by 2 d / radius.
  void setAngle(float distance);
  void recover();

  bool isActivity() const { return isActivity_; }
  bool isPause() const { return isPause_; }
  float radius() const { return radius_; }
  os::ui::ImageView* activityIcon() const { return activityIcon_.get(); }
  os::ui::ImageView* backgroundView() const { return backgroundView_.get(); }

 private:
  os::Ref<os::ui::ImageView> backgroundView_, activityIcon_;
  float radius_ = 0;
  bool isActivity_ = false;
  bool isPause_ = true;
};

class KYActivityIcon : public os::ui::View {
 public:
  KYActivityIcon() : KYActivityIcon(os::ui::Rect(0, 0, 16, 16)) {}
  explicit KYActivityIcon(const os::ui::Rect& frame);

  void animationStart();
  // Stops where it is: the view keeps the angle it had.
  void animationStop();
  void show() {}
  void hide() {}
  bool isActivity() const { return isActivity_; }

 private:
  os::Ref<os::ui::ImageView> activityIcon_;
  bool isActivity_ = false;
};
