#pragma once
// The fuzz targets: each takes one input as bytes and feeds it to a part of the game that reads
// data from outside. A target returns normally for any input the game handles (a clean refusal
// included) and aborts only for a fault: a crash, a sanitizer report, an escaped exception or a
// broken promise of the code under test (checked with FuzzCheck).
//
// The same functions serve libFuzzer (one executable per target, built by the `fuzz` preset) and
// the ordinary test run, which replays every corpus through them with any compiler.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

int Scene(const std::uint8_t* data, std::size_t size);
int Template(const std::uint8_t* data, std::size_t size);
int Script(const std::uint8_t* data, std::size_t size);
int Clip(const std::uint8_t* data, std::size_t size);
int Animator(const std::uint8_t* data, std::size_t size);
int Mesh(const std::uint8_t* data, std::size_t size);
int InputBindings(const std::uint8_t* data, std::size_t size);
int Typing(const std::uint8_t* data, std::size_t size);
int StoreValues(const std::uint8_t* data, std::size_t size);

struct NamedTarget {
    std::string_view name;
    Target run;
};

/// Every target by the name its executable, corpus folder and replay test carry.
std::span<const NamedTarget> Targets();

/// Aborts with `what` when `condition` does not hold: the fuzzer then keeps the input.
void FuzzCheck(bool condition, const char* what);

}  // namespace fuzz
