/*
 * Makes the single flag holder on the first call and hands out the same object afterwards.
 */
#include "REZuzIravurev/Utility/KYSDKGlobal.h"

KYSDKGlobal& KYSDKGlobal::sharedInstance() {
  static KYSDKGlobal instance;
  return instance;
}
