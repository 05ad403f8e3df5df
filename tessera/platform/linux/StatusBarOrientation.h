#pragma once
// The interface (status-bar) orientation the platform layer turns accelerometer axes and keyboard
// frames by. It is the application's state; until an application object owns it, it is read from
// the device profile (default portrait) unless set here.
namespace tessera {

enum InterfaceOrientation {
    kInterfaceOrientationPortrait = 1,
    kInterfaceOrientationPortraitUpsideDown = 2,
    kInterfaceOrientationLandscapeRight = 3,
    kInterfaceOrientationLandscapeLeft = 4,
};

int getStatusBarOrientation();
// 0 returns to the setting.
void setStatusBarOrientation(int orientation);

}  // namespace tessera
