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

// A stored password that is a hash string is verified against it; any other
// stored text is compared exactly, as the older login.set holds clear text.
bool PasswordMatches(const QString& stored, const QString& typed);
