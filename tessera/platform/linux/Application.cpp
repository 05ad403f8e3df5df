/*
 * Starts the game and answers the engine's questions about language and device type. The
 * constructor registers the object as the shared instance, and run lets the delegate finish
 * launching before the main loop starts. The language comes from a stored preference, or from the
 * device when there is none, and is cut down to a code that two parallel tables map to an engine
 * value.
 */
#include "tessera/platform/linux/Application.h"

#include <cstdlib>

#include "os/device/Profile.h"
#include "os/foundation/UserDefaults.h"
#include "tessera/director/CCDirectorCaller.h"

namespace tessera {

Application* Application::s_sharedApplication = nullptr;

namespace {

// The device's own language when the store has no "AppleLanguages": the device profile's, else the
// locale variables; "C" and "POSIX" are English.
std::string deviceLanguage() {
    std::string language = os::device::current().language;
    if (!language.empty()) return language;
    // The first variable that is set and not empty wins, so LANGUAGE overrides LANG.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            language = value;
            break;
        }
    }
    // Only the bare names match here. "C.UTF-8" passes through, but languageFromCode cuts it to
    // "C", finds no entry and answers English too.
    if (language.empty() || language == "C" || language == "POSIX") return "en";
    return language;
}

}  // namespace

Application::Application() { s_sharedApplication = this; }

Application::~Application() {
    // The pointer is cleared only while it still refers to this object, so a later instance stays
    // registered.
    if (s_sharedApplication == this) s_sharedApplication = nullptr;
}

Application* Application::getInstance() { return s_sharedApplication; }

int Application::run() {
    if (applicationDidFinishLaunching()) CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    return 0;
}

void Application::setAnimationInterval(double seconds) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(seconds);
}

LanguageType Application::languageFromCode(const std::string& preferred) {
    // The locale's language code: what comes before a script, region or encoding part.
    const std::string code = preferred.substr(0, preferred.find_first_of("-_.@"));
    // Entry i here belongs to entry i of kTypes, so both lists must grow together and in the same
    // order. "pt_BR.UTF-8" is cut to "pt", found at index 10, and gives PORTUGUESE. The comparison
    // is case-sensitive.
    static const char* const kCodes[] = {"zh", "en", "fr", "it", "de", "es", "ru",
                                         "ko", "ja", "hu", "pt", "ar", "nb", "pl"};
    static const LanguageType kTypes[] = {
        LanguageType::CHINESE,   LanguageType::ENGLISH,    LanguageType::FRENCH,  LanguageType::ITALIAN,
        LanguageType::GERMAN,    LanguageType::SPANISH,    LanguageType::RUSSIAN, LanguageType::KOREAN,
        LanguageType::JAPANESE,  LanguageType::HUNGARIAN,  LanguageType::PORTUGUESE,
        LanguageType::ARABIC,    LanguageType::NORWEGIAN,  LanguageType::POLISH};
    for (size_t i = 0; i < std::size(kCodes); ++i) {
        if (code == kCodes[i]) return kTypes[i];
    }
    return LanguageType::ENGLISH;
}

LanguageType Application::getCurrentLanguage() {
    std::string preferred;
    auto languages = os::UserDefaults::standard().arrayForKey("AppleLanguages");
    // A missing list, an empty one or a first entry that isn't a string all lead to the device's
    // language.
    if (languages && !languages->empty() && languages->front().isString()) {
        preferred = languages->front().stringValue();
    } else {
        preferred = deviceLanguage();
    }
    return languageFromCode(preferred);
}

TargetPlatform Application::getTargetPlatform() {
    return os::device::current().isPad() ? TargetPlatform::kTargetIpad : TargetPlatform::kTargetIphone;
}

}  // namespace tessera
