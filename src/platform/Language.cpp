#include "platform/Language.h"

#include <cstdlib>
#include <string_view>

namespace pagora {
namespace {

// "zh_CN.UTF-8@stroke" names the language "zh".
std::string_view LanguagePart(std::string_view locale) {
    return locale.substr(0, locale.find_first_of("_.@"));
}

int FlagFor(std::string_view locale) {
    const std::string_view language = LanguagePart(locale);
    if (language == "zh" || language == "C" || language == "POSIX")
        return 0;
    return 1;
}

}  // namespace

int LanguageFlagFor(const std::function<const char*(const char*)>& variable) {
    // An empty value counts as unset, as the C library takes it.
    for (const char* name : {kLanguageVariable, "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = variable(name);
        if (value != nullptr && *value != '\0')
            return FlagFor(value);
    }
    return 0;
}

int DesktopLanguageFlag() {
    return LanguageFlagFor([](const char* name) -> const char* { return std::getenv(name); });
}

}  // namespace pagora
