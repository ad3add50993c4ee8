#pragma once

#include <QString>

#include <optional>

// Cost of a new hash. Interactive is what login.set gets; Minimal keeps tests
// quick (a verify uses whatever cost the hash string records).
enum class HashCost { Interactive, Minimal };

// Argon2id hash string ("$argon2id$...") of the password's UTF-8 bytes, or
// nothing when the hash cannot be made (libsodium unusable, out of memory).
std::optional<QString> HashPassword(const QString& password, HashCost cost = HashCost::Interactive);

bool IsPasswordHash(const QString& stored);

// The most a stored hash may ask of a login: four times the memory and four
// times the passes of the hashes that vx2810-passwd and a new login.set get
// (64 MiB, 2 passes). A crafted hash could otherwise hold the login for
// minutes or for ever.
inline constexpr unsigned long long MaxHashMemoryKiB = 256 * 1024;
inline constexpr unsigned long long MaxHashPasses = 8;

// True for a hash string of the form "$argon2id$v=19$m=M,t=T,p=1$..." whose
// memory M (KiB) and passes T are within the bounds above.
bool HashCostAcceptable(const QString& stored);

// A stored password that is a hash string is verified against it, unless its
// cost is not acceptable; any other stored text is compared exactly, as the
// older login.set holds clear text.
bool PasswordMatches(const QString& stored, const QString& typed);
