#include "REZuzIravurev/Forum/Older/KYDiscuzOlderPages.h"

KYDiscuzOlderPages& KYDiscuzOlderPages::shared() {
  static KYDiscuzOlderPages pages;
  return pages;
}
