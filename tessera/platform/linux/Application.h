#pragma once
// The platform's application object. Exactly one exists (the game's delegate, a static object);
// getInstance answers it.
#include <string>

#include "tessera/platform/ApplicationProtocol.h"

namespace tessera {

class Application : public ApplicationProtocol {
public:
    Application();
    ~Application() override;

    static Application* getInstance();

    // applicationDidFinishLaunching, then (when it says true) the display link starts. 0 always.
    int run();

    // Hands the interval to the display-link caller.
    void setAnimationInterval(double seconds) override;
    // From the first entry of the user default "AppleLanguages" (the device's language when the
    // store holds none): its language code, zh 1, en 0, fr 2 ... pl 13, anything else 0.
    LanguageType getCurrentLanguage() override;
    // The tablet idiom of the device profile ("pad") is 5, anything else 4.
    TargetPlatform getTargetPlatform() override;

    // The language number of one preferred-language entry ("zh-Hans" -> 1, "pt-PT" -> 10).
    static LanguageType languageFromCode(const std::string& preferred);

private:
    static Application* s_sharedApplication;
};

}  // namespace tessera
