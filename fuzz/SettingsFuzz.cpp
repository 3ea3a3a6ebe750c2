// Reads the input as a settings file (Leafhall.ini) and as the registry
// stand-in's file, and makes section and file names of it as album names.
#include <cstdint>
#include <string>
#include <string_view>

#include "MemoryFile.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "platform/SectionName.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const pagora::IniFile ini = pagora::IniFile::FromText(text);
    for (const pagora::IniFile::Section& section : ini.Sections())
        for (const pagora::IniFile::Entry& entry : section.Entries)
            ini.ReadString(section.Name, entry.Key, "");

    MemoryFile file(data, size);
    for (const pagora::IniFile::Section& section : ini.Sections()) {
        // A section's name is the escaped album name; its values are decoded.
        pagora::RegistryStore store(section.Name, file.Path());
        for (const pagora::IniFile::Entry& entry : section.Entries)
            store.Read(entry.Key);
        pagora::RegistryStore escaped(pagora::EscapeSectionName(section.Name), file.Path());
        for (const pagora::IniFile::Entry& entry : section.Entries)
            escaped.Read(entry.Key);
    }

    const std::string escaped = pagora::EscapeSectionName(text);
    if (escaped.find_first_of("[]=;\r\n") != std::string::npos)
        __builtin_trap();
    const std::string part = pagora::SafeFileNamePart(text);
    if (part.size() > pagora::kMaxFileNamePart || part.find('/') != std::string::npos ||
        part.find("..") != std::string::npos || part == ".")
        __builtin_trap();
    return 0;
}
