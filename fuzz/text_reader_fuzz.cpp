/*
 * Feeds arbitrary bytes to the text reader as an in-memory file, cycling three reads until the
 * end, a GameError or a thousand rounds.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/error.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::TextReader r(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    try {
        for (int i = 0; i < 1000 && !r.Eof(); ++i) {
            r.ReadInt();
            r.ReadString(40);
            r.ReadLn();
        }
    } catch (const plat::GameError&) {
    }
    return 0;
}
