#pragma once

#include <cstddef>
#include <string>

namespace varnolet::platform {

/// `count` random letters a to z, from the program's one generator of names.
/// It is seeded from the clock and the process number on first use, so that
/// two runs started in the same second do not walk the same names; every
/// name made from it is created exclusively, so a guessed one only costs a retry.
std::string RandomLetters(std::size_t count);

/// Seeds the generator with a known value, so that a test knows the names that follow.
void SeedRandomLetters(unsigned seed);

} // namespace varnolet::platform
