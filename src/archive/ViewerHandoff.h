#pragma once

namespace pagora {

// The variable whose value answers the first open-file dialog of the run
// instead of a person; `kfa view` opens albums through it.
inline constexpr const char* kOpenFileVariable = "PAGORA_OPEN_FILE";

}  // namespace pagora
