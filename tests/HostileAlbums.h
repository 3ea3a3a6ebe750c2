#pragma once

#include <cstdint>
#include <string>

namespace pagora::test {

// Albums made to exhaust or fool their readers, one function per attack class.
// Each writes one small file (sparse where it needs large offsets); the file's
// name says what is wrong with it.
void WriteZlibBombImage(const std::string& path);
void WriteZlibBombStatingLittle(const std::string& path);
void WriteZlibBombMusic(const std::string& path);
void WriteSharedZlibBomb(const std::string& path);
void WriteSetupRecordBomb(const std::string& path);
void WriteProfileManyMusicNames(const std::string& path);
void WritePictureBeyondItsBound(const std::string& path);
void WriteDirectory100000Entries(const std::string& path);
// A container of count empty members (and nothing else).
void WriteDirectoryOfEntries(const std::string& path, int64_t count);
void WriteDirectoryBeyondItsBound(const std::string& path);
void WriteDirectoryChainRevisitsBlock(const std::string& path);
void WriteChainRevisitsBlock(const std::string& path);
void WriteNamesWithControlChars(const std::string& path);

}  // namespace pagora::test
