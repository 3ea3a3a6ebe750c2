#pragma once

#include <functional>

namespace pagora {

// The variable that chooses the language above the desktop's own.
inline constexpr const char* kLanguageVariable = "PAGORA_LANGUAGE";

// The LanguageFlag for an environment, given as a lookup that answers null for
// an unset variable: PAGORA_LANGUAGE, else the first set of LC_ALL,
// LC_MESSAGES and LANG. A Chinese value ("zh_CN.UTF-8") gives 0, any other
// language 1; none, "C" and "POSIX" (with any codeset) keep the default 0.
int LanguageFlagFor(const std::function<const char*(const char*)>& variable);

// The same for this process's environment.
int DesktopLanguageFlag();

}  // namespace pagora
