/*
 * Takes the start-up ids and keys: the platform's pair stays in the object, the kit's pair moves
 * into the shared KYUEncryptionHelper.
 */
#include "KyUniversalPlatformKit/KYUInitialConfigure.h"

#include "KyUniversalPlatformKit/KYUEncryptionHelper.h"

KYUInitialConfigure::KYUInitialConfigure(std::string appId, std::string appKey, std::string kitAppId,
                                         std::string kitAppKey)
    : appId_(std::move(appId)), appKey_(std::move(appKey)) {
  KYUEncryptionHelper& helper = KYUEncryptionHelper::sharedInstance();
  // A second configuration replaces these values for the whole process, but an AES key already
  // derived stays in use.
  helper.setKYUAppId(std::move(kitAppId));
  helper.setKYUAppKey(std::move(kitAppKey));
}

// The kit's pair stays in the helper and outlives this object.
KYUInitialConfigure::~KYUInitialConfigure() {
  appId_.clear();
  appKey_.clear();
}

KYUInitialTRConfigure::KYUInitialTRConfigure(std::string appId, std::string appKey, std::string kitAppId,
                                             std::string kitAppKey)
    : KYUInitialConfigure(std::move(appId), std::move(appKey), std::move(kitAppId), std::move(kitAppKey)) {}
