#pragma once

#include <cstddef>
#include <cstdint>

// Entry functions shared by the libFuzzer targets and the corpus replay.
// Each takes arbitrary bytes as the content of a file and aborts with a message on
// stderr when the code under test breaks one of its promises.
namespace fuzzentries {

// Validity check and load of a logbook file.
int logbook(const std::uint8_t *data, std::size_t size);
// The application settings reader.
int settings(const std::uint8_t *data, std::size_t size);
// The template reader of the template import, and merging its result.
int import(const std::uint8_t *data, std::size_t size);
// Load, save, load: both loads give the same logbook and the second save the same bytes.
int roundtrip(const std::uint8_t *data, std::size_t size);
// The proof: load, chain check, report and fingerprint, a trip and a deletion made, a save
// and the check of what it wrote.
int proof(const std::uint8_t *data, std::size_t size);

} // namespace fuzzentries
