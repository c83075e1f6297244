/*
 * Makes random lowercase names from one shared minstd_rand engine, with a mutex so that threads
 * can draw at the same time. SeedRandomLetters reseeds the same engine under the same lock.
 */
#include "platform/RandomName.h"

#include <ctime>
#include <mutex>
#include <random>
#include <unistd.h>

namespace varnolet::platform {
namespace {

struct Generator {
    std::mutex mutex;
    std::minstd_rand engine{static_cast<unsigned>(std::time(nullptr)) ^
                            (static_cast<unsigned>(::getpid()) << 16)};
};

// Sweeps on several threads make their files at once, hence the lock.
Generator& TheGenerator() {
    static Generator generator;
    return generator;
}

} // namespace

std::string RandomLetters(std::size_t count) {
    Generator& generator = TheGenerator();
    const std::lock_guard lock(generator.mutex);
    std::string letters;
    letters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Each draw is reduced modulo 26 onto a to z; a draw of 27, for example, gives 'b'.
        letters += static_cast<char>('a' + generator.engine() % 26);
    }
    return letters;
}

void SeedRandomLetters(unsigned seed) {
    Generator& generator = TheGenerator();
    const std::lock_guard lock(generator.mutex);
    generator.engine.seed(seed);
}

} // namespace varnolet::platform
