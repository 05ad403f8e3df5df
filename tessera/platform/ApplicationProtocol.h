#pragma once
// The engine's application object: what the game implements (launch, background, foreground)
// and what the platform answers (animation interval, language, device kind).
namespace tessera {

// Language numbers of getCurrentLanguage.
enum class LanguageType : int {
    ENGLISH = 0,
    CHINESE,
    FRENCH,
    ITALIAN,
    GERMAN,
    SPANISH,
    RUSSIAN,
    KOREAN,
    JAPANESE,
    HUNGARIAN,
    PORTUGUESE,
    ARABIC,
    NORWEGIAN,
    POLISH,
};

// Device kinds of getTargetPlatform.
enum class TargetPlatform : int { kTargetIphone = 4, kTargetIpad = 5 };

class ApplicationProtocol {
public:
    virtual ~ApplicationProtocol() = default;
    // Engine and game set-up; true starts the frame loop.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void setAnimationInterval(double seconds) = 0;
    virtual LanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

}  // namespace tessera
