#pragma once
// The interface (status-bar) orientation the platform layer turns accelerometer axes and keyboard
// frames by: the application object's, which is the device profile's (default portrait) until set.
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
